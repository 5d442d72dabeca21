/*
 * Exercises TDBTable's field list, record cursor, typed accessors and limits. Fields are added to
 * a table and records appended, then the same bytes are read back through integer, real, flag and
 * text accessors to pin down each conversion. Field sizes decide each field's offset in a record,
 * so the tests check that adding or deleting fields keeps the values already stored. The cursor
 * and accessor tests cover the ends, empty tables and out-of-range indices, where calls report
 * false and leave their outputs untouched.
 */
#include <gtest/gtest.h>

#include <limits>

#include "db/db_limits.h"
#include "db/db_table.h"

namespace vesk {
namespace {

// Integers take 4 bytes whatever length is given, reals take 10, flags 1, and texts their length
// plus one. A refused field returns -1 and uses no index, so after four refusals the next field
// still gets 5.
TEST(DBFields, SizesOffsetsAndRefusals) {
    TDBTable t("t", DB_SCOPE_GAME);
    TDBFieldList& f = t.Fields();
    struct Case {
        const char* name;
        std::int32_t type, length;
        int index;
        std::int32_t size;
    } const cases[] = {
        {"i", PT_INT, 99, 0, 4},
        {"r", PT_FLOAT, 0, 1, 10},
        {"b", PT_BOOL, 0, 2, 1},
        {"s", PT_STR, 5, 3, 6},
        {"e", PT_STR, 0, 4, 1},  // holds only the empty text
        {"none", PT_NONE, 4, -1, 0},
        {"five", 5, 4, -1, 0},
        {"wraps", 256 + PT_INT, 4, -1, 0},  // a code is never cut to a byte
        {"negative", PT_STR, -1, -1, 0},
        {"huge", PT_STR, kDBMaxFieldLength + 1, -1, 0},
        {"max", PT_STR, kDBMaxFieldLength, 5, kDBMaxFieldLength + 1},
    };
    // Offsets are the running sum of the accepted sizes, in the order the fields were added.
    std::int32_t offset = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(f.AddField(c.name, c.type, c.length), c.index) << c.name;
        if (c.index < 0) continue;
        EXPECT_EQ(f[c.index].Size, c.size) << c.name;
        EXPECT_EQ(f.Offset(c.index), offset) << c.name;
        offset += c.size;
    }
    EXPECT_EQ(f.Count(), 6);
    EXPECT_EQ(f.RecordSize(), offset);
    EXPECT_EQ(f.IndexOf("S"), 3);  // names ignore case
    EXPECT_EQ(f.IndexOf("none"), -1);
    // A second field named "I" is accepted, even though it matches "i" when case is ignored.
    f.AddField("I", PT_INT, 0);
    EXPECT_EQ(f.IndexOf("i"), 0);  // duplicates allowed, the first found
}

// Adding fields to a table that already holds a record widens that record. Deleting the 4-byte
// text field moves "c" to index 1 with its -7 kept, so 4 + 4 = 8 bytes remain.
TEST(DBFields, AddingAndDeletingKeepsRecordBytes) {
    TDBTable t("t", DB_SCOPE_GAME);
    t.Fields().AddField("a", PT_INT, 0);
    ASSERT_TRUE(t.Append());
    ASSERT_TRUE(t.SetInt(0, 0, 42));
    t.Fields().AddField("s", PT_STR, 3);
    t.Fields().AddField("c", PT_INT, 0);
    std::string s = "x";
    ASSERT_TRUE(t.GetStr(0, 1, s));
    EXPECT_EQ(s, "");  // grown records are zero
    ASSERT_TRUE(t.SetStr(0, 1, "abc"));
    ASSERT_TRUE(t.SetInt(0, 2, -7));
    ASSERT_TRUE(t.Fields().DeleteField(1));
    std::int32_t v = 0;
    EXPECT_TRUE(t.GetInt(0, 0, v));
    EXPECT_EQ(v, 42);
    EXPECT_TRUE(t.GetInt(0, 1, v));
    EXPECT_EQ(v, -7);
    EXPECT_EQ(t.Fields().RecordSize(), 8);
}

// Unlike IndexOf, Equals tells "n" from "N". A longer text differs by size, and an extra field by
// count.
TEST(DBFields, EqualsComparesNamesExactlyTypesAndSizes) {
    TDBTable a("a", DB_SCOPE_GAME), b("b", DB_SCOPE_GAME);
    a.Fields().AddField("n", PT_STR, 4);
    b.Fields().AddField("n", PT_STR, 4);
    EXPECT_TRUE(a.Fields().Equals(b.Fields()));
    TDBTable c("c", DB_SCOPE_GAME);
    c.Fields().AddField("N", PT_STR, 4);
    EXPECT_FALSE(a.Fields().Equals(c.Fields()));
    TDBTable d("d", DB_SCOPE_GAME);
    d.Fields().AddField("n", PT_STR, 5);
    EXPECT_FALSE(a.Fields().Equals(d.Fields()));
    b.Fields().AddField("m", PT_INT, 0);
    EXPECT_FALSE(a.Fields().Equals(b.Fields()));
}

TEST(DBCursor, MovesAtTheEnds) {
    TDBTable t("t", DB_SCOPE_GAME);
    t.Fields().AddField("n", PT_INT, 0);
    // On an empty table nothing moves.
    EXPECT_EQ(t.CurrentIndex(), -1);
    EXPECT_FALSE(t.First());
    EXPECT_FALSE(t.Last());
    EXPECT_FALSE(t.Next());
    EXPECT_FALSE(t.Prior());
    EXPECT_FALSE(t.SetCurrent(0));
    EXPECT_FALSE(t.DeleteCurrent());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(t.Append());
        EXPECT_EQ(t.CurrentIndex(), i);  // an appended record becomes current
        t.SetInt(i, 0, i * 10);
    }
    // After three appends the cursor is on 2. Next at the end and prior at the start fail without
    // moving, while last succeeds even when already there. SetCurrent(-5) succeeds and leaves no
    // current record, from which next and prior both fail; SetCurrent(3) fails without changing
    // the current index.
    struct Step {
        const char* op;
        bool moved;
        int current;
    } const steps[] = {
        {"next", false, 2},   {"last", true, 2},  {"prior", true, 1}, {"first", true, 0},
        {"prior", false, 0},  {"next", true, 1},  {"set-5", true, -1}, {"next", false, -1},
        {"prior", false, -1}, {"set3", false, -1}, {"set2", true, 2},   {"set3", false, 2},
    };
    for (const Step& s : steps) {
        const std::string op = s.op;
        bool moved = false;
        if (op == "next") moved = t.Next();
        else if (op == "prior") moved = t.Prior();
        else if (op == "first") moved = t.First();
        else if (op == "last") moved = t.Last();
        else if (op == "set-5") moved = t.SetCurrent(-5);
        else if (op == "set3") moved = t.SetCurrent(3);
        else if (op == "set2") moved = t.SetCurrent(2);
        EXPECT_EQ(moved, s.moved) << op;
        EXPECT_EQ(t.CurrentIndex(), s.current) << op;
    }
}

