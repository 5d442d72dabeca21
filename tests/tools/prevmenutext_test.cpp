/*
 * Tests the text form of a preview-menu data file. BuildPrevMenu turns a described menu into the
 * file's bytes, and ReadPrevMenu reads them back, so a round trip shows each key landed in its
 * field. Faulty descriptions must throw EVeskError with a message that starts with the file name
 * and the offending line.
 */
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "components/kinds/prevmenu_file.h"
#include "tools/prevmenutext.h"

namespace vesk::tool {
namespace {

// Feeds the built bytes straight to the reader used for real menu files, so the builder's output
// is checked by what the reader accepts.
TEST(PrevMenuText, ADescriptionBuildsTheDataFile) {
    const std::string bytes = BuildPrevMenu("m.vpm.txt",
                                            "# two buttons of a radio group\n"
                                            "size: 200 80\n"
                                            "button\n"
                                            "  name: 左の道\n"
                                            "  pos: 10 20\n"
                                            "  normal: left.fnk\n"
                                            "  hover: left_lit.fnk\n"
                                            "  hoverpreview: map_left.fnk\n"
                                            "  preview: 100 0\n"
                                            "  group: 1\n"
                                            "  capturemask: 1\n"
                                            "button\n"
                                            "  normal: right.fnk\n");
    TMemoryStream s(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    // The second argument is a prefix joined to every picture name, as the Hover check shows with
    // "menu\left_lit.fnk".
    const TPrevMenuData d = ReadPrevMenu(s, "menu\\");
    EXPECT_EQ(d.Width, 200);
    ASSERT_EQ(d.Buttons.size(), 2u);
    // Names are stored in Shift-JIS, so the UTF-8 name from the description is converted before
    // comparing.
    EXPECT_EQ(d.Buttons[0].Name, Utf8ToSjis("左の道"));
    EXPECT_EQ(d.Buttons[0].X, 10);
    EXPECT_EQ(d.Buttons[0].Hover, "menu\\left_lit.fnk");
    // "preview: 100 0" sets the preview position, and the first number becomes PreviewX.
    EXPECT_EQ(d.Buttons[0].PreviewX, 100);
    EXPECT_EQ(d.Buttons[0].Group, 1);
    EXPECT_TRUE(d.Buttons[0].CaptureMask);
    // A button with no "name" key gets a default name; here the second button's default is
    // "Button01".
    EXPECT_EQ(d.Buttons[1].Name, "Button01");
}

TEST(PrevMenuText, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"size: 1 1\nbutton\n  colour: red\n", "m.vpm.txt:3: unknown key 'colour'"},
        {"size: 1 1\nnormal: a.fnk\n", "m.vpm.txt:2: 'normal' belongs to a button"},
        {"size: 1\n", "m.vpm.txt:1: 'size' takes 2 whole number(s)"},
        {"button\n", "m.vpm.txt:1: a menu needs its 'size: W H'"},
    };
    for (const Case& c : cases) {
        try {
            BuildPrevMenu("m.vpm.txt", c.text);
            // Reached only if the build did not throw, which is itself a failure.
            ADD_FAILURE() << c.text;
        } catch (const EVeskError& e) {
            // rfind from position 0 returning 0 means the message starts with the expected text,
            // so details after it are allowed.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace vesk::tool
