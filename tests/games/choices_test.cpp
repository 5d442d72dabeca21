// Choices in a game: a radio group and a button clicked with the mouse,
// then a menu chosen with the keys.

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
              "48 keydown 13\n49 keyup 13\n");
    const TGameRun r = PlayFolder(game, 300, 16, {}, {},
                                  "--input '" + input + "' --screenshot '46:" + game + "/menu.png'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("log"), "4\tgo");
    EXPECT_EQ(r.vars.at("side"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("chosen"), "1\t1");
    EXPECT_EQ(r.vars.at("picked"), "4\t南へ行く");
}

}  // namespace vesk::test
