#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "archive/vrcollection.h"
#include "common/stream_io.h"
#include "tests/games/game_runner.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A save file whose slot 3 holds the record bytes.
void WriteSlot(const std::string& folder, const std::string& record) {
    TVrFileCollection save;
    save.OpenFile(folder + "/save.dat");
    TMemoryStream& s = *save.AddMemoryEntry("GAMESAVEDATA3").Content;
    s.Write(record.data(), static_cast<std::int64_t>(record.size()));
    TMemoryStream image;
    ASSERT_TRUE(save.Write(image));
    std::ofstream(folder + "/save.dat", std::ios::binary).write(reinterpret_cast<const char*>(image.Data()),
                                                              image.Size());
}

std::string Record(std::int32_t version, const std::string& rest) {
    TMemoryStream s;
    WriteInt32(s, version);
    WriteString(s, "title");
    s.Write(rest.data(), static_cast<std::int64_t>(rest.size()));
    return s.AsString();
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
    // The tool lists the slot with its title.
    std::string listing;
    ASSERT_EQ(RunTool("list " + game + "/save.dat", &listing), 0) << listing;
    EXPECT_NE(listing.find("saved games:\n  slot 3  version 138  三番\n"), std::string::npos) << listing;

    // The screen at the end is the one of a run that never loaded.
    const std::string other = BuildGame("saves");
    const TGameRun p = PlayFolder(other, 200, 16, "3 btn ev.vks:save\n", {}, "--screenshot '60:" + plain + "'");
    ASSERT_EQ(p.status, 0) << p.errors;
    EXPECT_EQ(p.vars.at("log"), "4\tcS03f11a2Rok");
    EXPECT_EQ(loadedShot, ReadAll(plain));
}

// The message box is saved while its TextIns waits at the end of the first
// page, cleared and loaded back: it shows the same page as before the save
// (the screenshots match), and the TextIns still waits for the two turns.
TEST(GameSaves, AMessageBoxWaitingInTextInsComesBack) {
    const std::string game = BuildGame("savemes");
    const std::string before = game + "/before.png", after = game + "/after.png";
    const TGameRun r = PlayFolder(game, 400, 16,
                                  "30 btn ev.vks:save\n40 btn ev.vks:load\n60 btn ev.vks:turn\n70 btn ev.vks:turn\n",
                                  {}, "--screenshot '29:" + before + "' --screenshot '50:" + after + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("log"), "4\tS0S1p02p12T");
    const std::string shown = ReadAll(before);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown, ReadAll(after));
}

// A record that cannot be used ends the game after the warning, which
// names the reason; the game goes no further than the load.
TEST(GameSaves, AnUnusableRecordEndsTheGameWithTheWarning) {
    struct Case {
        const char* what;
        std::string record;
        const char* reason;
    };
    const Case cases[] = {
        {"too old", Record(106, std::string(64, '\0')), "too old"},
        {"from a later player", Record(139, std::string(64, '\0')), "newer than this player's"},
        {"cut short", Record(138, std::string("\0\0", 2)), ""},
        {"garbage components", Record(138, std::string(4, '\0') + std::string(200, '\xff')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string game = BuildGame("saves");
        WriteSlot(game, c.record);
        const TGameRun r = PlayFolder(game, 200, 16, "2 btn ev.vks:load\n");
        EXPECT_NE(r.errors.find("このセーブデータは使用できません"), std::string::npos) << r.errors;
        EXPECT_NE(r.errors.find(c.reason), std::string::npos) << r.errors;
        // The game ended in the frame of the load: the main flow never
        // came back from its call.
        EXPECT_EQ(r.vars.at("log"), "4\tc");
    }
}

}  // namespace vesk::test
