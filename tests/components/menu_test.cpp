// Lists and menus: layout, hover and choice by pointer, wheel and keys, the
// scroll bar's repeat, opening and closing, and the saved state.
#include <gtest/gtest.h>

#include "common/stream.h"
#include "components/kinds/vmenu.h"
#include "tests/components/scene_fixture.h"
#include "text/fontpixel_manager.h"

namespace vesk {
namespace {

using namespace vesk::test;
using Btn = platform::TPlatformEvent::Button;

std::string Items(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += (i ? "\r\n" : "") + std::string("item") + std::to_string(i);
    return s;
}

struct Menus : TScene {
    TFontPixelManager cache;
    Menus() {
        TFontPixelManager::SetGlobal(&cache);
        r.SetSize(320, 240);
    }
    ~Menus() override {
        r.Reset();
        TFontPixelManager::SetGlobal(nullptr);
    }
    TVeskMenu& Menu(const std::string& text, int rows, int delay = 0) {
        auto& m = static_cast<TVeskMenu&>(Make(LT_MENU, "menu", 20, 20, -1, -1));
        SetInt(m, PR_FONTHEIGHT, 16);
        SetInt(m, PR_ROWCOUNT, rows);
        SetInt(m, PR_MARGINX, 4);
        SetInt(m, PR_MARGINY, 3);
        SetInt(m, PR_BORDERWIDTH, 1);
        SetInt(m, PR_LINESPACE, 2);
        SetInt(m, PR_DELAY, delay);
        SetStr(m, PR_TEXT, text);
        for (const char* e : {"sel", "in", "out"})
            SetStr(m, e == std::string("sel") ? PR_ONSELECT : e == std::string("in") ? PR_ONMAPIN : PR_ONMAPOUT, e);
        m.SetPlayState(TVeskMenu::kOpening);
        return m;
    }
    // The screen point of an item's middle.
    std::pair<int, int> ItemPoint(TVeskMenu& m, int row) {
        const int top = m.GetTop() + 1 + 3 + row * (m.ItemHeight() + 2);
        return {m.GetLeft() + 10, top + m.ItemHeight() / 2};
    }
    void Run(int frames, int ms = 16) {
        for (int i = 0; i < frames; ++i) Frame(ms);
    }
};

TEST_F(Menus, TheListTakesTheSizeOfItsRowsAndUnrollsOverItsDelay) {
    TVeskMenu& m = Menu(Items(5), 3, 200);
    SetStr(m, PR_ONOPENING, "opening");
    SetStr(m, PR_ONOPENED, "opened");
    Frame(16);  // relayout, the opening page, height 0
    const int h = m.ItemHeight();
    ASSERT_GT(h, 10);
    const int full = 3 * h + 2 * 2 + 2 * 1 + 2 * 3;
    EXPECT_EQ(m.GetOrigHeight(), full);
    EXPECT_EQ(m.GetHeight(), 0);
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONOPENING});
    Run(7);  // 96 ms of 200
    EXPECT_GT(m.GetHeight(), 0);
    EXPECT_LT(m.GetHeight(), full);
    Run(10);
    EXPECT_EQ(m.GetHeight(), full);
    EXPECT_EQ(Codes(), (std::vector<int>{PR_ONOPENING, PR_ONOPENED}));
    EXPECT_EQ(m.GetOrigHeight(), full);
}

TEST_F(Menus, PointingMapsItemsInAndOutAndAClickChooses) {
    TVeskMenu& m = Menu("alpha\r\nbeta\r\ngamma\r\n", 3);
    Run(3);  // opening takes three steps, even at once
    ASSERT_EQ(m.ItemCount(), 3);  // the final line end makes no item
    r.EventQueue().Clear();
    const auto [x, y] = ItemPoint(m, 1);
    in.MouseMove(x, y);
    Frame();
    EXPECT_EQ(m.HoverItem(), 1);
    in.MouseMove(300, 200);
    Frame();
    EXPECT_EQ(Events(), (std::vector<TEntry>{{PR_ONMAPIN, "menu", {"beta", "1"}}, {PR_ONMAPOUT, "menu", {"beta", "1"}}}));
    r.EventQueue().Clear();
    Click(x, y);
    EXPECT_EQ(Events().back(), (TEntry{PR_ONSELECT, "menu", {"beta", "1"}}));
    EXPECT_EQ(r.SelStr(), "beta");
    EXPECT_EQ(r.SelIndex(), 1);
    EXPECT_EQ(Int(m, PR_INDEX), 1);
}