// Deleting keeps the current index when a record follows, and otherwise steps back to the new last
// record.
TEST(DBCursor, DeleteKeepsTheFollowingRecordOrTheNewLast) {
    TDBTable t("t", DB_SCOPE_GAME);
    t.Fields().AddField("n", PT_INT, 0);
    for (int i = 0; i < 4; ++i) {
        t.Append();
        t.SetInt(i, 0, i);
    }
    std::int32_t v = -1;
    t.SetCurrent(1);
    ASSERT_TRUE(t.DeleteCurrent());
    EXPECT_EQ(t.CurrentIndex(), 1);
    t.GetInt(1, 0, v);
    EXPECT_EQ(v, 2);  // the record that followed
    t.Last();
    ASSERT_TRUE(t.DeleteCurrent());
    EXPECT_EQ(t.CurrentIndex(), 1);  // the new last
    EXPECT_EQ(t.RecordCount(), 2);
    t.DeleteCurrent();
    t.DeleteCurrent();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.CurrentIndex(), -1);  // the only record gone
}

// Every field type read and written through every accessor kind.
TEST(DBAccess, ConversionsBetweenFieldTypesAndAccessors) {
    TDBTable t("t", DB_SCOPE_GAME);
    t.Fields().AddField("i", PT_INT, 0);
    t.Fields().AddField("r", PT_FLOAT, 0);
    t.Fields().AddField("b", PT_BOOL, 0);
    t.Fields().AddField("s", PT_STR, 4);
    ASSERT_TRUE(t.Append());
    const int I = 0, R = 1, B = 2, S = 3;

    // An integer stored into a flag becomes 1 or 0 and reads as "TRUE" or "FALSE". Into a
    // 4-character text it becomes decimal text cut to 4 bytes, so 12345 reads back as 1234.
    struct IntCase {
        int field;
        std::int32_t stored;
        std::int32_t read;
        std::string text;  // GetStr after the store
    } const ints[] = {
        {I, -12, -12, "-12"},   {R, 7, 7, "7"},         {B, 5, 1, "TRUE"},
        {B, 0, 0, "FALSE"},     {S, 12345, 1234, "1234"},  // cut to size - 1
        {S, -5, -5, "-5"},
    };
    for (const IntCase& c : ints) {
        ASSERT_TRUE(t.SetInt(0, c.field, c.stored));
        std::int32_t v = 0;
        std::string s;
        ASSERT_TRUE(t.GetInt(0, c.field, v));
        ASSERT_TRUE(t.GetStr(0, c.field, s));
        EXPECT_EQ(v, c.read) << c.field << " " << c.stored;
        EXPECT_EQ(s, c.text) << c.field << " " << c.stored;
    }

    // Reals read as integers round halves to even, and read INT32_MIN when out of range. Stored
    // into an integer field they are rounded the same way, so 2.6 reads back as 3.0. A flag stores
    // any nonzero real as 1.
    struct FloatCase {
        int field;
        Extended stored;
        std::int32_t asInt;
        Extended asFloat;
    } const floats[] = {
        {R, 2.5L, 2, 2.5L},  {R, 3.5L, 4, 3.5L},   {R, -2.5L, -2, -2.5L},  // halves to even
        {R, 1e20L, std::numeric_limits<std::int32_t>::min(), 1e20L},       // out of range
        {I, 2.5L, 2, 2.0L},  {I, 2.6L, 3, 3.0L},   {B, 0.25L, 1, 1.0L},
        {B, 0.0L, 0, 0.0L},  {S, 0.5L, 0, 0.5L},  // "0.5" parses as no integer
    };
    for (const FloatCase& c : floats) {
        ASSERT_TRUE(t.SetFloat(0, c.field, c.stored));
        std::int32_t v = 0;
        Extended x = 0;
        ASSERT_TRUE(t.GetInt(0, c.field, v));
        ASSERT_TRUE(t.GetFloat(0, c.field, x));
        EXPECT_EQ(v, c.asInt) << c.field << " " << static_cast<double>(c.stored);
        EXPECT_EQ(x, c.asFloat) << c.field << " " << static_cast<double>(c.stored);
    }

    // Only the exact text "TRUE" reads as true from a text field. An integer or real field stores
    // unparsable or empty text as 0, and a flag field stores anything but "TRUE" as false.
    struct StrCase {
        int field;
        std::string stored;
        std::string read;
        bool asBool;
    } const strs[] = {
        {S, "TRUE", "TRUE", true}, {S, "true", "true", false},  {S, "abcdef", "abcd", false},
        {I, "42", "42", true},     {I, "x", "0", false},         {R, "1.5", "1.5", true},
        {R, "", "0", false},       {B, "TRUE", "TRUE", true},    {B, "yes", "FALSE", false},
    };
    for (const StrCase& c : strs) {
        ASSERT_TRUE(t.SetStr(0, c.field, c.stored));
        std::string s;
        // b starts opposite to the expected value, so a GetBool that left it alone would fail the
        // check.
        bool b = !c.asBool;
        ASSERT_TRUE(t.GetStr(0, c.field, s));
        ASSERT_TRUE(t.GetBool(0, c.field, b));
        EXPECT_EQ(s, c.read) << c.field << " " << c.stored;
        EXPECT_EQ(b, c.asBool) << c.field << " " << c.stored;
    }

    // SetBool writes "TRUE" into a text field and 1.0 into a real one.
    ASSERT_TRUE(t.SetBool(0, S, true));
    std::string s;
    t.GetStr(0, S, s);
    EXPECT_EQ(s, "TRUE");
    ASSERT_TRUE(t.SetBool(0, R, true));
    Extended x = 0;
    t.GetFloat(0, R, x);
    EXPECT_EQ(x, 1.0L);
}

