/*
 * Exercises TDBTable::Find and Sort on a table of name, age, score and flag fields. Keys arrive as
 * typed parameter arrays built by Array, and the kind of array decides how each field is read.
 * Find's results are compared as index lists, and Sort's by rendering the records in their new
 * order with Order.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "common/cp932.h"
#include "db/db_table.h"

namespace vesk {
namespace {

// Array sizes a new P to the list and picks the setter by P at compile time; any other kind, such
// as TParamFlag, falls through to SetBoolAt.
template <typename P, typename V>
std::unique_ptr<TCustomParam> Array(std::initializer_list<V> items) {
    auto p = std::make_unique<P>();
    p->SetCount(static_cast<int>(items.size()));
    int i = 0;
    for (const V& v : items) {
        if constexpr (std::is_same_v<P, TParamStr>) p->SetStrAt(i++, v);
        else if constexpr (std::is_same_v<P, TParamInt>) p->SetIntAt(i++, v);
        else if constexpr (std::is_same_v<P, TParamFloat>) p->SetFloatAt(i++, v);
        else p->SetBoolAt(i++, v);
    }
    return p;
}

auto Names(std::initializer_list<std::string> n) { return Array<TParamStr, std::string>(n); }

// name (string 10), age (integer), score (real), ok (flag)
class DBSearch : public ::testing::Test {
protected:
    void SetUp() override {
        t.Fields().AddField("name", PT_STR, 10);
        t.Fields().AddField("age", PT_INT, 0);
        t.Fields().AddField("score", PT_FLOAT, 0);
        t.Fields().AddField("ok", PT_BOOL, 0);
    }
    // Fields are set by index in SetUp's order: 0 name, 1 age, 2 score, 3 ok.
    void Add(const std::string& name, std::int32_t age, Extended score, bool ok) {
        ASSERT_TRUE(t.Append());
        const int r = t.CurrentIndex();
        t.SetStr(r, 0, name);
        t.SetInt(r, 1, age);
        t.SetFloat(r, 2, score);
        t.SetBool(r, 3, ok);
    }
    // Each record shows as its name followed by its age, so a record with an empty name shows as
    // its age alone.
    std::string Order() const {
        std::string out;
        for (int r = 0; r < t.RecordCount(); ++r) {
            std::string n;
            std::int32_t a = 0;
            t.GetStr(r, 0, n);
            t.GetInt(r, 1, a);
            out += (out.empty() ? "" : " ") + n + std::to_string(a);
        }
        return out;
    }
    TDBTable t{"people", DB_SCOPE_GAME};
};

TEST_F(DBSearch, FindByKeysOfEveryKind) {
    Add("abc", 30, 1.5L, true);
    Add("ABC", 40, 2.0L, false);
    Add("xabcx", 30, 1.5L, true);
    Add("", 30, 0.0L, false);
    Add("b", 7, 0.0L, true);

    struct Case {
        const char* what;
        std::unique_ptr<TCustomParam> names, values;
        bool partial, ignoreCase;
        std::vector<std::int32_t> found;
    };
    std::vector<Case> cases;
    // Found indices come back in record order. A text key matches exactly unless ignoreCase is
    // set, while field names such as "OK" match ignoring case either way.
    cases.push_back({"int", Names({"age"}), Array<TParamInt, std::int32_t>({30}), false, false, {0, 2, 3}});
    cases.push_back({"real", Names({"score"}), Array<TParamFloat, Extended>({1.5L}), false, false, {0, 2}});
    cases.push_back({"flag", Names({"OK"}), Array<TParamFlag, bool>({false}), false, false, {1, 3}});
    cases.push_back({"text exact", Names({"name"}), Names({"abc"}), false, false, {0}});
    cases.push_back({"text ignore case", Names({"name"}), Names({"abc"}), false, true, {0, 1}});
    // Partial: the field is a piece of the key; empty fields never match.
    cases.push_back({"partial", Names({"name"}), Names({"xabcx"}), true, false, {0, 2, 4}});
    cases.push_back({"partial ignore case", Names({"name"}), Names({"xABCx"}), true, true, {0, 1, 2, 4}});
    cases.push_back({"partial key shorter", Names({"name"}), Names({"abc"}), true, true, {0, 1, 4}});
    cases.push_back({"partial empty key", Names({"name"}), Names({""}), true, false, {}});
    // Text keys read numbers as text.
    cases.push_back({"text of a number", Names({"age"}), Names({"7"}), false, false, {4}});
    // The values' kind decides how a field is read: ages as flags.
    cases.push_back({"two keys", Names({"age", "ok"}), Array<TParamFlag, bool>({true, true}), false, false, {0, 2, 4}});
    // Score 1.5 read as an integer rounds to 2, as does 2.0, so records 0 and 2 match age 30 and
    // score 2, while record 3, with score 0, does not.
    cases.push_back({"two keys of a kind", Names({"age", "score"}), Array<TParamInt, std::int32_t>({30, 2}), false,
                     false, {0, 2}});
    cases.push_back({"reals as integers", Names({"score"}), Array<TParamInt, std::int32_t>({2}), false, false,
                     {0, 1, 2}});
    // Keys beyond the shorter list are not used.
    cases.push_back({"more names", Names({"age", "name"}), Array<TParamInt, std::int32_t>({30}), false, false,
                     {0, 2, 3}});
    // One unknown key name makes nothing match.
    cases.push_back({"unknown key", Names({"age", "nope"}), Array<TParamInt, std::int32_t>({30, 1}), false, false,
                     {}});
    // With no keys, or no name list at all, every record matches.
    cases.push_back({"no keys", Names({}), Names({}), false, false, {0, 1, 2, 3, 4}});
    cases.push_back({"absent keys", nullptr, Names({"x"}), false, false, {0, 1, 2, 3, 4}});
    for (const Case& c : cases)
        EXPECT_EQ(t.Find(c.names.get(), c.partial, c.ignoreCase, c.values.get()), c.found) << c.what;
}

// A field matches only where it starts on a character of the key, so a byte that ends a two-byte
// character is never taken for a field, with or without ignoreCase.
TEST_F(DBSearch, PartialSearchFindsFieldsOnlyAtCharacterStarts) {
    Add("b", 1, 0, false);
    Add(Utf8ToSjis("ソ"), 2, 0, false);  // ends in the byte of a backslash
    const auto names = Names({"name"});
    // "ャ" is a lead byte and the byte of "b"; "ソ" is found inside a text.
    for (bool ignoreCase : {false, true}) {
        EXPECT_EQ(t.Find(names.get(), true, ignoreCase, Names({Utf8ToSjis("ャ")}).get()), std::vector<std::int32_t>{})
            << ignoreCase;
        EXPECT_EQ(t.Find(names.get(), true, ignoreCase, Names({Utf8ToSjis("xソ\\")}).get()),
                  std::vector<std::int32_t>{1})
            << ignoreCase;
    }
}

TEST_F(DBSearch, SortByKeysInOrderWithTheKindRules) {
    Add("b", 1, 0.5L, true);
    Add("a", 2, -1.0L, false);
    Add("b", 3, 0.5L, false);
    Add("ab", 2, 2.0L, true);
    Add("B", 5, -3.0L, true);
    Add("", 4, 0.0L, false);
    struct Case {
        const char* what;
        std::unique_ptr<TCustomParam> names, descending;
        std::string order;
    };
    auto Flags = [](std::initializer_list<bool> f) { return Array<TParamFlag, bool>(f); };
    std::vector<Case> cases;
    // Strings byte by byte: empty first, upper case before lower, a prefix first.
    cases.push_back({"name, age desc", Names({"name", "age"}), Flags({false, true}), "4 B5 a2 ab2 b3 b1"});
    cases.push_back({"age, name", Names({"age", "name"}), Flags({false, false}), "b1 a2 ab2 b3 4 B5"});
    // Equal scores fall to the next keys: the two 0.5 records share "b" and are ordered by age, 1
    // then 3.
    cases.push_back({"score desc, name, age", Names({"score", "name", "age"}), Flags({true, false, false}),
                     "ab2 b1 b3 4 a2 B5"});
    // False flags sort first, and within each flag the ages run downwards.
    cases.push_back({"ok, age desc", Names({"ok", "age"}), Flags({false, true}), "4 b3 a2 B5 ab2 b1"});
    // Unknown names are skipped; flags beyond the names are not used.
    cases.push_back({"unknown then name", Names({"nope", "name", "age"}), Flags({true, true, false, true}),
                     "b1 b3 ab2 a2 B5 4"});
    // Flags pair with names by position, even past a skipped name. In the last case the second
    // flag makes name descend and the third keeps age ascending, so b1 precedes b3.
    for (Case& c : cases) {
        t.Sort(*c.names, *c.descending);
        EXPECT_EQ(Order(), c.order) << c.what;
    }
}

// Sorting moves records but not the cursor: index 1 held a2 before the name sort and holds b3
// after it.
TEST_F(DBSearch, SortWithoutKnownKeysKeepsTheOrderAndTheCursorKeepsItsIndex) {
    Add("c", 1, 0, false);
    Add("a", 2, 0, false);
    Add("b", 3, 0, false);
    t.SetCurrent(1);
    t.Sort(*Names({"nope"}), *Array<TParamFlag, bool>({false}));
    EXPECT_EQ(Order(), "c1 a2 b3");
    t.Sort(*Names({"name"}), *Array<TParamFlag, bool>({false}));
    EXPECT_EQ(Order(), "a2 b3 c1");
    EXPECT_EQ(t.CurrentIndex(), 1);
}

// Sorting ascending, both no-number scores follow 5.0 and tie with each other, so age decides
// between them: n1 before m3.
TEST_F(DBSearch, RealsThatAreNoNumberSortAfterEveryNumber) {
    Add("n", 1, std::numeric_limits<Extended>::quiet_NaN(), false);
    Add("x", 2, 5.0L, false);
    Add("m", 3, std::numeric_limits<Extended>::quiet_NaN(), false);
    Add("y", 4, -5.0L, false);
    t.Sort(*Names({"score", "age"}), *Array<TParamFlag, bool>({false, false}));
    EXPECT_EQ(Order(), "y4 x2 n1 m3");
}

}  // namespace
}  // namespace vesk
