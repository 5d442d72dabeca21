// The settings dialog in a window of its own on an X server of the test's
// own: its size at the display's density, the user's clicks and keys, and
// the file they leave. (Its close box cancels as Escape does; the headless
// tests close it through the input script.)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/process_support.h"
#include "tests/app/test_support.h"
#include "tests/app/wait_until.h"
#include "tests/platform/xvfb_fixture.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

const std::string kIni = "[Video]\r\nUseWMP=1\r\n[Sound]\r\nDirectSound=1\r\nDelayTime=300\r\n";

// The desktop's scale setting; SDL cannot measure the density of the test's
// X server (it reports no physical size), so the server's own is left as it
// is.
struct TDensity {
    const char* gdkScale;
    int scale;
};

class ConfigWindow : public ::testing::TestWithParam<TDensity> {
protected:
    void SetUp() override {
        x_ = std::make_unique<test::TXvfb>("1024x768x24");
        ASSERT_TRUE(x_->Started()) << x_->error;
        fs::copy_file(std::string(VESK_BINARY_DIR) + "/veskplay", dir_ / "veskplay");
        test::WriteFile(dir_ / "game.ini", kIni);
        // SDL keeps memory to the end of the process that is not the
        // player's to free. A click right after the focus is not dropped.
        player_ = std::make_unique<test::TChild>(
            dir_ / "veskplay", std::vector<std::string>{"--screenshot", "3:" + (dir_ / "shot.png"), "/config"},
            std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0", "SDL_VIDEODRIVER=x11",
                                     "SDL_MOUSE_FOCUS_CLICKTHROUGH=1", "XDG_RUNTIME_DIR=" + runtime_.Path(),
                                     std::string("GDK_SCALE=") + GetParam().gdkScale});
        // The window whose title is the dialog's (xdotool's own search by
        // name does not find every non-ASCII title).
        test::WaitUntil([&] {
            id_ = test::Shell(
                "for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do "
                "[ \"$(xdotool getwindowname $w 2>/dev/null)\" = '動作設定' ] && echo $w; done | head -n1");
            return !id_.empty();
        });
        if (id_.empty()) {
            player_->Terminate();
            FAIL() << "the dialog never appeared; the server said: " << x_->Said() << "\nerrors: " << player_->err;
        }
        test::Shell("timeout 10 xdotool windowfocus --sync " + id_ + " 2>/dev/null");
    }
    // Clicks at dialog pixels (x, y), scaled as the window is.
    void Click(int x, int y) {
        const int s = GetParam().scale;
        test::Shell("xdotool mousemove --window " + id_ + " " + std::to_string(x * s) + " " + std::to_string(y * s) +
                    " sleep 0.2 click 1 sleep 0.3");
    }

    std::unique_ptr<test::TXvfb> x_;
    test::TTempDir dir_, runtime_;
    std::unique_ptr<test::TChild> player_;
    std::string id_;
};

TEST_P(ConfigWindow, TheDialogIsScaledAndItsControlsWork) {
    const int s = GetParam().scale;
    EXPECT_EQ(test::Shell("xdotool getwindowgeometry " + id_ + " | grep Geometry | tr -d ' '"),
              "Geometry:" + std::to_string(270 * s) + "x" + std::to_string(179 * s));
    Click(60, 32);                   // untick DirectSound: the slider is enabled
    Click(28 + 5 + 158, 72 + 10);    // the track at position 4
    test::Shell("xdotool key Return");
    EXPECT_EQ(player_->Wait(), 0) << player_->err;
    EXPECT_EQ(test::ReadFile(dir_ / "game.ini"),
              "[Video]\r\nUseWMP=1\r\n[Sound]\r\nDirectSound=0\r\nDelayTime=400\r\n");

    // The first frames as drawn: every part scaled whole, the box ticked,
    // the disabled slider's thumb at 3 over its tick.
    TFenkFrameList shot;
    {
        std::ifstream in(dir_ / "shot.png", std::ios::binary);
        TMemoryStream bytes(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        LoadPngFrame(bytes, shot);
    }
    ASSERT_EQ(shot.Count(), 1);
    const TDIBSurface& image = shot[0].Image;
    ASSERT_EQ(image.Width(), 270 * s);
    ASSERT_EQ(image.Height(), 179 * s);
    const auto at = [&](int x, int y) { return static_cast<std::uint32_t>(image.ColorOf(image.GetPixel(x, y))); };
    for (int dy = 0; dy < s; ++dy)
        for (int dx = 0; dx < s; ++dx) {
            EXPECT_EQ(at(31 * s + dx, 32 * s + dy), 0x000000u);            // the tick's first column
            EXPECT_EQ(at((133 + 10) * s + dx, 76 * s + dy), 0x808080u);    // the thumb's grey edge
            EXPECT_EQ(at((28 + 5 + 105) * s + dx, 95 * s + dy), 0x808080u);  // its tick, grey too
        }
}

TEST_P(ConfigWindow, EscapeCancels) {
    Click(60, 32);
    test::Shell("xdotool key Escape");
    EXPECT_EQ(player_->Wait(), 0) << player_->err;
    EXPECT_EQ(test::ReadFile(dir_ / "game.ini"), kIni);
}

INSTANTIATE_TEST_SUITE_P(Densities, ConfigWindow, ::testing::Values(TDensity{"1", 1}, TDensity{"2", 2}),
                         [](const auto& info) { return std::string("scale") + info.param.gdkScale; });

}  // namespace
}  // namespace vesk
