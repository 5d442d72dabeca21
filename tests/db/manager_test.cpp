/*
 * Tests TDBManager on its own: an ordered list of named tables, each tagged with a scope, plus an
 * optional active index. The helper Make builds a table with an integer field n and a string field
 * s, and Values reads back the s column, so results compare as short strings such as "v1 v2". The
 * tests cover name uniqueness, the table limit, dropping tables by scope, copying records between
 * tables, cell lookup by key, and saving and loading one scope at a time. A damaged stream must
 * raise EStreamError and leave the tables already present untouched.
 */
#include <gtest/gtest.h>

#include "common/error.h"
#include "common/stream_io.h"
#include "db/db_limits.h"
#include "db/db_manager.h"

namespace vesk {
namespace {

// Joins the table names with single spaces in list order.
std::string Names(const TDBManager& m) {
    std::string out;
    for (int i = 0; i < m.Count(); ++i) out += (i ? " " : "") + m.Table(i).Name();
    return out;
}

// A table "name" of scope with an integer field n and a string field s,
// holding the given numbers.
TDBCustomTable& Make(TDBManager& m, const std::string& name, std::uint8_t scope, std::vector<int> values) {
    // Add makes the new table active, so ActiveTable refers to the table just added.
    m.Add(name, scope);
    TDBCustomTable& t = *m.ActiveTable();
    t.Fields().AddField("n", PT_INT, 0);
    t.Fields().AddField("s", PT_STR, 8);
    for (int v : values) {
        t.Append();
        // Append makes the new record current, so CurrentIndex addresses it; field 0 is n and
        // field 1 is s.
        t.SetInt(t.CurrentIndex(), 0, v);
        t.SetStr(t.CurrentIndex(), 1, "v" + std::to_string(v));
    }
    return t;
}

std::string Values(const TDBCustomTable& t) {
    std::string out;
    for (int r = 0; r < t.RecordCount(); ++r) {
        std::string s;
        t.GetStr(r, 1, s);
        out += (r ? " " : "") + s;
    }
    return out;
}

TEST(DBManager, NamesAreUniqueIgnoringCaseAndTheActiveTableFollows) {
    TDBManager m;
    // Add returns the new table's index, or -1 for an empty name or a name already present
    // ignoring case; a refused Add leaves the active index alone.
    EXPECT_EQ(m.Add("", DB_SCOPE_GAME), -1);
    EXPECT_EQ(m.Add("a", DB_SCOPE_GAME), 0);
    EXPECT_EQ(m.Add("B", DB_SCOPE_STATUS), 1);
    EXPECT_EQ(m.Add("b", DB_SCOPE_GAME), -1);
    EXPECT_EQ(m.Active(), 1);
    EXPECT_EQ(m.Add("c", DB_SCOPE_GAME), 2);
    EXPECT_TRUE(m.SetActive("C"));
    EXPECT_FALSE(m.SetActive("d"));
    EXPECT_EQ(m.Active(), 2);
    m.Delete("a");  // the active table keeps being active at its new index
    EXPECT_EQ(Names(m), "B c");
    EXPECT_EQ(m.Active(), 1);
    m.Delete("missing");
    EXPECT_EQ(m.Active(), 1);
    m.Delete("c");  // the active one
    // Deleting the active table leaves no active table rather than moving to a neighbour.
    EXPECT_EQ(m.Active(), -1);
    EXPECT_EQ(m.ActiveTable(), nullptr);
    EXPECT_EQ(Names(m), "B");
}

TEST(DBManager, TheNumberOfTablesIsBounded) {
    TDBManager m;
    // Each of the kDBMaxTables adds succeeds at its own index, and the next one answers -1.
    for (int i = 0; i < kDBMaxTables; ++i) ASSERT_EQ(m.Add("t" + std::to_string(i), DB_SCOPE_GAME), i);
    EXPECT_EQ(m.Add("one more", DB_SCOPE_STATUS), -1);
    // All of them load again.
    TMemoryStream s;
    // Saving and reloading the full set shows the limit applies to loading as well.
    m.SaveScope(s, DB_SCOPE_GAME);
    s.SetPosition(0);
    TDBManager back;
    back.LoadScope(s, DB_SCOPE_GAME);
    EXPECT_EQ(back.Count(), kDBMaxTables);
}

TEST(DBManager, ResetDropsGameTablesOnlyAndClearDropsAll) {
    TDBManager m;
    Make(m, "g1", DB_SCOPE_GAME, {1});
    Make(m, "s1", DB_SCOPE_STATUS, {2});
    Make(m, "g2", DB_SCOPE_GAME, {3});
    m.SetActive("s1");
    // ResetGame drops the two game-scope tables; the active index becomes -1 even though the
    // active table s1 survives.
    m.ResetGame();
    EXPECT_EQ(Names(m), "s1");
    EXPECT_EQ(m.Active(), -1);
    EXPECT_EQ(Values(m.Table(0)), "v2");
    m.Clear();
    EXPECT_EQ(m.Count(), 0);
}

TEST(DBManager, CopyToAndInsertFrom) {
    TDBManager m;
    Make(m, "other", DB_SCOPE_GAME, {9});
    m.Add("plain", DB_SCOPE_GAME);
    TDBCustomTable& src = Make(m, "src", DB_SCOPE_GAME, {1, 2, 3});
    // Copy: the target takes the fields and the listed records.
    EXPECT_TRUE(m.CopyTo("plain", {2, 0, 7}));
    EXPECT_EQ(Values(*m.Find("plain")), "v3 v1");
    EXPECT_TRUE(m.Find("plain")->Fields().Equals(src.Fields()));
    // A table cannot be copied into itself.
    EXPECT_FALSE(m.CopyTo("src", {0}));      // itself
    EXPECT_FALSE(m.CopyTo("missing", {0}));
    // Insert: same fields needed; the source may be the active table.
    EXPECT_TRUE(m.InsertFrom("other", {0}));
    EXPECT_EQ(Values(src), "v1 v2 v3 v9");
    EXPECT_EQ(src.CurrentIndex(), 3);
    // The source may be the active table: records 0 and 1, v1 and v2, are appended to it.
    EXPECT_TRUE(m.InsertFrom("src", {0, 1}));
    EXPECT_EQ(Values(src), "v1 v2 v3 v9 v1 v2");
    m.Add("odd", DB_SCOPE_GAME);
    // odd is now active with only field n, so the fields differ from src and the insert is
    // refused.
    m.ActiveTable()->Fields().AddField("n", PT_INT, 0);
    EXPECT_FALSE(m.InsertFrom("src", {0}));  // fields differ
    m.SetActive("src");
    EXPECT_FALSE(m.InsertFrom("missing", {0}));
    TDBManager none;
    // With no tables there is no active table to copy from or insert into.
    EXPECT_FALSE(none.CopyTo("x", {}));
    EXPECT_FALSE(none.InsertFrom("x", {}));
}

TEST(DBManager, FindInNeedsTableRecordAndField) {
    TDBManager m;
    Make(m, "t", DB_SCOPE_GAME, {1, 2, 2});
    TParamStr names;
    names.SetStr("n");
    TParamInt two;
    two.SetInt(2);
    // Table and field names match ignoring case; the first record whose n equals 2 is record 1,
    // and S is field index 1.
    const auto hit = m.FindIn("T", &names, false, false, &two, "S");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Record, 1);
    EXPECT_EQ(hit->Field, 1);
    EXPECT_FALSE(m.FindIn("u", &names, false, false, &two, "s"));
    EXPECT_FALSE(m.FindIn("t", &names, false, false, &two, "nope"));
    two.SetInt(5);
    EXPECT_FALSE(m.FindIn("t", &names, false, false, &two, "s"));
}

TEST(DBManager, ScopesSaveAndLoadOnTheirOwn) {
    TDBManager m;
    Make(m, "g1", DB_SCOPE_GAME, {1, 2});
    // g1's cursor is set to 0 before saving, and the load below restores it.
    m.ActiveTable()->SetCurrent(0);
    Make(m, "s1", DB_SCOPE_STATUS, {3});
    Make(m, "g2", DB_SCOPE_GAME, {});
    m.SetActive("g1");
    TMemoryStream game, status;
    m.SaveScope(game, DB_SCOPE_GAME);
    m.SaveScope(status, DB_SCOPE_STATUS);

    TDBManager back;
    Make(back, "stale", DB_SCOPE_GAME, {7});
    Make(back, "kept", DB_SCOPE_STATUS, {8});
    game.SetPosition(0);
    // Loading the game scope consumes the whole stream and replaces only game tables: stale goes,
    // kept stays, g1 and g2 follow it in saved order, and g1 is active again from the saved name.
    back.LoadScope(game, DB_SCOPE_GAME);
    EXPECT_EQ(game.Position(), game.Size());
    EXPECT_EQ(Names(back), "kept g1 g2");
    ASSERT_NE(back.ActiveTable(), nullptr);
    EXPECT_EQ(back.ActiveTable()->Name(), "g1");
    EXPECT_EQ(Values(*back.ActiveTable()), "v1 v2");
    EXPECT_EQ(back.ActiveTable()->CurrentIndex(), 0);
    EXPECT_TRUE(back.ActiveTable()->Fields().Equals(m.Find("g1")->Fields()));

    status.SetPosition(0);
    // Loading the status scope replaces kept with s1, which then becomes the active table.
    back.LoadScope(status, DB_SCOPE_STATUS);
    EXPECT_EQ(Names(back), "g1 g2 s1");
    EXPECT_EQ(back.ActiveTable()->Name(), "s1");  // the last status table loaded

    // The game scope ends with the active table's name: none now.
    TMemoryStream s;
    TDBManager noneActive;
    noneActive.SaveScope(s, DB_SCOPE_GAME);
    s.SetPosition(0);
    // The stream begins with the version, then the table count, and the game scope ends with the
    // active table's name, empty here because no table is active.
    EXPECT_EQ(ReadInt32(s), TDBManager::kVersion);
    EXPECT_EQ(ReadInt32(s), 0);
    EXPECT_EQ(ReadString(s), "");
}

TEST(DBManager, DamagedScopesRaiseAndChangeNothing) {
    TDBManager m;
    Make(m, "g", DB_SCOPE_GAME, {1, 2});
    TMemoryStream saved;
    m.SaveScope(saved, DB_SCOPE_GAME);
    const std::string good = saved.AsString();

    std::vector<std::pair<const char*, std::string>> cases;
    // Truncations at several points, from an empty stream to one byte short of the end.
    for (std::size_t cut : {std::size_t{0}, std::size_t{4}, std::size_t{9}, good.size() / 2, good.size() - 1})
        cases.emplace_back("cut short", good.substr(0, cut));
    auto Patched = [&](std::size_t at, std::string bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    cases.emplace_back("version", Patched(0, std::string("\x65\0\0\0", 4)));
    cases.emplace_back("huge count", Patched(4, std::string("\xff\xff\xff\x7f", 4)));
    cases.emplace_back("negative count", Patched(4, std::string("\xff\xff\xff\xff", 4)));
    cases.emplace_back("table kind", Patched(8, "\x01"));
    // name "g" (4 + 1), scope at 14: a status table inside the game scope
    cases.emplace_back("scope", Patched(14, "\x01"));
    // field count at 15, the first field's size at 19: not the size of its type
    cases.emplace_back("field size", Patched(19, std::string("\x05\0\0\0", 4)));
    cases.emplace_back("negative field size", Patched(19, std::string("\0\0\0\x80", 4)));
    // the first field's type at 28
    cases.emplace_back("field type", Patched(28, "\x07"));
    // the cursor, before the active name (4 + 1)
    cases.emplace_back("cursor", Patched(good.size() - 9, std::string("\x02\0\0\0", 4)));
    // Each damaged stream is loaded into a manager holding one game table, kept; the load must
    // throw and leave the name, its single record v5 and active index 0 as they were, so a failed
    // load makes no partial change.
    for (const auto& [what, bytes] : cases) {
        TDBManager back;
        Make(back, "kept", DB_SCOPE_GAME, {5});
        TMemoryStream s;
        // The bytes are written into a memory stream and it is rewound so that LoadScope reads
        // from the start.
        s.Write(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        s.SetPosition(0);
        EXPECT_THROW(back.LoadScope(s, DB_SCOPE_GAME), EStreamError) << what;
        EXPECT_EQ(Names(back), "kept") << what;
        EXPECT_EQ(Values(back.Table(0)), "v5") << what;
        EXPECT_EQ(back.Active(), 0) << what;
    }
}

}  // namespace
}  // namespace vesk
