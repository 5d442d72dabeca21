// Edits and memos in a game: text typed through scripted text-input
// events (with the input method's unfinished text shown in place and
// characters Shift-JIS cannot hold refused), Backspace, a selection copied,
// cut and pasted, lines typed into a memo; the game reads the texts back,
// and the presented pictures show the fields drawn in their colours.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "common/cp932.h"
#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"
#include "tests/app/test_support.h"
#include "tests/games/game_runner.h"
#include "tests/games/screenshot_reader.h"

namespace vesk::test {

namespace {

bool Dark(std::uint32_t c) { return (c >> 16 & 0xFF) < 0x60 && (c >> 8 & 0xFF) < 0x60 && (c & 0xFF) < 0x60; }
bool Black(std::uint32_t c) { return c == 0; }
bool Red(std::uint32_t c) { return (c >> 16 & 0xFF) > 0xC0 && (c >> 8 & 0xFF) < 0x80 && (c & 0xFF) < 0x80; }
bool Highlight(std::uint32_t c) { return c == 0x0078D7; }

// The edit at (10, 10) 200 x 20, white with black text of 16 pixels from
// (12, 11); the memo at (10, 40) 200 x 60, pale green with red text of 12
// pixels from (12, 41), its scroll bar the right 16 pixels.
constexpr int kEditLeft = 10, kEditTop = 10, kEditRight = 210, kEditBottom = 30;
constexpr int kUnderlineY = 11 + 16 - 1;
constexpr int kMemoLeft = 10, kMemoTop = 40, kMemoRight = 210, kMemoBottom = 100;

}  // namespace

TEST(GameEdits, TypedTextReachesTheGameAndTheFieldsAreDrawn) {
    const std::string game = BuildGame("edits");
    const std::string input = game + "/input.txt";
    WriteFile(input,
              "# into the edit: a click, \"a\" with its key, \"bc\", Backspace\n"
              "3 mousemove 20 20\n4 ldown\n5 lup\n"
              "6 keydown 65\n6 text a\n7 keyup 65\n8 text bc\n9 keydown 8\n10 keyup 8\n"
              "# the input method composes, then types the result\n"
              "11 compose に\n12 compose にほ\n13 text 日本\n"
              "# an emoji alone, then between two letters: refused, the letters kept\n"
              "14 text 😀\n15 text x😀y\n"
              "# Shift+Left twice selects \"xy\"; Ctrl+C, Ctrl+X, Ctrl+V twice\n"
              "40 keydown 16\n41 keydown 37\n42 keyup 37\n43 keydown 37\n44 keyup 37\n45 keyup 16\n"
              "46 keydown 17\n47 keydown 67\n48 keyup 67\n49 keydown 88\n50 keyup 88\n"
              "51 keydown 86\n52 keyup 86\n53 keydown 86\n54 keyup 86\n55 keyup 17\n"
              "# the memo: three lines\n"
              "60 mousemove 30 60\n61 ldown\n62 lup\n63 text one\n64 keydown 13\n65 keyup 13\n"
              "66 text two\n67 keydown 13\n68 keyup 13\n69 text 三\n"
              "# more than the fields show: the edit scrolls across, the memo down\n"
              "130 mousemove 20 20\n131 ldown\n132 lup\n133 keydown 35\n134 keyup 35\n"
              "135 text 0123456789012345678901234567890123456789\n"
              "# a drag across the edit selects\n"
              "136 mousemove 40 20\n137 ldown\n138 mousemove 120 20\n139 lup\n"
              "140 mousemove 100 90\n141 ldown\n142 lup\n"
              "143 keydown 13\n143 keydown 13\n144 keydown 13\n144 keydown 13\n145 keydown 13\n145 keydown 13\n"
              "147 keyup 13\n"
              "148 text end\n");
    std::string shots;
    for (int f : {12, 46, 110, 139, 170})
        shots += " --screenshot '" + std::to_string(f) + ":" + game + "/f" + std::to_string(f) + ".png'";
    const TGameRun r = PlayFolder(game, 200, 10, {}, {}, "--input '" + input + "'" + shots);
    ASSERT_EQ(r.status, 0) << r.errors;

    EXPECT_EQ(r.vars.at("early"), "4\tab日本xy");
    EXPECT_EQ(r.vars.at("name"), "4\tab日本xyxy");
    // The memo's lines, CR LF between them, as the dump wrote them.
    std::ifstream dumped(game + "/vars.txt", std::ios::binary);
    const std::string dump{std::istreambuf_iterator<char>(dumped), {}};
    EXPECT_NE(dump.find("lines\t4\tone\r\ntwo\r\n三\n"), std::string::npos) << dump;
    // Every key that went down in the edit, with the text before it.
    EXPECT_EQ(r.vars.at("keys"),
              "4\t65=,8=abc,16=ab日本xy,37=ab日本xy,37=ab日本xy,17=ab日本xy,67=ab日本xy,88=ab日本xy,"
              "86=ab日本,86=ab日本xy,35=ab日本xyxy,");

    // While composing, the unfinished text is underlined after "ab".
    const TShot composing(game + "/f12.png");
    EXPECT_GE(composing.LongestRun(kUnderlineY, kEditLeft, kEditRight, Black), 24);
    // The selection is highlighted.
    const TShot selecting(game + "/f46.png");
    EXPECT_GT(selecting.Count(kEditLeft, kEditTop, kEditRight, kEditBottom, Highlight), 100);

    const TShot last(game + "/f110.png");
    EXPECT_LT(last.LongestRun(kUnderlineY, kEditLeft, kEditRight, Black), 12);
    EXPECT_EQ(last.Count(kEditLeft, kEditTop, kEditRight, kEditBottom, Highlight), 0);
    // The edit: white around dark text, which starts at its left and ends
    // well before its right.
    EXPECT_EQ(last.At(kEditLeft, kEditTop), 0xFFFFFFu);
    EXPECT_EQ(last.At(kEditRight - 1, kEditBottom - 1), 0xFFFFFFu);
    EXPECT_GT(last.Count(12, 11, 40, 27, Dark), 10);
    EXPECT_EQ(last.Count(160, kEditTop, kEditRight, kEditBottom, Dark), 0);
    // The memo: pale green, a red row of text in each of its three lines,
    // nothing below them, the scroll bar's track at the right.
    EXPECT_EQ(last.At(kMemoLeft, kMemoTop), 0xE0FFE0u);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(last.Count(12, 41 + 12 * row, 150, 53 + 12 * row, Red), 3);
    }
    EXPECT_EQ(last.Count(12, 41 + 36, 150, kMemoBottom, Red), 0);
    EXPECT_EQ(last.At(kMemoRight - 8, kMemoTop + 30), 0xF0F0F0u);
    // Outside the fields the screen stays black.
    EXPECT_EQ(last.At(5, 5), 0u);
    EXPECT_EQ(last.At(220, 60), 0u);

