// A preview menu in a game: its data file built by the tool from the text
// description, its pictures made here, pointed at and clicked with the
// scripted input.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"

namespace vesk::test {

namespace {

// A layered image of frames of one native colour each, as its file's bytes.
std::string Picture(int w, int h, std::initializer_list<std::uint32_t> colours, std::int32_t delay) {
    TFenkFrameList list;
    for (std::uint32_t c : colours) {
        TFenkFrame& f = list.AddFrame();
        f.Delay = delay;
        f.Image.SetSize(w, h, 32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) f.Image.SetPixel(x, y, c);
    }
    TMemoryStream s;
    list.SaveToStream(s, FK_ZLIB, 70);
    return s.AsString();
}

// The pixel of a screenshot written by the player, as a platform colour.
std::uint32_t ShotPixel(const std::string& png, int x, int y) {
    std::ifstream in(png, std::ios::binary);
    TMemoryStream s(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    TFenkFrameList list;
    LoadPngFrame(s, list);
    const TDIBSurface& image = list[0].Image;
    return static_cast<std::uint32_t>(image.ColorOf(image.GetPixel(x, y)));
}

}  // namespace

TEST(GamePrevMenu, PointingShowsThePreviewAndAClickEndsAfterTheClickPreview) {
    const std::string game = BuildGame("prevmenu", {{"door.fnk", Picture(20, 30, {0x808080}, 100)},
                                                    {"door_lit.fnk", Picture(20, 30, {0xFF0000}, 100)},
                                                    {"room.fnk", Picture(16, 16, {0xFFFFFF}, 100)},
                                                    {"flash.fnk", Picture(16, 16, {0x00FF00, 0x0000FF}, 50)}});
    const std::string input = game + "/input.txt";
    WriteFile(input, "5 mousemove 145 55\n10 ldown\n11 lup\n");
    const std::string hover = game + "/hover.png";
    const TGameRun r = PlayFolder(game, 300, 16, {}, {}, "--input '" + input + "' --screenshot '8:" + hover + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("picked"), "4\t西");
    EXPECT_EQ(r.vars.at("ended"), "4\t西");
    EXPECT_EQ(ShotPixel(hover, 145, 55), 0x0000FFu);  // the lit door, red
    EXPECT_EQ(ShotPixel(hover, 45, 55), 0x808080u);   // the other door
    EXPECT_EQ(ShotPixel(hover, 145, 85), 0xFFFFFFu);  // its preview
    EXPECT_EQ(ShotPixel(hover, 45, 85), 0u);          // none for the other
}

}  // namespace vesk::test
