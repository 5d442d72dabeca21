// Edits and memos: the text field's typing rules, where the field lies and
// when it shows, the notifications of keys typed into it, focus, and the
// saved state.
#include <gtest/gtest.h>

#include "common/stream.h"
#include "components/kinds/vedit.h"
#include "tests/components/scene_fixture.h"

namespace vesk {
namespace {

using namespace vesk::test;

constexpr int kBack = 8, kTab = 9, kEnter = 13, kEscape = 27, kEnd = 35, kHome = 36, kLeft = 37, kRight = 39,
              kDelete = 46;

TEST(TextField, TypingAndEditingKeysFollowTheKindOfField) {
    // "あ" in Shift-JIS is 0x82 0xA0.
    const std::string a = "\x82\xA0";
    struct Step {
        int key;            // 0: type text
        std::string typed;
    };
    struct Case {
        const char* what;
        bool multiLine, readOnly, enabled;
        std::vector<Step> steps;
        std::string text;
        std::size_t caret;
    };
    const Case cases[] = {
        {"typing", false, false, true, {{0, "ab"}, {0, a}, {0, "c"}}, "ab" + a + "c", 5},
        {"a single line drops Enter, Escape and Tab", false, false, true,
         {{0, "a\r\x1B\tb"}, {kEnter, ""}, {kTab, ""}, {kEscape, ""}}, "ab", 2},
        {"a memo starts a new line on Enter and keeps Tab", true, false, true,
         {{0, "a"}, {kEnter, ""}, {0, "\tb"}}, "a\r\n\tb", 5},
        {"backspace takes a whole character", false, false, true, {{0, "x" + a}, {kBack, ""}}, "x", 1},
        {"the caret steps over double-byte characters", false, false, true,
         {{0, a + a}, {kLeft, ""}, {0, "m"}, {kHome, ""}, {kDelete, ""}, {kEnd, ""}, {kLeft, ""}, {kRight, ""}},
         "m" + a, 3},
        {"keys at the ends change nothing", false, false, true,
         {{kBack, ""}, {kDelete, ""}, {kLeft, ""}, {kRight, ""}}, "", 0},
        {"read-only takes no typing", true, true, true, {{0, "a"}, {kEnter, ""}, {kBack, ""}}, "", 0},
        {"disabled takes no typing", false, false, false, {{0, "a"}, {kBack, ""}}, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TTextField f(c.multiLine);
        f.ReadOnly = c.readOnly;
        f.Enabled = c.enabled;
        for (const Step& s : c.steps) {
            if (s.key == 0) f.Type(s.typed);
            else f.KeyDown(s.key);
        }
        EXPECT_EQ(f.Text(), c.text);
        EXPECT_EQ(f.Caret(), c.caret);
    }
}

struct Edits : TScene {
    Edits() { r.SetSize(200, 100); }
    TVeskCustomEdit& MakeField(std::uint8_t kind, const std::string& name, bool visible = true) {
        auto& e = static_cast<TVeskCustomEdit&>(Make(kind, name, 10, 20, 80, 16));
        SetStr(e, PR_ONNOTIFY, "typed");
        if (visible) SetInt(e, PR_VISIBLE, 1);
        return e;
    }
};

TEST_F(Edits, AFieldIsCreatedHiddenAndShowsOverTheControlWhenVisible) {
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e", false);
    EXPECT_FALSE(e.GetVisible());
    EXPECT_FALSE(e.Field().Shown);
    SetInt(e, PR_VISIBLE, 1);
    EXPECT_TRUE(e.Field().Shown);
    EXPECT_EQ(e.Field().Bounds, Bounds(10, 20, 80, 16));
    SetInt(e, PR_LEFT, 30);
    SetInt(e, PR_PLUSY, 5);
    EXPECT_EQ(e.Field().Bounds, Bounds(30, 25, 80, 16));
    // The control draws nothing of its own.
    EXPECT_EQ(Pixel(40, 30), 0u);
}

TEST_F(Edits, AFieldUnderAHiddenParentOrOnTheOtherBaseDoesNotShow) {
    TVeskControl& panel = Box("panel", 50, 0, 100, 60, 0x404040);
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    SetStr(e, PR_PARENT, "panel");
    EXPECT_TRUE(e.Field().Shown);
    EXPECT_EQ(e.Field().Bounds, Bounds(60, 20, 80, 16));
    SetInt(panel, PR_VISIBLE, 0);
    EXPECT_TRUE(e.Field().Shown);  // followed in the next frame
    Frame();
    EXPECT_FALSE(e.Field().Shown);
    SetInt(panel, PR_VISIBLE, 1);
    SetInt(panel, PR_LEFT, 70);
    Frame();
    EXPECT_TRUE(e.Field().Shown);
    EXPECT_EQ(e.Field().Bounds, Bounds(80, 20, 80, 16));

    TVeskCustomEdit& other = MakeField(LT_EDIT, "other");
    other.SetParent(&r.Base(1));
    EXPECT_FALSE(other.Field().Shown);
    r.SetActiveIndex(1);
    Frame();
    EXPECT_TRUE(other.Field().Shown);
    EXPECT_FALSE(e.Field().Shown);
}

TEST_F(Edits, EveryKeyQueuesItsCodeAndTheTextBeforeIt) {
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    e.FieldKeyDown(65);
    e.FieldTyped("a");
    e.FieldKeyDown(65);
    e.FieldTyped("a");
    e.FieldKeyDown(kEnter);
    e.FieldKeyDown(kBack);
    TParamStr text;
    GetProp(text, e, PR_TEXT);
    EXPECT_EQ(text.AsStr(), "a");
    EXPECT_EQ(Events(), (std::vector<TEntry>{{PR_ONNOTIFY, "e", {"65", ""}},
                                            {PR_ONNOTIFY, "e", {"65", "a"}},
                                            {PR_ONNOTIFY, "e", {"13", "aa"}},
                                            {PR_ONNOTIFY, "e", {"8", "aa"}}}));
}

TEST_F(Edits, EnterStartsANewLineOnlyInAMemo) {
    TVeskCustomEdit& edit = MakeField(LT_EDIT, "e");
    TVeskCustomEdit& memo = MakeField(LT_MEMO, "m");
    for (TVeskCustomEdit* f : {&edit, &memo}) {
        f->FieldTyped("a");
        f->FieldKeyDown(kEnter);
        f->FieldTyped("b");
    }
    EXPECT_EQ(edit.Field().Text(), "ab");
    EXPECT_EQ(memo.Field().Text(), "a\r\nb");
    SetInt(memo, PR_HALIGN, HA_CENTER);
    EXPECT_EQ(Int(memo, PR_HALIGN), HA_CENTER);
    SetInt(edit, PR_HALIGN, HA_CENTER);
    EXPECT_EQ(Int(edit, PR_HALIGN), 0);
}

TEST_F(Edits, APausedFieldIsDisabledAndTakesNothing) {
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    SetInt(e, PR_PAUSED, 1);
    EXPECT_TRUE(Int(e, PR_PAUSED));
    EXPECT_FALSE(e.Field().Enabled);
    e.FieldKeyDown(65);
    e.FieldTyped("a");
    EXPECT_EQ(e.Field().Text(), "");
    EXPECT_TRUE(Events().empty());
    SetInt(e, PR_FONTHEIGHT, -12);
    EXPECT_EQ(Int(e, PR_FONTHEIGHT), 12);
}

TEST_F(Edits, EnteringTheFieldFocusesTheControlAndTheGameLosesThisFramesKeys) {
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    SetStr(e, PR_ONFOCUSIN, "in");
    in.KeyDown(65);
    in.MouseMove(20, 25);
    in.MouseDown(platform::TPlatformEvent::Button::Left);
    Frame();
    EXPECT_EQ(r.Focused(), &e);
    EXPECT_TRUE(e.Field().Focused);
    EXPECT_TRUE(in.WentDown().empty());
    EXPECT_FALSE(in.KeyClick(65));
    EXPECT_FALSE(in.LClick());  // the click went into the field
    EXPECT_EQ(Codes(), std::vector<int>{PR_ONFOCUSIN});
    // Hidden, the field lets the keyboard go; destroyed, the focus goes.
    SetInt(e, PR_VISIBLE, 0);
    EXPECT_FALSE(e.Field().Focused);
    r.Destroy(e);
    EXPECT_EQ(r.Focused(), nullptr);
}

TEST_F(Edits, SavedFieldsComeBackWithTheirTextLookAndPage) {
    TVeskCustomEdit& edit = MakeField(LT_EDIT, "e");
    TVeskCustomEdit& memo = MakeField(LT_MEMO, "m");
    for (TVeskCustomEdit* f : {&edit, &memo}) {
        SetStr(*f, PR_TEXT, "line\r\n\x82\xA0");
        SetStr(*f, PR_FONTNAME, "font");
        SetInt(*f, PR_FONTHEIGHT, -14);
        SetInt(*f, PR_FONTSTYLE, 5);
        SetInt(*f, PR_FONTCOLOR, 0x123456);
        SetInt(*f, PR_COLOR, 0x654321);
        SetInt(*f, PR_READONLY, 1);
        SetInt(*f, PR_PAUSED, 1);
    }
    SetInt(memo, PR_HALIGN, HA_RIGHT);
    TMemoryStream first;
    r.SaveToStream(first);
    first.SetPosition(0);
    r.LoadFromStream(first, kStateVersion);
    for (const char* name : {"e", "m"}) {
        SCOPED_TRACE(name);
        auto* f = dynamic_cast<TVeskCustomEdit*>(r.FindByName(name));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->Field().Text(), "line\r\n\x82\xA0");
        EXPECT_EQ(f->Field().FontName, "font");
        EXPECT_EQ(f->Field().FontHeight, -14);
        EXPECT_EQ(f->GetFontStyle(), 5);
        EXPECT_EQ(f->GetFontColor(), 0x123456);
        EXPECT_EQ(f->GetColor(), 0x654321);
        EXPECT_TRUE(f->GetReadOnly());
        EXPECT_TRUE(f->GetPaused());
        EXPECT_EQ(f->GetOnNotify(), "typed");
        EXPECT_TRUE(f->Field().Shown);
        EXPECT_EQ(f->Field().Bounds, Bounds(10, 20, 80, 16));
    }
    EXPECT_EQ(r.FindByName("m")->GetHAlign(), HA_RIGHT);
    TMemoryStream second;
    r.SaveToStream(second);
    EXPECT_EQ(second.Bytes(), first.Bytes());
}

}  // namespace
}  // namespace vesk
