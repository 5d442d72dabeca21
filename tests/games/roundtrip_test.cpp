/*
 * Checks the tool's dump and build commands against each other and against bad input. Built games
 * are dumped page by page into a source folder and rebuilt, and the rebuilt .vks and .vkp files
 * must match the originals byte for byte. The other tests check how targets in other pages and
 * expressions come out in a dump, and that the builder refuses bad sources, naming the file, line
 * and message. Each test works in its own folder, beside the built game or under the temp
 * directory named with the process id.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "tests/games/game_runner.h"

namespace vesk::test {

namespace fs = std::filesystem;

// Reads the file as raw bytes; a file that cannot be opened gives an empty string, so a page
// missing from the rebuild compares unequal to its original.
static std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump of every compiled page, built again, gives the same bytes.
TEST(ToolRoundTrip, DumpOfEveryPageBuildsTheSameBytes) {
    for (const char* game : {"flow", "events", "reset", "kinds", "status", "boxes", "wipe", "mes", "hist", "choices", "prevmenu", "sound", "soundloop", "video", "timers", "tables"}) {
        const fs::path built = BuildGame(game);
        // The dump texts go into the built folder's name plus "_src", emptied first so texts left
        // by an earlier run cannot leak into the rebuild.
        const fs::path again = built.string() + "_src";
        fs::remove_all(again);
        fs::create_directories(again);
        std::string text;
        ASSERT_EQ(RunTool("dump " + (built / "vesk.vkp").string(), &text), 0) << text;
        // The dump of the project file is written as vesk.vkp.txt and each page's as its file name
        // plus ".txt", the names the build reads back as sources.
        std::ofstream(again / "vesk.vkp.txt") << text;
        for (const auto& e : fs::directory_iterator(built)) {
            if (e.path().extension() != ".vks") continue;
            ASSERT_EQ(RunTool("dump " + e.path().string(), &text), 0) << text;
            std::ofstream(again / (e.path().filename().string() + ".txt")) << text;
        }
        const fs::path rebuilt = built.string() + "_rebuilt";
        fs::remove_all(rebuilt);
        // The rebuild goes into a fresh "_rebuilt" folder, so each compared file must have been
        // written by this build.
        ASSERT_EQ(RunTool("build " + again.string() + " -o " + rebuilt.string(), &text), 0) << text;
        for (const auto& e : fs::directory_iterator(built)) {
            // Only .vks and .vkp files are compared; other files in the game folder are not part
            // of the round trip.
            if (e.path().extension() != ".vks" && e.path().extension() != ".vkp") continue;
            EXPECT_EQ(Slurp(e.path()), Slurp(rebuilt / e.path().filename())) << game << ": " << e.path().filename();
        }
    }
}

// Targets in other pages are dumped by their labels when those pages lie
// beside the dumped one, by index otherwise.
TEST(ToolRoundTrip, TargetsInOtherPagesKeepTheirLabels) {
    const fs::path built = BuildGame("flow");
    std::string text;
    ASSERT_EQ(RunTool("dump " + (built / "start.vks").string(), &text), 0) << text;
    EXPECT_NE(text.find("Call sub.vks:double result: r1"), std::string::npos) << text;
    EXPECT_NE(text.find("Call sub.vks:early result: r3"), std::string::npos) << text;

    // Copied alone into an empty folder, start.vks has no sub.vks beside it, so the dump cannot
    // name the labels and falls back to "sub.vks#0".
    const fs::path alone = built.string() + "_alone";
    fs::remove_all(alone);
    fs::create_directories(alone);
    fs::copy_file(built / "start.vks", alone / "start.vks");
    ASSERT_EQ(RunTool("dump " + (alone / "start.vks").string(), &text), 0) << text;
    EXPECT_EQ(text.find("sub.vks:double"), std::string::npos) << text;
    EXPECT_NE(text.find("Call sub.vks#0 result: r1"), std::string::npos) << text;
}

// Expressions come back as their source whatever parentheses and signs the
// author wrote, not in the raw form, and build the same bytes again.
TEST(ToolRoundTrip, ExpressionsWithParenthesesAndSignsDumpAsSource) {
    const std::vector<std::string> lines = {
        "Calc y = \"x\" ++ (a + 1)",    // parentheses that precedence alone would not need
        "Calc t = (a == b) == c",
        "Calc r = 2 * -3",              // a sign inside an expression
        "Calc w = (a + b) * (c + d)",
        "Calc z = ((a + b) * c + d) * e",
        "Calc m = Max(a + b, (c - d) * 2)",
        "Calc u = a - (b - c) - d",
        "Calc v = -(a + b) * 2",
    };
    // The process id in the name keeps test processes that run at once from sharing a folder.
    const fs::path src = fs::temp_directory_path() / ("vesk_expr_" + std::to_string(getpid()));
    fs::remove_all(src);
    fs::create_directories(src);
    std::ofstream(src / "vesk.vkp.txt") << "title: e\nstart: start.vks\n";
    {
        std::ofstream page(src / "start.vks.txt");
        for (const std::string& l : lines) page << l << "\n";
    }
    std::string text;
    ASSERT_EQ(RunTool("build " + src.string() + " -o " + (src / "out").string(), &text), 0) << text;
    ASSERT_EQ(RunTool("dump " + (src / "out" / "start.vks").string(), &text), 0) << text;
    // Each line must come back whole and followed by a newline, with its parentheses and signs as
    // written; no "@ops" in the text means no expression was dumped in the raw form.
    for (const std::string& l : lines) EXPECT_NE(text.find(l + "\n"), std::string::npos) << l << "\n" << text;
    EXPECT_EQ(text.find("@ops"), std::string::npos) << text;
}

// Bad sources are refused with file:line: message.
TEST(ToolErrors, BadSourcesNameTheirLine) {
    struct Case {
        const char* page;
        const char* message;
    } cases[] = {
        {"Calc x = 1\nFrobnicate 3\n", "start.vks.txt:2: unknown command 'Frobnicate'"},
        {"Calc x = (1\n", "start.vks.txt:1: "},
        {"Else\n", "start.vks.txt:1: Else without If"},
        {"While TRUE\n  Calc x = 1\n", "start.vks.txt:1: While without WhileLoop"},
        {"Jump :nolabel\n", "start.vks.txt:1: no label 'nolabel'"},
        {"   Calc x = 1\n", "start.vks.txt:1: indentation must be a multiple of two spaces"},
        {"Wait time: 5 time: 6\n", "start.vks.txt:1: field 'time' given twice"},
        {"%format 105\nWait hold: TRUE\n", "start.vks.txt:2: field 'hold' needs page format 107"},
        {"VarNew x colour: 3\n", "start.vks.txt:1: unknown field 'colour'"},
    };
    const fs::path src = fs::temp_directory_path() / ("vesk_bad_" + std::to_string(getpid()));
    // The folder is rebuilt for every case so only that case's page is built; the build must fail
    // and its output contain the message, which for the unclosed parenthesis is only the file and
    // line.
    for (const Case& c : cases) {
        fs::remove_all(src);
        fs::create_directories(src);
        std::ofstream(src / "vesk.vkp.txt") << "title: t\nstart: start.vks\n";
        std::ofstream(src / "start.vks.txt") << c.page;
        std::string out;
        EXPECT_NE(RunTool("build " + src.string() + " -o " + (src / "out").string(), &out), 0) << c.page;
        EXPECT_NE(out.find(c.message), std::string::npos) << c.page << " gave: " << out;
    }
    fs::remove_all(src);
}

}  // namespace vesk::test