// The ByName calls work on the current record, so they fail before Append creates one.
TEST(DBAccess, OutOfRangeAndUnknownNamesChangeNothing) {
    TDBTable t("t", DB_SCOPE_GAME);
    t.Fields().AddField("n", PT_INT, 0);
    std::int32_t v = 99;
    // No current record yet.
    EXPECT_FALSE(t.GetIntByName("n", v));
    EXPECT_FALSE(t.SetIntByName("n", 1));
    t.Append();
    t.SetIntByName("n", 5);
    struct Case {
        int record, field;
    } const cases[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {1 << 30, 0}};
    // Each bad record or field index fails on both set and get, and v keeps 99.
    for (const Case& c : cases) {
        EXPECT_FALSE(t.SetInt(c.record, c.field, 7)) << c.record << "," << c.field;
        EXPECT_FALSE(t.GetInt(c.record, c.field, v)) << c.record << "," << c.field;
        EXPECT_EQ(v, 99);
    }
    std::string text = "kept";
    EXPECT_FALSE(t.GetStrByName("missing", text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(t.SetStrByName("missing", "x"));
    // Names are matched ignoring case here too.
    EXPECT_TRUE(t.GetIntByName("N", v));
    EXPECT_EQ(v, 5);
}

TEST(DBRecords, AppendStopsAtTheLimits) {
    TDBTable wide("w", DB_SCOPE_GAME);
    wide.Fields().AddField("s", PT_STR, kDBMaxFieldLength);
    // fit is how many records of kDBMaxFieldLength + 1 bytes fit in kDBMaxTableBytes; Append
    // succeeds exactly that many times.
    const std::int64_t fit = kDBMaxTableBytes / wide.Fields().RecordSize();
    for (std::int64_t i = 0; i < fit; ++i) ASSERT_TRUE(wide.Append());
    EXPECT_FALSE(wide.Append());
    EXPECT_EQ(wide.RecordCount(), fit);
    // No field may make the records wider than the limit either.
    EXPECT_EQ(wide.Fields().AddField("more", PT_STR, kDBMaxFieldLength), -1);
}

}  // namespace
}  // namespace vesk
