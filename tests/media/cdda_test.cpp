// CD audio over a drive made by the test: the track's samples reach the
// audio bus at the item's level, one item controls the drive at a time,
// positions go by seconds, and without a drive or track nothing plays.

#include "media/cdda_item.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "media/audio_bus.h"
#include "media/media_managers.h"

namespace vesk {
namespace {

// A disc whose track n holds sectors whose samples all equal 1000 × n on
// the left and -1000 × n on the right, lengths given in seconds.
class TFakeDrive final : public platform::TCdDrive {
public:
    explicit TFakeDrive(std::vector<int> seconds) : seconds_(std::move(seconds)) {}
    int TrackCount() override { return static_cast<int>(seconds_.size()); }
    bool Track(int track, std::int64_t& first, std::int64_t& sectors) override {
        if (track < 1 || track > TrackCount()) return false;
        first = 1000 * track;
        sectors = seconds_[static_cast<std::size_t>(track - 1)] * kSectorsPerSecond;
        return true;
    }
    bool ReadSectors(std::int64_t sector, int count, std::uint8_t* out) override {
        const auto value = static_cast<std::int16_t>(1000 * (sector / 1000));
        for (int i = 0; i < count * kSectorFrames; ++i) {
            for (int c = 0; c < 2; ++c) {
                const auto v = static_cast<std::uint16_t>(c ? -value : value);
                *out++ = static_cast<std::uint8_t>(v);
                *out++ = static_cast<std::uint8_t>(v >> 8);
            }
        }
        ++reads;
        return true;
    }
    std::atomic<int> reads{0};

private:
    std::vector<int> seconds_;
};

class Cdda : public ::testing::Test {
protected:
    void SetUp() override {
        context_.Bus = &bus_;
        context_.OpenCdDrive = [this]() -> std::unique_ptr<platform::TCdDrive> {
            ++opened_;
            if (tracks_.empty()) return nullptr;
            return std::make_unique<TFakeDrive>(tracks_);
        };
    }
    // Frames of the bus's output; waits for the reading thread to be ahead.
    std::vector<std::int16_t> Pull(int frames) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 0);
        bus_.Fill(out);
        return out;
    }

    std::vector<int> tracks_{3, 2};
    int opened_ = 0;
    TAudioBus bus_{[] { return std::int64_t{0}; }};
    TMediaContext context_;
};

TEST_F(Cdda, ATrackPlaysAtItsLevelAndOneItemHoldsTheDrive) {
    TCddaManager manager(context_);
    TDMediaItem& one = manager.AddItem("CD_1");
    TDMediaItem& two = manager.AddItem("CD_02");
    EXPECT_EQ(one.GetLength(), 3000);
    EXPECT_EQ(two.GetLength(), 2000);
    one.SetVolume(-2500);  // half of full on the linear scale
    one.Play();
    EXPECT_TRUE(one.IsPlaying());
    auto out = Pull(4410);
    EXPECT_EQ(out[0], 500);
    EXPECT_EQ(out[1], -500);
    EXPECT_EQ(out[8819], -500);

    // The second track takes the drive: the first stops.
    two.Play();
    EXPECT_FALSE(one.IsPlaying());
    EXPECT_TRUE(two.IsPlaying());
    out = Pull(100);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(opened_, 1);  // the drive is looked for once
}

TEST_F(Cdda, PositionsGoBySecondsAndTheEndIsReported) {
    TCddaManager manager(context_);
    TDMediaItem& item = manager.AddItem("CD_2");
    item.Play();
    Pull(44100 + 441);
    EXPECT_EQ(item.GetPosition(), 1000);
    // A pause goes back a second, as a drive's stop does.
    item.Pause();
    EXPECT_EQ(item.GetPosition(), 0);
    item.SetPosition(1500);
    item.Play();
    EXPECT_EQ(item.GetPosition(), 1000);
    Pull(44100 + 10);
    EXPECT_TRUE(item.IsEnded());
    EXPECT_FALSE(item.IsPlaying());
    const auto after = Pull(100);
    EXPECT_EQ(after[0], 0);

    // Repeating, it goes round.
    item.SetAutoRepeat(true);
    item.SetPosition(1000);
    item.Play();
    Pull(44100 + 4410);
    EXPECT_TRUE(item.IsPlaying());
    EXPECT_FALSE(item.IsEnded());
}

TEST_F(Cdda, WithoutTheTrackOrADriveNothingPlays) {
    struct {
        std::vector<int> disc;
        const char* name;
    } cases[] = {{{3, 2}, "CD_3"}, {{3, 2}, "CD_x"}, {{3, 2}, "CD_"}, {{3, 2}, "CD_99999999999999"}, {{}, "CD_1"}};
    for (const auto& c : cases) {
        tracks_ = c.disc;
        TCddaManager manager(context_);
        TDMediaItem& item = manager.AddItem(c.name);
        item.Play();
        EXPECT_FALSE(item.IsPlaying()) << c.name;
        EXPECT_EQ(item.GetLength(), 0) << c.name;
        EXPECT_EQ(item.GetPosition(), 0) << c.name;
        EXPECT_EQ(Pull(10)[0], 0) << c.name;
    }
}

}  // namespace
}  // namespace vesk
