// Sliders, scroll bars and gauges in a game: the player's drags, clicks,
// wheel turns and keys reach the game's notify page with each new value, a
// held scroll bar track pages until its thumb reaches the pointer, and a
// gauge's drop is followed frame by frame in the presented pictures.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/games/screenshot_reader.h"

namespace vesk::test {

namespace {

// A one-frame layered image whose pixel (x, y) has the native colour
// colour(x, y), as its file's bytes.
std::string Picture(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
    TFenkFrameList list;
    TFenkFrame& f = list.AddFrame();
    f.Delay = 100;
    f.Image.SetSize(w, h, 32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) f.Image.SetPixel(x, y, colour(x, y));
    TMemoryStream s;
    list.SaveToStream(s, FK_ZLIB, 70);
    return s.AsString();
}


constexpr std::uint32_t kRest = 0x000080, kFilled = 0x800000;
constexpr std::uint32_t kThumb[] = {0x808080, 0xFFFFFF, 0x00FF00};
constexpr std::uint32_t kBar = 0x00C000, kTrail = 0xC00000;

// The slider at (10, 20): 220 x 10, its track from x 20 to 220 over 0..100,
// its thumb 8 wide. The scroll bar at (10, 60): its track from x 16, its
// thumb moving 192 pixels. The gauge at (10, 100): 100 x 6.
constexpr int kGaugeX = 10, kGaugeY = 102;

}  // namespace

TEST(GameSliders, PlayerChangesReachTheNotifyPageAndTheGaugeTrailShrinksFrameByFrame) {
    const std::string game = BuildGame(
        "sliders", {{"track.fnk", Picture(20, 4, [](int x, int) { return x < 10 ? kRest : kFilled; })},
                    {"thumb.fnk", Picture(24, 10, [](int x, int) { return kThumb[x / 8]; })},
                    {"buttons.fnk", Picture(36, 6, [](int, int) { return 0x404040u; })},
                    {"gauge.fnk", Picture(8, 6, [](int x, int) { return x < 4 ? kBar : kTrail; })}});
    const std::string input = game + "/input.txt";
    WriteFile(input,
              "# the thumb (116..123) taken 2 right of its centre, dragged to 70 and 80\n"
              "5 mousemove 122 25\n6 ldown\n8 mousemove 162 25\n10 mousemove 182 25\n12 lup\n"
              "# a click 40 pixels along the track: 20\n"
              "20 mousemove 60 24\n21 ldown\n22 lup\n"
              "# the wheel up twice and down once over it\n"
              "30 wheel 1\n32 wheel 1\n34 wheel -1\n"
              "# the focused slider: right, left, left\n"
              "40 keydown 39\n41 keyup 39\n44 keydown 37\n45 keyup 37\n46 keydown 37\n47 keyup 37\n"
              "# the scroll bar's track held at x 135, after its thumb\n"
              "60 mousemove 135 64\n61 ldown\n130 lup\n");
    // Every frame from before the gauge drops until its trail has gone.
    constexpr int kFirst = 60, kLast = 300;
    std::string shots;
    for (int f = kFirst; f <= kLast; ++f)
        shots += " --screenshot '" + std::to_string(f) + ":" + game + "/f" + std::to_string(f) + ".png'";
    const TGameRun r = PlayFolder(game, 600, 10, {}, {}, "--input '" + input + "'" + shots);
    ASSERT_EQ(r.status, 0) << r.errors;

    // Each player change, in order, with the value it left; the script's
    // own change of the value queued nothing.
    EXPECT_EQ(r.vars.at("log"), "4\t70,80,20,25,30,25,30,25,20,");
    EXPECT_EQ(r.vars.at("notes"), "1\t9");
    EXPECT_EQ(r.vars.at("holds"), "1\t2");
    EXPECT_EQ(r.vars.at("releases"), "1\t2");
    EXPECT_EQ(r.vars.at("final"), "1\t20");
    // One page at the press, one after 300 ms, one 50 ms later; then the
    // thumb covers the pointer.
    EXPECT_EQ(r.vars.at("sbLog"), "4\t20,40,60,");
    EXPECT_EQ(r.vars.at("sbFinal"), "1\t60");

    // The slider at 20: its thumb 40 pixels along the track, the filled
    // half before it. The scroll bar at 60: its thumb at 16 + 115.
    const TShot late(game + "/f" + std::to_string(kFirst) + ".png");
    EXPECT_EQ(late.At(20 + 40, 21), kThumb[0]);
    EXPECT_EQ(late.At(20 + 30, 24), kFilled);
    EXPECT_EQ(late.At(20 + 50, 24), kRest);

    // The gauge: the first frame that shows the drop, then 500 ms (50
    // frames of 10 ms) of a 40-unit trail, which then loses 0.1 unit per
    // millisecond, one pixel per frame.
    int drop = -1;
    for (int f = kFirst; f <= kLast && drop < 0; ++f)
        if (TShot(game + "/f" + std::to_string(f) + ".png").At(kGaugeX + 70, kGaugeY) == kTrail) drop = f;
    ASSERT_GT(drop, kFirst);
    ASSERT_LE(drop + 95, kLast);
    EXPECT_EQ(TShot(game + "/f" + std::to_string(drop - 1) + ".png").At(kGaugeX + 99, kGaugeY), kBar);
    for (int k = 0; k <= 95; ++k) {
        SCOPED_TRACE(k);
        const TShot shot(game + "/f" + std::to_string(drop + k) + ".png");
        const int trail = k < 50 ? 40 : std::max(0, 40 - (k - 49));
        EXPECT_EQ(shot.At(kGaugeX, kGaugeY), kBar);
        EXPECT_EQ(shot.At(kGaugeX + 59, kGaugeY), kBar);
        if (trail > 0) {
            EXPECT_EQ(shot.At(kGaugeX + 60, kGaugeY), kTrail);
            EXPECT_EQ(shot.At(kGaugeX + 59 + trail, kGaugeY), kTrail);
        }
        if (trail < 40) {
            EXPECT_EQ(shot.At(kGaugeX + 60 + trail, kGaugeY), 0u);
        }
    }
}

}  // namespace vesk::test
