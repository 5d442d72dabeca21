#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "archive/installset.h"
#include "gfx/fenks.h"
#include "platform/files.h"
#include "gfx/pixel_colour.h"
#include "tests/games/game_runner.h"
#include "tests/games/screenshot_reader.h"

namespace vesk::test {

// A game saves in two slots and then asks about its saves, its default
// message history, a file of its own and its components through the
// built-in functions.
TEST(GameFuncs, SavesHistoriesFilesAndComponentsThroughTheFunctions) {
    const TGameRun r = RunGame("funcs", -1, 16);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.vars.at("saves"), "1\t2");
    EXPECT_EQ(r.vars.at("cap3"), "4\t三番");
    EXPECT_EQ(r.vars.at("cap9"), "4\t");
    EXPECT_EQ(r.vars.at("hist"), "1\t0");
    EXPECT_EQ(r.vars.at("sethist"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("histmax"), "1\t12");
    EXPECT_EQ(r.vars.at("nohist"), "1\t-1");
    EXPECT_EQ(r.vars.at("loaded"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("there"), "3\tTRUE");
    EXPECT_EQ(r.vars.at("count"), "1\t1");
    EXPECT_EQ(r.vars.at("names"), "4\tchild");
    EXPECT_EQ(r.vars.at("calc"), "4\tTRUE");
    EXPECT_EQ(r.vars.at("boxleft"), "1\t11");
    EXPECT_EQ(r.vars.at("joined"), "4\t三番/first:3/1:line one/line two");
}

// SaveScreen writes layered images of the screen into memory files, the
// save file and the save folder (here the game's folder), at the size
// asked for, and refuses other names, folders and sizes.
TEST(GameFuncs, SaveScreenWritesTheScreenAsALayeredImage) {
    const std::string folder = BuildGame("funcs");
    std::filesystem::remove(folder + "/small.FNK");
    const TGameRun r = PlayFolder(folder, -1, 16);
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("shots"), "4\tTRUE,FALSE,TRUE,FALSE,FALSE,TRUE,TRUETRUE,TRUETRUE");
    // Mode 2 lists the file in the install set; mode 1 deletes it at the end.
    TVeskInstallSet set;
    set.LoadFromStream(*platform::OpenFile(folder + "/install.dat", platform::FileMode::Read));
    EXPECT_EQ(std::count(set.CreatedFiles.begin(), set.CreatedFiles.end(), "listed.fnk"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder + "/listed.fnk"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/gone.fnk"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/../out.fnk"));
    TFenkFrameList image;
    image.LoadFromFile(folder + "/small.FNK", false, false);
    ASSERT_EQ(image.Count(), 1);
    EXPECT_EQ(image[0].Image.Width(), 64);
    EXPECT_EQ(image[0].Image.Height(), 40);
    EXPECT_EQ(image[0].Image.BitCount(), 24);
    // The panel (10, 20)-(110, 70) on a 320 x 200 screen covers the image
    // at (12, 12); its colour 0xFF0000 is blue, stored as bytes B, G, R.
    EXPECT_EQ(image[0].Image.GetPixel(12, 12), 0x0000FFu);
    EXPECT_EQ(image[0].Image.GetPixel(60, 35), 0x000000u);
}

// A screen saved over a picture that an image still shows: a new image of
// that name shows the new picture, while the old image keeps the old one.
// Memory files, "save:" files and files of the save folder alike.
TEST(GameFuncs, SaveScreenOverAShownPictureIsSeenAnew) {
    const std::string game = BuildGame("shotcache");
    const std::string shot = game + "/end.png";
    const TGameRun r = PlayFolder(game, 60, 16, {}, {}, "--screenshot '40:" + shot + "'");
    ASSERT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.vars.at("ok"), "4	TRUETRUETRUETRUETRUETRUE");
    const TShot screen(shot);
    const std::uint32_t red = 0xFF0000, green = 0x00FF00;
    for (int x : {0, 100, 200}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(screen.At(x + 8, 155), red);
        EXPECT_EQ(screen.At(x + 8, 25), green);
    }
}

}  // namespace vesk::test
