/*
 * Tests TDBFunctions, the name-based table layer, through a fixture that owns a TVrFileManager, a
 * TDBManager and the TDBFunctions bound to both. Most tests first build the active table "people"
 * with People() and fill it with Row(), then drive the cursor, field getters and setters, Locate,
 * copying, sorting and deleting. They check each call's boolean answer and the record numbers and
 * counts that result. The current record is shared state that most calls read or move, so the
 * order of SetRecNo, Find*, Insert and Delete calls in each test decides what the later
 * expectations see.
 */
#include <gtest/gtest.h>

#include "archive/vrfiles.h"
#include "db/db_functions.h"

namespace vesk {
namespace {

// Wraps a string in a heap TParamStr so that Insert and TTableKeys, which take raw TCustomParam
// pointers, can borrow it; the returned unique_ptr must outlive every such use.
std::unique_ptr<TCustomParam> Str(const std::string& s) {
    auto p = std::make_unique<TParamStr>();
    p->SetStr(s);
    return p;
}
// Same as Str for a 32-bit integer, as a TParamInt.
std::unique_ptr<TCustomParam> Int(std::int32_t v) {
    auto p = std::make_unique<TParamInt>();
    p->SetInt(v);
    return p;
}

class DBFunctions : public ::testing::Test {
protected:
    // The active table "people": name (string 8), age (integer), score
    // (real), ok (flag), with rows added by Insert.
    void People() {
        ASSERT_TRUE(fn.CreateTable("people", false));
        ASSERT_TRUE(fn.AddField("name", PT_STR, 8));
        ASSERT_TRUE(fn.AddField("age", PT_INT, 0));
        ASSERT_TRUE(fn.AddField("score", PT_FLOAT, 0));
        ASSERT_TRUE(fn.AddField("ok", PT_BOOL, 0));
    }
    // Inserts name and age as the first two arguments, since Insert fills fields in order; score
    // and ok are not given and keep their zero values, as the empty Insert in the next test shows.
    void Row(const std::string& name, std::int32_t age) {
        const auto n = Str(name), a = Int(age);
        ASSERT_TRUE(fn.Insert({n.get(), a.get()}));
    }
    TVrFileManager files;
    TDBManager tables;
    // fn holds references to tables and files, so those members are declared first and are
    // therefore constructed before it.
    TDBFunctions fn{tables, files};
};

TEST_F(DBFunctions, WithoutAnActiveTableEverythingAnswersItsDefault) {
    const auto names = Str("n"), values = Str("v");
    const TTableKeys keys{names.get(), values.get(), false, false};
    // Before any CreateTable there is no active table: calls that answer a boolean give false,
    // getters give zero or empty, and counts and record numbers give -1.
    EXPECT_FALSE(fn.AddField("a", PT_INT, 0));
    EXPECT_FALSE(fn.SetRecNo(0));
    EXPECT_FALSE(fn.Insert({}));
    EXPECT_FALSE(fn.Delete());
    EXPECT_EQ(fn.GetInt("a"), 0);
    EXPECT_EQ(fn.GetFloat("a"), 0);
    EXPECT_FALSE(fn.GetBool("a"));
    EXPECT_EQ(fn.GetStr("a"), "");
    EXPECT_FALSE(fn.SetInt("a", 1));
    EXPECT_FALSE(fn.SetStr("a", "x"));
    EXPECT_EQ(fn.RecordCount(std::nullopt), -1);
    EXPECT_EQ(fn.RecordCount("x"), -1);
    EXPECT_FALSE(fn.FindFirst());
    EXPECT_FALSE(fn.FindLast());
    EXPECT_FALSE(fn.FindNext());
    EXPECT_FALSE(fn.FindPrior());
    EXPECT_FALSE(fn.Locate(keys));
    EXPECT_FALSE(fn.CopyTable("x", {}));
    EXPECT_FALSE(fn.DeleteTable(std::nullopt));
    EXPECT_FALSE(fn.InsertTable("x", {}));
    EXPECT_FALSE(fn.Copy("x"));
    EXPECT_FALSE(fn.Sort(*names, *values));
    EXPECT_EQ(fn.GetActive(), "");
    EXPECT_EQ(fn.GetRecNo(), -1);
    EXPECT_FALSE(fn.ClearRecord(std::nullopt));
    // Direct access to a missing table answers the default.
    const TTableCellRef ref{"missing", keys, "a"};
    // With the table missing, each Direct getter hands back the default it was given, 17 here, and
    // DirectSetInt reports false.
    EXPECT_EQ(fn.DirectGetInt(ref, 17), 17);
    EXPECT_EQ(fn.DirectGetFloat(ref, 1.5L), 1.5L);
    EXPECT_TRUE(fn.DirectGetBool(ref, true));
    EXPECT_EQ(fn.DirectGetStr(ref, "d"), "d");
    EXPECT_FALSE(fn.DirectSetInt(ref, 1));
}

TEST_F(DBFunctions, CreateAddFieldAndInsertByTheArgumentsKinds) {
    EXPECT_FALSE(fn.CreateTable("", false));
    People();
    // Table names compare ignoring case, so PEOPLE collides with people even with the second flag
    // set, and the active table stays people.
    EXPECT_FALSE(fn.CreateTable("PEOPLE", true));
    // Type codes 0 and 5 are refused.
    EXPECT_FALSE(fn.AddField("bad", 0, 0));
    EXPECT_FALSE(fn.AddField("bad", 5, 0));
    EXPECT_EQ(fn.GetActive(), "people");
    // Arguments: a real into the string field, a string into the integer
    // field, a reference of no kind skipped, and one more than the fields.
    auto real = std::make_unique<TParamFloat>();
    real->SetFloat(2.5L);
    const auto age = Str("41");
    TParamVar unresolved("nowhere");
    auto flag = std::make_unique<TParamFlag>();
    flag->SetBool(true);
    const auto extra = Int(9);
    // Each argument is converted to its field's type: 2.5 becomes the text "2.5", "41" parses as
    // 41, the unresolved variable leaves score at 0, and the fifth argument has no field and is
    // dropped while Insert still succeeds.
    EXPECT_TRUE(fn.Insert({real.get(), age.get(), &unresolved, flag.get(), extra.get()}));
    EXPECT_EQ(fn.GetRecNo(), 0);
    EXPECT_EQ(fn.GetStr("name"), "2.5");
    // Field names ignore case as well.
    EXPECT_EQ(fn.GetInt("AGE"), 41);
    EXPECT_EQ(fn.GetFloat("score"), 0);
    EXPECT_TRUE(fn.GetBool("ok"));
    EXPECT_EQ(fn.GetInt("missing"), 0);
    EXPECT_FALSE(fn.SetInt("missing", 1));
    EXPECT_TRUE(fn.SetFloat("age", 3.5L));
    // 3.5 stored into the integer field reads back as 4, not 3, so the value is rounded rather
    // than truncated.
    EXPECT_EQ(fn.GetInt("age"), 4);
    EXPECT_TRUE(fn.SetBool("name", false));
    // A false flag written into a string field is stored as the text FALSE.
    EXPECT_EQ(fn.GetStr("name"), "FALSE");
    EXPECT_TRUE(fn.Insert({}));  // a zero record
    // The empty record becomes current, so GetStr reads its empty name; RecordCount takes nullopt
    // for the active table or a name matched ignoring case.
    EXPECT_EQ(fn.RecordCount(std::nullopt), 2);
    EXPECT_EQ(fn.RecordCount("People"), 2);
    EXPECT_EQ(fn.GetStr("name"), "");
}

TEST_F(DBFunctions, RecordNumbersCursorAndDelete) {
    People();
    for (int i = 0; i < 3; ++i) Row("r" + std::to_string(i), i);
    // A negative record number is accepted and puts the cursor at -1; with no current record,
    // reads answer empty and SetStr and Delete fail.
    EXPECT_TRUE(fn.SetRecNo(-5));
    EXPECT_EQ(fn.GetRecNo(), -1);
    EXPECT_EQ(fn.GetStr("name"), "");  // no current record
    EXPECT_FALSE(fn.SetStr("name", "x"));
    EXPECT_FALSE(fn.Delete());
    EXPECT_TRUE(fn.SetRecNo(1));
    EXPECT_FALSE(fn.SetRecNo(3));  // the count: refused, the cursor kept
    EXPECT_EQ(fn.GetRecNo(), 1);
    // FindLast moves to record 2, and the failed FindNext keeps the cursor there, since Delete
    // then succeeds; it removes r2 and the cursor falls back to r1, the new last record.
    EXPECT_TRUE(fn.FindLast());
    EXPECT_FALSE(fn.FindNext());
    EXPECT_TRUE(fn.Delete());
    EXPECT_EQ(fn.GetStr("name"), "r1");  // the new last record
    EXPECT_TRUE(fn.FindFirst());
    EXPECT_FALSE(fn.FindPrior());
    // ClearRecord with nullopt empties the active table but keeps it, so the count is 0 rather
    // than -1 and the cursor becomes -1; a missing table name answers false.
    EXPECT_TRUE(fn.ClearRecord(std::nullopt));
    EXPECT_EQ(fn.RecordCount(std::nullopt), 0);
    EXPECT_EQ(fn.GetRecNo(), -1);
    EXPECT_FALSE(fn.ClearRecord("missing"));
}

TEST_F(DBFunctions, LocateMovesOnlyOnAMatch) {
    People();
    Row("ABCD", 1);
    Row("abc", 2);
    Row("xabcx", 3);
    const auto names = Str("name");
    fn.SetRecNo(0);
    // Partial, ignoring case: the field is a piece of the key.
    auto key = Str("xABCx");
    // Partial and ignoring case: ABCD does not lie within xABCx but abc does, so record 1 is the
    // first match, although xabcx at record 2 would also fit.
    EXPECT_TRUE(fn.Locate({names.get(), key.get(), true, true}));
    EXPECT_EQ(fn.GetRecNo(), 1);
    key = Str("abc");
    fn.SetRecNo(2);
    // With the cursor on record 2 the match is still record 1; "xabcx" at record 2 is longer than
    // the key "abc" and cannot lie within it.
    EXPECT_TRUE(fn.Locate({names.get(), key.get(), true, true}));
    EXPECT_EQ(fn.GetRecNo(), 1);
    key = Str("zzz");
    // A failed Locate leaves the cursor where it was.
    EXPECT_FALSE(fn.Locate({names.get(), key.get(), false, false}));
    EXPECT_EQ(fn.GetRecNo(), 1);
    key = Str("ABC");
    // Ignoring case without partial matching: ABC equals abc, at record 1.
    EXPECT_TRUE(fn.Locate({names.get(), key.get(), true, false}));
    EXPECT_EQ(fn.GetRecNo(), 1);
    fn.SetRecNo(0);
    EXPECT_TRUE(fn.Locate({nullptr, nullptr, false, false}));  // every record matches
    EXPECT_EQ(fn.GetRecNo(), 0);
    // The key abc is no piece of a field holding xabcx.
    fn.CreateTable("solo", false);
    fn.AddField("name", PT_STR, 8);
    Row("xabcx", 0);
    // CreateTable made solo active, so Row inserted into it and left record 0 current; the key is
    // still ABC, and the failed search keeps the cursor on 0.
    EXPECT_FALSE(fn.Locate({names.get(), key.get(), true, true}));
    EXPECT_EQ(fn.GetRecNo(), 0);
}

TEST_F(DBFunctions, DirectAccessReadsAndWritesTheFirstMatch) {
    People();
    Row("a", 1);
    Row("b", 2);
    Row("b", 3);
    fn.CreateTable("other", false);  // direct access needs no active table
    const auto names = Str("name"), key = Str("B");
    // Names are matched against B ignoring case, so both "b" rows fit and the first one, age 2, is
    // the cell read and written.
    const TTableCellRef age{"people", {names.get(), key.get(), true, false}, "age"};
    EXPECT_EQ(fn.DirectGetInt(age, -1), 2);
    // The same integer cell read as a string gives "2".
    EXPECT_EQ(fn.DirectGetStr(age, "d"), "2");
    EXPECT_TRUE(fn.DirectSetInt(age, 20));
    EXPECT_EQ(fn.DirectGetFloat(age, 0), 20.0L);
    // The text "30" written into the integer field is parsed, and the non-zero value reads as
    // true.
    EXPECT_TRUE(fn.DirectSetStr(age, "30"));
    EXPECT_TRUE(fn.DirectGetBool(age, false));
    EXPECT_EQ(fn.DirectGetInt(age, -1), 30);
    const TTableCellRef exact{"people", {names.get(), key.get(), false, false}, "age"};
    EXPECT_EQ(fn.DirectGetInt(exact, -1), -1);  // "B" is no name when case counts
    const TTableCellRef noField{"people", {names.get(), key.get(), true, false}, "height"};
    // An unknown field gives the default on reads and false on writes.
    EXPECT_EQ(fn.DirectGetInt(noField, -1), -1);
    EXPECT_FALSE(fn.DirectSetBool(noField, true));
}

TEST_F(DBFunctions, CopyTablesRecordsAndDeleteTables) {
    People();
    Row("a", 1);
    Row("b", 2);
    Row("c", 2);
    ASSERT_TRUE(fn.CreateTable("twos", true));
    // CreateTable makes the new table active, so people is selected again before copying out of
    // it.
    ASSERT_TRUE(fn.SetActive("people"));
    const auto names = Str("age"), two = Int(2);
    // twos was created with no fields; CopyTable fills it from the active table with the records
    // whose age equals 2, b and c.
    EXPECT_TRUE(fn.CopyTable("twos", {names.get(), two.get(), false, false}));
    EXPECT_EQ(fn.RecordCount("twos"), 2);
    EXPECT_FALSE(fn.CopyTable("missing", {}));
    ASSERT_TRUE(fn.CreateTable("all", false));
    fn.SetActive("people");
    // Empty keys match every record, so all three rows go to all.
    EXPECT_TRUE(fn.CopyTable("all", {}));  // without keys, every record
    EXPECT_EQ(fn.RecordCount("all"), 3);

    // Copy the current record into a table of the same fields.
    fn.SetRecNo(0);
    // Copy appends the current record, a, to twos, which now has people's fields.
    EXPECT_TRUE(fn.Copy("twos"));
    EXPECT_EQ(fn.RecordCount("twos"), 3);
    EXPECT_TRUE(fn.Copy("people"));  // into itself
    EXPECT_EQ(fn.RecordCount(std::nullopt), 4);
    EXPECT_EQ(fn.GetStr("name"), "a");
    EXPECT_FALSE(fn.Copy("missing"));
    // With no current record, Copy has nothing to copy and answers false.
    fn.SetRecNo(-1);
    EXPECT_FALSE(fn.Copy("twos"));

    // Insert the matching records of another table.
    const auto one = Int(1);
    // InsertTable appends to the active table the records of twos whose age is 1; only the copied
    // a qualifies, so 4 becomes 5.
    EXPECT_TRUE(fn.InsertTable("twos", {names.get(), one.get(), false, false}));
    EXPECT_EQ(fn.RecordCount(std::nullopt), 5);
    EXPECT_FALSE(fn.InsertTable("missing", {}));

    // The name is matched ignoring case; twos was not active, so people stays active, while
    // deleting with nullopt removes the active table itself and leaves none.
    EXPECT_TRUE(fn.DeleteTable("TWOS"));
    EXPECT_EQ(fn.RecordCount("twos"), -1);
    EXPECT_EQ(fn.GetActive(), "people");
    EXPECT_TRUE(fn.DeleteTable(std::nullopt));
    EXPECT_EQ(fn.GetActive(), "");
    EXPECT_FALSE(fn.DeleteTable("missing"));
    // ClearTables drops every table, so even all answers -1.
    fn.ClearTables();
    EXPECT_EQ(fn.RecordCount("all"), -1);
}

TEST_F(DBFunctions, SortTwoKeysStringThenIntegerDescending) {
    People();
    Row("b", 1);
    Row("a", 1);
    Row("b", 3);
    Row("a", 2);
    TParamStr names;
    // Sort takes two parallel arrays, the field names in key order and a descending flag for each;
    // element 0 is left unset, and the expected order shows name ascending, then age descending
    // within each name.
    names.SetDims({2});
    names.SetStrAt(0, "name");
    names.SetStrAt(1, "age");
    TParamFlag desc;
    desc.SetDims({2});
    desc.SetBoolAt(1, true);
    EXPECT_TRUE(fn.Sort(names, desc));
    std::string order;
    // Walks the records from FindFirst until FindNext answers false; b1 a1 b3 a2 sorts to a2 a1 b3
    // b1.
    for (bool more = fn.FindFirst(); more; more = fn.FindNext())
        order += fn.GetStr("name") + std::to_string(fn.GetInt("age")) + " ";
    EXPECT_EQ(order, "a2 a1 b3 b1 ");
}

}  // namespace
}  // namespace vesk
