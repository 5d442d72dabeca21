/*
 * Tests TWavOut, which converts each added buffer from its source format and scales it by its
 * level. It then mixes the buffers with saturation and feeds the audio bus in blocks of DelayTime
 * milliseconds, at most two at a time. The fixture moves the clock, calls Pump itself and reads
 * the mixed stereo 16-bit samples back from the bus. Each test checks what a device would hear and
 * the positions a buffer reports; one test runs the engine's own pump thread instead.
 */
#include "media/wavout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vesk {
namespace {

// Format tag 1 with a block align of bits/8 × channels bytes and a byte rate of rate × align;
// 16-bit stereo at 44100 gives align 4 and 176400 bytes per second.
TVeskWaveFormat Format(int bits, int channels, std::uint32_t rate) {
    const auto align = static_cast<std::uint16_t>(bits / 8 * channels);
    return {1, static_cast<std::uint16_t>(channels), rate, rate * align, align, static_cast<std::uint16_t>(bits), 0};
}

// PCM bytes of 16-bit samples.
std::unique_ptr<TStream> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return std::make_unique<TMemoryStream>(bytes);
}

// The engine at DelayTime 100 (blocks of 4410 frames) on a clock the test
// sets, pumped by hand and heard through its bus.
class WavOutTest : public ::testing::Test {
protected:
    std::int64_t now_ = 1000;
    TAudioBus bus_{[this] { return now_; }};
    // 100 ms at 44100 frames per second is 4410 frames, or 17640 bytes of 16-bit stereo per block;
    // false keeps the engine from running its own pump thread.
    TWavOut engine_{100, [this] { return now_; }, &bus_, false};

    std::vector<std::int16_t> Hear(int frames) {
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
        bus_.Fill(out);
        return out;
    }
};

TEST_F(WavOutTest, BlocksAreDelayTimeLongAndTwoWaitAtMost) {
    // 100 ms × 176400 bytes per second / 1000 gives 17640, and 500 ms gives 88200.
    EXPECT_EQ(engine_.BlockBytes(), 17640u);
    EXPECT_EQ(TWavOut(500, [] { return 0; }, nullptr, false).BlockBytes(), 88200u);
    ASSERT_TRUE(engine_.OpenDevice());
    EXPECT_FALSE(engine_.OpenDevice());
    auto& b = engine_.AddBuffer(Format(16, 2, 44100), Pcm16(std::vector<std::int16_t>(44100 * 2, 1000)));
    // Not started: nothing is mixed.
    engine_.Pump();
    EXPECT_EQ(engine_.BlocksInFlight(), 0);
    b.Start();
    engine_.Pump();
    // Once the buffer is started, the first Pump queues two blocks, and later pumps add none until
    // the bus has consumed one.
    EXPECT_EQ(engine_.BlocksInFlight(), 2);
    engine_.Pump();
    EXPECT_EQ(engine_.BlocksInFlight(), 2);
    Hear(4410);  // one block played
    engine_.Pump();
    EXPECT_EQ(engine_.BlocksInFlight(), 2);
    const auto out = Hear(8820);
    EXPECT_EQ(out.front(), 1000);
    EXPECT_EQ(out.back(), 1000);
}

TEST_F(WavOutTest, EverySourceFormatIsConvertedAndLevelled) {
    struct Case {
        int bits, channels;
        std::uint32_t rate;
        int level;
        std::int16_t left, right;  // first output frame
        int framesPerSource;
    };
    // Source frame 0 is (L, R) = (1000, -2000) in 16 bits, (0x90, 0x70) in
    // 8 bits: (16 × 256, −16 × 256).
    const Case cases[] = {
        {16, 2, 44100, 256, 1000, -2000, 1}, {16, 1, 44100, 256, 1000, 1000, 1},
        {16, 2, 22050, 256, 1000, -2000, 2}, {16, 1, 22050, 256, 1000, 1000, 2},
        {8, 2, 44100, 256, 4096, -4096, 1},  {8, 1, 44100, 256, 4096, 4096, 1},
        {8, 2, 22050, 256, 4096, -4096, 2},  {8, 1, 22050, 256, 4096, 4096, 2},
        {16, 2, 44100, 128, 500, -1000, 1},  {16, 2, 44100, 255, 1000, -2000, 1},
        {16, 2, 44100, 0, 0, 0, 1},
    };
    ASSERT_TRUE(engine_.OpenDevice());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bits) + "/" + std::to_string(c.channels) + "/" + std::to_string(c.rate) +
                     " level " + std::to_string(c.level));
        std::vector<std::uint8_t> bytes;
        const int frames = static_cast<int>(c.rate);  // a second
        for (int f = 0; f < frames; ++f)
            for (int ch = 0; ch < c.channels; ++ch) {
                // Frame 0 as above, then a different value per frame.
                const bool first = f == 0;
                if (c.bits == 16) {
                    const std::int16_t v = first ? (ch == 0 ? 1000 : -2000) : static_cast<std::int16_t>(f);
                    bytes.push_back(static_cast<std::uint8_t>(v & 0xff));
                    bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
                } else {
                    bytes.push_back(first ? (ch == 0 ? 0x90 : 0x70) : static_cast<std::uint8_t>(f & 0xff));
                }
            }
        auto& b = engine_.AddBuffer(Format(c.bits, c.channels, c.rate), std::make_unique<TMemoryStream>(bytes));
        b.SetLevel(c.level);
        b.Start();
        engine_.Pump();
        const auto out = Hear(4410 * 2);
        // At 22050 Hz each source frame fills two output frames, so both of the first two output
        // frames carry source frame 0.
        for (int k = 0; k < c.framesPerSource; ++k) {
            EXPECT_EQ(out[k * 2], c.left) << k;
            EXPECT_EQ(out[k * 2 + 1], c.right) << k;
        }
        if (c.level > 0) {
            EXPECT_NE(out[c.framesPerSource * 2], c.left);
        }
        // Two blocks of 100 ms took 200 ms of the source, whatever its format.
        EXPECT_EQ(b.PlayedPosition(), static_cast<std::int64_t>(c.rate * c.channels * c.bits / 8) / 10);
        // Hear has drained both blocks, so after this removal and pump the next case starts with
        // no earlier buffer in the mix.
        engine_.RemoveBuffer(b);
        engine_.Pump();
    }
}

