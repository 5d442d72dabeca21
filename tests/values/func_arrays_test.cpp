/*
 * Table tests for the array built-ins. Each row runs in a fresh variable table, so the fixture
 * arrays sa, ia and fa start as the harness sets them, and no row sees another row's changes. The
 * tests cover sizing and copying, growing and shrinking, and converting arrays to and from texts.
 * Each row checks the result text and, where a variable is named, that variable's elements
 * afterwards.
 */
#include "tests/values/func_harness.h"

using vesk::testing::RunRows;
using vesk::testing::TFuncRow;

TEST(FuncArrays, ShapesFillingAndCopying) {
    // GetArraySize counts dimensions from the last size given: after SetArray(ia, 2, 3), dimension
    // 0 is 3 and dimension 1 is 2. Any dimension out of range, even at the int limits, answers 1,
    // as a plain variable does. CopyMem gives its target the source's length, while CopyArray also
    // converts between types, so the reals 0.5 and 1.5 become 0 and 1.
    const TFuncRow rows[] = {
        {"SetArray(ia, 2, 3)", "GetArraySize(ia, 0)", "3"},
        {"SetArray(ia, 2, 3)", "GetArraySize(ia, 1)", "2"},
        {"SetArray(ia, 2, 3)", "GetArraySize(ia)", "6"},
        {nullptr, "GetArraySize(ia, 7)", "1"},
        {"SetArray(ia, 2, 3)", "GetArraySize(ia, -2147483647 - 1)", "1"},
        {"SetArray(ia, 2, 3)", "GetArraySize(ia, 2147483647)", "1"},
        {nullptr, "GetArraySize(i)", "1"},
        {nullptr, "SetArray(i, 4)", "0", "i", "0|0|0|0"},
        {nullptr, "SetArray(i, 0)", "!配列の要素数[0]が不正です"},
        {nullptr, "SetArray(i, 100000, 100000)", "!配列の要素数[100000,100000]が不正です"},
        {nullptr, "SetArray(5, 2)", "!SetArray:変数が見つかりません"},
        {nullptr, "GetArraySize(5)", "!GetArraySize:変数が見つかりません"},
        {nullptr, "FillMem(sa, \"z\")", "0", "sa", "z|z|z"},
        {nullptr, "FillMem(ia, \"7\")", "0", "ia", "7|7|7|7|7|7"},
        {nullptr, "FillMem(1, 1)", "!FillMem:変数が見つかりません"},
        {nullptr, "CopyMem(t, sa)", "0", "t", "b|A|c"},
        {nullptr, "CopyMem(sa, ia)", "!CopyMem:変数の型があいません"},
        {nullptr, "CopyMem(t, 2.5)", "!CopyMem:変数が見つかりません"},
        {nullptr, "CopyMem(TRUE, t)", "!CopyMem:変数が見つかりません"},
        {nullptr, "CopyArray(i, fa)", "TRUE", "i", "0|1"},
        {nullptr, "CopyArray(s, ia)", "TRUE", "s", "0|1|2|3|4|5"},
        {nullptr, "CopyArray(1, fa)", "TRUE"},
    };
    RunRows(rows);
}

