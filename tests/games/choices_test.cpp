// Choices in a game: a radio group and a button clicked with the mouse, a
// menu chosen with the keys, one with the wheel and the pointer, and one
// closed without a choice.

#include <gtest/gtest.h>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"

namespace vesk::test {

TEST(GameChoices, ButtonsAndAMenuReportTheChoice) {
    const std::string game = BuildGame("choices");
    const std::string input = game + "/input.txt";
    WriteFile(input,
              "# the right radio button, then go; then down, down, enter in the menu\n"
              "5 mousemove 110 22\n6 ldown\n7 lup\n"
              "10 mousemove 180 22\n11 ldown\n12 lup\n"
              "40 keydown 40\n41 keyup 40\n"
              "44 keydown 40\n45 keyup 40\n"
              "48 keydown 13\n49 keyup 13\n"
              "# the second menu: the wheel down twice over it, then a click on its second row\n"
              "80 mousemove 66 93\n82 wheel -1\n84 wheel -1\n90 ldown\n91 lup\n"
              "# the third: a right click closes it\n"
              "120 rdown\n121 rup\n");
    const TGameRun r = PlayFolder(game, 300, 16, {}, {},
                                  "--input '" + input + "' --screenshot '46:" + game + "/menu.png'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("log"), "4\tgo");
    EXPECT_EQ(r.vars.at("side"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("first"), "4\t南へ行く");
    EXPECT_EQ(r.vars.at("chosen"), "1\t3");
    EXPECT_EQ(r.vars.at("second"), "4\t四");
    EXPECT_EQ(r.vars.at("cancelled"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("afterCancel"), "1\t-1");
}

}  // namespace vesk::test
