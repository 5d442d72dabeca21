// Sound components in a game played by the real player, with the mixed
// output recorded: levels, balance, mixing, a loop, a stop at once, a fade
// out the flow waits for and a fade in.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/games/recording_reader.h"
#include "tests/plugin/maker/make_media.h"

namespace vesk::test {

namespace {

constexpr int kStepMs = 20;
constexpr double kFramesPerMs = TRecording::kFramesPerMs;

std::string Bytes(const std::vector<std::uint8_t>& v) { return {v.begin(), v.end()}; }

// The level of a channel of a tone of amplitude a (of full scale) after an
// attenuation in hundredths of a decibel.
double Level(double amplitude, double centibels = 0) {
    return amplitude * 32767 / std::sqrt(2.0) * std::pow(10.0, centibels / 2000);
}

}  // namespace

TEST(GameSound, LevelsBalanceMixingStopsAndFadesAreWhatThePlayerPlays) {
    const std::string game = BuildGame("sound", {{"tone.wav", Bytes(MakeWav({44100, 2, 1.0, 441.0, 0.5}))},
                                                 {"high.wav", Bytes(MakeWav({44100, 2, 1.0, 882.0, 0.25}))}});
    TTempDir dir;
    const std::string wav = dir / "out.wav";
    const TGameRun r = PlayFolder(game, 300, kStepMs, {}, {}, "--audio-out '" + wav + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("done"), "1\t1");
    EXPECT_EQ(r.vars.at("len"), "1\t1000");
    EXPECT_EQ(r.vars.at("playing"), "1\t1");
    const TRecording rec = ReadRecording(wav);
    ASSERT_GT(rec.Frames(), 4400 * kFramesPerMs);

    // Full volume, and still after the end of the one-second file: it loops.
    const double full = Level(0.5);
    for (double at : {100.0, 700.0, 1200.0}) {
        EXPECT_NEAR(rec.Rms(0, at, 200), full, 0.03 * full) << at;
        EXPECT_NEAR(rec.Rms(1, at, 200), full, 0.03 * full) << at;
    }
    // PR_VOLUME 500: 25 dB down.
    EXPECT_NEAR(rec.Rms(0, 1600, 300), Level(0.5, -2500), 0.05 * Level(0.5, -2500));
    // The high tone on the right only, mixed with the first.
    EXPECT_NEAR(rec.Rms(0, 2100, 300), full, 0.03 * full);
    const double mixed = std::hypot(full, Level(0.25));
    EXPECT_NEAR(rec.Rms(1, 2100, 300), mixed, 0.03 * mixed);

    // The fade out: the first 5000 of the attenuation over the second, then
    // silence; the high tone went at once when it began.
    const double fadeEnd = rec.SilenceFrom(2600);
    ASSERT_GT(fadeEnd, 0);
    EXPECT_NEAR(fadeEnd, 3500, 2 * kStepMs + 5);
    for (double before : {750.0, 500.0, 250.0}) {
        const double expected = Level(0.5, -5000 * (1000 - before) / 1000);
        EXPECT_NEAR(rec.Rms(0, fadeEnd - before - 10, 20), expected, 0.15 * expected) << before;
    }
    EXPECT_NEAR(rec.Rms(1, fadeEnd - 900, 100), rec.Rms(0, fadeEnd - 900, 100), 0.05 * full);

    // The flow waited for the fade: 300 ms of silence (and the frames that
    // see the sound gone and start the next at -100 dB), then the fade in
    // from 50 dB down to full over 400 ms.
    const double fadeInStart = rec.SoundFrom(fadeEnd);
    ASSERT_GT(fadeInStart, 0);
    EXPECT_GE(fadeInStart - fadeEnd, 300);
    EXPECT_LE(fadeInStart - fadeEnd, 300 + 4 * kStepMs);
    for (double after : {100.0, 200.0, 300.0}) {
        const double expected = Level(0.5, -5000 + 5000 * after / 400);
        EXPECT_NEAR(rec.Rms(0, fadeInStart + after - 10, 20), expected, 0.2 * expected) << after;
    }
    EXPECT_NEAR(rec.Rms(0, fadeInStart + 450, 100), full, 0.03 * full);
}

}  // namespace vesk::test

