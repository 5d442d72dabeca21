// The examples of the authors' guide (docs/authoring.md) and of the README's
// first game, read from the documents at test time: every complete game is
// built with the tool and played headless by the player, and must leave the
// variables its "expect" block lists; a "check" example must get exactly
// the report shown; every block of commands without a name compiles as a
// page; the table of property ids is the player's own.

// GCC 12 optimising reports std::regex's own automaton states as maybe
// uninitialised (a false report that GCC 13 no longer makes).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "common/stream.h"
#include "components/properties/propids.h"
#include "components/properties/propnames.h"
#include "gfx/fenks.h"
#include "script/command_kinds.h"
#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/plugin/maker/make_media.h"

namespace vesk::test {

namespace {

const char* const kDocuments[] = {"docs/authoring.md", "README.md"};

// A fenced code block: ```LANG key=value... up to the closing ```.
struct TBlock {
    std::string document;
    int line = 0;  // of the first line of the body
    std::string lang;
    std::map<std::string, std::string> info;
    std::string body;

    std::string Where() const { return document + ":" + std::to_string(line); }
};

std::vector<TBlock> ReadBlocks(const std::string& document) {
    std::ifstream in(std::string(VESK_SOURCE_DIR) + "/" + document);
    EXPECT_TRUE(in) << document;
    std::vector<TBlock> out;
    const std::regex open("^```(\\S+)(.*)$");
    const std::regex pair("(\\w+)=(\\S+)");
    std::string line;
    int number = 0;
    TBlock* current = nullptr;
    while (std::getline(in, line)) {
        ++number;
        if (current) {
            if (line == "```") current = nullptr;
            else current->body += line + "\n";
            continue;
        }
        std::smatch m;
        if (!std::regex_match(line, m, open)) continue;
        TBlock& b = out.emplace_back();
        b.document = document;
        b.line = number + 1;
        b.lang = m[1];
        const std::string rest = m[2];
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), pair); it != std::sregex_iterator(); ++it)
            b.info[(*it)[1]] = (*it)[2];
        current = &b;
    }
    EXPECT_EQ(current, nullptr) << document << ": a code block is never closed";
    return out;
}

std::vector<TBlock> AllBlocks() {
    std::vector<TBlock> all;
    for (const char* d : kDocuments)
        for (TBlock& b : ReadBlocks(d)) all.push_back(std::move(b));
    return all;
}

// The blocks of one example game, gathered by their example= name.
struct TExample {
    std::string where;  // its first block
    std::map<std::string, std::string> files;
    std::vector<std::string> made;
    std::string input;
    std::string expect;
    std::string check;
    std::string answer;  // the player's --answer
    bool hasExpect = false, hasCheck = false;
    int frames = 600;
};

std::map<std::string, TExample> Examples() {
    std::map<std::string, TExample> out;
    for (const TBlock& b : AllBlocks()) {
        const auto name = b.info.find("example");
        if (name == b.info.end()) continue;
        TExample& e = out[name->second];
        if (e.where.empty()) e.where = b.Where();
        if (const auto f = b.info.find("file"); f != b.info.end()) {
            EXPECT_EQ(e.files.count(f->second), 0u) << b.Where() << ": " << f->second << " given twice";
            e.files[f->second] = b.body;
        }
        if (const auto m = b.info.find("make"); m != b.info.end()) {
            std::stringstream list(m->second);
            for (std::string item; std::getline(list, item, ',');) e.made.push_back(item);
        }
        if (const auto f = b.info.find("frames"); f != b.info.end()) e.frames = std::stoi(f->second);
        if (const auto a = b.info.find("answer"); a != b.info.end()) e.answer = a->second;
        if (b.lang == "input") e.input = b.body;
        if (b.lang == "expect") e.expect = b.body, e.hasExpect = true;
        if (b.lang == "check") e.check = b.body, e.hasCheck = true;
    }
    return out;
}

// Runs a shell command; answers its exit status and what it printed on
// either stream.
int Shell(const std::string& command, std::string* output = nullptr) {
    return RunShell(command + " 2>&1", output);
}

std::string Bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// The files an example asks the test to make, by their extension: a
// picture of 32 x 32 orange pixels, a tone of one second.
std::string Made(const std::string& name) {
    if (name.ends_with(".fnk")) {
        TFenkFrameList list;
        TFenkFrame& f = list.AddFrame();
        f.Image.SetSize(32, 32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) f.Image.SetPixel(x, y, 0x0080FF);
        TMemoryStream s;
        list.SaveToStream(s, FK_ZLIB, 70);
        return s.AsString();
    }
    if (name.ends_with(".wav")) return Bytes(MakeWav({44100, 2, 1.0, 441.0, 0.5}));
    ADD_FAILURE() << "the test cannot make " << name;
    return {};
}

