// The demo game, played headless as scripts/demo.sh plays it: the input of
// demo/input.txt tours the title, the settings, the name entry, the film,
// the story (ruby, the link, a save, the village and the forest, auto mode
// on the hill, the backlog), the first ending, a load from the title, Ctrl
// skipping read pages through three scenes to the menu and the second
// ending. Its frames are compared exactly with golden pictures
// (three of them are the README's, in docs/shots/); the variables it
// leaves say what the player chose. Goldens are only written by
// scripts/regen-demo-goldens.sh.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/games/recording_reader.h"
#include "tests/games/screenshot_reader.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 5126;

// A frame of the run and its golden picture (relative to the source root).
struct TKeyFrame {
    int frame;
    const char* golden;
};

constexpr TKeyFrame kKeyFrames[] = {
    {35, "docs/shots/demo-title.png"},
    {120, "tests/games/demo_golden/settings.png"},          // after the sliders moved
    {245, "tests/games/demo_golden/name.png"},              // the name typed
    {400, "tests/games/demo_golden/film.png"},              // the opening film
    {850, "docs/shots/demo-story.png"},                     // ruby over 光
    {1010, "tests/games/demo_golden/link.png"},             // the link clicked: a halo
    {1370, "tests/games/demo_golden/save.png"},             // the save screen
    {1678, "tests/games/demo_golden/village.png"},          // old Toki speaks in the village
    {2002, "tests/games/demo_golden/forest.png"},           // the light's story in the forest
    {2540, "tests/games/demo_golden/backlog.png"},          // a page back in the backlog
    {2848, "tests/games/demo_golden/menu.png"},             // the choice
    {3680, "docs/shots/demo-load.png"},                     // slot 1's caption
    {3730, "tests/games/demo_golden/loaded.png"},           // back on the saved page
    {4460, "tests/games/demo_golden/unread_not_skipped.png"},  // Ctrl held on a new page
    {5116, "tests/games/demo_golden/ending_night.png"},     // the second ending's card
};

std::string Source(const std::string& relative) { return std::string(VESK_SOURCE_DIR) + "/" + relative; }

// The built demo without anything a run left beside it (its save file).
void CopyDemo(const std::string& to) {
    const fs::path built = fs::path(VESK_BINARY_DIR) / "demo" / "game" / "game.dat";
    ASSERT_TRUE(fs::exists(built)) << built << " is built with the demo_game target";
    fs::copy_file(built, fs::path(to) / "game.dat");
}

// How many pixels differ, and where the first one is.
std::string Compare(const std::string& shot, const std::string& golden) {
    if (!fs::exists(golden)) return "no golden " + golden + "; scripts/regen-demo-goldens.sh writes it";
    const TShot a(shot), b(golden);
    const TDIBSurface& ia = a.list[0].Image;
    const TDIBSurface& ib = b.list[0].Image;
    if (ia.Width() != ib.Width() || ia.Height() != ib.Height()) return "the size differs from " + golden;
    int wrong = 0;
    std::string first;
    for (int y = 0; y < ia.Height(); ++y)
        for (int x = 0; x < ia.Width(); ++x)
            if (a.At(x, y) != b.At(x, y) && wrong++ == 0)
                first = " first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return wrong == 0 ? std::string() : std::to_string(wrong) + " pixels differ from " + golden + first;
}

}  // namespace

