/*
 * Plays generated sounds through the plug-in's mixer and pulls the mix by hand at 44100 Hz stereo.
 * Each kind is 16-bit WAV, 8-bit WAV, Ogg or WMA; the windowsMedia flag picks between the Wmp
 * calls, which take raw bytes, and the Ogg calls, which take a stream. The tests check pitch and
 * level mid-tone, ending and restarting, volume and pan gains, saturation when two sounds are
 * summed, a loop's exact restart, pausing, and handles that name nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "tests/plugin/maker/make_media.h"
#include "tests/plugin/plugin_fixture.h"

namespace vesk::test {
namespace {

// The int16 peak, used to turn tone amplitudes into expected RMS levels.
constexpr double kFullScale = 32767;

struct PlayedKind {
    const char* name;
    std::function<std::vector<std::uint8_t>(const TTone&)> make;
    bool windowsMedia;
    // Widens the tolerance on the reported length around 1000 ms, plus 1 ms.
    int lengthSlackMs;  // lossy codecs pad their last block
};

const PlayedKind kPlayedKinds[] = {
    {"wav 16-bit", MakeWav, false, 0},
    {"wav 8-bit", MakeWav8, false, 0},
    {"ogg", MakeOgg, false, 30},
    {"wma", MakeWma, true, 60},
};

class PlayedSound : public PluginTest {
protected:
    TVeskHandle Add(const PlayedKind& kind, const std::vector<std::uint8_t>& bytes) {
        if (!kind.windowsMedia) return Api().veskOggmanAdd(Stream(bytes), 0);
        return Api().veskWmpmanAdd(bytes.data(), static_cast<int32_t>(bytes.size()));
    }
};

TEST_F(PlayedSound, EveryKindPlaysItsToneAtItsLevelAndEnds) {
    for (const auto& kind : kPlayedKinds) {
        for (const TTone tone : {TTone{44100, 2}, TTone{22050, 1}}) {
            // FFmpeg's Windows Media audio encoder makes broken files at low
            // rates; the decoder is only held to what the encoder makes well.
            if (kind.windowsMedia && tone.rate != 44100) continue;
            SCOPED_TRACE(std::string(kind.name) + " at " + std::to_string(tone.rate));
            const TVeskHandle h = Add(kind, kind.make(tone));
            ASSERT_NE(h, 0);
            ASSERT_TRUE(Connected());
            const auto& api = Api();
            // Calls the Ogg or the Wmp function of the same shape on h, depending on the kind.
            // Both parameters are generic, so the two function types need not match.
            auto call = [&](auto ogg, auto wmp) { return kind.windowsMedia ? wmp(h) : ogg(h); };
            EXPECT_NEAR(call(api.veskOggGetLen, api.veskWmpGetLen), 1000, kind.lengthSlackMs + 1);
            // Not started: silent.
            EXPECT_EQ(Rms(Channel(Pull(4410), 0)), 0);
            kind.windowsMedia ? api.veskWmpPlay(h) : api.veskOggPlay(h);
            EXPECT_NE(call(api.veskOggIsPlaying, api.veskWmpIsPlaying), 0);
            // Half a second at 44100 Hz, so the position should read about 500 ms, whatever the
            // tone's own rate.
            const auto out = Pull(44100 / 2);
            EXPECT_NEAR(call(api.veskOggGetPosition, api.veskWmpGetPosition), 500, 1);
            // The middle of the tone, clear of the codecs' start-up.
            for (int c = 0; c < 2; ++c) {
                // Takes frames 4410 to 15435, that is 100 to 350 ms in. A sine of amplitude A has
                // an RMS of A × 32767 / √2; for example, 0.5 gives about 11585, with a tolerance
                // of about 655.
                const auto ch = Channel(out, c, 4410, 11025);
                EXPECT_NEAR(Frequency(ch, 44100), tone.frequency, 1.0);
                EXPECT_NEAR(Rms(ch), tone.amplitude * kFullScale / std::sqrt(2.0), 0.02 * kFullScale);
            }
            EXPECT_EQ(call(api.veskOggIsEnd, api.veskWmpIsEnd), 0);
            // Another 0.6 s brings playback to 1.1 s, past the one-second tone.
            Pull(44100 * 6 / 10);
            EXPECT_NE(call(api.veskOggIsEnd, api.veskWmpIsEnd), 0);
            EXPECT_EQ(call(api.veskOggIsPlaying, api.veskWmpIsPlaying), 0);
            // After its end it is silent until its position is set again.
            EXPECT_EQ(Rms(Channel(Pull(4410), 0)), 0);
            kind.windowsMedia ? api.veskWmpSetPosition(h, 0) : api.veskOggSetPosition(h, 0);
            kind.windowsMedia ? api.veskWmpPlay(h) : api.veskOggPlay(h);
            // Any level above 1000 counts as sounding again.
            EXPECT_GT(Rms(Channel(Pull(4410), 0)), 1000);
            kind.windowsMedia ? api.veskWmpmanDel(h) : api.veskOggmanDel(h);
            EXPECT_EQ(Rms(Channel(Pull(4410), 0)), 0);
        }
    }
}

TEST_F(PlayedSound, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        int32_t volume, pan;
        double left, right;  // gains
    };
    const Case cases[] = {
        {0, 0, 1, 1},
        {-600, 0, 0.5012, 0.5012},
        {0, 1000, 0.3162, 1},
        {-600, -2000, 0.5012, 0.0501},
        {-10000, 0, 0, 0},
        {-20000, 0, 0, 0},
    };
    const auto wav = MakeWav({});
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volume) + " " + std::to_string(c.pan));
        const TVeskHandle h = Api().veskOggmanAdd(Stream(wav), 0);
        Api().veskOggSetVol(h, c.volume);
        Api().veskOggSetPan(h, c.pan);
        Api().veskOggPlay(h);
        const auto out = Pull(22050);
        const double full = 0.5 * kFullScale / std::sqrt(2.0);
        // The tolerance is 0.2% of the expected full level plus one unit.
        EXPECT_NEAR(Rms(Channel(out, 0)), c.left * full, 0.002 * full + 1);
        EXPECT_NEAR(Rms(Channel(out, 1)), c.right * full, 0.002 * full + 1);
        EXPECT_EQ(Api().veskOggGetVol(h), std::max(c.volume, -10000));
        Api().veskOggmanDel(h);
    }
}

TEST_F(PlayedSound, TwoSoundsAddAndSaturateAtFullScale) {
    // A one-second 441 Hz tone at full amplitude, so the two copies summed reach twice full scale.
    const auto wav = MakeWav({44100, 2, 1.0, 441.0, 1.0});
    const TVeskHandle a = Api().veskOggmanAdd(Stream(wav), 0);
    const TVeskHandle b = Api().veskOggmanAdd(Stream(wav), 0);
    Api().veskOggPlay(a);
    Api().veskOggPlay(b);
    const auto out = Pull(4410);
    int clipped = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // Both peaks together stay at the limit instead of wrapping.
        const double s = std::sin(2 * 3.14159265358979 * 441.0 * static_cast<double>(i / 2) / 44100) * 2 * kFullScale;
        const double want = std::clamp(s, -32768.0, 32767.0);
        ASSERT_NEAR(out[i], want, 3) << i;
        clipped += out[i] == 32767;
    }
    // More than 100 samples sitting exactly at 32767 shows the sum was clamped rather than
    // wrapped.
    EXPECT_GT(clipped, 100);
}

TEST_F(PlayedSound, ALoopRestartsExactlyAtItsRepeatPosition) {
    // 0.3 s of a tone: after the end the sound goes on from 100 ms, sample
    // for sample, without a gap.
    const TTone tone{44100, 2, 0.3, 441.0, 0.5};
    const TVeskHandle h = Api().veskOggmanAdd(Stream(MakeWav(tone)), 0);
    Api().veskOggSetAutoRepeat(h, -1);
    Api().veskOggSetRepeatPos(h, 100);
    EXPECT_NE(Api().veskOggGetAutoRepeat(h), 0);
    EXPECT_EQ(Api().veskOggGetRepeatPos(h), 100);
    Api().veskOggPlay(h);
    const auto out = Pull(44100);
    // 0.3 s × 44100 = 13230 frames, and 100 ms = 4410 frames. Output frame 13230 + i should equal
    // frame 4410 + i mod 8820; for example, i = 8820 maps back to 4410.
    const std::size_t length = 13230, repeat = 4410;
    for (std::size_t i = 0; i + length < 44100; ++i) {
        const std::size_t source = repeat + i % (length - repeat);
        ASSERT_EQ(out[(length + i) * 2], out[source * 2]) << i;
        ASSERT_EQ(out[(length + i) * 2 + 1], out[source * 2 + 1]) << i;
    }
    EXPECT_EQ(Api().veskOggIsEnd(h), 0);
    EXPECT_NE(Api().veskOggIsPlaying(h), 0);
}

TEST_F(PlayedSound, PausedSoundsHoldTheirPlace) {
    const TVeskHandle h = Api().veskOggmanAdd(Stream(MakeWav({})), 0);
    Api().veskOggPlay(h);
    // 4410 frames is 100 ms, so the position reads 100 while paused and 200 after another 100 ms
    // of play.
    Pull(4410);
    Api().veskOggPause(h);
    EXPECT_NE(Api().veskOggIsPaused(h), 0);
    EXPECT_EQ(Api().veskOggIsPlaying(h), 0);
    EXPECT_EQ(Rms(Channel(Pull(4410), 0)), 0);
    EXPECT_EQ(Api().veskOggGetPosition(h), 100);
    Api().veskOggPlay(h);
    Pull(4410);
    EXPECT_EQ(Api().veskOggGetPosition(h), 200);
}

TEST_F(PlayedSound, UnknownHandlesAnswerNothing) {
    const auto& a = Api();
    // Handles that name nothing here: queries answer 0 or null, and play and delete calls must
    // simply return.
    for (TVeskHandle h : {0, -1, 12345}) {
        EXPECT_EQ(a.veskOggGetLen(h), 0);
        EXPECT_EQ(a.veskOggIsPlaying(h), 0);
        EXPECT_EQ(a.veskWmpIsEnd(h), 0);
        EXPECT_EQ(a.veskOggStrRead(h, nullptr, 10), 0);
        EXPECT_EQ(a.veskVideoGetDC(h), nullptr);
        a.veskOggPlay(h);
        a.veskOggmanDel(h);
        a.veskVidmanDel(h);
    }
    // A handle of one kind names nothing of another.
    const TVeskHandle ogg = a.veskOggmanAdd(Stream(MakeWav({})), 0);
    EXPECT_NE(a.veskOggGetLen(ogg), 0);
    // The same handle asked through the Wmp call answers 0.
    EXPECT_EQ(a.veskWmpGetLen(ogg), 0);
}

}  // namespace
}  // namespace vesk::test
