#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/games/game_runner.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

// The event page saves in frame 3 while the main flow waits in a Flip
// inside a called page; the second event page changes the variables and
// the components and loads the slot. The event page goes on after its
// GameSave with its local variable, returns to the Flip, which finishes,
// and the called page returns its result to the main flow: everything the
// load event changed is as it was at the save, and only the status
// variables kept their new values.
TEST(GameSaves, ALoadRestoresVariablesComponentsTheStackAndARunningFlip) {
    const std::string game = BuildGame("saves");
    const std::string shot = game + "/loaded.png", plain = game + "/plain.png";
    const TGameRun r = PlayFolder(game, 200, 16, "3 btn ev.vks:save\n10 btn ev.vks:load\n", {},
                                  "--screenshot '60:" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("log"), "4\tcS03S13f11a2Rok");
    EXPECT_EQ(r.vars.at("phase"), "1\t1");
    EXPECT_EQ(r.vars.at("gi"), "1\t7");
    EXPECT_EQ(r.vars.at("gb"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("gs"), "4\t表示");
    EXPECT_EQ(r.vars.at("px"), "1\t10");
    EXPECT_EQ(r.vars.at("cx"), "1\t5");
    EXPECT_EQ(r.vars.count("extra"), 0u);
    EXPECT_TRUE(fs::exists(game + "/save.dat"));
    const std::string loadedShot = ReadAll(shot);
    ASSERT_FALSE(loadedShot.empty());

    // The screen at the end is the one of a run that never loaded.
    const std::string other = BuildGame("saves");
    const TGameRun p = PlayFolder(other, 200, 16, "3 btn ev.vks:save\n", {}, "--screenshot '60:" + plain + "'");
    ASSERT_EQ(p.status, 0) << p.errors;
    EXPECT_EQ(p.vars.at("log"), "4\tcS03f11a2Rok");
    EXPECT_EQ(loadedShot, ReadAll(plain));
}

}  // namespace vesk::test
