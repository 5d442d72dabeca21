// The desktop functions and ExtractFile on this platform: stand-in
// xdg-open and zenity programs on PATH record what they were asked; the
// headless answers stand in for the player.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "archive/vrfiles.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "script/extract_files.h"
#include "script/func_desktop_source.h"
#include "script/func_project_source.h"
#include "script/wallpaper.h"
#include "components/kinds/kinds.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "gfx/fenks.h"
#include "tests/values/func_harness.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using vesk::testing::RunRows;
using vesk::testing::TFuncRow;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A platform whose file chooser is the desktop's tool, as a player in a
// window has it.
class TDesktopPlatform final : public platform::TPlatform {
public:
    const char* Name() const override { return "desktop"; }
    bool Interactive() const override { return true; }
    platform::MsgResult MessageBox(const std::string&, const std::string&, platform::MsgButtons,
                                   platform::MsgIcon) override {
        return platform::MsgResult::Ok;
    }
};

struct FuncDesktop : ::testing::Test {
    // Each test process gets its own folder named after its pid, and the constructor first clears
    // whatever an earlier run left in it.
    fs::path dir = fs::temp_directory_path() / ("vesk-func-desktop-" + std::to_string(getpid()));
    fs::path bin = dir / "bin";
    fs::path log = dir / "log.txt";
    // The old PATH is kept so the destructor can put it back. An unset PATH comes back as an empty
    // one.
    std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // An optional, so the destructor can tell an unset bus address, which it unsets again, from a
    // set one, which it restores.
    std::optional<std::string> oldBus =
        getenv("DBUS_SESSION_BUS_ADDRESS") ? std::optional<std::string>(getenv("DBUS_SESSION_BUS_ADDRESS")) : std::nullopt;
    TDesktopFuncSource desktop;
    TFuncSources sources;

    // The order matters: the tools must exist and be executable, and PATH must be changed, before
    // any row runs. Installing the desktop platform last makes the choosers go to the desktop tool
    // rather than to headless answers.
    FuncDesktop() {
        fs::remove_all(dir);
        fs::create_directories(bin);
        fs::create_directories(dir / "folder");
        // Each stand-in writes its name and then each argument in brackets.
        const std::string record = "#!/bin/sh\n{ echo \"$(basename \"$0\")\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> '" +
                                   log.string() + "'\n";
        WriteAll(bin / "xdg-open", record);
        // zenity also prints the prepared choice as its output and ends with the prepared status,
        // so Choice must be called before any chooser row runs.
        WriteAll(bin / "zenity", record + "cat '" + (dir / "choice").string() + "'\nexit $(cat '" +
                                     (dir / "status").string() + "')\n");
        // owner_all makes the scripts executable for the owner and replaces their other permission
        // bits.
        for (const char* p : {"xdg-open", "zenity"}) fs::permissions(bin / p, fs::perms::owner_all);
        // bin comes first so these scripts win over any system copies. /usr/bin and /bin stay so
        // that sh, cat, basename and printf still resolve inside them.
        setenv("PATH", (bin.string() + ":/usr/bin:/bin").c_str(), 1);
        // No session bus, so no desktop portal answers before the tools.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (dir / "no-bus").string()).c_str(), 1);
        sources.SetDesktop(&desktop);
        platform::InstallPlatform(std::make_unique<TDesktopPlatform>());
    }
    // The destructor undoes the constructor in reverse: platform first, then the environment, then
    // the folder.
    ~FuncDesktop() override {
        platform::InstallPlatform(nullptr);
        setenv("PATH", oldPath.c_str(), 1);
        if (oldBus) setenv("DBUS_SESSION_BUS_ADDRESS", oldBus->c_str(), 1);
        else unsetenv("DBUS_SESSION_BUS_ADDRESS");
        fs::remove_all(dir);
    }
    // The path, followed by a newline, becomes the tool's standard output. The status becomes its
    // exit code, where 0 is a choice and 1 is a cancel.
    void Choice(const std::string& path, int status) {
        WriteAll(dir / "choice", path + "\n");
        WriteAll(dir / "status", std::to_string(status));
    }
    // The log once it holds at least n lines (xdg-open is not waited for).
    std::string Log(std::size_t lines) {
        // Polls for up to 200 times 10 ms, about two seconds. If the lines never arrive it returns
        // what there is, so the test fails on the comparison instead of hanging.
        for (int i = 0; i < 200; ++i) {
            const std::string text = ReadAll(log);
            if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= lines) return text;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ReadAll(log);
    }
};