// Writes an example's sources (with the files it asks for) into src.
void WriteSources(const TExample& e, const std::string& src) {
    for (const auto& [file, body] : e.files) WriteFile(src + "/" + file, body);
    for (const std::string& file : e.made) WriteFile(src + "/" + file, Made(file));
}

// "name = value" lines: the values a dump must hold, elements of an array
// joined by ", ".
std::map<std::string, std::string> ExpectedVars(const std::string& block, const std::string& where) {
    std::map<std::string, std::string> out;
    std::stringstream in(block);
    for (std::string l; std::getline(in, l);) {
        if (l.find_first_not_of(' ') == std::string::npos) continue;
        const auto eq = l.find(" =");
        if (eq == std::string::npos) {
            ADD_FAILURE() << where << ": not a 'name = value' line: " << l;
            continue;
        }
        out[l.substr(0, eq)] = eq + 3 <= l.size() ? l.substr(eq + 3) : "";
    }
    return out;
}

// A dumped value: "kind\tvalue\tvalue..." without the kind, joined by ", ".
std::string DumpedValue(const std::string& dumped) {
    std::string out;
    std::stringstream in(dumped);
    std::string item;
    std::getline(in, item, '\t');
    for (bool first = true; std::getline(in, item, '\t'); first = false) out += (first ? "" : ", ") + item;
    return out;
}

// Whether a help text names word ("--frames", "ldown") as a word of its own.
bool Names(const std::string& help, const std::string& word) {
    return std::regex_search(help, std::regex("(^|[^a-z-])" + word + "([^a-z-]|$)"));
}

// Compares the variables a run dumped (name -> "kind\tvalue...") with the
// example's expect block.
void ExpectVariables(const std::map<std::string, std::string>& dumped, const TExample& e) {
    const auto expected = ExpectedVars(e.expect, e.where);
    EXPECT_FALSE(expected.empty());
    for (const auto& [var, value] : expected) {
        const auto got = dumped.find(var);
        if (got == dumped.end()) ADD_FAILURE() << "no variable " << var << " at the end";
        else EXPECT_EQ(DumpedValue(got->second), value) << var;
    }
}

}  // namespace

TEST(GuideExamples, TheGuideHoldsItsExamplesAndEachIsChecked) {
    const auto examples = Examples();
    EXPECT_GE(examples.size(), 12u);
    for (const auto& [name, e] : examples) {
        EXPECT_TRUE(e.files.count("vesk.vkp.txt")) << e.where << ": example " << name << " has no project file";
        EXPECT_NE(e.hasExpect, e.hasCheck) << e.where << ": example " << name
                                           << " needs an expect block or a check block";
    }
    EXPECT_TRUE(examples.count("readme")) << "the README's first game is not marked";
}

TEST(GuideExamples, EveryGamePlaysToTheVariablesItsGuideExpects) {
    for (const auto& [name, e] : Examples()) {
        if (!e.hasExpect) continue;
        SCOPED_TRACE("example " + name + " at " + e.where);
        TTempDir dir;
        WriteSources(e, dir / "src");
        std::string log;
        ASSERT_EQ(RunTool("build '" + dir / "src" + "' -o '" + dir / "out" + "'", &log), 0) << log;
        std::string options;
        if (!e.input.empty()) {
            WriteFile(dir / "input.txt", e.input);
            options = "--input '" + dir / "input.txt" + "'";
        }
        if (!e.answer.empty()) options += " --answer '" + e.answer + "'";
        const TGameRun r = PlayFolder(dir / "out", e.frames, 16, {}, {}, options);
        EXPECT_EQ(r.status, 0) << r.errors;
        ExpectVariables(r.vars, e);
    }
}

