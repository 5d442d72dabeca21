// Volume mapping and the fades that sound and video components run on
// their media items.

#include "components/kinds/vmixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesk {
namespace {

// An item that remembers the levels and plays it was given.
class TLevelItem final : public TDMediaItem {
public:
    explicit TLevelItem(bool midi, std::int32_t volume = 0) : midi_(midi), volume_(volume) {}
    std::int32_t GetVolume() override { return volume_; }
    void SetVolume(std::int32_t v) override { volume_ = v; }
    void Play() override { ++plays; }
    bool IsMidi() const override { return midi_; }
    int plays = 0;

private:
    bool midi_;
    std::int32_t volume_;
};

TEST(MediaVolume, MapsTheComponentScaleToHundredthsOfADecibel) {
    struct {
        std::int32_t volume;
        bool midi;
        std::int32_t level;
    } cases[] = {{1, false, -4995},    {0, false, -10000}, {-5, false, -10000}, {500, false, -2500},
                 {1000, false, 0},     {5000, false, 0},   {1000, true, 0},     {500, true, -5000},
                 {0, true, -10000},    {2000, true, 0},    {-100, true, -10000}};
    for (const auto& c : cases) EXPECT_EQ(MappedVolume(c.volume, c.midi), c.level) << c.volume << " " << c.midi;
}

// Levels a fade sets at frame-clock times after its start (the first step).
std::vector<std::int32_t> Levels(TVeskMixer& fade, TLevelItem& item, std::initializer_list<int> times,
                                 bool* finished) {
    EXPECT_FALSE(fade.Step(1000));
    std::vector<std::int32_t> levels{item.GetVolume()};
    for (int t : times) {
        *finished = fade.Step(1000 + t);
        levels.push_back(item.GetVolume());
    }
    return levels;
}

TEST(MediaFades, OrdinaryItemsFadeOverTheUpperHalfMidiOverTheWholeRange) {
    struct {
        bool fadeIn, midi;
        std::int32_t from, to;  // the item's level before, the fade-in's end
        std::vector<std::int32_t> expected;  // at start, 250, 500, 750, 1000 ms
    } cases[] = {
        // A fade-in starts silent, jumps to -5000 and rises to its end.
        {true, false, 0, 0, {-10000, -3750, -2500, -1250, 0}},
        {true, false, 0, -2500, {-10000, -5313, -4375, -3438, -2500}},
        {true, true, 0, 0, {-10000, -7500, -5000, -2500, 0}},
        // A fade-out falls by half the range and keeps its last level.
        {false, false, 0, 0, {0, -1250, -2500, -3750, -3750}},
        {false, false, -2000, 0, {-2000, -3000, -4000, -5000, -5000}},
        {false, true, 0, 0, {0, -2500, -5000, -7500, -7500}},
    };
    for (const auto& c : cases) {
        TLevelItem item(c.midi, c.from);
        std::unique_ptr<TVeskMixer> fade;
        if (c.fadeIn)
            fade = std::make_unique<TVeskMixerFadein>(item, c.to, 1000);
        else
            fade = std::make_unique<TVeskMixerFadeout>(item, 1000);
        bool finished = false;
        EXPECT_EQ(Levels(*fade, item, {250, 500, 750, 1000}, &finished), c.expected)
            << c.fadeIn << " " << c.midi << " " << c.from;
        EXPECT_TRUE(finished);
        EXPECT_EQ(item.plays, c.fadeIn ? 1 : 0);
    }
}

// A fade of no duration ends on its second step; a fade-in then sets its
// end level. The target of a running fade-in can move.
TEST(MediaFades, ZeroDurationAndAMovedTarget) {
    TLevelItem item(false);
    TVeskMixerFadein instant(item, -700, 0);
    EXPECT_FALSE(instant.Step(0));
    EXPECT_EQ(item.GetVolume(), -10000);
    EXPECT_TRUE(instant.Step(0));
    EXPECT_EQ(item.GetVolume(), -700);

    TVeskMixerFadein moved(item, -2000, 1000);
    moved.Step(0);
    moved.SetEndVolume(0);
    moved.Step(500);
    EXPECT_EQ(item.GetVolume(), -2500);
    EXPECT_TRUE(moved.Step(1000));
    EXPECT_EQ(item.GetVolume(), 0);
}

}  // namespace
}  // namespace vesk
