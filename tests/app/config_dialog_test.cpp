// The settings dialog of the built player ("/config"), driven headless as a
// user would drive it: scripted clicks, drags and keys, the answer that
// closes it, the "game.ini" it leaves and the pictures it draws.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/process_support.h"
#include "tests/app/test_support.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

const std::string kBuild = VESK_BINARY_DIR;

// A screenshot as 0x00RRGGBB pixels.
struct TShot {
    TFenkFrameList list;
    explicit TShot(const std::string& png) {
        std::ifstream in(png, std::ios::binary);
        TMemoryStream s(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        LoadPngFrame(s, list);
    }
    int Width() const { return list.Count() ? list[0].Image.Width() : 0; }
    std::uint32_t At(int x, int y) const {
        const TDIBSurface& image = list[0].Image;
        const auto c = static_cast<std::uint32_t>(image.ColorOf(image.GetPixel(x, y)));
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
};

constexpr std::uint32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kShadow = 0x808080, kFace = 0xD4D0C8;

// Where the dialog's parts lie (dialog pixels at scale 1).
constexpr int kCheckX = 60, kCheckY = 32;      // on the check box's caption
constexpr int kTickX = 31, kTickY = 32;        // the check mark's first column
constexpr int kSliderX = 28, kSliderY = 72;    // the slider; its thumb is 11 wide
constexpr int kOkX = 137, kOkY = 152, kCancelX = 217, kCancelY = 152;
// The thumb's left edge for each slider position 1..5: the 210-pixel track
// divided in four, halves rounded to even.
constexpr int kThumbLeft[6] = {0, 28, 80, 133, 186, 238};

class ConfigDialog : public ::testing::Test {
protected:
    ConfigDialog() {
        fs::copy_file(kBuild + "/veskplay", dir_ / "veskplay");
    }
    std::string Ini() const { return dir_ / "game.ini"; }
    void WriteIni(const std::string& text) { test::WriteFile(Ini(), text); }
    // Runs "/config" headless with the input lines and the options; answers
    // the exit status.
    int Run(const std::string& input, const std::vector<std::string>& options = {}, bool headless = true) {
        std::vector<std::string> args;
        if (headless) args.push_back("--headless");
        if (!input.empty()) {
            test::WriteFile(dir_ / "input.txt", input);
            args.insert(args.end(), {"--input", dir_ / "input.txt"});
        }
        args.insert(args.end(), options.begin(), options.end());
        args.push_back("/config");
        test::TChild p(dir_ / "veskplay", args,
                       {"XDG_RUNTIME_DIR=" + runtime_.Path(), "DISPLAY=", "WAYLAND_DISPLAY="});
        const int status = p.Wait();
        out_ = p.out;
        err_ = p.err;
        return status;
    }
    std::string Shot(const std::string& name) const { return dir_ / name; }

    test::TTempDir dir_, runtime_;
    std::string out_, err_;
};

// Input lines that click at (x, y): move there in frame f, press in f + 1,
// release in f + 2.
std::string Click(int f, int x, int y) {
    return std::to_string(f) + " mousemove " + std::to_string(x) + " " + std::to_string(y) + "\n" +
           std::to_string(f + 1) + " ldown\n" + std::to_string(f + 2) + " lup\n";
}
// Drags the slider's thumb from position from to the place of position to.
std::string Drag(int f, int from, int to) {
    const int y = kSliderY + 8;
    return std::to_string(f) + " mousemove " + std::to_string(kThumbLeft[from] + 5) + " " + std::to_string(y) +
           "\n" + std::to_string(f + 1) + " ldown\n" + std::to_string(f + 2) + " mousemove " +
           std::to_string(kThumbLeft[to] + 5) + " " + std::to_string(y) + "\n" + std::to_string(f + 3) +
           " lup\n";
}
std::string Key(int f, int vk) {
    return std::to_string(f) + " keydown " + std::to_string(vk) + "\n" + std::to_string(f + 1) + " keyup " +
           std::to_string(vk) + "\n";
}

const std::string kOthers = "; kept\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime=250\r\nDirectSound=1\r\n"
                            "Volume=7\r\n[Other]\r\nKey=Value\r\n";

TEST_F(ConfigDialog, WhatTheFileSaysIsWhatItShows) {
    struct Case {
        const char* ini;
        const char* delay;  // the label
        int position;       // the slider
        bool checked;
    } cases[] = {
        {"[Sound]\r\nDelayTime=250\r\nDirectSound=0\r\n", "200ms", 2, false},
        {"[Sound]\r\nDelayTime=1234\r\nDirectSound=0\r\n", "500ms", 5, false},
        {"[Sound]\r\nDelayTime=50\r\nDirectSound=1\r\n", "100ms", 1, true},
        {"[Sound]\r\nDelayTime=-700\r\n", "100ms", 1, true},
        {"[Sound]\r\nDelayTime=399\r\nDirectSound=0\r\n", "300ms", 3, false},
        {"[Sound]\r\nDelayTime=fast\r\nDirectSound=0\r\n", "500ms", 5, false},
        {"", "400ms", 4, true},  // no file at all: 500, the default, then ...
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        if (*c.ini) WriteIni(c.ini);
        else fs::remove(Ini());
        // ... the last case also presses the right arrow key on the slider:
        // "D" focuses it, but only while DirectSound is off, so the
        // check box is unticked first.
        const std::string input = *c.ini ? "" : Click(0, kCheckX, kCheckY) + Key(3, 'D') + Key(5, 37);
        ASSERT_EQ(Run(input, {"--screenshot", "8:" + Shot("shot.png"), "--answer", "cancel"}), 0) << err_;
        EXPECT_NE(err_.find(std::string("サウンドの遅延時間: ") + c.delay), std::string::npos) << err_;
        EXPECT_NE(err_.find(std::string("DirectSoundを使用する: ") + (c.checked != !*c.ini ? "1" : "0")),
                  std::string::npos)
            << err_;
        const TShot shot(Shot("shot.png"));
        ASSERT_EQ(shot.Width(), 270);
        // The thumb's dark right edge stands at exactly one position; it is
        // black while the slider is enabled, grey while DirectSound is on.
        const bool enabled = *c.ini ? !c.checked : true;
        for (int p = 1; p <= 5; ++p)
            EXPECT_EQ(shot.At(kThumbLeft[p] + 10, kSliderY + 4),
                      p == c.position ? (enabled ? kBlack : kShadow) : kFace)
                << "position " << p;
        const bool ticked = *c.ini ? c.checked : false;
        EXPECT_EQ(shot.At(kTickX, kTickY), ticked ? kBlack : kWhite);
        // The file is left as it was.
        if (*c.ini) EXPECT_EQ(test::ReadFile(Ini()), c.ini);
        else EXPECT_FALSE(fs::exists(Ini()));
    }
}

TEST_F(ConfigDialog, OkWritesTheSoundSettingsAndKeepsEverythingElse) {
    WriteIni(kOthers);
    ASSERT_EQ(Run("", {"--answer", "ok"}), 0) << err_;
    EXPECT_EQ(test::ReadFile(Ini()),
              "; kept\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\nDelayTime=200\r\nDirectSound=1\r\n"
              "Volume=7\r\n[Other]\r\nKey=Value\r\n");
    EXPECT_FALSE(fs::exists(Ini() + ".new"));
    EXPECT_EQ(out_, "");  // the player itself never started

    // Without a file, OK creates one with the defaults.
    fs::remove(Ini());
    ASSERT_EQ(Run("", {"--answer", "ok"}), 0) << err_;
    EXPECT_EQ(test::ReadFile(Ini()), "[Sound]\r\nDirectSound=1\r\nDelayTime=500\r\n");
}

// What the user does, and the sound settings that result; "" leaves the file
// byte for byte as it was.
TEST_F(ConfigDialog, TheUsersChangesReachTheFileOnlyThroughOk) {
    struct Case {
        const char* name;
        std::string input;
        const char* answer;
        const char* sound;  // the [Sound] lines after the dialog
    } cases[] = {
        {"cancel by the answer", "", "cancel", ""},
        {"untick, drag to 2, click OK", Click(0, kCheckX, kCheckY) + Drag(3, 2, 5) + Drag(7, 5, 2) +
                                            Click(11, kOkX, kOkY), "cancel",
         "DelayTime=200\r\nDirectSound=0\r\n"},
        {"untick, click the track at 4, OK", Click(0, kCheckX, kCheckY) + Click(3, kThumbLeft[4] + 5, kSliderY + 10) +
                                                 Click(6, kOkX, kOkY), "cancel",
         "DelayTime=400\r\nDirectSound=0\r\n"},
        {"a click on the thumb focuses the slider for the arrow keys",
         Click(0, kCheckX, kCheckY) + Click(3, kThumbLeft[2] + 5, kSliderY + 8) + Key(6, 39) + Key(8, 13), "cancel",
         "DelayTime=300\r\nDirectSound=0\r\n"},
        {"the slider is disabled while DirectSound is on; Enter is OK", Drag(0, 2, 4) + Key(4, 13), "cancel",
         "DelayTime=200\r\nDirectSound=1\r\n"},
        {"untick, drag, Cancel button", Click(0, kCheckX, kCheckY) + Drag(3, 2, 5) + Click(7, kCancelX, kCancelY),
         "ok", ""},
        {"untick, drag, Esc", Click(0, kCheckX, kCheckY) + Drag(3, 2, 5) + Key(7, 27), "ok", ""},
        {"untick, drag, the close box", Click(0, kCheckX, kCheckY) + Drag(3, 2, 5) + "7 close\n", "ok", ""},
        {"untick and tick again, OK by the answer", Click(0, kCheckX, kCheckY) + Click(3, kCheckX, kCheckY), "ok",
         "DelayTime=200\r\nDirectSound=1\r\n"},
        {"keys: Space on the check box, D and arrows on the slider, Enter",
         Key(0, 32) + Key(2, 'D') + Key(4, 39) + Key(6, 39) + Key(8, 37) + Key(10, 13), "cancel",
         "DelayTime=300\r\nDirectSound=0\r\n"},
        {"Tab to Cancel, Enter presses it", Key(0, 9) + Key(2, 9) + Key(4, 13), "ok", ""},
        {"Shift+Tab skips the disabled slider to Cancel",
         "0 keydown 16\n" + Key(1, 9) + "3 keyup 16\n" + Key(4, 13), "ok", ""},
        {"Shift+Tab from the check box reaches the enabled slider",
         Key(0, 32) + "2 keydown 16\n" + Key(3, 9) + "5 keyup 16\n" + Key(6, 37) + Key(8, 13), "cancel",
         "DelayTime=100\r\nDirectSound=0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteIni(kOthers);
        ASSERT_EQ(Run(c.input, {"--answer", c.answer}), 0) << err_;
        const std::string after = test::ReadFile(Ini());
        if (!*c.sound) {
            EXPECT_EQ(after, kOthers);
            continue;
        }
        EXPECT_EQ(after, "; kept\r\n[Video]\r\nUseWMP=1\r\n[Sound]\r\n" + std::string(c.sound) +
                             "Volume=7\r\n[Other]\r\nKey=Value\r\n");
    }
}

TEST_F(ConfigDialog, TheEnablingRuleFollowsTheCheckBoxAtOnce) {
    WriteIni("[Sound]\r\nDirectSound=1\r\nDelayTime=300\r\n");
    // Frame 2 shows the box ticked, frame 5 (after one click) unticked, frame
    // 8 (after the second) ticked again.
    const std::string input = Click(3, kCheckX, kCheckY) + Click(6, kCheckX, kCheckY);
    ASSERT_EQ(Run(input, {"--screenshot", "2:" + Shot("a.png"), "--screenshot", "5:" + Shot("b.png"),
                          "--screenshot", "8:" + Shot("c.png"), "--answer", "cancel"}),
              0)
        << err_;
    const int edge = kThumbLeft[3] + 10;
    for (const auto& [file, ticked] : {std::pair{"a.png", true}, {"b.png", false}, {"c.png", true}}) {
        SCOPED_TRACE(file);
        const TShot shot(Shot(file));
        EXPECT_EQ(shot.At(kTickX, kTickY), ticked ? kBlack : kWhite);
        EXPECT_EQ(shot.At(edge, kSliderY + 4), ticked ? kShadow : kBlack);
        // The delay caption's first letter: grey while disabled, dark while
        // enabled. Its darkest pixel tells.
        std::uint32_t darkest = 0xFFFFFF;
        for (int y = 56; y < 70; ++y)
            for (int x = 28; x < 40; ++x)
                if ((shot.At(x, y) & 0xFF) < (darkest & 0xFF)) darkest = shot.At(x, y);
        if (ticked) EXPECT_GE(darkest & 0xFF, 0x70u);
        else EXPECT_LT(darkest & 0xFF, 0x40u);
    }
}

TEST_F(ConfigDialog, AFileThatCannotBeWrittenIsKeptAndTheFailureSaid) {
    WriteIni(kOthers);
    // The new file's name is taken by a folder: the new text cannot be
    // written (even for root, who may write anywhere else).
    fs::create_directory(Ini() + ".new");
    EXPECT_EQ(Run(Click(0, kCheckX, kCheckY), {"--answer", "ok"}), 1);
    EXPECT_NE(err_.find("設定を保存できませんでした"), std::string::npos) << err_;
    EXPECT_EQ(test::ReadFile(Ini()), kOthers);
    fs::remove(Ini() + ".new");

    // A "game.ini" that is no file, or too large to be one, shows the
    // defaults, says so, and is never written over.
    fs::remove(Ini());
    fs::create_directory(Ini());
    EXPECT_EQ(Run("", {"--answer", "ok"}), 1);
    EXPECT_NE(err_.find("game.ini cannot be read"), std::string::npos) << err_;
    EXPECT_NE(err_.find("サウンドの遅延時間: 500ms"), std::string::npos) << err_;
    EXPECT_TRUE(fs::is_directory(Ini()));
    fs::remove(Ini());
    const std::string huge = "[Sound]\r\nDelayTime=100\r\n" + std::string(2 << 20, ';');
    WriteIni(huge);
    EXPECT_EQ(Run("", {"--answer", "ok"}), 1);
    EXPECT_NE(err_.find("サウンドの遅延時間: 500ms"), std::string::npos) << err_;
    EXPECT_EQ(test::ReadFile(Ini()), huge);
}

// No --headless, but no desktop either: the dialog says so and runs as
// headless, never in a window nobody could see.
TEST_F(ConfigDialog, WithoutADesktopItRunsHeadlessAllTheSame) {
    WriteIni(kOthers);
    ASSERT_EQ(Run(Click(0, kCheckX, kCheckY), {"--answer", "ok"}, false), 0) << err_;
    EXPECT_NE(err_.find("there is no display; the settings dialog runs headless"), std::string::npos) << err_;
    EXPECT_NE(test::ReadFile(Ini()).find("DirectSound=0\r\n"), std::string::npos);
}

TEST_F(ConfigDialog, ABadInputScriptIsACommandLineError) {
    WriteIni(kOthers);
    EXPECT_EQ(Run("0 jump\n", {"--answer", "ok"}), 2);
    EXPECT_EQ(test::ReadFile(Ini()), kOthers);
}

}  // namespace
}  // namespace vesk