TEST(GuideExamples, CheckExamplesGetTheReportTheGuideShows) {
    int checked = 0;
    for (const auto& [name, e] : Examples()) {
        if (!e.hasCheck) continue;
        SCOPED_TRACE("example " + name + " at " + e.where);
        TTempDir dir;
        WriteSources(e, dir.Path());
        std::string out;
        EXPECT_EQ(RunTool("check '" + dir.Path() + "'", &out), e.check.empty() ? 0 : 1);
        EXPECT_EQ(out, e.check);
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

// Blocks of commands that are not a whole game are built as the pages of
// one, each page named after its document and line ("authoring-606.vks")
// so an error points into the guide.
TEST(GuideExamples, EveryBlockOfCommandsCompilesAsAPage) {
    TTempDir dir;
    WriteFile(dir / "vesk.vkp.txt", "title: fragments\nstart: start.vks\n");
    int pages = 0;
    for (const TBlock& b : AllBlocks()) {
        if (b.lang != "vks" || b.info.count("example")) continue;
        std::string stem = b.document.substr(b.document.rfind('/') + 1);
        stem.resize(stem.find('.'));
        WriteFile(dir / (stem + "-" + std::to_string(b.line) + ".vks.txt"), b.body);
        ++pages;
    }
    EXPECT_GE(pages, 8);
    std::string log;
    EXPECT_EQ(RunTool("build '" + dir.Path() + "' -o '" + dir / "out.dat" + "'", &log), 0) << log;
}

TEST(GuideExamples, EveryCommandIsShownInAPage) {
    std::vector<bool> shown(kCommandKindCount, false);
    for (const TBlock& b : AllBlocks()) {
        if (b.lang != "vks") continue;
        std::stringstream in(b.body);
        for (std::string l; std::getline(in, l);) {
            const auto start = l.find_first_not_of(' ');
            if (start == std::string::npos) continue;
            const auto end = l.find_first_of(" /", start);
            const int kind = CommandKindByName(l.substr(start, end == std::string::npos ? end : end - start));
            if (kind >= 0) shown[kind] = true;
        }
    }
    for (int k = 0; k < kCommandKindCount; ++k) EXPECT_TRUE(shown[k]) << CommandKindName(k) << " has no example";
}

// The first game shipped the two ways the guide shows: built straight into
// a copy of the player, and an archive appended to one by `vesk exe`. Each
// plays the game when started without a content folder, with the media
// library beside it.
TEST(GuideExamples, TheFirstGameShipsAsOnePlayer) {
    const TExample e = Examples().at("hello");
    TTempDir dir;
    WriteSources(e, dir / "src");
    WriteFile(dir / "input.txt", e.input);
    const std::string player = std::string(VESK_BINARY_DIR) + "/veskplay";
    std::string log;
    ASSERT_EQ(RunTool("build '" + dir / "src" + "' -o '" + dir / "built" + "' --exe '" + player + "'", &log), 0) << log;
    ASSERT_EQ(RunTool("build '" + dir / "src" + "' -o '" + dir / "game.dat" + "'", &log), 0) << log;
    ASSERT_EQ(RunTool("exe '" + player + "' '" + dir / "game.dat" + "' -o '" + dir / "joined" + "'", &log), 0) << log;
    WriteFile(dir / "libvesk.so", ReadFile(std::string(VESK_BINARY_DIR) + "/libvesk.so"));
    for (const char* game : {"built", "joined"}) {
        SCOPED_TRACE(game);
        const std::string vars = dir / (std::string(game) + ".vars");
        EXPECT_EQ(Shell("cd '" + dir.Path() + "' && ./" + game + " --headless --frames 200 --input input.txt --dump-vars '" +
                          vars + "'",
                      &log),
                  0)
            << log;
        std::map<std::string, std::string> dumped;
        std::stringstream in(ReadFile(vars));
        for (std::string l; std::getline(in, l);) {
            const auto tab = l.find('\t');
            if (tab != std::string::npos) dumped[l.substr(0, tab)] = l.substr(tab + 1);
        }
        ExpectVariables(dumped, e);
    }
}

// Every option the guide names is one that the player, `vesk build` or
// `vesk img` describes in its help.
TEST(GuideExamples, TheOptionsTheGuideNamesExist) {
    std::string help, text;
    Shell(std::string(VESK_BINARY_DIR) + "/veskplay --help", &text);
    help += text;
    RunTool("build --help", &text);
    help += text;
    RunTool("img --help", &text);
    help += text;
    const std::string guide = ReadFile(std::string(VESK_SOURCE_DIR) + "/docs/authoring.md");
    const std::regex option("(^|[ `])(--[a-z][a-z-]+)");
    int named = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), option); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(Names(help, (*it)[2])) << (*it)[2];
        ++named;
    }
    EXPECT_GE(named, 10);
    // The events of the input script table ("| `30 mousemove 160 120` |").
    const std::regex event("`\\d+ ([a-z]+)");
    int events = 0;
    for (auto it = std::sregex_iterator(guide.begin(), guide.end(), event); it != std::sregex_iterator(); ++it) {
        EXPECT_TRUE(Names(help, (*it)[1])) << "input event " << (*it)[1];
        ++events;
    }
    EXPECT_GE(events, 8);
}

TEST(GuideExamples, ThePropertyIdTableIsThePlayersOwn) {
    std::string table;
    for (const TBlock& b : AllBlocks())
        if (b.info.count("table") && b.info.at("table") == "propids") table = b.body;
    ASSERT_FALSE(table.empty()) << "no block table=propids";
    std::stringstream in(table);
    std::vector<bool> seen(kPropertyCount, false);
    for (int id; in >> id;) {
        std::string name;
        in >> name;
        ASSERT_TRUE(id >= 0 && id < kPropertyCount) << id;
        std::string expected = PropertyName(id) + 3;  // without PR_
        for (char& c : expected) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, expected) << "property " << id;
        seen[id] = true;
    }
    for (int id = 0; id < kPropertyCount; ++id) EXPECT_TRUE(seen[id]) << "property " << id << " is not in the table";
}

}  // namespace vesk::test
