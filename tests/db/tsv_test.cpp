/*
 * Tests the TSV import: SplitTsvLine and UnescapeTsv on single lines, TDBTable::LoadFromTsv
 * turning a header line of "name type length" cells plus data lines into fields and records, and
 * TDBFunctions::LoadTsvFile reading a file through the virtual file manager into the active table.
 * Describe renders a table as each field's name, numeric type and stored size, followed by every
 * record's cells as text, so a whole result compares as one string. A successful load replaces the
 * table's earlier fields and records, and the placeholder field old shows when a failed load left
 * them alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive/vrfiles.h"
#include "common/cp932.h"
#include "common/text_lines.h"
#include "db/db_functions.h"
#include "db/db_limits.h"
#include "db/db_tsv.h"

namespace vesk {
namespace {

// "name type length" of every field, then each record's cells as text.
std::string Describe(const TDBCustomTable& t) {
    std::string out;
    for (int i = 0; i < t.Fields().Count(); ++i) {
        const TDBField& f = t.Fields()[i];
        out += f.Name + ":" + std::to_string(f.Type) + ":" + std::to_string(f.Size) + " ";
    }
    out += "|";
    for (int r = 0; r < t.RecordCount(); ++r) {
        out += " ";
        for (int i = 0; i < t.Fields().Count(); ++i) {
            std::string s;
            t.GetStr(r, i, s);
            out += (i ? "," : "") + s;
        }
    }
    return out;
}

TEST(DBTsv, SplitAndUnescape) {
    using V = std::vector<std::string>;
    EXPECT_EQ(SplitTsvLine("a\tb", 10), (V{"a", "b"}));
    EXPECT_EQ(SplitTsvLine("a\t\tb", 10), (V{"a", "", "b"}));
    EXPECT_EQ(SplitTsvLine("a\t", 10), (V{"a"}));  // a trailing tab adds no cell
    EXPECT_EQ(SplitTsvLine("a\t\t", 10), (V{"a", ""}));
    EXPECT_EQ(SplitTsvLine("", 10), V{});
    EXPECT_EQ(SplitTsvLine("\t", 10), (V{""}));
    // The second argument caps the number of cells, so with 2 the third cell c is dropped.
    EXPECT_EQ(SplitTsvLine("a\tb\tc", 2), (V{"a", "b"}));
    // A lead byte takes the byte after it, even a tab.
    EXPECT_EQ(SplitTsvLine("\x83\tb\tc", 10), (V{"\x83\tb", "c"}));

    struct Case {
        std::string in, out;
    } const cases[] = {
        {R"(a\"b)", "a\"b"},
        {R"(a\\b)", "a\\b"},
        {R"(a\nb)", "a\r\nb"},
        {R"(a\tb)", R"(a\tb)"},  // no other escapes
        {R"(a\)", R"(a\)"},
        {R"(\\n)", R"(\n)"},
        {Utf8ToSjis("ソ") + "n", Utf8ToSjis("ソ") + "n"},  // a trail byte is no backslash
        {Utf8ToSjis("表") + "\\\"", Utf8ToSjis("表") + "\""},
    };
    for (const Case& c : cases) EXPECT_EQ(UnescapeTsv(c.in), c.out) << c.in;
}

TEST(DBTsv, LoadsHeaderAndRows) {
    struct Case {
        const char* what;
        std::string text;
        std::string table;
    } const cases[] = {
        {"typed header", "id int\tname str 4\tok bool\tv float\n1\tabcdef\tTRUE\t2.5\n2\tx\tno\t-1\n",
         "id:1:4 name:4:5 ok:3:1 v:2:10 | 1,abcd,TRUE,2.5 2,x,FALSE,-1"},
        {"name only gives 80", "name\r\nx\r\n", "name:4:81 | x"},
        {"unknown type is text", "a word 3\tb str zz\nlong\tz\n", "a:4:4 b:4:81 | lon,z"},
        {"blanks and controls trimmed", "\x01n  int \x01\tm\n5\t6\n", "n:1:4 m:4:81 | 5,6"},
        {"ragged rows", "a int\tb int\tc int\n1\n1\t2\t3\t4\t5\n\n7\t\t9\n",
         "a:1:4 b:1:4 c:1:4 | 1,0,0 1,2,3 7,0,9"},
        {"escapes in cells", "s\nq\\\"\\\\x\\ny\tignored\n", "s:4:81 | q\"\\x\r\ny"},
        {"header only", "a int\n", "a:1:4 |"},
        {"empty name ends with no fields", "a int\t\tc int\n1\t2\t3\n", "|"},
        {"leading blank ends with no fields", " a int\n1\n", "|"},
        {"no final line break", "a int\n1\n2", "a:1:4 | 1 2"},
        {"negative length refused", "a str -2\n1\n", "|"},
        {"sjis", Utf8ToSjis("名前 str 6\nソ表示\n"), Utf8ToSjis("名前:4:7 | ソ表示")},
    };
    // Each case loads into a table that already holds field old and one record, and both are
    // replaced. The expected sizes show int 4, float 10, bool 1, a string its length plus one, and
    // a string with no usable length 80 characters (size 81). After the load the last record is
    // current, or -1 when there is none.
    for (const Case& c : cases) {
        TDBTable t("t", DB_SCOPE_GAME);
        t.Fields().AddField("old", PT_INT, 0);
        t.Append();
        t.LoadFromTsv(SplitTextLines(c.text));
        EXPECT_EQ(Describe(t), c.table) << c.what;
        EXPECT_EQ(t.CurrentIndex(), t.RecordCount() - 1) << c.what;
    }
}

TEST(DBTsv, HugeHeaderAndHugeLineAreBounded) {
    TDBTable t("t", DB_SCOPE_GAME);
    std::string header;
    // The header asks for 50 more fields than kDBMaxFields, and only kDBMaxFields are made; the 4
    // MiB line still counts as a single record, so "1\t2" becomes record 1.
    for (int i = 0; i < kDBMaxFields + 50; ++i) header += "f" + std::to_string(i) + " int\t";
    const std::string line(4 << 20, 'x');  // one 4 MiB cell
    t.LoadFromTsv({header, line, "1\t2"});
    EXPECT_EQ(t.Fields().Count(), kDBMaxFields);
    EXPECT_EQ(t.RecordCount(), 2);
    std::int32_t v = 0;
    t.GetInt(1, 1, v);
    EXPECT_EQ(v, 2);

    TDBTable s("s", DB_SCOPE_GAME);
    // A string field at the maximum length keeps only that many characters of the 4 MiB cell.
    s.LoadFromTsv({"text str " + std::to_string(kDBMaxFieldLength), line});
    std::string text;
    s.GetStr(0, 0, text);
    EXPECT_EQ(text.size(), static_cast<std::size_t>(kDBMaxFieldLength));
}

class DBTsvFile : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test gets its own folder, named from the random seed and the test name, and
        // TearDown removes it; the active table t with field old is what a failed load must leave
        // in place.
        dir = std::filesystem::temp_directory_path() /
              ("vesk-dbtsv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        files.SetContentFolder(dir.string());
        tables.Add("t", DB_SCOPE_GAME);
        tables.ActiveTable()->Fields().AddField("old", PT_INT, 0);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& bytes) {
        // Binary mode writes the bytes unchanged, with no line-ending translation.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::filesystem::path dir;
    TVrFileManager files;
    TDBManager tables;
    TDBFunctions fn{tables, files};
};

TEST_F(DBTsvFile, LoadsThroughTheVirtualFiles) {
    Write("list.tsv", "n int\ts\n1\ta\n2\tb\n");
    EXPECT_TRUE(fn.LoadTsvFile("list.tsv"));
    EXPECT_EQ(Describe(*tables.ActiveTable()), "n:1:4 s:4:81 | 1,a 2,b");
}

TEST_F(DBTsvFile, MissingEmptyAndOversizedFilesLeaveTheTable) {
    Write("empty.tsv", "");
    {
        std::ofstream big(dir / "big.tsv", std::ios::binary);
        big << "n int\n";
        const std::string chunk(1 << 20, '1');
        // Writes one more 1 MiB chunk than kDBMaxTsvBytes holds in whole MiB, after a header, so
        // the file exceeds the limit.
        for (std::int64_t i = 0; i <= kDBMaxTsvBytes >> 20; ++i) big << chunk;
    }
    // A missing file, an empty file, an oversized file and an empty name each fail and leave the
    // table as it was.
    for (const char* name : {"missing.tsv", "empty.tsv", "big.tsv", ""}) {
        EXPECT_FALSE(fn.LoadTsvFile(name)) << name;
        EXPECT_EQ(Describe(*tables.ActiveTable()), "old:1:4 |") << name;
    }
    tables.Clear();
    Write("list.tsv", "n int\n1\n");
    EXPECT_FALSE(fn.LoadTsvFile("list.tsv"));  // no active table
}

TEST_F(DBTsvFile, UsesTheProjectsFileTest) {
    Write("list.tsv", "n int\n1\n");
    std::vector<std::string> asked;
    // The third constructor argument is a check called with the file name before loading;
    // answering false makes LoadTsvFile fail and leave the table unchanged, and the check is
    // called once with the name as given.
    TDBFunctions refusing(tables, files, [&](const std::string& n) {
        asked.push_back(n);
        return false;
    });
    EXPECT_FALSE(refusing.LoadTsvFile("list.tsv"));
    EXPECT_EQ(asked, std::vector<std::string>{"list.tsv"});
    EXPECT_EQ(Describe(*tables.ActiveTable()), "old:1:4 |");
}

}  // namespace
}  // namespace vesk
