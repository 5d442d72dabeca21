#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "archive/vrcollection.h"
#include "script/game_record.h"
#include "script/status_record.h"
#include "tests/games/game_runner.h"
#include "tests/script/old_game_record.h"

namespace vesk::test {

namespace {

// Writes "save.dat" into the game folder with the given entries.
void WriteSaveFile(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& entries) {
    TVrFileCollection save;
    save.OpenFile(folder + "/save.dat");
    for (const auto& [name, bytes] : entries) {
        TMemoryStream& s = *save.AddMemoryEntry(name).Content;
        s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    }
    TMemoryStream image;
    ASSERT_TRUE(save.Write(image));
    std::ofstream(folder + "/save.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.Data()), image.Size());
}

// What a variable of the dump holds after the load, from the first version
// that stores it and before.
struct TVersionedValue {
    const char* var;
    int since;
    const char* stored;
    const char* older;
};

}  // namespace

// Every version the reader accepts: the game starts, makes a game table of
// its own, loads slot 3 written in that version's layout and goes on where
// the record says: in the Wait of the called page with the time its state
// has left, with the page's local variable and arguments, returning its
// result to the caller. The queued
// event runs, the components, histories, variables and tables are those of
// the record as far as its version stores them, and the status record of
// an older version is read at start.
TEST(OldSaves, EveryOlderGameRecordLoadsThroughThePlayer) {
    const TVersionedValue byVersion[] = {
        {"ptag", 120, "4\tpanel.tag", "4\t"},
        {"pplus", 130, "1\t5", "1\t0"},
        {"pkey", 118, "4\tpanel.k0", "4\t"},
        {"hist", 113, "1\t30", "1\t2"},
        {"histmax", 113, "1\t50", "1\t0"},
        {"histlog", 135, "1\t30", "1\t-1"},
        {"table", 123, "4\tcards", "4\t"},
        {"volume", 129, "1\t0", "1\t500"},
        {"mlink", 120, "3\tTRUE", "3\tFALSE"},
    };
    const std::pair<const char*, const char*> always[] = {
        {"gi", "1\t7"},          {"gf", "2\t2.5"},         {"gb", "3\tTRUE"},       {"gs", "4\t表示"},
        {"back", "4\tok"},       {"pleft", "1\t10"},       {"pin", "4\tpanel.m1"},  {"cparent", "4\tpanel"},
        {"cleft", "1\t5"},       {"tdelay", "1\t250"},     {"sel", "4\tpicked5"},   {"delay", "1\t33"},
        {"mnotify", "4\tmsg.notify"}, {"mdelay", "1\t40"},
        {"log", "4\tQqw11a1a2Rok"},
    };
    const int statusVersions[] = {0, 100, 101, 102, 103};
    const std::string game = BuildGame("oldsaves");
    for (int version = kOldestGameRecord; version <= kGameRecordVersion; ++version) {
        SCOPED_TRACE(version);
        const int status = statusVersions[version % 5];
        WriteSaveFile(game, {{"GAMESAVEDATA3", OldGameRecord(version)}, {"STATUSSAVEDATA", OldStatusRecord(status)}});
        // Twenty frames end the game only when the Wait goes on with the
        // 32 ms its saved state has left, not its whole 500 ms.
        TGameRun r = PlayFolder(game, 20);
        ASSERT_EQ(r.status, 0) << r.errors;
        EXPECT_EQ(r.errors.find("このセーブデータは使用できません"), std::string::npos) << r.errors;
        for (const auto& [var, value] : always) EXPECT_EQ(r.vars[var], value) << var;
        for (const TVersionedValue& v : byVersion)
            EXPECT_EQ(r.vars[v.var], version >= v.since ? v.stored : v.older) << v.var;
        // The local of the called page went with its return.
        EXPECT_EQ(r.vars.count("lx"), 0u);
        // The status record: its variable always, its table from 103 on.
        EXPECT_EQ(r.vars["seen"], "1\t5") << status;
        EXPECT_EQ(r.vars["before"], status >= 103 ? "4\tmarks" : "4\t") << status;
    }
}

}  // namespace vesk::test