TEST_F(Menus, KeysMoveTheHoverAndTheTopFollowsAndEnterChooses) {
    TVeskMenu& m = Menu(Items(20), 5);
    SetInt(m, PR_HANDLEKEY, 1);
    Run(3);  // opening takes three steps, even at once
    auto key = [&](int vk) {
        in.KeyDown(vk);
        Frame();
        in.KeyUp(vk);
        Frame();
    };
    key(40);  // down from none: the first
    EXPECT_EQ(m.HoverItem(), 0);
    key(34);  // page down
    EXPECT_EQ(m.HoverItem(), 5);
    EXPECT_EQ(Int(m, PR_TOPINDEX), 1);
    key(38);
    key(38);
    EXPECT_EQ(m.HoverItem(), 3);
    EXPECT_EQ(Int(m, PR_TOPINDEX), 1);
    r.EventQueue().Clear();
    key(13);
    EXPECT_EQ(Events().back(), (TEntry{PR_ONSELECT, "menu", {"item3", "3"}}));
    // The wheel scrolls the list.
    in.MouseMove(ItemPoint(m, 0).first, ItemPoint(m, 0).second);
    in.Wheel(2);
    Frame();
    EXPECT_GT(Int(m, PR_TOPINDEX), 1);
}

TEST_F(Menus, AHeldArrowScrollsOnceThenAfterTheDelayThenOften) {
    // A scroll bar strip of seven 8 x 8 cells.
    MakeFenk("mem:scroll.fnk", {{56, 8, [](int x, int) { return (x / 8) * 0x202020; }}});
    TVeskMenu& m = Menu(Items(20), 5);
    SetStr(m, PR_SCROLLSOURCE, "mem:scroll.fnk");
    Run(3);  // opening takes three steps, even at once
    // The down arrow: the bottom cell of the column at the right.
    const int x = m.GetLeft() + m.GetWidth() - 1 - 4, y = m.GetTop() + m.GetHeight() - 1 - 4;
    in.MouseMove(x, y);
    in.MouseDown(Btn::Left);
    Frame(10);
    EXPECT_EQ(Int(m, PR_TOPINDEX), 1);
    std::vector<int> tops;
    for (int i = 0; i < 120; ++i) {
        Frame(10);
        tops.push_back(Int(m, PR_TOPINDEX));
    }
    in.MouseUp();
    Frame(10);
    EXPECT_EQ(tops[27], 1);  // 290 ms held
    EXPECT_EQ(tops[29], 2);  // 310 ms
    EXPECT_EQ(tops[34], 3);  // 360 ms
    EXPECT_EQ(tops.back(), 15);  // the bottom of the list
}

TEST_F(Menus, EscapeWithRightClickScrapClosesWithoutAChoiceAndTheMenuGoes) {
    TVeskMenu& m = Menu(Items(3), 3, 100);
    SetInt(m, PR_RCLICKSCRAP, 1);
    SetInt(m, PR_HANDLEKEY, 1);
    r.SetSelection("old", 4);
    Run(12);
    in.KeyDown(27);
    Frame();
    in.KeyUp(27);
    EXPECT_EQ(r.SelIndex(), -1);
    EXPECT_EQ(r.SelStr(), "");
    for (int i = 0; i < 20 && r.FindByName("menu"); ++i) {
        Frame();
        r.EventQueue().Clear();  // the closing pages run
    }
    EXPECT_EQ(r.FindByName("menu"), nullptr);
}

TEST_F(Menus, AChoiceWithAutoScrapClosesTheMenuOnceItsPagesRan) {
    TVeskMenu& m = Menu(Items(3), 3);
    SetInt(m, PR_AUTOSCRAP, 1);
    SetStr(m, PR_ONCLOSING, "closing");
    SetStr(m, PR_ONCLOSED, "closed");
    Run(3);  // opening takes three steps, even at once
    const auto [x, y] = ItemPoint(m, 2);
    Click(x, y);
    Run(3);
    ASSERT_NE(r.FindByName("menu"), nullptr);  // its closing pages still wait
    EXPECT_EQ(Codes().back(), PR_ONCLOSED);
    r.EventQueue().Clear();
    Run(1);
    EXPECT_EQ(r.FindByName("menu"), nullptr);
    EXPECT_EQ(r.SelIndex(), 2);
}

TEST_F(Menus, ASavedMenuComesBackWithItsItemsAndLook) {
    TVeskMenu& m = Menu(Items(4), 2);
    SetInt(m, PR_HOVERCOLOR, 0x123456);
    m.SetCheck(1, true);
    Run(3);  // opening takes three steps, even at once
    const int height = m.GetHeight();
    TMemoryStream s;
    r.SaveToStream(s);
    s.SetPosition(0);
    r.LoadFromStream(s, kStateVersion);
    auto* back = dynamic_cast<TVeskMenu*>(r.FindByName("menu"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ItemCount(), 4);
    EXPECT_TRUE(back->Check(1));
    EXPECT_EQ(back->GetHoverColor(), 0x123456);
    EXPECT_EQ(back->GetOnSelect(), "sel");
    EXPECT_EQ(back->PlayState(), TVeskMenu::kOpening);
    Run(1);
    EXPECT_EQ(back->GetHeight(), height);
}

}  // namespace
}  // namespace vesk
