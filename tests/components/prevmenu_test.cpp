// Preview menus: the data file, buttons and their pictures under the
// pointer, previews, choices in and out of groups, keys and saved state.
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "components/kinds/vprevmenu.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;

// These colours keep red in the low byte, so kRed is 0x0000FF and kBlue is 0xFF0000.
constexpr std::int32_t kGrey = 0x808080, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kWhite = 0xFFFFFF;

// Gives MakeFenk a pixel function that paints the whole picture in one colour.
auto Solid(std::int32_t colour) {
    return [colour](int, int) { return colour; };
}

// Three 10 x 10 buttons in a row; the last two form radio group 1. Paths
// are relative to the data file's folder.
TPrevMenuData ThreeButtons() {
    TPrevMenuData d;
    d.Width = 60;
    d.Height = 40;
    for (int i = 0; i < 3; ++i) {
        TPrevMenuButton b;
        b.X = i * 20;
        // The first button has no name; the menu lists it as Button00.
        b.Name = i == 0 ? "" : "b" + std::to_string(i);
        b.Normal = "n.fnk";
        b.Hover = "h.fnk";
        b.Click = "c.fnk";
        b.Selected = "s.fnk";
        b.HoverPreview = "p.fnk";
        b.ClickPreview = "once.fnk";
        b.SelectPreview = "once.fnk";
        b.PreviewY = 20;
        // Group 0 keeps the first button out of the radio group that buttons 1 and 2 share.
        b.Group = i == 0 ? 0 : 1;
        d.Buttons.push_back(b);
    }
    return d;
}

// Every test starts with the button pictures and the menu file in the in-memory folder mem:pm;
// once.fnk, the preview used on click and select, holds two pictures.
struct PrevMenus : TScene {
    PrevMenus() {
        MakeFenk("mem:pm\\n.fnk", {{10, 10, Solid(kGrey)}});
        MakeFenk("mem:pm\\h.fnk", {{10, 10, Solid(kRed)}});
        MakeFenk("mem:pm\\c.fnk", {{10, 10, Solid(kGreen)}});
        MakeFenk("mem:pm\\s.fnk", {{10, 10, Solid(kBlue)}});
        MakeFenk("mem:pm\\p.fnk", {{8, 8, Solid(kWhite)}});
        MakeFenk("mem:pm\\once.fnk", {{8, 8, Solid(kWhite), 30}, {8, 8, Solid(kGreen), 30}});
        WriteMenu(ThreeButtons());
    }
    void WriteMenu(const TPrevMenuData& d) {
        // SetSize(0) empties the stream before writing, so a rewritten menu keeps no bytes of an
        // earlier one.
        TMemoryStream& f = VrFileManager().CreateMemFile("mem:pm\\menu.vpm");
        f.SetSize(0);
        WritePrevMenu(f, d);
    }
    TVeskPrevMenu& Menu() {
        // A width and height of -1 let the menu take its size from the file, 60 x 40.
        auto& m = static_cast<TVeskPrevMenu&>(Make(LT_PREVMENU, "pm", 2, 2, -1, -1));
        SetStr(m, PR_SOURCE, "mem:pm\\menu.vpm");
        for (auto [prop, page] : {std::pair{PR_ONSELECT, "sel"}, {PR_ONMAPIN, "in"}, {PR_ONMAPOUT, "out"}, {PR_ONPLAYEND, "end"}})
            SetStr(m, prop, page);
        return m;
    }
};

TEST_F(PrevMenus, BadFilesRaiseTheirMessages) {
    struct Case {
        std::string bytes;
        const char* message;
    };
    // A wrong signature gives the format message; any other version, including one that is not all
    // digits, gives the version message.
    const std::vector<Case> cases{
        {"NotAPrevMenu106", "VeskPreviewMenu:このファイル形式には対応していません"},
        {"VeskPrevMenu107", "VeskPreviewMenu:このバージョンのファイル形式には対応していません"},
        {"VeskPrevMenu099", "VeskPreviewMenu:このバージョンのファイル形式には対応していません"},
        {"VeskPrevMenu1x0", "VeskPreviewMenu:このバージョンのファイル形式には対応していません"},
    };
    for (const Case& c : cases) {
        TMemoryStream s(std::vector<std::uint8_t>(c.bytes.begin(), c.bytes.end()));
        try {
            ReadPrevMenu(s, "");
            ADD_FAILURE() << c.bytes;
        } catch (const EVeskError& e) {
            EXPECT_EQ(std::string(e.what()), Sj(c.message)) << c.bytes;
        }
    }
    // A count beyond what the file holds is damage, not an allocation.
    TMemoryStream big;
    big.WriteBuffer("VeskPrevMenu106", 15);
    // After the header come two ints, then a count of 0x7FFFFFFF with no bytes behind it; the
    // reader raises EStreamError instead of allocating that many buttons.
    for (std::int32_t v : {10, 10, 0x7FFFFFFF}) big.WriteBuffer(&v, 4);
    big.SetPosition(0);
    EXPECT_THROW(ReadPrevMenu(big, ""), EStreamError);
}

