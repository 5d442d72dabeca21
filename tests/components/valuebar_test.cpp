// The value controls' arithmetic: how a value reads, where its thumb sits,
// which value a pixel stands for, bar lengths, the parts' geometry, and
// half pictures tiled over stretches.
#include <gtest/gtest.h>

#include <climits>

#include "components/kinds/valuebar.h"
#include "components/kinds/vslider.h"

namespace vesk {
namespace {

// The upside-down cases fit a lower-bound check made first: 5 in 10..0 is below 10 and reads 10,
// while 50 is not below 10 but is above 0 and reads 0. The last two values lie past 32 bits, so
// clamping happens before narrowing.
TEST(ValueBar, ValuesReadClampedEvenWhenTheRangeIsUpsideDown) {
    struct Case {
        std::int64_t value;
        std::int32_t min, max, reads;
    };
    const Case cases[] = {
        {50, 0, 100, 50},   {-5, 0, 100, 0},    {150, 0, 100, 100}, {7, 7, 7, 7},
        {3, 7, 7, 7},       {9, 7, 7, 7},       {5, 10, 0, 10},     {50, 10, 0, 0},
        {std::int64_t{INT32_MAX} + 10, INT32_MIN, INT32_MAX, INT32_MAX},
        {std::int64_t{INT32_MIN} - 10, INT32_MIN, INT32_MAX, INT32_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max);
        EXPECT_EQ(ClampedValue(c.value, c.min, c.max), c.reads);
    }
}

// The offset is (value - min) * length / (max - min) after clamping: 1 in 0..4 over 10 is 2.5 and
// reads 2, and 3 gives 7.5 and reads 8. Over the full 32-bit range the span is 2^32 - 1, so 0
// gives 2^31 * 1000 / (2^32 - 1), just over 500.
TEST(ValueBar, TheThumbOffsetRoundsHalvesToEvenAndNeverDividesByZero) {
    struct Case {
        std::int32_t value, min, max;
        std::int64_t length;
        std::int32_t off;
    };
    const Case cases[] = {
        {50, 0, 100, 200, 100},
        {0, 0, 100, 200, 0},
        {100, 0, 100, 200, 200},
        {150, 0, 100, 200, 200},     // read clamped
        {-20, 0, 100, 200, 0},
        {1, 0, 4, 10, 2},            // 2.5 rounds to 2
        {3, 0, 4, 10, 8},            // 7.5 rounds to 8
        {1, 0, 3, 10, 3},            // 3.33
        {50, 0, 100, 0, 0},          // no track
        {50, 0, 100, -8, 0},         // a thumb longer than its track
        {5, 5, 5, 200, 0},           // no range
        {5, 10, 0, 200, 0},          // upside down
        {INT32_MAX, INT32_MIN, INT32_MAX, 1000, 1000},
        {0, INT32_MIN, INT32_MAX, 1000, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " in " << c.min << ".." << c.max << " over " << c.length);
        EXPECT_EQ(ValueOffset(c.value, c.min, c.max, c.length), c.off);
    }
}

// The value is min + pos * (max - min) / length, with pos clamped to 0..length: 2 of 5 pixels in
// 10..20 gives 10 + 4 = 14. Without travel or a proper range, current comes back unchanged, and
// the last cases reach INT32_MAX without overflow.
TEST(ValueBar, APixelStandsForAValueInTheRangeOrTheValueStays) {
    struct Case {
        std::int32_t min, max;
        std::int64_t length, pos;
        std::int32_t current, value;
    };
    const Case cases[] = {
        {0, 100, 200, 100, 7, 50},
        {0, 100, 200, 0, 7, 0},
        {0, 100, 200, 200, 7, 100},
        {0, 100, 200, -50, 7, 0},      // before the track
        {0, 100, 200, 900, 7, 100},    // past it
        {0, 100, 200, 1, 7, 0},        // 0.5 rounds to 0
        {0, 100, 200, 3, 7, 2},        // 1.5 rounds to 2
        {10, 20, 5, 2, 7, 14},
        {0, 100, 0, 50, 7, 7},         // no travel: the value stays
        {0, 100, -3, 50, 7, 7},
        {5, 5, 200, 50, 7, 7},         // no range
        {9, 1, 200, 50, 7, 7},         // upside down
        {INT32_MIN, INT32_MAX, 1, 1, 0, INT32_MAX},
        {INT32_MIN, INT32_MAX, 1, INT64_MAX / 4, 0, INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pos << " of " << c.length << " in " << c.min << ".." << c.max);
        EXPECT_EQ(ValueAtPixel(c.min, c.max, c.length, c.pos, c.current), c.value);
    }
}

// A bar is length * amount / range, clamped to 0..length: 50 * 1 / 4 = 12.5 reads 12 and 50 * 3 /
// 4 = 37.5 reads 38, so halves go to even here too.
TEST(ValueBar, BarLengthsStayWithinTheBar) {
    struct Case {
        std::int32_t length;
        double amount;
        std::int64_t range;
        std::int32_t bar;
    };
    const Case cases[] = {
        {100, 60, 100, 60}, {100, 40, 100, 40}, {50, 1, 4, 12},   {50, 3, 4, 38},  {100, 0, 100, 0},
        {100, 250, 100, 100}, {100, -30, 100, 0}, {100, 60, 0, 0}, {100, 60, -5, 0}, {0, 60, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << "/" << c.range << " of " << c.length);
        EXPECT_EQ(BarLength(c.length, c.amount, c.range), c.bar);
    }
}

// A slider's length adds the thumb and both buttons to the track (200 + 8 + 12 = 220), since the
// thumb's centre crosses the whole track. A scroll bar adds only the buttons (212), and its travel
// is the track less the thumb (200 - 8 = 192). The other side is the largest part, 10 here.
TEST(SliderGeometry, SizesFollowTheKindAndTheOrientation) {
    const TSliderParts parts{.TrackW = 200, .TrackH = 4, .ThumbW = 8, .ThumbH = 10, .ButtonW = 6, .ButtonH = 6};
    const TSliderParts upright{.TrackW = 10, .TrackH = 200, .ThumbW = 8, .ThumbH = 10, .ButtonW = 6, .ButtonH = 6};
    struct Case {
        const char* what;
        TSliderParts p;
        bool vertical, scroll;
        std::int32_t w, h;
        std::int64_t travel;
    };
    const Case cases[] = {
        {"slider, horizontal", parts, false, false, 220, 10, 200},
        {"slider, vertical", upright, true, false, 10, 222, 200},
        {"scroll bar, horizontal", parts, false, true, 212, 10, 192},
        {"scroll bar, vertical", upright, true, true, 10, 212, 190},
        {"no track", {.ThumbW = 8, .ThumbH = 10, .ButtonW = 6, .ButtonH = 6}, false, false, 0, 0, 0},
        {"a track without height", {.TrackW = 50, .ThumbW = 8, .ThumbH = 10}, true, true, 0, 0, 0},
        {"a thumb longer than its track", {.TrackW = 5, .TrackH = 4, .ThumbW = 8, .ThumbH = 10}, false, true, 5, 10,
         0},
        {"no thumb and no buttons", {.TrackW = 30, .TrackH = 4}, false, false, 30, 4, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [w, h] = SliderSize(c.p, c.vertical, c.scroll);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(ThumbTravel(c.p, c.vertical, c.scroll), c.travel);
    }
}

// Offsets are value 50 of 0..100 over each travel (200, 192 and 190 halved). A horizontal slider's
// track starts after a button and half a thumb, 10 + 6 + 4 = 20, while a scroll bar's starts right
// after the button, at 16. Narrower parts are centred, so the track's top is 20 + (10 - 4) / 2 =
// 23. A vertical scroll bar's thumb counts down from the track's top: 26 + 95 = 121.
TEST(SliderGeometry, PartsLieWhereTheTableOfLayoutsPutsThem) {
    const TSliderParts flat{.TrackW = 200, .TrackH = 4, .ThumbW = 8, .ThumbH = 10, .ButtonW = 6, .ButtonH = 6};
    const TSliderParts upright{.TrackW = 10, .TrackH = 200, .ThumbW = 8, .ThumbH = 10, .ButtonW = 6, .ButtonH = 6};
    struct Case {
        const char* what;
        TSliderParts p;
        bool vertical, scroll;
        std::int32_t w, h, off;
        TRect track, thumb, first, second;
    };
    // Every control at (10, 20).
    const Case cases[] = {
        {"slider, horizontal", flat, false, false, 220, 10, 100, Bounds(20, 23, 200, 4), Bounds(116, 20, 8, 10),
         Bounds(10, 22, 6, 6), Bounds(224, 22, 6, 6)},
        {"slider, vertical", upright, true, false, 10, 222, 100, Bounds(10, 31, 10, 200), Bounds(11, 126, 8, 10),
         Bounds(12, 20, 6, 6), Bounds(12, 236, 6, 6)},
        {"scroll bar, horizontal", flat, false, true, 212, 10, 96, Bounds(16, 23, 200, 4), Bounds(112, 20, 8, 10),
         Bounds(10, 22, 6, 6), Bounds(216, 22, 6, 6)},
        {"scroll bar, vertical", upright, true, true, 10, 212, 95, Bounds(10, 26, 10, 200), Bounds(11, 121, 8, 10),
         Bounds(12, 20, 6, 6), Bounds(12, 226, 6, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TSliderLayout l = SliderLayout(c.p, c.vertical, c.scroll, 10, 20, c.w, c.h, c.off);
        EXPECT_EQ(l.Track, c.track);
        EXPECT_EQ(l.Thumb, c.thumb);
        EXPECT_EQ(l.First, c.first);
        EXPECT_EQ(l.Second, c.second);
    }
    // The thumb's centre lies over the value on a slider's track: 100
    // pixels from the track's start at value 50 of 0..100.
    const TSliderLayout h = SliderLayout(flat, false, false, 10, 20, 220, 10, 100);
    EXPECT_EQ(h.Thumb.Left + 8 / 2, h.Track.Left + 100);
    const TSliderLayout v = SliderLayout(upright, true, false, 10, 20, 10, 222, 100);
    // On a vertical slider the offset counts up from the track's bottom instead.
    EXPECT_EQ(v.Thumb.Top + 10 / 2, v.Track.Bottom - 100);
}

// INT32_MAX plus two buttons of INT32_MAX / 2 and a thumb goes far past 32 bits. The width is
// capped at kCoordLimit instead of wrapping, and a layout placed near INT32_MAX keeps its parts in
// order.
TEST(SliderGeometry, HugeSizesAreClampedNotWrapped) {
    const TSliderParts p{.TrackW = INT32_MAX, .TrackH = 4, .ThumbW = 8, .ThumbH = 10, .ButtonW = INT32_MAX / 2,
                         .ButtonH = 6};
    const auto [w, h] = SliderSize(p, false, false);
    EXPECT_EQ(w, kCoordLimit);
    EXPECT_EQ(h, 10);
    const TSliderLayout l = SliderLayout(p, false, false, INT32_MAX - 5, 0, w, h, INT32_MAX);
    EXPECT_LE(l.Thumb.Left, kCoordLimit);
    EXPECT_GE(l.Track.Right, l.Track.Left);
}

// A 10 x 2 picture whose columns are numbered by their blue level (0-9 on
// the left half, 100-109 on the right), drawn tiled.
struct Tiles : testing::Test {
    // dest starts white, so any pixel left untouched reads 0xFF through At.
    TDIBX src{20, 2, 32};
    TDIBX dest{40, 3, 32};
    Tiles() {
        for (int x = 0; x < 20; ++x)
            for (int y = 0; y < 2; ++y) src.SetPixel(x, y, static_cast<TPixel>(x < 10 ? x : 100 + x - 10));
        dest.Fill(0xFFFFFF);
    }
    // Half 0 tiles columns 0-9 of src and half 1 columns 10-19; the pixel at ax shows the part's
    // first column.
    TTileStretch Half(int half, std::int32_t ax, bool flip = false) {
        TTileStretch t;
        t.Source = &src;
        t.Part = Bounds(half * 10, 0, 10, 2);
        t.AnchorX = ax;
        t.FlipH = flip;
        return t;
    }
    int At(int x, int y = 0) { return static_cast<int>(dest.GetPixel(x, y) & 0xFF); }
};

// With one shared anchor, pixel x shows column (x - 3) mod 10 of its half: 13 wraps to 0, and the
// second stretch opens at (15 - 3) mod 10 = 2.
TEST_F(Tiles, NeighbouringStretchesContinueOneTilingFromTheAnchor) {
    DrawTileStretch(dest, Bounds(3, 0, 12, 2), Half(1, 3));
    DrawTileStretch(dest, Bounds(15, 0, 20, 2), Half(0, 3));
    EXPECT_EQ(At(2), 0xFF);  // before the stretch: untouched
    EXPECT_EQ(At(3), 100);
    EXPECT_EQ(At(12), 109);
    EXPECT_EQ(At(13), 100);
    EXPECT_EQ(At(14), 101);
    EXPECT_EQ(At(15), 2);  // the rest goes on at column 2 of the other half
    EXPECT_EQ(At(22), 9);
    EXPECT_EQ(At(23), 0);
    EXPECT_EQ(At(34), 1);
    EXPECT_EQ(At(35), 0xFF);
    EXPECT_EQ(At(3, 2), 0xFF);  // the picture is two rows high: so is the tiling's cell
}

// Flipped, the tiling runs leftwards from anchor 35: pixel 34 shows column 0, 33 shows column 1,
// and so on.
TEST_F(Tiles, AMirroredTilingFromTheFarEdgeMirrorsThePlainOne) {
    DrawTileStretch(dest, Bounds(10, 0, 25, 2), Half(0, 35, true));
    for (int k = 0; k < 25; ++k) EXPECT_EQ(At(34 - k), k % 10) << k;
    EXPECT_EQ(At(9), 0xFF);
}

// 1,000,000,000 is a multiple of 10, so pixel 5 shows column 5; the two-billion-pixel stretch may
// change only the clip's pixels 5 to 7.
TEST_F(Tiles, OnlyTheClipIsVisitedAndEmptyPartsDrawNothing) {
    dest.ClipRect = Bounds(5, 0, 3, 3);
    DrawTileStretch(dest, Bounds(-1000000000, 0, 2000000000, 2), Half(0, -1000000000));
    EXPECT_EQ(At(4), 0xFF);
    EXPECT_EQ(At(5), 5);
    EXPECT_EQ(At(7), 7);
    EXPECT_EQ(At(8), 0xFF);
    dest.ClipRect = {};
    // A part beyond the picture's 20 columns, and one of zero width, must each draw nothing.
    TTileStretch none = Half(0, 0);
    none.Part = Bounds(20, 0, 10, 2);  // outside the picture
    DrawTileStretch(dest, Bounds(0, 0, 40, 2), none);
    none.Part = Bounds(0, 0, 0, 2);
    DrawTileStretch(dest, Bounds(0, 0, 40, 2), none);
    EXPECT_EQ(At(0), 0xFF);
}

}  // namespace
}  // namespace vesk
