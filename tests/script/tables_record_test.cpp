/*
 * Tests how the table manager's tables travel through game and status records, and how a reset
 * treats them. Tables are scoped as game or status: each record writes only its own scope's
 * tables. On reading, it replaces or appends only that scope and leaves the other scope as it was.
 * Describe flattens a manager into one string so each test compares a whole state with one
 * expectation. Fill builds the small tables those expectations name.
 */
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/stream_io.h"
#include "components/registry/readlist.h"
#include "components/registry/vbaselist.h"
#include "components/registry/vport.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "script/callman.h"
#include "script/com_reset.h"
#include "script/game_record.h"
#include "script/page.h"
#include "script/status_record.h"
#include "values/param_collection.h"
#include "tests/script/game_parts_fixture.h"

namespace vesk {
namespace {

// Flattens the manager in table order to "name/scope:rows", with tables separated by blanks and
// the active one marked by a trailing "*". For example, "items/0:sword,shield*" is the active game
// table "items" with two rows. Only field 0 of each row shows.
std::string Describe(const TDBManager& m) {
    std::string out;
    for (int i = 0; i < m.Count(); ++i) {
        const TDBCustomTable& t = m.Table(i);
        // The scope prints as its number: in the expectations below, game tables read 0 and status
        // tables read 1.
        out += (i ? " " : "") + t.Name() + "/" + std::to_string(t.Scope()) + ":";
        for (int r = 0; r < t.RecordCount(); ++r) {
            std::string s;
            t.GetStr(r, 0, s);
            out += (r ? "," : "") + s;
        }
        if (m.Active() == i) out += "*";
    }
    return out;
}

// Adds a table with a 10-character string field and a float field, then appends one row per
// string. A failed Add ends only this helper, not the calling test.
void Fill(TDBManager& m, const std::string& name, std::uint8_t scope, std::vector<std::string> rows) {
    ASSERT_GE(m.Add(name, scope), 0);
    // Relies on Add leaving the new table active, which the "*" on the last-filled table in the
    // status test also shows.
    TDBCustomTable& t = *m.ActiveTable();
    t.Fields().AddField("s", PT_STR, 10);
    t.Fields().AddField("r", PT_FLOAT, 0);
    for (const std::string& row : rows) {
        t.Append();
        t.SetStr(t.CurrentIndex(), 0, row);
        // Every row gets 0.1L, so a reloaded float can be compared exactly.
        t.SetFloat(t.CurrentIndex(), 1, 0.1L);
    }
}

TEST(TablesInRecords, GameRecordCarriesTheGameTablesOnly) {
    TMemoryStream record;
    {
        TGame saved;
        Fill(saved.tables, "status", DB_SCOPE_STATUS, {"s"});
        Fill(saved.tables, "items", DB_SCOPE_GAME, {"sword", "shield"});
        Fill(saved.tables, "empty", DB_SCOPE_GAME, {});
        saved.tables.SetActive("items");
        saved.tables.ActiveTable()->SetCurrent(0);
        TGameParts parts = saved.Parts();
        WriteGameRecord(record, parts, "title", {});
    }
    TGame loaded;
    // Gives the loaded manager one table of each scope: "old" must be replaced by the record's
    // game tables, while "seen" must survive.
    Fill(loaded.tables, "old", DB_SCOPE_GAME, {"gone"});
    Fill(loaded.tables, "seen", DB_SCOPE_STATUS, {"kept"});
    record.SetPosition(0);
    TGameParts parts = loaded.Parts();
    ReadGameRecord(record, parts);
    // The reader must consume exactly what the writer wrote.
    EXPECT_EQ(record.Position(), record.Size());
    // "old" is gone, and the saved status table "status" was not carried. "seen" stays first, and
    // the record's game tables follow in their saved order, with the empty table kept.
    EXPECT_EQ(Describe(loaded.tables), "seen/1:kept items/0:sword,shield* empty/0:");
    EXPECT_EQ(loaded.tables.ActiveTable()->CurrentIndex(), 0);
    Extended r = 0;
    // Row 1 is "shield"; field 1 is its float.
    EXPECT_TRUE(loaded.tables.ActiveTable()->GetFloat(1, 1, r));
    EXPECT_EQ(r, 0.1L);  // extended reals kept to the bit
}

TEST(TablesInRecords, DamagedTablePartFailsTheLoad) {
    TMemoryStream record;
    {
        TGame saved;
        Fill(saved.tables, "items", DB_SCOPE_GAME, {"sword"});
        TGameParts parts = saved.Parts();
        WriteGameRecord(record, parts, "title", {});
    }
    std::string bytes = record.AsString();
    // Cutting the last 3 bytes leaves the table part short.
    bytes.resize(bytes.size() - 3);
    TGame loaded;
    TMemoryStream cut;
    cut.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    cut.SetPosition(0);
    TGameParts parts = loaded.Parts();
    // A short read must throw rather than leave a partly loaded game.
    EXPECT_THROW(ReadGameRecord(cut, parts), EStreamError);
}

TEST(TablesInRecords, StatusRecordCarriesTheStatusTablesOnly) {
    TMemoryStream record;
    {
        TDBManager saved;
        Fill(saved, "items", DB_SCOPE_GAME, {"sword"});
        Fill(saved, "seen", DB_SCOPE_STATUS, {"a", "b"});
        Fill(saved, "more", DB_SCOPE_STATUS, {});
        TParamCollection vars;
        WriteStatusRecord(record, vars, TVeskReadList(), saved, TStatusTail());
    }
    TDBManager loaded;
    // This game-scoped table must be untouched by a status record.
    Fill(loaded, "game", DB_SCOPE_GAME, {"x"});
    record.SetPosition(0);
    TParamCollection vars;
    TVeskReadList marks;
    TStatusTail tail;
    ReadStatusRecord(record, vars, marks, loaded, tail);
    EXPECT_EQ(record.Position(), record.Size());
    // The saved game table "items" is not carried. The two status tables are appended after
    // "game", and the "*" falls on "more", the last-filled table in both managers.
    EXPECT_EQ(Describe(loaded), "game/0:x seen/1:a,b more/1:*");
}

TEST(TablesInRecords, ResetDropsTheGameTablesOnly) {
    TGame game;
    // The reset command reaches the tables only through the call manager, so this pointer has to
    // be set before Execute.
    game.callMan.Tables = &game.tables;
    Fill(game.tables, "g", DB_SCOPE_GAME, {"1"});
    Fill(game.tables, "s", DB_SCOPE_STATUS, {"2"});
    Fill(game.tables, "h", DB_SCOPE_GAME, {"3"});
    TComReset reset(nullptr);
    reset.PageName = "start.vks";
    reset.Execute(game.callMan);
    // Both game tables go, whatever their position, and the status table stays.
    EXPECT_EQ(Describe(game.tables), "s/1:2");
    // With its active table gone, the manager is left with no active table (-1).
    EXPECT_EQ(game.tables.Active(), -1);
    ASSERT_NE(game.callMan.CurrentPage, nullptr);
}

}  // namespace
}  // namespace vesk
