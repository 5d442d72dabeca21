// The table functions called from scripts: compiled expressions over real
// tables, in order, each with its answer.

#include <gtest/gtest.h>

#include "archive/vrfiles.h"
#include "common/cp932.h"
#include "db/db_functions.h"
#include "tests/values/func_harness.h"

namespace vesk {
namespace {

// Runs script expressions in order against one TDBFunctions, so each step sees the table state the
// steps before it left; each expected answer is the result's text form.
TEST(TableCalls, AScriptBuildsSortsFindsAndReadsATable) {
    TVrFileManager files;
    TDBManager tables;
    TDBFunctions fn{tables, files};
    TFuncSources sources;
    // sources keeps a pointer to fn and env a pointer to sources, so both are declared earlier and
    // outlive env.
    sources.SetTables(&fn);
    testing::TFuncEnv env(&sources);
    // Later steps depend on earlier ones: sorting by age descending puts aki (41) first and 花子
    // (30) next, DBDirectSetStr renames the age-41 record 秋, and DBCopyTable fails until young
    // exists with matching fields.
    struct {
        const char* expr;
        const char* want;
    } steps[] = {
        {"DBCreateTable(\"people\", FALSE)", "TRUE"},
        {"DBAddField(\"name\", 4, 8)", "TRUE"},
        {"DBAddField(\"age\", 1)", "TRUE"},
        {"DBAddField(\"bad\", 9)", "FALSE"},
        {"DBInsert(\"花子\", 30)", "TRUE"},
        {"DBInsert(\"太郎\", 25)", "TRUE"},
        {"DBInsert(\"aki\", 41)", "TRUE"},
        {"DBRecordCount()", "3"},
        {"DBRecordCount(\"nope\")", "-1"},
        {"DBGetActive()", "people"},
        {"DBLocate(\"name\", \"太郎\")", "TRUE"},
        {"DBGetInt(\"age\")", "25"},
        {"DBSetInt(\"age\", 26)", "TRUE"},
        {"DBGetStr(\"name\") ++ DBGetInt(\"age\")", "太郎26"},
        // Partial: the field's text within the key's, either case.
        {"DBLocate(\"name\", \"AK\", TRUE, TRUE)", "FALSE"},
        {"DBLocate(\"name\", \"xAKIx\", TRUE, TRUE)", "TRUE"},
        {"DBGetRecNo()", "2"},
        {"DBSort(\"age\", TRUE)", "TRUE"},
        {"DBFindFirst()", "TRUE"},
        {"DBGetStr(\"name\")", "aki"},
        {"DBFindNext()", "TRUE"},
        {"DBGetStr(\"name\")", "花子"},
        {"DBFindLast()", "TRUE"},
        {"DBFindNext()", "FALSE"},
        {"DBDirectGetInt(\"people\", \"name\", \"花子\", FALSE, FALSE, \"age\", -1)", "30"},
        {"DBDirectGetInt(\"people\", \"name\", \"誰\", FALSE, FALSE, \"age\", -1)", "-1"},
        {"DBDirectSetStr(\"people\", \"age\", 41, FALSE, FALSE, \"name\", \"秋\")", "TRUE"},
        {"DBCopyTable(\"young\", \"age\", 26)", "FALSE"},
        {"DBCreateTable(\"young\", FALSE)", "TRUE"},
        {"DBAddField(\"name\", 4, 8)", "TRUE"},
        {"DBAddField(\"age\", 1)", "TRUE"},
        {"DBSetActive(\"people\")", "TRUE"},
        {"DBCopyTable(\"young\", \"age\", 26)", "TRUE"},
        {"DBRecordCount(\"young\")", "1"},
        {"DBClearRecord(\"young\")", "TRUE"},
        {"DBRecordCount(\"young\")", "0"},
        {"DBDeleteTable(\"young\")", "TRUE"},
        {"DBSetRecNo(3)", "FALSE"},
        {"DBDelete()", "TRUE"},
        {"DBRecordCount()", "2"},
        {"DBClearTable()", "FALSE"},
        {"DBGetActive()", ""},
    };
    // Expressions and answers are written here in UTF-8 and converted to CP932 before Run and back
    // after it, since the script engine works on Shift_JIS text.
    for (const auto& s : steps) EXPECT_EQ(SjisToUtf8(env.Run(Utf8ToSjis(s.expr))), s.want) << s.expr;
}

}  // namespace
}  // namespace vesk