namespace vesk::test {

// A long sound saved while playing resumes where it was after loading; a
// short one that does not loop comes back stopped.
TEST(GameSound, ASavedGameResumesLongSoundsAndDropsShortOnes) {
    const std::string game = BuildGame("soundsave", {{"long.wav", Bytes(MakeWav({44100, 2, 5.0, 441.0, 0.5}))},
                                                     {"short.wav", Bytes(MakeWav({44100, 2, 2.0, 882.0, 0.5}))}});
    TTempDir dir;
    const std::string wav = dir / "out.wav";
    const TGameRun r = PlayFolder(game, 400, kStepMs, {}, {}, "--audio-out '" + wav + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    const TRecording rec = ReadRecording(wav);
    const double full = Level(0.5);
    // Before the save: the long sound on the left, the short on the right.
    EXPECT_NEAR(rec.Rms(0, 200, 600), full, 0.03 * full);
    EXPECT_NEAR(rec.Rms(1, 200, 600), full, 0.03 * full);
    // Stopped, then loaded: the long one comes back.
    const double stopped = rec.SilenceFrom(1000);
    ASSERT_GT(stopped, 0);
    const double resumed = rec.SoundFrom(stopped);
    ASSERT_GT(resumed, 0);
    EXPECT_NEAR(resumed - stopped, 500, 4 * kStepMs);
    EXPECT_NEAR(rec.Rms(0, resumed + 100, 1000), full, 0.03 * full);
    // The short one does not, though its second had not run out.
    EXPECT_LT(rec.Rms(1, resumed, 1000), 1);
    // The long one resumed about a second in: it ends four seconds later,
    // not five.
    const double ended = rec.SilenceFrom(resumed + 100);
    EXPECT_NEAR(ended - resumed, 4000, 4 * kStepMs);
}

}  // namespace vesk::test

namespace vesk::test {

// A one-second stereo WAV at 44.1 kHz of a 441 Hz tone whose first half
// is loud (amplitude 0.5) and second half quiet (0.1), written by hand.
std::string Halves() {
    std::string bytes;
    auto u32 = [&bytes](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(v >> (8 * i)));
    };
    auto u16 = [&bytes](std::uint16_t v) {
        bytes.push_back(static_cast<char>(v));
        bytes.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t frames = 44100, data = frames * 4;
    bytes += "RIFF";
    u32(36 + data);
    bytes += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    bytes += "data";
    u32(data);
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double a = f < frames / 2 ? 0.5 : 0.1;
        const auto v = static_cast<std::int16_t>(std::lrint(a * 32767 * std::sin(2 * M_PI * 441.0 * f / 44100)));
        u16(static_cast<std::uint16_t>(v));
        u16(static_cast<std::uint16_t>(v));
    }
    return bytes;
}

// The loop goes back to the repeat position, not to the start: after the
// first second only the quiet half is heard, until MediaPlay starts the
// sound again from the beginning.
TEST(GameSound, ALoopRestartsAtItsRepeatPositionAndMediaPlayFromTheStart) {
    const std::string game = BuildGame("soundloop", {{"halves.wav", Halves()}});
    TTempDir dir;
    const std::string wav = dir / "out.wav";
    const TGameRun r = PlayFolder(game, 200, kStepMs, {}, {}, "--audio-out '" + wav + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    const TRecording rec = ReadRecording(wav);
    const double loud = Level(0.5), quiet = Level(0.1);
    EXPECT_NEAR(rec.Rms(0, 100, 300), loud, 0.03 * loud);
    EXPECT_NEAR(rec.Rms(0, 600, 300), quiet, 0.05 * quiet);
    for (double at : {1100.0, 1600.0, 2100.0}) EXPECT_NEAR(rec.Rms(0, at, 300), quiet, 0.05 * quiet) << at;
    EXPECT_NEAR(rec.Rms(0, 2700, 300), loud, 0.03 * loud);
}

}  // namespace vesk::test
