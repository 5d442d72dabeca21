/*
 * Table tests for the numeric, date and display built-ins, plus a direct check that Random covers
 * its whole range. Most rows run through the harness in fresh tables. The display test builds each
 * table itself so it can attach a two-mode display source before the expression runs.
 */
#include "tests/values/func_harness.h"

using vesk::testing::RunRows;
using vesk::testing::TFuncRow;

TEST(FuncNumbers, NumbersAndMathematics) {
    // Int truncates toward zero, also for texts, and Random answers 0 for any bound of 1 or less.
    // Arguments outside the domain of ArcSin or ArcCos fail with the floating point error text.
    const TFuncRow rows[] = {
        {nullptr, "Int(2.7)", "2"},
        {nullptr, "Int(0 - 2.7)", "-2"},
        {nullptr, "Int(\"3.9\")", "3"},
        {nullptr, "Float(3) / 2", "1.5"},
        {nullptr, "Abs(0 - 5)", "5"},
        {nullptr, "Abs(7)", "7"},
        {nullptr, "Fabs(0.0 - 1.5)", "1.5"},
        {nullptr, "Fabs(0 - 1.5)", "1"},  // 0 - 1.5 is an integer subtraction
        {nullptr, "Min(3, 0 - 2)", "-2"},
        {nullptr, "Max(3, 0 - 2)", "3"},
        {nullptr, "Fmin(1.5, 2)", "1.5"},
        {nullptr, "Fmax(1.5, 2)", "2"},
        {nullptr, "Sin(0)", "0"},
        {nullptr, "Cos(0)", "1"},
        {nullptr, "Tan(0)", "0"},
        {nullptr, "ArcTan2(1, 1) * 4", "3.14159265358979"},
        {nullptr, "ArcTan(1) * 4", "3.14159265358979"},
        {nullptr, "Hypot(3, 4)", "5"},
        {nullptr, "ArcCos(1)", "0"},
        {nullptr, "ArcSin(1) * 2", "3.14159265358979"},
        {nullptr, "ArcSin(2)", "!Invalid floating point operation"},
        {nullptr, "ArcCos(0.0 - 1.5)", "!Invalid floating point operation"},
        {nullptr, "Random(1)", "0"},
        {nullptr, "Random(0)", "0"},
        {nullptr, "Random(0 - 5)", "0"},
    };
    RunRows(rows);
}

