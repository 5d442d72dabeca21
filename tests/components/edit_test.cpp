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

TEST(TextField, SelectionClipboardTextLineBreaksAndTheCap) {
    const std::string a = "\x82\xA0";
    TTextField f(false);
    f.Type("ab" + a + "c");
    f.KeyDown(kLeft, true);
    f.KeyDown(kLeft, true);
    EXPECT_EQ(f.SelectedText(), a + "c");
    f.Type("x");  // typing replaces the selection
    EXPECT_EQ(f.Text(), "abx");
    f.KeyDown(65, false, true);  // Ctrl+A
    EXPECT_EQ(f.SelectedText(), "abx");
    f.KeyDown(kBack);
    EXPECT_EQ(f.Text(), "");
    // A single line takes the first line of what is pasted.
    f.Paste("one\r\ntwo");
    EXPECT_EQ(f.Text(), "one");
    f.KeyDown(kHome);
    f.KeyDown(kRight, true);
    f.KeyDown(kLeft);  // a selection collapses to its start
    EXPECT_EQ(f.Caret(), 0u);
    EXPECT_FALSE(f.HasSelection());

    // A memo takes every line, its breaks made CR LF, and steps over a
    // break as one character.
    TTextField m(true);
    m.Paste("1\n2\r3\r\n4\x01");
    EXPECT_EQ(m.Text(), "1\r\n2\r\n3\r\n4");
    m.KeyDown(kLeft);
    m.KeyDown(kLeft);
    EXPECT_EQ(m.Caret(), 7u);
    m.KeyDown(kRight);
    m.KeyDown(kBack);
    EXPECT_EQ(m.Text(), "1\r\n2\r\n34");
    m.MoveCaret(5, false);  // inside a break: onto its start
    EXPECT_EQ(m.Caret(), 4u);

    // The input method's caret inside its unfinished text stays on a
    // character of what is kept.
    TTextField c(false);
    c.Compose("\x82\xC9\x01\x82\xD9", 3);
    EXPECT_EQ(c.Composition(), "\x82\xC9\x82\xD9");
    EXPECT_EQ(c.CompositionCaret(), 2u);
    c.Compose("\x82\xC9");
    EXPECT_EQ(c.CompositionCaret(), 2u);

    // What the player brings in stops at the cap, cut at a character;
    // a script's longer text stays whole but takes no more typing.
    TTextField big(false);
    big.Paste(std::string(TTextField::kMaxTypedText - 1, 'x') + a + "zz");
    EXPECT_EQ(big.Text().size(), TTextField::kMaxTypedText - 1);
    big.Type("q");
    EXPECT_EQ(big.Text().size(), TTextField::kMaxTypedText);
    big.Type("q");
    EXPECT_EQ(big.Text().size(), TTextField::kMaxTypedText);
    big.SetText(std::string(TTextField::kMaxTypedText + 10, 'y'));
    big.Type("q");
    EXPECT_EQ(big.Text().size(), TTextField::kMaxTypedText + 10);
}