    // Scrolled: the edit's text reaches its right end (its start gone
    // left), the memo's last line at its bottom with a thumb in its bar,
    // the four empty rows above it, its first lines scrolled away.
    // The drag from x 40 to 120 selected what lies between; the selection
    // is hidden once the memo has the keyboard.
    const TShot dragged(game + "/f139.png");
    EXPECT_GT(dragged.Count(45, kEditTop, 115, kEditBottom, Highlight), 500);
    EXPECT_EQ(dragged.Count(kEditLeft, kEditTop, 35, kEditBottom, Highlight), 0);
    EXPECT_EQ(dragged.Count(125, kEditTop, kEditRight, kEditBottom, Highlight), 0);
    const TShot scrolled(game + "/f170.png");
    EXPECT_EQ(scrolled.Count(kEditLeft, kEditTop, kEditRight, kEditBottom, Highlight), 0);
    EXPECT_GT(scrolled.Count(180, 11, kEditRight - 2, 27, Dark), 10);
    EXPECT_GT(scrolled.Count(kMemoRight - 14, kMemoTop, kMemoRight, kMemoBottom,
                             [](std::uint32_t c) { return c == 0xC0C0C0; }),
              50);
    EXPECT_GT(scrolled.Count(12, kMemoBottom - 13, 150, kMemoBottom - 1, Red), 3);
    EXPECT_EQ(scrolled.Count(12, 41, 150, 41 + 44, Red), 0);
}

}  // namespace vesk::test
