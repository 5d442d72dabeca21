// Gauges in a registry driven frame by frame: the bar and its trailing
// segment on the screen in each orientation and direction, the animation
// after a drop and a rise, range changes, and the saved state.
#include <gtest/gtest.h>

#include "common/stream.h"
#include "common/stream_io.h"
#include "components/kinds/vgauge.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;

// The picture: 8 x 6, its left half the bar, its right half the trailing
// segment; every pixel tells its half, column and row.
std::int32_t BarColour(int column, int row) { return 0x200000 | (column * 8 + row); }
std::int32_t TrailColour(int column, int row) { return 0x800000 | (column * 8 + row); }
int Mod(int a, int b) { return (a % b + b) % b; }

struct Gauges : TScene {
    Gauges() {
        r.SetSize(160, 140);
        MakeFenk("mem:gauge.fnk",
                 {{8, 6, [](int x, int y) { return x < 4 ? BarColour(x, y) : TrailColour(x - 4, y); }}});
    }
    // A gauge at (10, 20), 100 pixels long, over 0..100, showing value at
    // rest.
    TVeskGauge& MakeGauge(bool vertical, bool reverse, std::int32_t value) {
        TVeskObject& o = *r.CreateKind(LT_GAUGE);
        SetStr(o, PR_NAME, "g");
        SetInt(o, PR_LEFT, 10);
        SetInt(o, PR_TOP, 20);
        SetInt(o, PR_ORIENTATION, vertical ? OT_VERTICAL : OT_HORIZONTAL);
        SetInt(o, PR_REVERSE, reverse);
        SetStr(o, PR_SOURCE, "mem:gauge.fnk");
        SetInt(o, PR_BARSIZE, 100);
        SetInt(o, PR_MAX, 100);
        SetInt(o, PR_ALPHA, 255);
        SetInt(o, PR_VALUE, value);
        Frame(10);  // no duration: the bar is there at the next frame
        return static_cast<TVeskGauge&>(o);
    }
};

TEST_F(Gauges, ADropShowsTheBarAtOnceAndATrailThatWaitsThenShrinks) {
    TVeskGauge& g = MakeGauge(false, false, 100);
    EXPECT_EQ(g.GetWidth(), 100);
    EXPECT_EQ(g.GetHeight(), 6);
    EXPECT_FALSE(Int(g, PR_PLAYING));
    SetInt(g, PR_DURATION, 1000);
    SetInt(g, PR_DELAY, 500);
    SetInt(g, PR_VALUE, 60);
    EXPECT_TRUE(Int(g, PR_PLAYING));
    // With 10 ms frames: 40 units of trail for 500 ms (50 frames), then
    // 0.1 unit per millisecond, one pixel per frame on this 100-pixel bar.
    for (int frame = 1; frame <= 95; ++frame) {
        SCOPED_TRACE(frame);
        Frame(10);
        const int trail = frame <= 50 ? 40 : std::max(0, 40 - (frame - 50));
        EXPECT_EQ(g.Trailing(), trail);
        EXPECT_EQ(Int(g, PR_PLAYING), trail > 0);
        EXPECT_EQ(Pixel(10 + 59, 22), Native(BarColour(Mod(59, 4), 2)));
        if (trail > 0) {
            EXPECT_EQ(Pixel(10 + 60 + trail - 1, 22), Native(TrailColour(Mod(60 + trail - 1, 4), 2)));
        }
        EXPECT_EQ(Pixel(10 + 60 + trail, 22), 0u);
    }
    EXPECT_EQ(g.AnimationState(), TVeskGauge::kIdle);
    EXPECT_EQ(Int(g, PR_VALUE), 60);
}

TEST_F(Gauges, ARiseGrowsAtTheRateOfTheRangeOrJumpsWithoutADuration) {
    TVeskGauge& g = MakeGauge(false, false, 20);
    SetInt(g, PR_VALUE, 80);
    EXPECT_EQ(g.Displayed(), 20);
    Frame(10);
    EXPECT_EQ(g.Displayed(), 80);
    EXPECT_FALSE(Int(g, PR_PLAYING));

    SetInt(g, PR_DURATION, 1000);
    SetInt(g, PR_VALUE, 90);
    for (int frame = 1; frame <= 12; ++frame) {
        Frame(10);
        EXPECT_EQ(g.Displayed(), std::min(90, 80 + frame)) << frame;
        EXPECT_EQ(Int(g, PR_PLAYING), frame < 10) << frame;
        EXPECT_EQ(g.Trailing(), 0);
    }
    EXPECT_EQ(Pixel(10 + 89, 20), Native(BarColour(Mod(89, 4), 0)));
    EXPECT_EQ(Pixel(10 + 90, 20), 0u);
    // Set past the maximum it reads the maximum and grows to it.
    SetInt(g, PR_VALUE, 500);
    EXPECT_EQ(Int(g, PR_VALUE), 100);
    for (int frame = 0; frame < 20; ++frame) Frame(10);
    EXPECT_EQ(g.Displayed(), 100);
}

