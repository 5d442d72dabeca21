// A message box driven the way games drive one: pages announced, typed
// out, turned by the game's event pages after a click, and read pages
// skipped on the second pass.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"

namespace vesk::test {

namespace fs = std::filesystem;

// Clicks come long after each page has typed out (a few characters at the
// default 50 ms a character), so each one turns exactly one page. The
// second pass needs none: its pages start as read and turn themselves.
TEST(GameMes, PagesWaitForClicksAndReadPagesAreSkippedOnTheSecondPass) {
    const std::string game = BuildGame("mes");
    const std::string input = game + "/input.txt";
    WriteFile(input,
              "100 mousemove 160 20\n"
              "100 ldown\n101 lup\n"
              "200 ldown\n201 lup\n");
    const std::string typing = game + "/typing.png", shown = game + "/shown.png";
    const TGameRun r = PlayFolder(game, 1000, 16, {}, {},
                                  "--input '" + input + "' --screenshot '6:" + typing + "' --screenshot '90:" +
                                      shown + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Each page: its start (with whether it was read), the end of its
    // typing, and on the first pass the click that turned it.
    EXPECT_EQ(r.vars.at("log"), "4\t[s0ecs0ec][s1es1e]");
    // Every character reached the game once per pass through the typing
    // events, the ruby base among them.
    const std::string once = "「今日は晴れ。」Hello, world.二ページ目。";
    EXPECT_EQ(r.vars.at("typed"), "4\t" + once + once);
    EXPECT_TRUE(fs::exists(typing));
    EXPECT_TRUE(fs::exists(shown));
}

}  // namespace vesk::test