TEST(TextFieldLayout, RowsBreakAtLineBreaksAndWrapAtTheWidth) {
    const auto ten = [](std::uint16_t) { return 10; };
    // "abcd" CR LF "ef" in 25 pixels: "ab", "cd", "ef".
    const TFieldLayout l = LayOutField("abcd\r\nef", true, 25, ten);
    ASSERT_EQ(l.Rows.size(), 3u);
    EXPECT_EQ(l.Rows[0].Start, 0u);
    EXPECT_EQ(l.Rows[0].End, 2u);
    EXPECT_EQ(l.Rows[1].Start, 2u);
    EXPECT_EQ(l.Rows[1].End, 4u);
    EXPECT_EQ(l.Rows[2].Start, 6u);
    EXPECT_EQ(l.Rows[2].Width(), 20);
    EXPECT_EQ(l.RowOf(3), 1u);
    EXPECT_EQ(l.XOf(3), 10);
    EXPECT_EQ(l.XOf(8), 20);
    EXPECT_EQ(l.OffsetAt(2, 14), 7u);
    EXPECT_EQ(l.OffsetAt(0, -5), 0u);
    // A single line never wraps; an empty text is one empty row.
    EXPECT_EQ(LayOutField("abcd", false, 25, ten).Rows.size(), 1u);
    EXPECT_EQ(LayOutField("", true, 25, ten).Rows.size(), 1u);
    // A character wider than the row still takes the row.
    EXPECT_EQ(LayOutField("ab", true, 5, ten).Rows.size(), 2u);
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
    // The field is drawn over the control, in its background colour (white
    // until a script sets one); a hidden one leaves the screen as it was.
    EXPECT_EQ(Pixel(40, 30), 0xFFFFFFu);
    SetInt(e, PR_COLOR, 0x0000FF);
    EXPECT_EQ(Pixel(40, 30), 0xFF0000u);
    SetInt(e, PR_VISIBLE, 0);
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

TEST_F(Edits, AMemoAlignsItsRowsAndScrollsByWheelScrollBarAndThumb) {
    // The memo at (10, 20) 80 x 16 leaves 60 x 14 pixels for its text: two
    // pixels each side, the scroll bar's 16. Without a glyph cache every
    // character is 0 wide, so the caret shows where a row starts.
    TVeskCustomEdit& m = MakeField(LT_MEMO, "m");
    SetInt(m, PR_HEIGHT, 40);  // 36 pixels of rows 12 high: three rows
    EXPECT_EQ(m.TextArea(), Bounds(12, 21, 60, 38));
    for (const auto& [align, left] : {std::pair{HA_LEFT, 12}, {HA_CENTER, 42}, {HA_RIGHT, 72}}) {
        SetInt(m, PR_HALIGN, align);
        EXPECT_EQ(m.CaretRect(), Bounds(left, 21, 1, 12)) << align;
    }
    // Ten rows, the caret on the last: scrolled to show it.
    std::string text = "0";
    for (char c = '1'; c <= '9'; ++c) text += std::string("\r\n") + c;
    SetStr(m, PR_TEXT, text);
    EXPECT_EQ(m.Field().ScrollY, 10 * 12 - 38);
    EXPECT_EQ(m.CaretRect().Top, 21 + 9 * 12 - (10 * 12 - 38));
    m.MouseWheel(-1);  // up three rows
    EXPECT_EQ(m.Field().ScrollY, 10 * 12 - 38 - 36);
    m.MouseWheel(-5);
    EXPECT_EQ(m.Field().ScrollY, 0);
    // A press on the scroll bar below the thumb pages down, the caret
    // stays; the field does not scroll past its last row.
    Click(85, 55);
    EXPECT_EQ(m.Field().ScrollY, 38 - 12);
    EXPECT_EQ(m.Field().Caret(), text.size());
    for (int i = 0; i < 5; ++i) Click(85, 59);  // the bottom of the track
    EXPECT_EQ(m.Field().ScrollY, 10 * 12 - 38);
    // The thumb is 40 * 38 / 120 = 12 high, at the bottom of the track's
    // 28 pixels of room. Grabbed two pixels down, it follows the pointer,
    // held inside the track, and lets go at the release; the caret stays.
    in.MouseMove(85, 50);
    in.MouseDown(platform::TPlatformEvent::Button::Left);
    Frame();
    for (const auto& [y, scroll] : {std::pair{36, 14 * 82 / 28}, {0, 0}, {36, 41}, {500, 82}}) {
        in.MouseMove(85, y);
        Frame();
        EXPECT_EQ(m.Field().ScrollY, scroll) << y;
    }
    in.MouseUp();
    Frame();
    in.MouseMove(85, 0);
    Frame();
    EXPECT_EQ(m.Field().ScrollY, 82);
    EXPECT_EQ(m.Field().Caret(), text.size());
    EXPECT_FALSE(m.Field().HasSelection());
    // A press in the text puts the caret on the row under it.
    Click(30, 21 + 5);
    EXPECT_EQ(m.Field().Caret(), text.find('7'));
    // An edit does not scroll down.
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    SetStr(e, PR_TEXT, text);
    e.MouseWheel(3);
    EXPECT_EQ(e.Field().ScrollY, 0);
}

TEST_F(Edits, AFieldFarLargerThanTheScreenPaintsOnlyWhatShows) {
    for (std::uint8_t kind : {LT_EDIT, LT_MEMO}) {
        TVeskCustomEdit& f = MakeField(kind, kind == LT_EDIT ? "e" : "m");
        SetStr(f, PR_TEXT, "text");
        SetInt(f, PR_LEFT, -1000000);
        SetInt(f, PR_WIDTH, 2000000000);
        SetInt(f, PR_HEIGHT, 2000000000);
        SetInt(f, PR_COLOR, 0x00FF00);
        EXPECT_EQ(Pixel(40, 30), 0x00FF00u) << int{kind};
        r.Destroy(f);
    }
}

TEST_F(Edits, TheFocusedFieldTakesTheFramesTypingAndTheClipboard) {
    TVeskCustomEdit& e = MakeField(LT_EDIT, "e");
    TVeskCustomEdit& m = MakeField(LT_MEMO, "m");
    SetInt(m, PR_TOP, 50);
    std::string clipboard;
    in.ReadClipboard = [&] { return clipboard; };
    in.WriteClipboard = [&](const std::string& s) { clipboard = s; };
    std::vector<bool> textInput;
    platform::TScreenRect candidates{};  // where the input method puts its list
    in.TextInputChanged = [&](bool on, const platform::TScreenRect& caret) {
        textInput.push_back(on);
        candidates = caret;
    };
    const auto besideCaret = [&](const TVeskCustomEdit& f) {
        const TRect c = f.CaretRect();
        return candidates.Left == c.Left && candidates.Top == c.Top && candidates.Width == c.Width() &&
               candidates.Height == c.Height();
    };
    const auto key = [&](int vk) {
        platform::TPlatformEvent ev;
        ev.kind = platform::TPlatformEvent::Kind::KeyDown;
        ev.key = vk;
        in.Apply(ev);
        ev.kind = platform::TPlatformEvent::Kind::KeyUp;
        in.Apply(ev);
    };
    const auto text = [&](platform::TPlatformEvent::Kind kind, const std::string& s) {
        platform::TPlatformEvent ev;
        ev.kind = kind;
        ev.text = s;
        in.Apply(ev);
    };
    using Kind = platform::TPlatformEvent::Kind;
    // Nothing holds the keyboard: typing goes nowhere.
    text(Kind::TextInput, "lost");
    Frame();
    EXPECT_EQ(e.Field().Text(), "");
    EXPECT_TRUE(textInput.empty());

    Click(20, 25);
    EXPECT_TRUE(e.HoldsKeyboard());
    EXPECT_EQ(textInput, std::vector<bool>{true});
    EXPECT_TRUE(besideCaret(e));
    text(Kind::TextInput, "ab");
    text(Kind::TextComposition, "\x82\xA0");
    Frame();
    EXPECT_EQ(e.Field().Text(), "ab");
    EXPECT_EQ(e.Field().Composition(), "\x82\xA0");
    text(Kind::TextInput, "\x82\xA0");
    Frame();
    EXPECT_EQ(e.Field().Composition(), "");
    platform::TPlatformEvent shift;
    shift.kind = Kind::KeyDown;
    shift.key = 16;
    in.Apply(shift);
    key(kHome);
    shift.kind = Kind::KeyUp;
    in.Apply(shift);
    in.KeyDown(17);
    key(67);  // Ctrl+C
    key(kEnd);
    key(86);  // Ctrl+V
    in.KeyUp(17);
    Frame();
    EXPECT_EQ(clipboard, "ab\x82\xA0");
    EXPECT_EQ(e.Field().Text(), "ab\x82\xA0" "ab\x82\xA0");

    // The memo takes the keyboard: Enter makes lines there, the edit keeps
    // its text.
    Click(20, 60);
    EXPECT_TRUE(m.HoldsKeyboard());
    EXPECT_FALSE(e.HoldsKeyboard());
    text(Kind::TextInput, "x");
    key(kEnter);
    text(Kind::TextInput, "y");
    Frame();
    EXPECT_EQ(m.Field().Text(), "x\r\ny");
    // The input method's list follows the caret down to the memo's second row.
    EXPECT_TRUE(besideCaret(m));
    EXPECT_EQ(candidates.Top, m.TextArea().Top + 12 - m.Field().ScrollY);
    EXPECT_EQ(e.Field().Text().size(), 8u);
    // Hidden, the memo lets the keyboard go and text input goes off.
    SetInt(m, PR_VISIBLE, 0);
    Frame();
    EXPECT_FALSE(m.HoldsKeyboard());
    EXPECT_EQ(textInput.back(), false);
}

}  // namespace
}  // namespace vesk