TEST_F(Gauges, BarAndTrailTileFromTheEdgeTheBarGrowsFrom) {
    struct Case {
        const char* what;
        bool vertical, reverse;
        // Screen pixel of the bar's first unit, the trail's first unit, and
        // the picture pixel each shows.
        int barX, barY, trailX, trailY;
        std::int32_t bar, trail;
    };
    // 60 units of bar, 40 of trail; the picture's column and row at each
    // point follow from the tiling's anchor.
    const Case cases[] = {
        {"horizontal", false, false, 10 + 5, 21, 10 + 61, 21, BarColour(Mod(5, 4), 1), TrailColour(Mod(61, 4), 1)},
        {"horizontal, reversed", false, true, 110 - 1 - 5, 21, 110 - 1 - 61, 21, BarColour(Mod(5, 4), 1),
         TrailColour(Mod(61, 4), 1)},
        {"vertical", true, false, 11, 120 - 1 - 5, 11, 120 - 1 - 61, BarColour(1, Mod(-1 - 5, 6)),
         TrailColour(1, Mod(-1 - 61, 6))},
        {"vertical, reversed", true, true, 11, 20 + 5, 11, 20 + 61, BarColour(1, 5 - Mod(5, 6)),
         TrailColour(1, 5 - Mod(61, 6))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TVeskGauge& g = MakeGauge(c.vertical, c.reverse, 100);
        EXPECT_EQ(g.GetWidth(), c.vertical ? 4 : 100);
        EXPECT_EQ(g.GetHeight(), c.vertical ? 100 : 6);
        SetInt(g, PR_DELAY, 1000);
        SetInt(g, PR_DURATION, 1000);
        SetInt(g, PR_VALUE, 60);
        EXPECT_EQ(Pixel(c.barX, c.barY), Native(c.bar));
        EXPECT_EQ(Pixel(c.trailX, c.trailY), Native(c.trail));
        r.Destroy(g);
    }
}

TEST_F(Gauges, ARangeChangeSetsTheBarAndDropsTheTrailButTheAnimationGoesOn) {
    TVeskGauge& g = MakeGauge(false, false, 100);
    SetInt(g, PR_DURATION, 1000);
    SetInt(g, PR_DELAY, 100);
    SetInt(g, PR_VALUE, 50);
    SetInt(g, PR_MAX, 40);
    EXPECT_EQ(g.Displayed(), 40);
    EXPECT_EQ(g.Trailing(), 0);
    EXPECT_TRUE(Int(g, PR_PLAYING));
    for (int frame = 0; frame < 11; ++frame) Frame(10);
    // The trail's quantity went on shrinking from 50: at 49 after the delay.
    EXPECT_EQ(g.Trailing(), 49);
    // A range of nothing shows nothing and ends the animation.
    SetInt(g, PR_MIN, 40);
    Frame(10);
    EXPECT_FALSE(Int(g, PR_PLAYING));
    EXPECT_EQ(Pixel(10, 22), 0u);
    EXPECT_EQ(Pixel(60, 22), 0u);
}

TEST_F(Gauges, PausedGaugesWaitAndMissingPicturesDrawNothing) {
    TVeskGauge& g = MakeGauge(false, false, 100);
    SetInt(g, PR_PAUSED, 1);
    SetInt(g, PR_VALUE, 30);
    for (int frame = 0; frame < 5; ++frame) Frame(10);
    EXPECT_EQ(g.Trailing(), 70);
    EXPECT_TRUE(Int(g, PR_PLAYING));
    SetInt(g, PR_PAUSED, 0);
    Frame(10);
    EXPECT_EQ(g.Trailing(), 0);  // no duration: gone at the next update

    SetStr(g, PR_SOURCE, "");
    EXPECT_EQ(g.GetWidth(), 0);
    EXPECT_EQ(g.GetHeight(), 0);
    EXPECT_EQ(Pixel(15, 22), 0u);
}

struct OldGauge : TVeskGauge {
    using TVeskGauge::TVeskGauge;
    using TVeskGauge::LoadOwnState;
};

TEST_F(Gauges, ASavedGaugeComesBackAtRestShowingItsValue) {
    TVeskGauge& g = MakeGauge(true, true, 100);
    SetInt(g, PR_DURATION, 1000);
    SetInt(g, PR_DELAY, 300);
    SetStr(g, PR_ONIDLE, "idle");
    SetInt(g, PR_VALUE, 30);
    ASSERT_TRUE(Int(g, PR_PLAYING));
    TMemoryStream first;
    r.SaveToStream(first);
    first.SetPosition(0);
    r.LoadFromStream(first, kStateVersion);
    auto* back = dynamic_cast<TVeskGauge*>(r.FindByName("g"));
    ASSERT_NE(back, nullptr);
    EXPECT_FALSE(back->GetPlaying());
    EXPECT_EQ(back->Displayed(), 30);
    EXPECT_EQ(back->Trailing(), 0);
    EXPECT_EQ(back->GetDuration(), 1000);
    EXPECT_EQ(back->GetDelay(), 300);
    EXPECT_TRUE(back->GetReverse());
    EXPECT_EQ(back->GetOrientation(), OT_VERTICAL);
    EXPECT_EQ(back->GetOnIdle(), "idle");
    EXPECT_EQ(back->GetHeight(), 100);
    TMemoryStream second;
    r.SaveToStream(second);
    EXPECT_EQ(second.Bytes(), first.Bytes());

    for (int version : {124, 125, 127, 128}) {
        SCOPED_TRACE(version);
        TMemoryStream s;
        WriteString(s, "mem:gauge.fnk");
        for (std::int32_t v : {0, 100, 150, 255}) WriteInt32(s, v);
        WriteFlag(s, false);
        WriteByte(s, OT_HORIZONTAL);
        WriteInt32(s, 500);
        WriteInt32(s, 200);
        WriteFlag(s, true);
        if (version > 124) WriteString(s, "i");
        if (version > 127) WriteInt32(s, 50);
        s.SetPosition(0);
        OldGauge old(&r);
        old.LoadOwnState(s, version);
        EXPECT_EQ(s.Remaining(), 0);
        EXPECT_EQ(old.GetOnIdle(), version > 124 ? "i" : "");
        EXPECT_EQ(old.GetWidth(), version > 127 ? 50 : 4);
        EXPECT_EQ(old.Displayed(), 100);
        EXPECT_EQ(old.GetDelay(), 200);
        EXPECT_TRUE(old.GetReverse());
    }
}

}  // namespace
}  // namespace vesk