TEST_F(PrevMenus, TheFileMakesTheButtonsAndTheirNames) {
    TVeskPrevMenu& m = Menu();
    EXPECT_EQ(Int(m, PR_COUNT), 3);
    EXPECT_EQ(m.GetWidth(), 60);
    EXPECT_EQ(m.GetText(), "Button00\r\nb1\r\nb2");
    // The menu sits at (2, 2), so button 1 at x 20 covers screen x 22 to 31, and (27, 7) is its
    // middle.
    EXPECT_EQ(Pixel(22 + 5, 2 + 5), Native(kGrey));
    // Picture paths from the file are resolved against the file's folder.
    EXPECT_EQ(m.Data(1).Normal, "mem:pm\\n.fnk");
    // A radio group reads its first visible button as selected.
    EXPECT_TRUE(m.ButtonSelected(1));
    EXPECT_FALSE(m.ButtonSelected(2));
}

TEST_F(PrevMenus, PointingShowsTheHoverPictureAndItsPreview) {
    TVeskPrevMenu& m = Menu();
    in.MouseMove(5, 5);
    Frame();
    // (5, 5) is on button 0, which spans screen x 2 to 11; the hover preview, drawn 20 pixels
    // below the menu's top, covers (4, 24).
    EXPECT_EQ(m.Hover(), 0);
    EXPECT_EQ(Pixel(5, 5), Native(kRed));
    ASSERT_NE(m.Preview(0), nullptr);
    EXPECT_EQ(Pixel(4, 24), Native(kWhite));
    in.MouseMove(25, 5);
    Frame();
    EXPECT_EQ(m.Hover(), 1);
    EXPECT_EQ(Pixel(5, 5), Native(kGrey));
    // Moving between buttons queues a map-out for the old button between the two map-ins, each
    // with the button's name and index.
    EXPECT_EQ(Events(), (std::vector<TEntry>{{PR_ONMAPIN, "pm", {"Button00", "0"}},
                                             {PR_ONMAPOUT, "pm", {"Button00", "0"}},
                                             {PR_ONMAPIN, "pm", {"b1", "1"}}}));
}

TEST_F(PrevMenus, AChoiceWaitsForItsPreviewThenEnds) {
    TVeskPrevMenu& m = Menu();
    Click(5, 5);
    EXPECT_EQ(r.SelStr(), "Button00");
    EXPECT_EQ(r.SelIndex(), 0);
    EXPECT_EQ(Pixel(5, 5), Native(kGreen));  // the click picture
    // One choice is pending while the click preview plays; after six 15 ms frames it has ended and
    // PR_ONPLAYEND is queued.
    EXPECT_EQ(m.Pending(), 1);
    EXPECT_EQ(Codes().back(), PR_ONSELECT);
    for (int i = 0; i < 6; ++i) Frame(15);
    EXPECT_EQ(m.Pending(), 0);
    EXPECT_EQ(Events().back(), (TEntry{PR_ONPLAYEND, "pm", {"Button00", "0"}}));

    // With auto-destroy the menu goes when the choice ends.
    SetInt(m, PR_AUTOSCRAP, 1);
    Click(5, 5);
    // The loop stops as soon as the menu is gone.
    for (int i = 0; i < 6 && r.FindByName("pm"); ++i) Frame(15);
    EXPECT_EQ(r.FindByName("pm"), nullptr);
}

TEST_F(PrevMenus, ARadioGroupMovesItsSelectionAndKeysChoose) {
    TVeskPrevMenu& m = Menu();
    SetInt(m, PR_HANDLEKEY, 1);
    Frame();
    Click(45, 5);
    for (int i = 0; i < 6; ++i) Frame(15);
    EXPECT_TRUE(m.ButtonSelected(2));
    EXPECT_FALSE(m.ButtonSelected(1));
    // Clicking button 2 moves the radio selection off button 1, and button 2 now shows its
    // selected picture.
    EXPECT_EQ(Pixel(45, 5), Native(kBlue));
    // Choosing the selected button of a radio group does nothing.
    r.EventQueue().Clear();
    Click(45, 5);
    EXPECT_TRUE(Events().empty() || Codes().back() != PR_ONSELECT);
    // Keys: left from no button is the last one, left again, then Enter.
    in.MouseMove(200, 100);
    Frame();
    for (int key : {37, 37, 13}) {
        in.KeyDown(key);
        Frame();
        in.KeyUp(key);
        Frame();
    }
    EXPECT_EQ(r.SelIndex(), 1);
}

TEST_F(PrevMenus, ASavedMenuComesBackWithItsFlags) {
    TVeskPrevMenu& m = Menu();
    m.SetButtonEnabled(0, false);
    m.SetButtonSelected(2, true);
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    // The enabled and selected flags and the event pages come back after a save and load.
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskPrevMenu*>(r.FindByName("pm"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Count(), 3);
    EXPECT_FALSE(back->ButtonEnabled(0));
    EXPECT_TRUE(back->ButtonSelected(2));
    EXPECT_EQ(back->GetOnPlayEnd(), "end");
    // A disabled button is not hit.
    EXPECT_EQ(r.ActiveBase().HitTest(5, 5, kHitNoPress), &r.ActiveBase());
}

}  // namespace
}  // namespace vesk
