// The message history in a game: pages a box showed, shown again by
// CallHist in each form.

#include <gtest/gtest.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

TEST(GameHist, ShownPagesComeBackInBothForms) {
    const std::string game = BuildGame("hist");
    const TGameRun r = PlayFolder(game, 200, 16, {}, {}, "--screenshot '4:" + game + "/refs.png' --screenshot '12:" +
                                                          game + "/laid.png'");
    ASSERT_EQ(r.status, 0) << r.errors;
    // Three entries in the default history; two of them stacked on one page.
    EXPECT_EQ(r.vars.at("hc"), "1\t3");
    EXPECT_EQ(r.vars.at("shown"), "1\t1");
    EXPECT_EQ(r.vars.at("logged"), "1\t1");
}

}  // namespace vesk::test
