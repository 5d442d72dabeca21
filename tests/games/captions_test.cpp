#include <gtest/gtest.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

// The creation commands make captions in a running game, where the glyph
// cache measures the text: four half-width characters at size 20 in the
// fixed face are 40 pixels, 80 at double zoom.
TEST(GameCaptions, CaptionsAreSizedFromTheirText) {
    const TGameRun r = RunGame("captions", 3);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("w"), "1\t80");
    EXPECT_EQ(r.vars.at("h"), "1\t20");
    EXPECT_EQ(r.vars.at("t"), "4\tAAAA");
    EXPECT_EQ(r.vars.at("cw"), "1\t16");
    EXPECT_EQ(r.vars.at("ch"), "1\t4");
}

}  // namespace vesk::test