TEST_F(FuncDesktop, OpenUrlHandsOnlyLinksAndFoldersToXdgOpen) {
    const std::string folder = (dir / "folder").string();
    const std::string folderCall = "OpenUrl(\"" + folder + "\")";
    const TFuncRow rows[] = {
        {nullptr, "OpenUrl(\"https://example.com/a b;$(x)\")", "FALSE"},
        {nullptr, "OpenUrl(\"ftp://host/f\")", "FALSE"},
        {nullptr, "OpenUrl(\"file:///etc\")", "FALSE"},
        {nullptr, "OpenUrl(\"; rm -rf x\")", "FALSE"},
        {nullptr, "OpenUrl(\"\")", "FALSE"},
        {nullptr, folderCall.c_str(), "FALSE"},
    };
    RunRows(rows, &sources);
    // The programs run side by side: their records may come in any order.
    std::vector<std::string> records;
    // Three recorded calls, each a name line and one argument line, make six lines.
    std::istringstream lines(Log(6));
    // Pairs each name line with the next line, which works because every OpenUrl call passes
    // exactly one argument.
    for (std::string name, arg; std::getline(lines, name) && std::getline(lines, arg);) records.push_back(name + " " + arg);
    // Sorting removes the order of arrival. want is written already sorted, since "/" sorts before
    // "f" and "f" before "h".
    std::sort(records.begin(), records.end());
    const std::vector<std::string> want = {"xdg-open [" + folder + "]", "xdg-open [ftp://host/f]",
                                           "xdg-open [https://example.com/a b;$(x)]"};
    EXPECT_EQ(records, want);
}

TEST_F(FuncDesktop, FileChoosersAskTheDesktopToolAndWriteTheChoice) {
    // The chosen path has a space and forward slashes. The script variable receives it with
    // backslashes, as the row shows.
    Choice("/home/u/chosen file.txt", 0);
    const TFuncRow rows[] = {
        {nullptr, "SelectOpenFile(s, \"Texts|*.txt;*.log|All|*.*\")", "TRUE", "s", R"(\home\u\chosen file.txt)"},
    };
    RunRows(rows, &sources);
    const std::string log1 = ReadAll(log);
    EXPECT_NE(log1.find("[--file-selection]\n"), std::string::npos) << log1;
    // "Texts|*.txt;*.log|All|*.*" is read as name and pattern pairs. Each pair becomes one
    // --file-filter whose patterns have their semicolons turned into spaces.
    EXPECT_NE(log1.find("[--file-filter=Texts | *.txt *.log]\n[--file-filter=All | *.*]\n"), std::string::npos) << log1;
    EXPECT_EQ(log1.find("[--save]"), std::string::npos);

    // Removing the log lets the next check see only the save chooser's call.
    fs::remove(log);
    const TFuncRow save[] = {{nullptr, "SelectSaveFile(s)", "TRUE", "s", R"(\home\u\chosen file.txt)"}};
    RunRows(save, &sources);
    EXPECT_NE(ReadAll(log).find("[--save]\n[--confirm-overwrite]\n"), std::string::npos) << ReadAll(log);

    Choice("/home/u/dir", 0);
    const TFuncRow folder[] = {{nullptr, "SelectDirectory(s)", "TRUE", "s", R"(\home\u\dir\)"}};
    RunRows(folder, &sources);

    // Cancel: the tool ends with status 1; the variable keeps its value.
    Choice("", 1);
    // The setup statement gives s a value first, so the check proves that a cancel leaves it
    // untouched.
    const TFuncRow cancel[] = {
        {"s = \"kept\"", "SelectOpenFile(s)", "FALSE", "s", "kept"},
        {"s = \"kept\"", "SelectDirectory(s)", "FALSE", "s", "kept"},
    };
    RunRows(cancel, &sources);

    // No tool on PATH: no chooser, false.
    setenv("PATH", "/nonexistent", 1);
    const TFuncRow none[] = {{nullptr, "SelectOpenFile(s)", "FALSE", "s", ""}};
    RunRows(none, &sources);
}

