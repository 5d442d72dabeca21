/*
 * Table tests for variable inspection, for evaluating texts with Calc and for the Shift-JIS-aware
 * path functions. A further test checks that the function manager implements every entry of its
 * table.
 */
#include "tests/values/func_harness.h"

using vesk::testing::RunRows;
using vesk::testing::TFuncRow;

TEST(FuncVariables, NamesTypesAndCalc) {
    // GetVarType answers 1 for the integer array, 2 for a real, 3 for a flag and 4 for a text.
    // Calc answers TRUE when its text runs, and an empty text when the text fails to compile, is
    // blank or calls an unknown function.
    const TFuncRow rows[] = {
        {nullptr, "VarExists(\"sa\")", "TRUE"},
        {nullptr, "VarExists(\"nope\")", "FALSE"},
        {nullptr, "GetVarType(f)", "2"},
        {nullptr, "GetVarType(b)", "3"},
        {nullptr, "GetVarType(\"x\")", "4"},
        {nullptr, "GetVarType(ia)", "1"},
        {"AssignTemp(\"i\")", "@Temp = 5", "-", "i", "5"},
        {nullptr, "AssignTemp(\"nope\")", "FALSE"},
        {nullptr, "Calc(\"i = 1 + 2\")", "TRUE", "i", "3"},
        {nullptr, "Calc(\"(1 + 2\")", ""},
        {nullptr, "Calc(\"   \")", ""},
        {nullptr, "Calc(\"NoSuchFunction(1)\")", ""},
        // The text's temporaries are its own: the caller's are untouched.
        {nullptr, "s = Calc(\"i = 2 * 3 + 1\") ++ \"!\" ++ (1 + 1)", "-", "s", "TRUE!2"},
        {nullptr, R"x(Calc("s = Calc(\"(\")"))x", "TRUE", "s", ""},
        {nullptr, R"x(Calc("s = Calc(\"i = 4\")"))x", "TRUE", "s", "TRUE"},
        // A text that evaluates itself ends at the nesting limit.
        {"s = \"Calc(s)\"", "Calc(s)", "TRUE"},
    };
    RunRows(rows);
}

TEST(FuncPaths, PathTexts) {
    // Positions are 1-based byte positions: in ソ followed by a backslash, byte 2 is ソ's trail byte
    // and byte 3 is the real separator, and a position past the end answers FALSE. A drive colon
    // also ends the path, and a dot before the last separator is not an extension.
    const TFuncRow rows[] = {
        {nullptr, R"(ExtractFilePath("c:\\dir\\file.txt"))", R"(c:\dir\)"},
        {nullptr, R"(ExtractFileName("c:\\dir\\file.txt"))", "file.txt"},
        {nullptr, R"(ExtractFileExt("c:\\dir\\file.txt"))", ".txt"},
        {nullptr, R"(ExtractFileExt("a.b\\c"))", ""},
        {nullptr, R"(ExtractFileName("c:x"))", "x"},
        // 表 ends in 0x5C, which is not a folder separator.
        {nullptr, "ExtractFilePath(\"表.txt\")", ""},
        {nullptr, "ExtractFileName(\"表.txt\")", "表.txt"},
        {nullptr, R"(ChangeFileExt("a\\b.txt", ".png"))", R"(a\b.png)"},
        {nullptr, R"(ChangeFileExt("a.d\\noext", ".x"))", R"(a.d\noext.x)"},
        {nullptr, R"(IsPathDelimiter("ソ\\", 2))", "FALSE"},
        {nullptr, R"(IsPathDelimiter("ソ\\", 3))", "TRUE"},
        {nullptr, R"(IsPathDelimiter("a\\", 9))", "FALSE"},
        {nullptr, "IsDelimiter(\",;\", \"a;b\", 2)", "TRUE"},
        {nullptr, "IsDelimiter(\",\", \"a;b\", 2)", "FALSE"},
        {nullptr, "IsDelimiter(\"\\\\\", \"表\", 2)", "FALSE"},
        {nullptr, "AddBackSlash(\"dir\")", R"(dir\)"},
        {nullptr, R"(AddBackSlash("dir\\"))", R"(dir\)"},
        {nullptr, "AddBackSlash(\"ソ\")", R"(ソ\)"},
    };
    RunRows(rows);
}

// Every function of the table has a body; without tables the table
// functions answer as a manager without tables does.
TEST(FuncTable, EveryFunctionHasABody) {
    // After construction, vars reports the manager as its function table. The three objects the
    // manager refers to are declared first, so they are destroyed after it.
    vesk::TSystemSources system;
    vesk::TFuncSources sources;
    vesk::TParamCollection vars;
    vesk::TSysFuncMan man(vars, system, sources);
    EXPECT_EQ(vars.Functions(), &man);
    for (int i = 0; i < vesk::kFunctionCount; ++i) EXPECT_TRUE(man.Implemented(i)) << i;
    // In a fresh table with no database tables, DBRecordCount answers -1 and DBDirectGetInt falls
    // back to its last argument.
    vesk::testing::TFuncEnv env;
    EXPECT_EQ(env.Run("DBRecordCount()"), "-1");
    EXPECT_EQ(env.Run("DBDirectGetInt(\"t\", \"k\", 1, FALSE, FALSE, \"f\", 42)"), "42");
}
