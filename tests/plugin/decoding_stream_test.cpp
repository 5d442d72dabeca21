/*
 * Tests the decoding-stream calls (the veskOggStr family) on WAV and Ogg bytes from the media
 * maker. Each case wraps the bytes in a stream and adds them, then checks the PCM format, the byte
 * size, the length and the position the stream reports. It then reads the whole stream in one call
 * through the fixture's ReadAll, or seeks to byte positions and compares short reads against the
 * full decode.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/plugin/maker/make_media.h"
#include "tests/plugin/plugin_fixture.h"

namespace vesk::test {
namespace {

class DecodingStream : public PluginTest {
protected:
    std::vector<std::int16_t> ReadAll(TVeskHandle h) {
        // GetSize is in bytes, so halving it gives int16 samples; the 16 extra samples leave room
        // beyond the reported size. The read asks for the buffer's full byte count, and the result
        // is cut to the bytes actually returned, halved.
        std::vector<std::int16_t> out(static_cast<std::size_t>(Api().veskOggStrGetSize(h)) / 2 + 16);
        const int32_t n = Api().veskOggStrRead(h, out.data(), static_cast<int32_t>(out.size() * 2));
        out.resize(static_cast<std::size_t>(n) / 2);
        return out;
    }
};

TEST_F(DecodingStream, KeepsTheFormatsTheMixerTakesAndDecodesWavExactly) {
    struct Case {
        TTone tone;
        uint32_t rate;
        uint16_t channels;
    };
    // 44100 and 22050 Hz are kept as they are, other rates come out at 44100, and the channel
    // count is always kept.
    const Case cases[] = {
        {{44100, 2}, 44100, 2},
        {{22050, 1}, 22050, 1},
        {{22050, 2}, 22050, 2},
        {{48000, 2}, 44100, 2},  // other rates become 44100
        {{11025, 1}, 44100, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tone.rate);
        const TVeskHandle h = Api().veskOggStrmanAdd(Stream(MakeWav(c.tone)), 0);
        ASSERT_NE(h, 0);
        TVeskWaveFormat f{};
        ASSERT_NE(Api().veskOggStrGetFormat(h, &f), 0);
        EXPECT_EQ(f.formatTag, 1);
        EXPECT_EQ(f.samplesPerSec, c.rate);
        EXPECT_EQ(f.channels, c.channels);
        EXPECT_EQ(f.bitsPerSample, 16);
        EXPECT_EQ(f.blockAlign, c.channels * 2);
        EXPECT_EQ(f.avgBytesPerSec, c.rate * c.channels * 2);
        // Each tone is expected to give one second of 16-bit output. For example, a 48000 Hz
        // stereo source becomes 44100 × 2 × 2 = 176400 bytes.
        EXPECT_EQ(Api().veskOggStrGetSize(h), static_cast<int32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(Api().veskOggStrGetLen(h), 1000);
        const auto pcm = ReadAll(h);
        EXPECT_EQ(static_cast<int32_t>(pcm.size() * 2), Api().veskOggStrGetSize(h));
        EXPECT_EQ(Api().veskOggStrGetPos(h), Api().veskOggStrGetSize(h));
        // The sample check only runs when no rate conversion happened. It looks at every 97th
        // sample; i / channels is the frame index, so both channels of a frame share one expected
        // value, a 441 Hz sine of amplitude 0.5 rounded on the 32767 scale.
        if (c.rate == static_cast<uint32_t>(c.tone.rate)) {
            // No conversion: the samples as written.
            for (std::size_t i = 0; i < pcm.size(); i += 97) {
                const double s = 0.5 * std::sin(2 * 3.14159265358979 * 441.0 * static_cast<double>(i / c.channels) / c.rate);
                ASSERT_EQ(pcm[i], std::lrint(s * 32767)) << i;
            }
        }
        Api().veskOggStrmanDel(h);
    }
}

TEST_F(DecodingStream, SeeksToTheExactFrameInWavAndOgg) {
    for (const bool ogg : {false, true}) {
        SCOPED_TRACE(ogg ? "ogg" : "wav");
        const auto bytes = ogg ? MakeOgg({}) : MakeWav({});
        const TVeskHandle h = Api().veskOggStrmanAdd(Stream(bytes), ogg ? -1 : 0);
        ASSERT_NE(h, 0);
        const auto whole = ReadAll(h);
        ASSERT_GT(whole.size(), 44100u);
        // Positions are in bytes, with 4 bytes per 16-bit stereo frame. 4 × 30000 + 2 falls
        // mid-frame and is expected to round down to 120000, and aligned / 2 is the matching
        // sample index into whole.
        for (const int32_t at : {0, 4 * 12345, 4 * 30000 + 2, 4 * 7}) {
            SCOPED_TRACE(at);
            Api().veskOggStrSetPos(h, at);
            const int32_t aligned = at / 4 * 4;
            EXPECT_EQ(Api().veskOggStrGetPos(h), aligned);
            std::vector<std::int16_t> part(2000);
            // A request for 4000 bytes (1000 frames) must come back complete at every tested
            // position.
            ASSERT_EQ(Api().veskOggStrRead(h, part.data(), 4000), 4000);
            int worst = 0;
            for (std::size_t i = 0; i < part.size(); ++i)
                worst = std::max(worst, std::abs(part[i] - whole[aligned / 2 + i]));
            // Vorbis after a seek back into what was decoded decodes the same
            // samples up to rounding.
            EXPECT_LE(worst, ogg ? 2 : 0);
        }
    }
}

}  // namespace
}  // namespace vesk::test