TEST_F(FuncDesktop, HeadlessRunsTakeTheChoiceFromTheAnswers) {
    std::vector<platform::THeadlessAnswer> answers;
    // The answers are used in order: the first chooser gets the file, the second the cancel.
    ASSERT_TRUE(platform::ParseHeadlessAnswers("file:/tmp/save/a.dat,cancel", answers));
    // The headless platform writes its output into this temporary file, which is closed at the end
    // of the test.
    std::FILE* out = std::tmpfile();
    platform::InstallPlatform(std::make_unique<platform::THeadlessPlatform>(answers, out));
    const TFuncRow rows[] = {
        {nullptr, "SelectSaveFile(s)", "TRUE", "s", R"(\tmp\save\a.dat)"},
        {nullptr, "SelectOpenFile(s)", "FALSE", "s", ""},
    };
    RunRows(rows, &sources);
    // A headless platform with no answers left makes the directory chooser return false.
    platform::InstallPlatform(std::make_unique<platform::THeadlessPlatform>());
    const TFuncRow unanswered[] = {{nullptr, "SelectDirectory(s)", "FALSE"}};
    RunRows(unanswered, &sources);
    std::fclose(out);
    // The log file only appears when one of the scripts runs.
    EXPECT_FALSE(fs::exists(log));  // the desktop tool was never asked
}

// Adds a memory archive of files to the desktop fixture and routes the file functions to a project
// source built over it.
struct FuncExtract : FuncDesktop {
    TVrFileManager files;
    TProjectFuncSource project{files, sources};
    fs::path outDir = dir / "out";

    FuncExtract() {
        files.AddMemoryArchive();
        // Each file's content is its own name, so a copied file shows which archive file it came
        // from.
        for (const char* name : {"data\\a.txt", "data\\B.TXT", "data\\c.png", "..\\evil.txt", "data\\sub\\d.txt"}) {
            TMemoryStream& f = files.CreateMemFile(name);
            f.WriteBuffer(name, static_cast<std::int64_t>(std::strlen(name)));
        }
        sources.SetFiles(&project);
    }
    std::string Out(const char* name) { return ReadAll(outDir / name); }
};

TEST_F(FuncExtract, FilesAndPatternsAreCopiedIntoTheFolderOnly) {
    const std::string folder = outDir.string();
    const std::string patterns = "StringToArray(\"data\\\\*.txt,..\\\\evil.txt,nothere.txt\", t, \",\")";
    // FALSE as the second argument asks no question here. The call is true even though nothere.txt
    // matches nothing.
    const std::string call = "ExtractFile(t, FALSE, \"" + folder + "\")";
    const TFuncRow rows[] = {{patterns.c_str(), call.c_str(), "TRUE"}};
    RunRows(rows, &sources);
    EXPECT_EQ(Out("a.txt"), "data\\a.txt");
    EXPECT_EQ(Out("B.TXT"), "data\\B.TXT");
    EXPECT_EQ(Out("evil.txt"), "..\\evil.txt");  // by its file name, inside the folder
    // "data\*.txt" takes neither the png nor data\sub\d.txt, and the ".." name is not written into
    // the parent folder.
    EXPECT_FALSE(fs::exists(outDir / "c.png"));
    EXPECT_FALSE(fs::exists(dir / "evil.txt"));
    EXPECT_FALSE(fs::exists(outDir / "sub"));

    // A call whose only name matches nothing returns false.
    const std::string missing = "ExtractFile(\"nothere.txt\", FALSE, \"" + folder + "\")";
    const TFuncRow none[] = {{nullptr, missing.c_str(), "FALSE"}};
    RunRows(none, &sources);
}

TEST_F(FuncExtract, AnExistingFileIsOverwrittenOnlyWhenTheAnswerIsYes) {
    fs::create_directories(outDir);
    WriteAll(outDir / "a.txt", "old");
    const std::string call = "ExtractFile(\"data\\\\a.txt\", TRUE, \"" + outDir.string() + "\")";
    std::vector<platform::THeadlessAnswer> answers;
    // One answer for each of the two questions the two calls ask.
    ASSERT_TRUE(platform::ParseHeadlessAnswers("no,yes", answers));
    std::FILE* out = std::tmpfile();
    auto headless = std::make_unique<platform::THeadlessPlatform>(answers, out);
    // The reference is taken before ownership moves into the platform, so the questions can be
    // read afterwards while it stays installed.
    platform::THeadlessPlatform& shown = *headless;
    platform::InstallPlatform(std::move(headless));
    const TFuncRow no[] = {{nullptr, call.c_str(), "FALSE"}};
    RunRows(no, &sources);
    EXPECT_EQ(Out("a.txt"), "old");
    const TFuncRow yes[] = {{nullptr, call.c_str(), "TRUE"}};
    RunRows(yes, &sources);
    EXPECT_EQ(Out("a.txt"), "data\\a.txt");
    ASSERT_EQ(shown.Shown().size(), 2u);
    // The question text is held in Shift-JIS and converted to UTF-8 before searching for the
    // overwrite question.
    EXPECT_NE(SjisToUtf8(shown.Shown()[0].text).find("既に同名のファイルが存在します。上書きしますか？"), std::string::npos);
    std::fclose(out);
}

