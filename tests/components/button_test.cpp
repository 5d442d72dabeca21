// Image buttons: the four pictures under the pointer, clicks, the clicked
// picture played once, radio groups, keys and the saved state.
#include <gtest/gtest.h>

#include "common/stream.h"
#include "components/kinds/vbutton.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;
using Btn = platform::TPlatformEvent::Button;

// Colours are written with red in the low byte, so kRed is 0x0000FF and kBlue 0xFF0000; screen
// pixels are compared only through Native, never against these raw values.
constexpr std::int32_t kGrey = 0x808080, kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

// Gives a pixel generator that ignores its coordinates, so every pixel of a picture built from it
// has the one colour.
auto Solid(std::int32_t colour) {
    return [colour](int, int) { return colour; };
}

// Each of the four pictures is a single 10 x 10 colour, so one pixel inside a button is enough to
// tell which picture it shows.
struct Buttons : TScene {
    Buttons() {
        MakeFenk("mem:normal.fnk", {{10, 10, Solid(kGrey)}});
        MakeFenk("mem:hover.fnk", {{10, 10, Solid(kRed)}});
        MakeFenk("mem:pressed.fnk", {{10, 10, Solid(kGreen)}});
        // Two frames of 30 ms, played once.
        MakeFenk("mem:clicked.fnk", {{10, 10, Solid(kBlue), 30}, {10, 10, Solid(kBlue), 30}});
    }
    // Sets all four pictures and an OnNotify handler, so a click shows up in Codes() as
    // PR_ONNOTIFY.
    TVeskButton& Make4(const std::string& name, std::int32_t x, std::int32_t y, const std::string& parent = "") {
        auto& b = static_cast<TVeskButton&>(Make(LT_BUTTON, name, x, y, -1, -1, parent));
        SetStr(b, PR_SOURCE, "mem:normal.fnk");
        SetStr(b, PR_HOVERSOURCE, "mem:hover.fnk");
        SetStr(b, PR_PRESSEDSOURCE, "mem:pressed.fnk");
        SetStr(b, PR_CLICKEDSOURCE, "mem:clicked.fnk");
        SetStr(b, PR_ONNOTIFY, "click");
        return b;
    }
};

TEST_F(Buttons, ThePictureFollowsThePointerAndAReleaseOffTheButtonIsNoClick) {
    TVeskButton& b = Make4("b", 10, 10);
    EXPECT_EQ(Pixel(15, 15), Native(kGrey));
    in.MouseMove(15, 15);
    Frame();
    EXPECT_EQ(Pixel(15, 15), Native(kRed));
    in.MouseDown(Btn::Left);
    Frame();
    // The press lands on the button at (10, 10), so the input keeps no left click for anyone else.
    EXPECT_FALSE(in.LClick());  // taken by the button
    EXPECT_EQ(Pixel(15, 15), Native(kGreen));
    // Dragged off, the button shows its normal picture; released there, no click.
    in.MouseMove(40, 40);
    Frame();
    // Dragging off while held drops the state from kPressed back to kNormal before any release.
    EXPECT_EQ(b.State(), TVeskButton::kNormal);
    in.MouseUp();
    Frame();
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Pixel(15, 15), Native(kGrey));
}

TEST_F(Buttons, AClickPlaysTheClickedPictureOnceThenTheButtonGoesWithAutoScrap) {
    TVeskButton& b = Make4("b", 10, 10);
    SetInt(b, PR_AUTOSCRAP, 1);
    Click(15, 15);
    // The notify code comes at the click itself, before the clicked picture has finished.
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONNOTIFY});
    EXPECT_EQ(b.State(), TVeskButton::kClicked);
    // While the clicked picture plays, PR_REPEAT reads false; the next test expects it true again
    // once the normal picture is back.
    EXPECT_FALSE(Int(b, PR_REPEAT));
    EXPECT_EQ(Pixel(15, 15), Native(kBlue));
    // The clicked picture lasts 2 x 30 = 60 ms, so four 15 ms frames reach its end; six are
    // allowed, and the loop stops as soon as the button is gone.
    for (int i = 0; i < 6 && r.FindByName("b"); ++i) Frame(15);
    EXPECT_EQ(r.FindByName("b"), nullptr);
}

