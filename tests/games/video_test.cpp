// Videos in a game played by the real player: their pictures appear in
// screenshots at the film's times, at their size and zoom, their sound is
// heard at their volume, and the end of the film raises its event.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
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

// The left channel's level in a recording over [fromMs, toMs).
double LeftRms(const std::string& wav, int fromMs, int toMs) {
    std::ifstream in(wav, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double sum = 0;
    const std::size_t from = static_cast<std::size_t>(fromMs) * 441 / 10, to = static_cast<std::size_t>(toMs) * 441 / 10;
    for (std::size_t f = from; f < to; ++f) {
        std::int16_t v = 0;
        if (44 + f * 4 + 2 <= bytes.size()) std::memcpy(&v, bytes.data() + 44 + f * 4, 2);
        sum += double(v) * v;
    }
    return std::sqrt(sum / double(to - from));
}

}  // namespace

TEST(GameVideo, FramesAppearAtTheFilmsTimesAndItsEndRaisesTheEvent) {
    const auto film = MakeWmv({160, 120, 25, 25, TTone{44100, 2, 1.0, 441.0, 0.5}});
    const std::string game = BuildGame("video", {{"film.wmv", std::string(film.begin(), film.end())}});
    TTempDir dir;
    std::string options;
    const int shots[] = {10, 25, 40};  // frames of 20 ms: the film's pictures 5, 12 and 20
    for (int f : shots) options += " --screenshot '" + std::to_string(f) + ":" + (dir / std::to_string(f)) + ".png'";
    options += " --screenshot '90:" + (dir / "end.png") + "' --audio-out '" + (dir / "out.wav") + "'";
    const TGameRun r = PlayFolder(game, 120, 20, {}, {}, options);
    ASSERT_EQ(r.status, 0) << r.errors;
    // The film's second, as its file states it (the pictures' and the
    // sound's ends differ by a few tens of milliseconds).
    const int length = std::stoi(r.vars.at("len").substr(2));
    EXPECT_GE(length, 960);
    EXPECT_LE(length, 1100);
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
    // One film's sound at full volume (the other's volume is 0), for the
    // film's second, then nothing.
    const double full = 0.5 * 32767 / std::sqrt(2.0);
    EXPECT_NEAR(LeftRms(dir / "out.wav", 100, 800), full, 0.1 * full);
    EXPECT_LT(LeftRms(dir / "out.wav", 1200, 1800), 1);

    // After the end the last picture stays.
    EXPECT_NEAR(ShotGrey(dir / "end.png", 80, 60), GreyOf(TestPatternLuma(24)), 12);
}

}  // namespace vesk::test