TEST_F(FuncExtract, FileExistsAndLoadTextFileReadTheVirtualFiles) {
    auto put = [&](const char* name, const std::string& bytes) {
        TMemoryStream& f = files.CreateMemFile(name);
        f.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    };
    // CRLF, LF and a lone CR each end a line, giving four elements.
    put("text\\lines.txt", "one\r\ntwo\nthree\rfour");
    // An empty or missing file makes LoadTextFile false and leaves sa as it was before the call.
    put("text\\empty.txt", "");
    put("text\\crlf.txt", "only\r\n");
    const TFuncRow rows[] = {
        {nullptr, "FileExists(\"data\\\\a.txt\")", "TRUE"},
        {nullptr, "FileExists(\"DATA\\\\A.TXT\")", "TRUE"},
        {nullptr, "FileExists(\"data\\\\none.txt\")", "FALSE"},
        {nullptr, "FileExists(\"\")", "FALSE"},
        {nullptr, "LoadTextFile(sa, \"text\\\\lines.txt\")", "TRUE", "sa", "one|two|three|four"},
        {nullptr, "LoadTextFile(sa, \"text\\\\crlf.txt\")", "TRUE", "sa", "only"},
        {nullptr, "LoadTextFile(sa, \"text\\\\empty.txt\")", "FALSE", "sa", "b|A|c"},
        {nullptr, "LoadTextFile(sa, \"text\\\\none.txt\")", "FALSE", "sa", "b|A|c"},
        {nullptr, "LoadTextFile(i, \"text\\\\lines.txt\")", "TRUE", "i", "0|0|0|0"},
    };
    RunRows(rows, &sources);
}