TEST_F(Buttons, WithoutAutoScrapTheClickedPictureEndsWithPlayEndAndTheStateAskedForMeanwhile) {
    TVeskButton& b = Make4("b", 10, 10);
    SetStr(b, PR_ONPLAYEND, "done");
    Click(15, 15);
    in.MouseMove(40, 40);  // leaving during the clicked picture is remembered
    for (int i = 0; i < 6; ++i) Frame(15);
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONNOTIFY, PR_ONPLAYEND}));
    EXPECT_EQ(b.State(), TVeskButton::kNormal);
    EXPECT_TRUE(Int(b, PR_REPEAT));
}

TEST_F(Buttons, ARadioGroupKeepsOneSelectedUnlessItAllowsAllUp) {
    Box("panel", 0, 0, 64, 48, 0);
    TVeskButton& a = Make4("a", 0, 0, "panel");
    TVeskButton& b = Make4("b", 20, 0, "panel");
    TVeskButton& c = Make4("c", 40, 0, "panel");
    for (TVeskButton* x : {&a, &b, &c}) SetInt(*x, PR_GROUPINDEX, 1);
    auto selected = [&] { return std::vector<bool>{a.GetSelected(), b.GetSelected(), c.GetSelected()}; };
    // The first member of a group starts selected.
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false}));
    Click(25, 5);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));
    // Clicking b at (25, 5) deselects a, which falls back to its grey normal picture while b stays
    // pressed.
    EXPECT_EQ(Pixel(5, 5), Native(kGrey));
    EXPECT_EQ(b.State(), TVeskButton::kPressed);
    Click(25, 5);  // clicking the selected one keeps it
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}));

    // AllowAllUp set on one member reaches every member of its group, as the read from c shows.
    SetInt(a, PR_ALLOWALLUP, 1);
    EXPECT_TRUE(c.GetAllowAllUp());
    Click(25, 5);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, false}));

    // A selected member deleted leaves the others as they are.
    Click(45, 5);
    r.Destroy(c);
    Click(5, 5);
    EXPECT_EQ(a.GetSelected(), true);
    EXPECT_EQ(b.GetSelected(), false);
}

// Key 13 is Enter; a key down followed by its key up gives exactly one notify.
TEST_F(Buttons, EnterOrSpaceClicksTheFocusedButton) {
    TVeskButton& b = Make4("b", 10, 10);
    SetInt(b, PR_HANDLEKEY, 1);
    Frame();
    in.KeyDown(13);
    Frame();
    in.KeyUp(13);
    Frame();
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONNOTIFY});
}

TEST_F(Buttons, ASavedButtonComesBackWithItsPicturesGroupAndCaption) {
    Box("panel", 0, 0, 64, 48, 0);
    TVeskButton& a = Make4("a", 0, 0, "panel");
    SetInt(a, PR_GROUPINDEX, 2);
    SetStr(a, PR_TEXT, "OK");
    SetInt(a, PR_FONTHEIGHT, 9);
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    // The whole scene is reloaded from its own saved bytes; a, the only member of group 2, comes
    // back selected and so in the pressed state.
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskButton*>(r.FindByName("a"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetHoverSource(), "mem:hover.fnk");
    EXPECT_EQ(back->GetClickedSource(), "mem:clicked.fnk");
    EXPECT_EQ(back->GetGroupIndex(), 2);
    EXPECT_TRUE(back->GetSelected());
    EXPECT_EQ(back->State(), TVeskButton::kPressed);
    EXPECT_EQ(back->GetText(), "OK");
    EXPECT_EQ(back->GetFontHeight(), 9);
    EXPECT_EQ(back->GetOnNotify(), "click");
}

}  // namespace
}  // namespace vesk