TEST(FuncNumbers, RandomStaysInRange) {
    vesk::testing::TFuncEnv env;
    bool seen[5] = {};
    // Each of 200 draws of Random(5) must be a single digit from 0 to 4, and each of the five
    // values must turn up at least once. A draw out of range stops the test through ASSERT.
    for (int n = 0; n < 200; ++n) {
        const std::string r = env.Run("Random(5)");
        ASSERT_EQ(r.size(), 1u) << r;
        ASSERT_TRUE(r[0] >= '0' && r[0] <= '4') << r;
        seen[r[0] - '0'] = true;
    }
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST(FuncDates, DatesAndTimes) {
    // Dates are day counts with 1899-12-30 as day 0, so 2000-01-01 is 36526, and the fraction is
    // the time of day, with 0.5 being noon. DecodeDate(36526.75) still gives the year 2000.
    // GetWeek numbers the days from Sunday as 1 to Saturday as 7.
    const TFuncRow rows[] = {
        {nullptr, "EncodeDate(1899, 12, 30)", "0"},
        {nullptr, "EncodeDate(2000, 1, 1)", "36526"},
        {nullptr, "EncodeDate(2024, 2, 29)", "45351"},
        {nullptr, "EncodeDate(2023, 2, 29)", "!Invalid argument to date encode"},
        {nullptr, "EncodeDate(0, 1, 1)", "!Invalid argument to date encode"},
        {nullptr, "EncodeDate(2000, 13, 1)", "!Invalid argument to date encode"},
        {nullptr, "EncodeTime(12, 0, 0)", "0.5"},
        {nullptr, "EncodeTime(24, 0, 0)", "!Invalid argument to time encode"},
        {nullptr, "EncodeTime(0, 0, 60)", "!Invalid argument to time encode"},
        {nullptr, "DecodeDate(36526.75, i, j, k)", "0", "i", "2000"},
        {nullptr, "DecodeDate(EncodeDate(2024, 2, 29), i, j, k)", "0", "k", "29"},
        {nullptr, "DecodeTime(0.5 + EncodeTime(1, 2, 3), i, j, k)", "0", "j", "2"},
        {nullptr, "DecodeTime(EncodeTime(13, 45, 30), i, j, k)", "0", "k", "30"},
        {nullptr, "GetYear(EncodeDate(1987, 6, 5))", "1987"},
        {nullptr, "GetMonth(EncodeDate(1987, 6, 5))", "6"},
        {nullptr, "GetDay(EncodeDate(1987, 6, 5))", "5"},
        {nullptr, "GetHour(36526.0 + EncodeTime(13, 45, 30))", "13"},
        {nullptr, "GetMin(36526.0 + EncodeTime(13, 45, 30))", "45"},
        {nullptr, "GetSec(36526.0 + EncodeTime(13, 45, 30))", "30"},
        // 2000-01-01 was a Saturday, 1899-12-31 a Sunday.
        {nullptr, "GetWeek(36526)", "7"},
        {nullptr, "GetWeek(1)", "1"},
        {nullptr, "GetWeekStr(36527)", "Sunday"},
        {nullptr, "GetWeekStr(36526)", "Saturday"},
        {nullptr, "GetWeekJStr(36526)", "土"},
        {nullptr, "GetWeekJStr(36528)", "月"},
        // Days before year 1 decode as zeros; beyond year 9999 fails.
        {nullptr, "GetYear(0 - 1000000)", "0"},
        {nullptr, "GetYear(1E12)", "!Invalid argument to date decode"},
    };
    RunRows(rows);
}

namespace {

// Two display modes, as a screen manager would list them.
class TTwoModes final : public vesk::TSysDisplaySource {
public:
    std::int32_t DisplayModeCount() override { return 2; }
    bool DisplayModeAt(std::int32_t index, vesk::TDisplayModeInfo& mode) override {
        // This fills a mode for any index, so only GetDisplayMode's own check keeps indexes 2 and
        // -1 to FALSE.
        mode = index == 0 ? vesk::TDisplayModeInfo{640, 480, 32, 60} : vesk::TDisplayModeInfo{800, 600, 16, 0};
        return true;
    }
};

}  // namespace

TEST(FuncSystem, DisplayModesAndTheNullDesktop) {
    struct Row { const char* Expr; const char* Want; const char* Var; const char* VarWant; };
    // GetDisplayMode writes the mode's four fields into i, j, k and s in order, the last one as
    // text. Without a desktop, the file, screen and history functions fail quietly and leave s and
    // sa as they were.
    const Row rows[] = {
        {"GetDisplayMode(0, i, j, k, s)", "TRUE", "s", "60"},
        {"GetDisplayMode(1, i, j, k, s)", "TRUE", "k", "16"},
        {"GetDisplayMode(1, i, j, k, s)", "TRUE", "i", "800"},
        {"GetDisplayMode(2, i, j, k, s)", "FALSE", "i", "0"},
        {"GetDisplayMode(0 - 1, i, j, k, s)", "FALSE", "i", "0"},
        // Without a desktop: nothing opens, nothing is chosen or saved.
        {"OpenUrl(\"http://example.com\")", "FALSE", "s", ""},
        {"SelectOpenFile(s)", "FALSE", "s", ""},
        {"SelectDirectory(s)", "FALSE", "s", ""},
        {"SaveScreen(\"a.fnk\")", "FALSE", "s", ""},
        {"SetWallPaper(\"\", 0)", "FALSE", "s", ""},
        {"ExtractFile(\"a.txt\", FALSE)", "FALSE", "s", ""},
        {"GetSaveCaption(1)", "", "s", ""},
        {"ListSaveCaption(sa, ia)", "0", "sa", "b|A|c"},
        {"GetHistoryCount(\"\")", "-1", "s", ""},
        {"SetHistoryMaxCount(\"\", 5)", "FALSE", "s", ""},
    };
    // modes is declared outside the loop so that it outlives every table that points at it.
    TTwoModes modes;
    for (const Row& r : rows) {
        vesk::testing::TFuncEnv env;
        env.System().SetDisplay(&modes);
        // These texts are all ASCII, so they go to Run without the Shift-JIS conversion that
        // RunRows does.
        EXPECT_EQ(env.Run(r.Expr), r.Want) << r.Expr;
        EXPECT_EQ(env.Dump(r.Var), r.VarWant) << r.Expr;
    }
}
