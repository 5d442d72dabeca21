// MIDI music in a game played by the real player: FluidSynth's sound is in
// the recorded output where the notes play and nowhere else.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/media/midi_maker.h"

namespace vesk::test {

namespace {

constexpr int kStepMs = 20;
constexpr double kFramesPerMs = 44.1;

std::string Bytes(const TBytes& v) { return {v.begin(), v.end()}; }

std::vector<std::int16_t> ReadSamples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples;
    if (bytes.size() < 44) return samples;
    samples.resize((bytes.size() - 44) / 2);
    std::memcpy(samples.data(), bytes.data() + 44, samples.size() * 2);
    return samples;
}

// RMS over both channels of [fromMs, fromMs + ms).
double Rms(const std::vector<std::int16_t>& s, double fromMs, double ms) {
    const auto from = static_cast<std::size_t>(fromMs * kFramesPerMs) * 2;
    const auto count = static_cast<std::size_t>(ms * kFramesPerMs) * 2;
    double sum = 0;
    for (std::size_t i = from; i < from + count && i < s.size(); ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(count));
}

// The first millisecond from fromMs on whose next 5 ms are (not) silent.
double Find(const std::vector<std::int16_t>& s, double fromMs, bool sound) {
    for (double t = fromMs; (t + 5) * kFramesPerMs * 2 < static_cast<double>(s.size()); t += 1)
        if ((Rms(s, t, 5) >= 1) == sound) return t;
    return -1;
}

}  // namespace

TEST(GameMidi, NotesSoundAtTheirTimesThroughTheSynthesiserAndStopWithTheMusic) {
    // A drawbar organ: it holds its level while the key is down.
    const TBytes tune = MidiFile(0, 480, {TTrack().Event(0, {0xC0, 16}).Event(480, {0x90, 60, 110})
                                              .Event(480, {0x80, 60, 0}).End(480)});
    const TBytes held = MidiFile(0, 480, {TTrack().Event(0, {0xC0, 16}).Event(0, {0x90, 67, 110})
                                              .Event(57600, {0x80, 67, 0}).End()});
    const std::string game = BuildGame("midi", {{"tune.mid", Bytes(tune)}, {"held.mid", Bytes(held)}});
    TTempDir dir;
    const std::string wav = dir / "out.wav";
    const TGameRun r = PlayFolder(game, 230, kStepMs, {}, {}, "--audio-out '" + wav + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");  // the synthesiser has nothing to complain of
    EXPECT_EQ(r.vars.at("done"), "1\t1");
    EXPECT_EQ(r.vars.at("len"), "1\t1500");
    EXPECT_EQ(r.vars.at("playing"), "1\t1");
    EXPECT_EQ(r.vars.at("port"), "4\tMIDIマッパー");
    const std::vector<std::int16_t> s = ReadSamples(wav);
    ASSERT_GT(s.size(), static_cast<std::size_t>(3900 * kFramesPerMs * 2));

    // Silent until the note, which starts half a second in (give or take
    // the frame that starts the music and a tick of the sequencer) ...
    const double on = Find(s, 0, true);
    EXPECT_NEAR(on, 500, 2 * kStepMs);
    EXPECT_LT(Rms(s, 0, on), 1);
    // ... sounds for its half second ...
    EXPECT_GT(Rms(s, on + 50, 400), 300);
    EXPECT_GT(Rms(s, on + 440, 50), 300);
    // ... and dies away after its end; the file has ended by 1500 ms and
    // nothing sounds after it.
    EXPECT_LT(Rms(s, on + 700, 100), Rms(s, on + 50, 400) / 10);
    const double off = Find(s, on + 400, false);
    EXPECT_GT(off, on + 450);
    EXPECT_LT(off, on + 1500);
    EXPECT_LT(Rms(s, 2000, 450), 1);

    // The held note from 2500 ms, stopped at once 600 ms later.
    const double second = Find(s, 2400, true);
    EXPECT_NEAR(second, 2500, 2 * kStepMs);
    EXPECT_GT(Rms(s, second + 50, 500), 300);
    const double stopped = Find(s, second + 100, false);
    EXPECT_NEAR(stopped - second, 600, 2 * kStepMs);
    EXPECT_LT(Rms(s, stopped, 800), 1);
}

}  // namespace vesk::test