TEST_F(WavOutTest, TwoFullScaleSoundsSaturateInsteadOfWrapping) {
    ASSERT_TRUE(engine_.OpenDevice());
    for (int i = 0; i < 2; ++i)
        engine_.AddBuffer(Format(16, 2, 44100), Pcm16({32767, -32768, 30000, -30000})).Start();
    engine_.Pump();
    const auto out = Hear(2);
    // Each sum is clamped to the 16-bit range, so 30000 + 30000 gives 32767 rather than a wrapped
    // negative value.
    EXPECT_EQ(out, (std::vector<std::int16_t>{32767, -32768, 32767, -32768}));
}

TEST_F(WavOutTest, ALoopWrapsToItsRepeatPositionInsideTheBlock) {
    ASSERT_TRUE(engine_.OpenDevice());
    std::vector<std::int16_t> samples;
    for (int f = 0; f < 1000; ++f) samples.insert(samples.end(), {static_cast<std::int16_t>(f), static_cast<std::int16_t>(-f)});
    auto& b = engine_.AddBuffer(Format(16, 2, 44100), Pcm16(samples));
    b.SetLoop(true);
    // The repeat position is in bytes: frame 400 at 4 bytes per frame. After frame 999 the output
    // resumes at frame 400, giving a 600-frame cycle.
    b.SetRepeatPosition(400 * 4);
    b.Start();
    engine_.Pump();
    const auto out = Hear(4410);
    for (int f = 0; f < 4410; ++f) {
        // For f = 1000 this gives 400, f = 1599 gives 999, and f = 1600 wraps back to 400.
        const int want = f < 1000 ? f : 400 + (f - 1000) % 600;
        ASSERT_EQ(out[f * 2], want) << f;
        ASSERT_EQ(out[f * 2 + 1], -want) << f;
    }
    EXPECT_FALSE(b.Finished());
}

TEST_F(WavOutTest, DoneOnlyWhenTheLastBlockHasHadTimeToSound) {
    ASSERT_TRUE(engine_.OpenDevice());
    auto& b = engine_.AddBuffer(Format(16, 2, 44100), Pcm16(std::vector<std::int16_t>(2000, 7)));
    b.Start();
    engine_.Pump();
    // 2000 samples are 1000 frames, under one block, so a single Pump reads the whole source.
    EXPECT_TRUE(b.Finished());
    EXPECT_FALSE(b.IsDone());
    // The buffer counts as done only once more than the two blocks' 200 ms plus 10 ms has passed
    // since the pump: at 210 ms it is not done, at 211 ms it is.
    now_ += 2 * 100 + 10;
    EXPECT_FALSE(b.IsDone());
    now_ += 1;
    EXPECT_TRUE(b.IsDone());
    // Start keeps the read position: a finished buffer stays at its end.
    b.Start();
    engine_.Pump();
    EXPECT_TRUE(b.Finished());
}

TEST_F(WavOutTest, PlayedPositionTakesBackOneBlockAndAddsTheTimeSince) {
    ASSERT_TRUE(engine_.OpenDevice());
    auto& b = engine_.AddBuffer(Format(16, 2, 44100), Pcm16(std::vector<std::int16_t>(44100 * 2, 1)));
    b.Start();
    engine_.Pump();  // two blocks: read position 35280 bytes
    EXPECT_EQ(b.PlayedPosition(), 35280 - 17640);
    now_ += 50;
    // 50 ms after the pump adds 50 × 176400 / 1000 = 8820 bytes.
    EXPECT_EQ(b.PlayedPosition(), 35280 - 17640 + 8820);
    // Paused longer than two blocks: the read position itself.
    b.PauseBuffer();
    // After a pause longer than the two blocks' 200 ms, no block is taken back and no elapsed time
    // is added.
    now_ += 201;
    EXPECT_EQ(b.PlayedPosition(), 35280);
    EXPECT_TRUE(b.Paused());
}

TEST_F(WavOutTest, WithoutAnOutputNothingAdvances) {
    TWavOut lonely(100, [this] { return now_; }, nullptr, false);
    EXPECT_FALSE(lonely.OpenDevice());
    auto& b = lonely.AddBuffer(Format(16, 2, 44100), Pcm16(std::vector<std::int16_t>(200, 1)));
    b.Start();
    lonely.Pump();
    EXPECT_EQ(lonely.BlocksInFlight(), 0);
    EXPECT_FALSE(b.Finished());
}

TEST_F(WavOutTest, TheThreadedPumpFeedsTheOutputOnItsOwn) {
    TAudioBus bus{[] { return 0; }};
    TWavOut threaded(100, [] { return 0; }, &bus, true);
    ASSERT_TRUE(threaded.OpenDevice());
    threaded.AddBuffer(Format(16, 2, 44100), Pcm16(std::vector<std::int16_t>(44100 * 2, 5))).Start();
    std::vector<std::int16_t> out(8);
    // Polls for up to about a second until the thread has mixed the buffer's constant 5 into the
    // bus.
    for (int i = 0; i < 200 && out[0] == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        bus.Fill(out);
    }
    EXPECT_EQ(out[0], 5);
}

}  // namespace
}  // namespace vesk
