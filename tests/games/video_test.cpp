// Videos in a game played by the real player: their pictures appear in
// screenshots at the film's times, at their size and zoom, and the end of
// the film raises its event.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/plugin/maker/make_media.h"

namespace vesk::test {

namespace {

// The grey of a screenshot's pixel (its green channel).
int ShotGrey(const std::string& png, int x, int y) {
    std::ifstream in(png, std::ios::binary);
    TMemoryStream s(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    TFenkFrameList list;
    LoadPngFrame(s, list);
    const TDIBSurface& image = list[0].Image;
    return static_cast<int>((image.ColorOf(image.GetPixel(x, y)) >> 8) & 0xFF);
}

int GreyOf(int luma) { return static_cast<int>(std::lround((luma - 16) * 255.0 / 219.0)); }

}  // namespace

TEST(GameVideo, FramesAppearAtTheFilmsTimesAndItsEndRaisesTheEvent) {
    const auto film = MakeWmv({160, 120, 25, 25});
    const std::string game = BuildGame("video", {{"film.wmv", std::string(film.begin(), film.end())}});
    TTempDir dir;
    std::string options;
    const int shots[] = {10, 25, 40};  // frames of 20 ms: the film's pictures 5, 12 and 20
    for (int f : shots) options += " --screenshot '" + std::to_string(f) + ":" + (dir / std::to_string(f)) + ".png'";
    options += " --screenshot '90:" + (dir / "end.png") + "'";
    const TGameRun r = PlayFolder(game, 120, 20, {}, {}, options);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("len"), "1\t960");  // the last picture starts at 960 ms
    EXPECT_EQ(r.vars.at("w"), "1\t80");
    EXPECT_EQ(r.vars.at("h"), "1\t60");
    EXPECT_EQ(r.vars.at("ended"), "1\t1");

    for (int f : shots) {
        const std::string png = dir / (std::to_string(f) + ".png");
        const int picture = f * 20 / 40;
        // One picture of tolerance either way: the film's clock and the
        // frame steps are not in phase.
        const int grey = ShotGrey(png, 80, 60);
        EXPECT_NEAR(grey, GreyOf(TestPatternLuma(picture)), 12) << "frame " << f;
        // The copied film at half size shows the same picture.
        EXPECT_NEAR(ShotGrey(png, 170 + 40, 30), grey, 3) << "frame " << f;
        // Outside both films: the empty screen.
        EXPECT_EQ(ShotGrey(png, 200, 100), 0) << "frame " << f;
    }
    // After the end the last picture stays.
    EXPECT_NEAR(ShotGrey(dir / "end.png", 80, 60), GreyOf(TestPatternLuma(24)), 12);
}

}  // namespace vesk::test
