// `vesk check` on small games with one fault each, and on a clean one.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/app/test_support.h"
#include "tests/tools/tool_run.h"

namespace vesk::tool::test {

namespace {

// A clean game: a title page that calls an event page's label through a
// button, a picture and a sound among its files, a declared variable.
constexpr const char* kCleanStart =
    "VarNew n kind: int init: 0\n"
    "ImgNew name: \"bg\" source: \"bg.fnk\"\n"
    "Sound name: \"se\" source: \"se.wav\"\n"
    "BoxNew name: \"b\" onlbtnup: \"ev.vks:hit\"\n"
    "Label top\n"
    "Calc n = n + 1\n"
    "Jump :top if: n < 3\n";

void WriteGame(const vesk::test::TTempDir& dir, const std::string& startExtra, const std::string& project = {}) {
    std::ofstream(dir / "vesk.vkp.txt") << (project.empty() ? "title: t\nstart: start.vks\n" : project);
    std::ofstream(dir / "start.vks.txt") << kCleanStart << startExtra;
    std::ofstream(dir / "ev.vks.txt") << "Label hit\nCalc n = 5\n";
    std::ofstream(dir / "bg.fnk") << "picture";
    std::ofstream(dir / "se.wav") << "sound";
}

}  // namespace

TEST(VeskCheck, ACleanGameHasNothingToReport) {
    vesk::test::TTempDir dir;
    WriteGame(dir, "");
    std::string out;
    EXPECT_EQ(Vesk("check '" + dir.Path() + "'", out), 0) << out;
    EXPECT_EQ(out, "");
}

TEST(VeskCheck, EachFaultIsReportedAtItsLine) {
    struct {
        const char* fault;     // added as line 8 of the start page
        const char* expected;  // the report; none for a line that is no fault
    } cases[] = {
        {"Call gone.vks#0", "start.vks.txt:8: page 'gone.vks' is not among the pages"},
        {"Jump ev.vks#40", "start.vks.txt:8: page index 40 lies past the end of 'ev.vks'"},
        {"BoxNew onlbtnup: \"gone.vks\"", "start.vks.txt:8: event page 'gone.vks' is not among the pages"},
        {"BoxNew onlbtnup: \"ev.vks:miss\"", "start.vks.txt:8: no label 'miss' in 'ev.vks'"},
        {"SetProp object: \"b\" prop: onlbtnup value: \"ev.vks:miss\"", "start.vks.txt:8: no label 'miss' in 'ev.vks'"},
        {"ImgNew source: \"none.fnk\"", "start.vks.txt:8: file 'none.fnk' is not among the game's files"},
        {"Sound source: \"none.ogg\"", "start.vks.txt:8: sound 'none.ogg' is not among the game's files"},
        {"Flip kind: WP_MASKFADE time: 100 mask: \"m.fnk\"",
         "start.vks.txt:8: mask picture 'm.fnk' is not among the game's files"},
        {"Calc y = n", "start.vks.txt:8: variable 'y' is used but never declared"},
        {"Label nowhere", "start.vks.txt:8: label 'nowhere' is never jumped to, called or named by an event"},
        {"Caption text: \"顔😀\"", "start.vks.txt:8: text that Shift-JIS cannot hold: 'Caption text: \"顔😀\"'"},
        {"Calc n = NoSuchFunction(1)", "start.vks.txt:8: \"NoSuchFunction\" 関数名がありません"},
        {"BoxNew colour: 1", "start.vks.txt:8: unknown field 'colour'"},
        {"Wait n != 3", "start.vks.txt:8: '!=' is not an operator: write '<>' for 'not equal' in 'n != 3'"},
        {"Wait !@LClick", "start.vks.txt:8: '!' is not an operator: write '== FALSE' for 'not' in '!@LClick'"},
        {"Calc n = Length(\"a!=b\") + 1", nullptr},
        // The page keeps one property mask per kind: the picture of line 2
        // would lose its own width.
        {"ImgNew source: \"bg.fnk\" width: 40",
         "start.vks.txt:2: warning: ImgNew leaves out 'width', which line 8 sets for its kind in this page: here it takes 0"},
    };
    for (const auto& c : cases) {
        vesk::test::TTempDir dir;
        WriteGame(dir, std::string(c.fault) + "\n");
        std::string out;
        if (!c.expected) {  // no fault after all
            EXPECT_EQ(Vesk("check '" + dir.Path() + "'", out), 0) << c.fault << "\n" << out;
            continue;
        }
        EXPECT_EQ(Vesk("check '" + dir.Path() + "'", out), 1) << c.fault;
        EXPECT_EQ(out.rfind(c.expected, 0), 0u) << c.fault << "\n" << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << c.fault << "\n" << out;
    }
}

TEST(VeskCheck, TheProjectsPagesMustExist) {
    vesk::test::TTempDir dir;
    WriteGame(dir, "", "title: t\nstart: start.vks\nexit: bye.vks\n");
    std::string out;
    EXPECT_EQ(Vesk("check '" + dir.Path() + "'", out), 1);
    EXPECT_EQ(out, "vesk.vkp.txt:0: exit page 'bye.vks' is not among the pages\n");
}

}  // namespace vesk::tool::test
