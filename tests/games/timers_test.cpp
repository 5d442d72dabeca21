#include <gtest/gtest.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

// Frames are 16 ms and the game's first frame has the play clock at 16,
// when both timers and both motions are made. The 100 ms timer is due at
// 128, 224, 320, 416, 528, 624 (each interval runs on from where the last
// one was due, 116, 216, …), and its page runs in the next frame. The
// motions made their first write in the frame they were made (elapsed 0),
// so a page running at clock T sees what the update at T - 16 wrote, with
// T - 32 elapsed: "slide" moves left evenly from 0 to 1000 over 1000 ms
// (left = T - 32), "drop" moves top from 0 to 100 over 400 ms decelerating
// (sin 112π/800 = 0.4258 …, sin 208π/800 = 0.7290 …, sin 304π/800 =
// 0.9298 …) and ends at 100 once 399 ms have passed. The fire-once timer is
// due at 80, its page runs at 96, and it is gone from then on.
TEST(GameTimers, TimersAndPropertyMotionsRunFrameExactly) {
    const TGameRun r = RunGame("timers", 45, 16);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.vars.at("at"), "4\t,144:112:42,240:208:72,336:304:92,432:400:100,544:512:100,640:608:100");
    EXPECT_EQ(r.vars.at("once"), "4\to96");
    EXPECT_EQ(r.vars.at("onekind"), "1\t0");  // "one" no longer answers
}

}  // namespace vesk::test
