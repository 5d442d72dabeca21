/*
 * Plays generated WMV films through the plug-in's video calls and drives their clock through the
 * fixture's nowMs_. The frame shown is identified by the grey at its centre, compared against the
 * maker's test-pattern luma for the expected frame index. The tests also cover scaling to a
 * destination rectangle, suspending and resuming the clock, ending, deleting and auto-repeat.
 */
#include <gtest/gtest.h>

#include "tests/plugin/maker/make_media.h"
#include "tests/plugin/plugin_fixture.h"

namespace vesk::test {
namespace {

// The grey of the frame's centre, as the picture was encoded (luma 16..235
// over the full range).
int CentreGrey(const TVeskFrame& f) {
    // Pixels are 4 bytes wide and pitch is in bytes per row; byte 1 of the centre pixel is taken
    // as its grey.
    const std::uint8_t* p = f.pixels + (f.height / 2) * f.pitch + (f.width / 2) * 4;
    return p[1];
}

// Stretches limited-range luma to full range: 16 becomes 0 and 235 becomes 255; for example, 126
// gives 110 × 255 / 219 ≈ 128.
int GreyOf(int luma) { return static_cast<int>(std::lround((luma - 16) * 255.0 / 219.0)); }

class Video : public PluginTest {};

TEST_F(Video, FramesFollowTheClockAtTheDestinationSize) {
    const TFilm film{160, 120, 25, 25, {}};
    const TVeskHandle h = Api().veskVidmanAdd("film.wmv", Stream(MakeWmv(film)), -1);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Api().veskVideoGetSourceWidth(h), 160);
    EXPECT_EQ(Api().veskVideoGetSourceHeight(h), 120);
    EXPECT_NEAR(Api().veskVideoGetLen(h), 1000, 40);
    // Before playing, the first picture is ready.
    EXPECT_NE(Api().veskVideoNeedPaint(h), 0);
    const TVeskFrame* f = Api().veskVideoGetDC(h);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 160);
    EXPECT_NEAR(CentreGrey(*f), GreyOf(TestPatternLuma(0)), 3);
    EXPECT_EQ(Api().veskVideoNeedPaint(h), 0);

    nowMs_ = 1000;
    Api().veskVideoPlay(h);
    EXPECT_NE(Api().veskVideoIsPlaying(h), 0);
    struct Step {
        std::int64_t at;
        int frame;
    };
    // Playback starts at clock 1000 and each picture lasts 40 ms, so frame = (at − 1000) / 40:
    // 1039 is still frame 0, 1040 is 1, 1200 is 5 and 1599 is 14.
    for (const Step s : {Step{1039, 0}, Step{1040, 1}, Step{1200, 5}, Step{1599, 14}}) {
        SCOPED_TRACE(s.at);
        nowMs_ = s.at;
        if (s.frame > 0) {
            EXPECT_NE(Api().veskVideoNeedPaint(h), 0);
        }
        f = Api().veskVideoGetDC(h);
        ASSERT_NE(f, nullptr);
        EXPECT_NEAR(CentreGrey(*f), GreyOf(TestPatternLuma(s.frame)), 3);
        EXPECT_EQ(Api().veskVideoGetPosition(h), s.at - 1000);
    }
    const TVeskRect source{0, 0, 160, 120}, destination{10, 10, 90, 70};
    Api().veskVideoSetRect(h, &source, &destination);
    f = Api().veskVideoGetDC(h);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->width, 80);
    EXPECT_EQ(f->height, 60);
    // The destination is 80 by 60, and the pitch is 80 × 4 bytes.
    EXPECT_EQ(f->pitch, 320);

    // Suspended, the clock stands still.
    Api().veskVidmanSuspend();
    nowMs_ = 5000;
    // While suspended, the position stays at the last step's 599 even though the clock jumped to
    // 5000. After resuming at 5000, +300 gives 899, and +450 gives 1049, past the film's length,
    // so it has ended.
    EXPECT_EQ(Api().veskVideoGetPosition(h), 599);
    Api().veskVidmanResume();
    nowMs_ = 5000 + 300;
    EXPECT_EQ(Api().veskVideoGetPosition(h), 899);
    EXPECT_EQ(Api().veskVideoIsEnd(h), 0);
    nowMs_ = 5000 + 450;
    EXPECT_NE(Api().veskVideoIsEnd(h), 0);
    EXPECT_EQ(Api().veskVideoIsPlaying(h), 0);
    Api().veskVidmanDel(h);
    // A deleted handle reports a length of 0.
    EXPECT_EQ(Api().veskVideoGetLen(h), 0);
}

TEST_F(Video, ARepeatingFilmStartsAgain) {
    const TVeskHandle h = Api().veskVidmanAdd("film.wmv", Stream(MakeWmv({64, 48, 25, 10, {}})), 0);
    ASSERT_NE(h, 0);
    Api().veskVideoSetAutoRepeat(h, -1);
    Api().veskVideoPlay(h);
    // With auto-repeat on, the film must not report an end at any 20 ms step across the first
    // second.
    for (nowMs_ = 0; nowMs_ < 1000; nowMs_ += 20) EXPECT_EQ(Api().veskVideoIsEnd(h), 0);
    const TVeskFrame* f = Api().veskVideoGetDC(h);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(Api().veskVideoIsPlaying(h), 0);
}

}  // namespace
}  // namespace vesk::test
