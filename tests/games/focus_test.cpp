// @ActiveCompo in a game: it names the focused component, and a script
// that names an edit there moves the keyboard into it, so typed text
// arrives without a click; names that cannot take the focus change nothing.

#include <gtest/gtest.h>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"

namespace vesk::test {

TEST(GameFocus, ActiveCompoNamesTheFocusAndMovesItIntoAnEdit) {
    const std::string game = BuildGame("focus");
    const std::string input = game + "/input.txt";
    // 10 ms frames: the focus goes to e2 at 50 ms and to e1 at 250 ms.
    WriteFile(input, "2 text lost\n12 text two\n30 text one\n");
    const TGameRun r = PlayFolder(game, 60, 10, {}, {}, "--input '" + input + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("before"), "4\t");
    EXPECT_EQ(r.vars.at("afterBox"), "4\t");
    EXPECT_EQ(r.vars.at("afterUnknown"), "4\t");
    EXPECT_EQ(r.vars.at("afterEdit"), "4\te2");
    EXPECT_EQ(r.vars.at("b"), "4\ttwo");
    EXPECT_EQ(r.vars.at("a"), "4\tone");
}

}  // namespace vesk::test