TEST(GameDemo, ThePlaythroughReachesBothEndingsWithItsGoldenFrames) {
    TTempDir dir;
    const std::string game = dir / "game";
    fs::create_directories(game);
    CopyDemo(game);
    std::string options = "--input '" + Source("demo/input.txt") + "'";
    for (const TKeyFrame& k : kKeyFrames)
        options += " --screenshot '" + std::to_string(k.frame) + ":" + dir / (std::to_string(k.frame) + ".png") + "'";
    const TGameRun r = PlayFolder(game, kFrames, 16, {}, {}, options);
    ASSERT_EQ(r.status, 0) << r.errors;

    if (const char* out = std::getenv("VESK_DEMO_GOLDEN_OUT")) {
        for (const TKeyFrame& k : kKeyFrames) {
            const fs::path to = fs::path(out) / k.golden;
            fs::create_directories(to.parent_path());
            fs::copy_file(dir / (std::to_string(k.frame) + ".png"), to, fs::copy_options::overwrite_existing);
        }
        GTEST_SKIP() << "wrote the demo's golden frames under " << out;
    }
    for (const TKeyFrame& k : kKeyFrames)
        EXPECT_EQ(Compare(dir / (std::to_string(k.frame) + ".png"), Source(k.golden)), "") << "frame " << k.frame;

    // The settings moved by the sliders, kept in status variables.
    EXPECT_EQ(r.vars.at("bgmVol"), "1\t600");
    EXPECT_EQ(r.vars.at("seVol"), "1\t700");
    EXPECT_EQ(r.vars.at("textSpeed"), "1\t70");
    // The name typed, brought back by the load (the return to the title
    // had reset it), the link clicked before the save, the slot saved.
    EXPECT_EQ(r.vars.at("name"), "4\tアキラ");
    EXPECT_EQ(r.vars.at("shone"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("saved"), "1\t1");
    // Both endings seen; the second run took the menu's second item, which
    // the keys chose at frame 4250: only the skip of the read pages brings
    // the menu there in time.
    EXPECT_EQ(r.vars.at("endings"), "4\tAB");
    EXPECT_EQ(r.vars.at("route"), "1\t1");
    EXPECT_EQ(r.vars.at("chapter"), "4\t終章　空の星");
    EXPECT_EQ(r.vars.at("plays"), "1\t1");

    // A second session in the same folder: the status variables came back
    // from the save file, and the title lists the endings seen.
    const TGameRun again = PlayFolder(game, 40, 16);
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.vars.at("bgmVol"), "1\t600");
    EXPECT_EQ(again.vars.at("textSpeed"), "1\t70");
    EXPECT_EQ(again.vars.at("endings"), "4\tAB");
    EXPECT_EQ(again.vars.at("name"), "4\tユウ");
}

// The settings' sliders change what is heard. The demo runs three times
// from the title with its sound recorded: untouched (music 80 %, sounds
// 90 %); with the music slider clicked down to 60 % while the title tune
// is still fading in; and with that and the sound slider clicked down to
// 70 %, which plays the chime on release. The music after the fade is
// 10 dB below the untouched run's (a volume step of 100 is 5 dB), and the
// difference between the last two runs is the chime alone, 15 dB below
// its file.
TEST(GameDemo, TheVolumeSlidersSetTheLevelsHeard) {
    TTempDir dir;
    const std::string opening = "40 mousemove 320 340\n42 ldown\n43 lup\n60 mousemove 380 142\n62 ldown\n63 lup\n";
    struct TRun {
        const char* name;
        std::string input;
    };
    const TRun runs[] = {{"untouched", ""}, {"music", opening}, {"sounds", opening + "72 mousemove 400 202\n74 ldown\n75 lup\n"}};
    std::map<std::string, TRecording> heard;
    for (const TRun& run : runs) {
        const std::string game = dir / run.name;
        fs::create_directories(game);
        CopyDemo(game);
        std::string options = "--audio-out '" + dir / (std::string(run.name) + ".wav") + "'";
        if (!run.input.empty()) {
            std::ofstream(dir / (std::string(run.name) + ".txt")) << run.input;
            options += " --input '" + dir / (std::string(run.name) + ".txt") + "'";
        }
        const TGameRun r = PlayFolder(game, 300, 16, {}, {}, options);
        ASSERT_EQ(r.status, 0) << run.name << ": " << r.errors;
        heard[run.name] = ReadRecording(dir / (std::string(run.name) + ".wav"));
        ASSERT_GT(heard[run.name].Frames(), 44100u * 4) << run.name;
    }
    auto dB = [](double a, double b) { return 20 * std::log10(a / b); };
    const TRecording &untouched = heard["untouched"], &music = heard["music"], &sounds = heard["sounds"];
    for (int channel : {0, 1})
        EXPECT_NEAR(dB(music.Rms(channel, 2500, 2000), untouched.Rms(channel, 2500, 2000)), -10.0, 0.2) << channel;

    // The chime: the same bytes as the file the demo was built from.
    const TRecording chime = ReadRecording(std::string(VESK_BINARY_DIR) + "/demo/src/chime.wav");
    ASSERT_GT(chime.samples.size(), 1000u);
    double fileSum = 0;
    for (std::int16_t v : chime.samples) fileSum += double(v) * v;
    const double fileRms = std::sqrt(fileSum / double(chime.samples.size()));
    // The file is mono at 22,050 Hz: its length in ms is its sample count over 22.05.
    const double chimeMs = double(chime.samples.size()) / 22.05;
    TRecording difference;
    for (std::size_t i = 0; i < sounds.samples.size() && i < music.samples.size(); ++i)
        difference.samples.push_back(std::int16_t(sounds.samples[i] - music.samples[i]));
    const double from = difference.SoundFrom(0);
    EXPECT_NEAR(from, 75 * 16, 20);  // the slider let go in frame 75
    for (int channel : {0, 1})
        EXPECT_NEAR(dB(difference.Rms(channel, from, chimeMs), fileRms), -15.0, 0.2) << channel;
}

}  // namespace vesk::test
