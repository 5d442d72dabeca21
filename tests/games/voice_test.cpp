// Self-voicing in a game played by the real player: V turns it on and off,
// pages and pointed-at items are said in order, the state is kept in
// "game.ini" across runs, and espeak-ng speaks into the recorded sound.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/games/recording_reader.h"

namespace vesk::test {

namespace fs = std::filesystem;

namespace {

const std::string kPage = "きょうは晴れ。 Hello, world.";

// The game's timetable (start.vks): the page and the menu come in frame 10.
// The pointer then visits both menu items, the captioned button and the
// named one.
const char* const kPointAtEverything =
    "20 mousemove 220 66\n"
    "24 mousemove 220 82\n"
    "28 mousemove 30 210\n"
    "32 mousemove 120 210\n";

// A player of its own in a fresh folder, so that its "game.ini" is the
// test's; the game is built once per fixture.
class SelfVoicing : public testing::Test {
protected:
    void SetUp() override {
        // "Speech on" is said in the locale's language.
        setenv("LC_ALL", "C", 1);
        game_ = BuildGame("voice");
        bin_ = game_ + "_player";
        fs::remove_all(bin_);
        fs::create_directories(bin_);
        for (const char* f : {"veskplay", "libvesk.so"}) fs::copy_file(fs::path(VESK_BINARY_DIR) / f, bin_ / f);
    }

    // Plays the game with the input script (closed at frame 50) and answers
    // the lines the recording port wrote.
    std::vector<std::string> Play(const std::string& input) {
        const std::string script = game_ + "/input.txt", said = game_ + "/said.txt";
        WriteFile(script, input + "50 close\n");
        fs::remove(said);
        const TGameRun r =
            PlayFolder(game_, 1000, 16, {}, (bin_ / "veskplay").string(),
                       "--input '" + script + "' --speech 'record:" + said + "'");
        EXPECT_EQ(r.status, 0) << r.errors;
        std::vector<std::string> lines;
        std::ifstream in(said);
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    std::string Ini() const { return fs::exists(bin_ / "game.ini") ? ReadFile(bin_ / "game.ini") : ""; }

    std::string game_;
    fs::path bin_;
};

}  // namespace

TEST_F(SelfVoicing, IsOffByDefault) {
    EXPECT_EQ(Play(kPointAtEverything), std::vector<std::string>{});
    EXPECT_EQ(Ini(), "");
}

TEST_F(SelfVoicing, VTurnsItOnThenPagesAndPointedItemsAreSaidThenVTurnsItOff) {
    const std::vector<std::string> said = Play(std::string("2 keydown 86\n3 keyup 86\n") + kPointAtEverything +
                                               "36 keydown 86\n37 keyup 86\n"
                                               "40 mousemove 220 66\n"
                                               "44 mousemove 30 210\n");
    const std::vector<std::string> expected = {"Speech on", kPage, "はじめから", "つづきから", "終了", "Settings"};
    EXPECT_EQ(said, expected);
    EXPECT_NE(Ini().find("[Speech]"), std::string::npos);
    EXPECT_NE(Ini().find("ReadAloud=0"), std::string::npos) << Ini();
}

TEST_F(SelfVoicing, TheStateIsKeptForTheNextRun) {
    const std::vector<std::string> first = Play("2 keydown 86\n3 keyup 86\n");
    EXPECT_EQ(first, (std::vector<std::string>{"Speech on", kPage}));
    EXPECT_NE(Ini().find("ReadAloud=1"), std::string::npos) << Ini();
    // The next run speaks from its start, without being told.
    const std::vector<std::string> second = Play(kPointAtEverything);
    EXPECT_EQ(second, (std::vector<std::string>{kPage, "はじめから", "つづきから", "終了", "Settings"}));
    // The other settings of the file stay as they were.
    WriteFile(bin_ / "game.ini", "[Sound]\r\nDelayTime=300\r\n[Speech]\r\nReadAloud=1\r\n");
    EXPECT_EQ(Play("2 keydown 86\n3 keyup 86\n"), std::vector<std::string>{});
    EXPECT_EQ(Ini(), "[Sound]\r\nDelayTime=300\r\n[Speech]\r\nReadAloud=0\r\n");
}

// V typed into a text field is a letter of its text, not the player's key.
TEST_F(SelfVoicing, VTypedIntoATextFieldStaysThere) {
    const std::string edits = BuildGame("edits");
    const std::string script = edits + "/input.txt", said = edits + "/said.txt";
    WriteFile(script, "3 mousemove 20 20\n4 ldown\n5 lup\n6 keydown 86\n6 text v\n7 keyup 86\n90 close\n");
    const TGameRun r = PlayFolder(edits, 1000, 16, {}, (bin_ / "veskplay").string(),
                                  "--input '" + script + "' --speech 'record:" + said + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("name"), "4\tv");
    EXPECT_FALSE(fs::exists(said));
    EXPECT_EQ(Ini(), "");
}

// espeak-ng speaks into the player's own sound: the recorded WAV is silent
// until the page comes (frame 10, 160 ms) and holds speech after it; with
// speech off it stays silent throughout.
TEST_F(SelfVoicing, EspeakSpeaksIntoTheRecordedSound) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        WriteFile(bin_ / "game.ini", std::string("[Speech]\nReadAloud=") + (on ? "1" : "0") + "\n");
        const std::string wav = game_ + "/speech.wav";
        const TGameRun r = PlayFolder(game_, 100, 16, {}, (bin_ / "veskplay").string(),
                                      "--speech espeak --audio-out '" + wav + "'");
        ASSERT_EQ(r.status, 0) << r.errors;
        const TRecording rec = ReadRecording(wav);
        ASSERT_GE(rec.Frames(), static_cast<std::size_t>(1500 * TRecording::kFramesPerMs));
        EXPECT_LT(rec.Rms(0, 0, 150), 1);
        if (on) {
            const double start = rec.SoundFrom(0);
            EXPECT_GE(start, 150);
            EXPECT_LT(start, 400);
            EXPECT_GT(rec.Rms(0, 160, 1200), 300);
            EXPECT_GT(rec.Rms(1, 160, 1200), 300);
        } else {
            EXPECT_EQ(rec.SoundFrom(0), -1);
        }
    }
}

}  // namespace vesk::test