// SetWallPaper writes the screen (or an image of the game) as veskwall.bmp
// in the per-user data folder and hands it to gsettings on a GNOME
// desktop; elsewhere, or when gsettings refuses, the result is false.
TEST_F(FuncDesktop, SetWallPaperHandsABitmapToTheDesktop) {
    // Like the other scripts, gsettings records its name and arguments. Its exit code comes from
    // the status file, so the test can make it refuse.
    const std::string stub = "#!/bin/sh\n{ echo \"$(basename \"$0\")\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } >> '" +
                             log.string() + "'\nexit $(cat '" + (dir / "status").string() + "')\n";
    WriteAll(bin / "gsettings", stub);
    fs::permissions(bin / "gsettings", fs::perms::owner_all);
    WriteAll(dir / "status", "0");
    const char* oldDesktop = getenv("XDG_CURRENT_DESKTOP");
    const std::string oldData = getenv("XDG_DATA_HOME") ? getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", (dir / "data").string().c_str(), 1);
    // A colon list that contains GNOME is taken as a GNOME desktop.
    setenv("XDG_CURRENT_DESKTOP", "ubuntu:GNOME", 1);

    TVeskBaseList registry;
    // The 40×30 size is the size the saved bitmap must have.
    registry.SetSize(40, 30);
    TVeskObject& box = *registry.CreateKind(LT_BOX);
    // A 10×10 box in the top left corner, so a pixel inside it and one far outside can be checked.
    for (auto [prop, v] : {std::pair{PR_LEFT, 0}, {PR_TOP, 0}, {PR_WIDTH, 10}, {PR_HEIGHT, 10}, {PR_COLOR, 0x0000FF}}) {
        TParamInt value;
        value.SetInt(v);
        SetProp(box, prop, value);
    }
    TVrFileManager files;
    files.AddMemoryArchive();
    // A file with this name exists but holds no picture, so SetWallPaper fails on it.
    files.CreateMemFile("junk.png").WriteBuffer("not a picture", 13);
    TDesktopFuncSource wall;
    // SetWallPaper reaches the image writer through this setter, which captures the registry and
    // files built above.
    wall.WallPaperSetter = [&](const std::string& image, std::int32_t style) {
        return SetWallPaperImage(registry, files, image, style);
    };
    sources.SetDesktop(&wall);

    // An empty name takes the screen. A name the archive lacks, or one that is no picture, gives
    // false.
    const TFuncRow rows[] = {
        {nullptr, "SetWallPaper(\"\", 1)", "TRUE"},
        {nullptr, "SetWallPaper(\"missing.png\", 0)", "FALSE"},
        {nullptr, "SetWallPaper(\"junk.png\", 0)", "FALSE"},
    };
    RunRows(rows, &sources);
    const std::string bmp = (dir / "data" / "vesk" / "veskwall.bmp").string();
    const std::string calls = Log(15);
    EXPECT_NE(calls.find("[org.gnome.desktop.background]\n[picture-uri]\n[file://" + bmp + "]\n"), std::string::npos) << calls;
    EXPECT_NE(calls.find("[picture-options]\n[wallpaper]\n"), std::string::npos) << calls;
    TFenkFrameList picture;
    // Reads the written bitmap back to check its size and pixels.
    picture.LoadFromFile(bmp, true, false);
    ASSERT_EQ(picture.Count(), 1);
    EXPECT_EQ(picture[0].Image.Width(), 40);
    EXPECT_EQ(picture[0].Image.Height(), 30);
    EXPECT_EQ(picture[0].Image.GetPixel(2, 2), 0xFF0000u);  // the red box, top left
    EXPECT_EQ(picture[0].Image.GetPixel(20, 25), 0u);

    // The desktop refuses; a desktop without a known way.
    WriteAll(dir / "status", "1");
    const TFuncRow refused[] = {{nullptr, "SetWallPaper(\"\", 2)", "FALSE"}};
    RunRows(refused, &sources);
    WriteAll(dir / "status", "0");
    // XFCE is not GNOME, so the call is false even though gsettings would succeed.
    setenv("XDG_CURRENT_DESKTOP", "XFCE", 1);
    RunRows(refused, &sources);

    if (oldDesktop) setenv("XDG_CURRENT_DESKTOP", oldDesktop, 1); else unsetenv("XDG_CURRENT_DESKTOP");
    if (!oldData.empty()) setenv("XDG_DATA_HOME", oldData.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    registry.Reset();
}

// With several names the question offers Cancel, Yes to all and No to all.
TEST_F(FuncExtract, SeveralNamesOfferCancelAndAnswersForAll) {
    // Per case: the answers in order, the expected contents of the three files afterwards, how
    // many questions were shown, and the call's result.
    struct Case { const char* answers; const char* a; const char* b; const char* evil; std::size_t asked; const char* result; };
    const Case cases[] = {
        {"cancel,yes", "old", "old", "..\\evil.txt", 2, "TRUE"},  // cancel ends data\*.txt only
        {"no,yestoall", "old", "data\\B.TXT", "..\\evil.txt", 2, "TRUE"},
        {"notoall", "old", "old", "old", 1, "FALSE"},
    };
    const std::string call = "ExtractFile(t, TRUE, \"" + outDir.string() + "\")";
    for (const Case& c : cases) {
        // Each case starts from the same three old files.
        fs::create_directories(outDir);
        for (const char* n : {"a.txt", "B.TXT", "evil.txt"}) WriteAll(outDir / n, "old");
        std::vector<platform::THeadlessAnswer> answers;
        ASSERT_TRUE(platform::ParseHeadlessAnswers(c.answers, answers));
        std::FILE* out = std::tmpfile();
        auto headless = std::make_unique<platform::THeadlessPlatform>(answers, out);
        platform::THeadlessPlatform& shown = *headless;
        platform::InstallPlatform(std::move(headless));
        const TFuncRow rows[] = {{"StringToArray(\"data\\\\*.txt,..\\\\evil.txt\", t, \",\")", call.c_str(), c.result}};
        RunRows(rows, &sources);
        EXPECT_EQ(Out("a.txt"), c.a) << c.answers;
        EXPECT_EQ(Out("B.TXT"), c.b) << c.answers;
        EXPECT_EQ(Out("evil.txt"), c.evil) << c.answers;
        ASSERT_EQ(shown.Shown().size(), c.asked) << c.answers;
        // Because the list holds several names, the first question carries the buttons with the
        // answers for all.
        EXPECT_EQ(shown.Shown()[0].buttons, platform::MsgButtons::YesNoAll);
        std::fclose(out);
    }
}

TEST(FuncExtractPattern, Wildcards) {
    // Matching ignores case, ? takes exactly one character (a double-byte one counts as one), and
    // * can match nothing.
    EXPECT_TRUE(MatchesFilePattern("a.txt", "*.txt"));
    EXPECT_TRUE(MatchesFilePattern("A.TXT", "*.txt"));
    EXPECT_TRUE(MatchesFilePattern("ab.txt", "a?.t*"));
    EXPECT_FALSE(MatchesFilePattern("a.txt", "?.png"));
    EXPECT_TRUE(MatchesFilePattern(Sj("表.txt"), Sj("?.txt")));
    EXPECT_FALSE(MatchesFilePattern("a.txt", "a.txt?"));
    EXPECT_TRUE(MatchesFilePattern("", "*"));
}

}  // namespace
}  // namespace vesk