TEST(FuncArrays, GrowingAndShrinking) {
    // AddArray and InsertArray answer the new count. A negative insert position puts the new
    // elements first, a position past the end appends them, and inserting an array into itself
    // adds its old contents. Rows with ia on either side leave the target unchanged. DeleteArray
    // clamps a negative start to 0 and a count past the end to the end, and a negative count
    // removes nothing. 16777216 elements are accepted but 16777217 are not.
    const TFuncRow rows[] = {
        {nullptr, "AddArray(sa, fa)", "5", "sa", "b|A|c|0.5|1.5"},
        {nullptr, "AddArray(sa, sa)", "6", "sa", "b|A|c|b|A|c"},
        {nullptr, "AddArray(sa, ia)", "3", "sa", "b|A|c"},
        {nullptr, "AddArray(ia, sa)", "6", "ia", "0|1|2|3|4|5"},
        {nullptr, "AddArray(i, 5)", "2", "i", "0|5"},
        {nullptr, "InsertArray(sa, 1, \"x\")", "4", "sa", "b|x|A|c"},
        {nullptr, "InsertArray(sa, 0 - 5, fa)", "5", "sa", "0.5|1.5|b|A|c"},
        {nullptr, "InsertArray(sa, 99, \"z\")", "4", "sa", "b|A|c|z"},
        {nullptr, "InsertArray(sa, 1, sa)", "6", "sa", "b|b|A|c|A|c"},
        {nullptr, "DeleteArray(sa, 1, 1)", "2", "sa", "b|c"},
        {nullptr, "DeleteArray(sa, 0 - 3, 1)", "2", "sa", "A|c"},
        {nullptr, "DeleteArray(sa, 1, 99)", "1", "sa", "b"},
        {nullptr, "DeleteArray(sa, 1, 0 - 1)", "3", "sa", "b|A|c"},
        {nullptr, "DeleteArray(ia, 0, 1)", "6", "ia", "0|1|2|3|4|5"},
        // Removing every element fails after the elements have moved.
        {"AddArray(sa, sa)", "DeleteArray(sa, 0, 6)", "!配列の要素数[0]が不正です", "sa", "b|A|c|b|A|c"},
        {"SetArray(i, 16777216)", "AddArray(i, 1)", "!配列の要素数[16777217]が不正です"},
    };
    RunRows(rows);
}

TEST(FuncArrays, ArraysAsTexts) {
    // Without a separator, ArrayToString joins with CR LF. StringToArray without delimiters splits
    // at CR LF, LF or a lone CR, and a final CR gives no empty element, though a final comma does.
    // Each character of the delimiter text separates on its own. IndexOfStr folds case, full-width
    // letters included, only when its third argument is FALSE, yet y never matches ｙ.
    const TFuncRow rows[] = {
        {nullptr, "ArrayToString(sa, \",\")", "b,A,c"},
        {nullptr, "ArrayToString(sa)", "b\r\nA\r\nc"},
        {nullptr, "ArrayToString(fa, \"\")", "0.51.5"},
        {nullptr, "StringToArray(\"a,b;c\", t, \",;\")", "3", "t", "a|b|c"},
        {nullptr, "StringToArray(\"a b,c\", t, \", \")", "3", "t", "a|b|c"},
        {nullptr, "StringToArray(\"a,\", t, \",\")", "2", "t", "a|"},
        {nullptr, "StringToArray(\"x\" ++ Chr(13) ++ Chr(10) ++ \"y\" ++ Chr(10) ++ \"z\" ++ Chr(13), t)", "3", "t",
         "x|y|z"},
        {nullptr, "StringToArray(\"\", sa, \",\")", "0", "sa", ""},
        {nullptr, "StringToArray(\"1,2\", i, \",\")", "2", "i", "1|2"},
        // The trail byte of ソ is no delimiter.
        {nullptr, R"(StringToArray("ソ\\a", t, "\\"))", "2", "t", "ソ|a"},
        {nullptr, "IndexOfStr(sa, \"a\")", "-1"},
        {nullptr, "IndexOfStr(sa, \"a\", FALSE)", "1"},
        {nullptr, "IndexOfStr(sa, \"x\")", "-1"},
        {"sa[2] = \"xyz\"", "IndexOfStr(sa, \"Y\", FALSE, TRUE)", "2"},
        {nullptr, "SortStr(sa)", "3", "sa", "A|b|c"},
        {"StringToArray(\"ウ,い,ｱ,ｂ,Ａ,a,B\", sa, \",\")", "SortStr(sa)", "7", "sa", "a|Ａ|B|ｂ|ｱ|い|ウ"},
        {"StringToArray(\"Ｘ,ｙ\", sa, \",\")", "IndexOfStr(sa, \"Ｙ\", FALSE)", "1"},
        {"StringToArray(\"Ｘ,ｙ\", sa, \",\")", "IndexOfStr(sa, \"y\", FALSE)", "-1"},
    };
    RunRows(rows);
}
