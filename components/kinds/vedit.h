#pragma once

#include <string>

#include "components/kinds/kinds.h"
#include "components/kinds/textfield.h"
#include "components/kinds/textfield_layout.h"
#include "components/objects/vcontrol.h"
#include "components/registry/input_state.h"
#include "gfx/dibx.h"

namespace vesk {

// The base of the edit and the memo: a control that draws nothing of its
// own and holds a text-input field lying over its screen rectangle. The
// field takes the text, the look, read-only and enabled (the inverse of
// PR_PAUSED); it shows only while the control is visible, has a visible
// parent and lies on the active screen base. Every key that goes down in
// the field queues PR_ONNOTIFY with the key code and the text as it was
// before the key. The field is drawn with the glyph cache over the
// control's rectangle: its background, the text scrolled to keep the caret
// in view, the selection, the input method's unfinished text underlined at
// the caret, the blinking caret while it holds the keyboard, and a memo's
// vertical scroll bar. Not created by scripts.
class TVeskCustomEdit : public TVeskControl {
public:
    // Created hidden; the creating command supplies the properties.
    TVeskCustomEdit(TVeskBaseList* owner, bool multiLine);

    const TTextField& Field() const { return field_; }

    std::string GetText() const override { return field_.Text(); }
    void SetText(const std::string& v) override {
        field_.SetText(v);
        Changed();
    }
    std::string GetFontName() const override { return field_.FontName; }
    void SetFontName(const std::string& v) override { Restyle(field_.FontName, v); }
    // Reads the height's absolute value.
    std::int32_t GetFontHeight() const override;
    void SetFontHeight(const std::int32_t& v) override { Restyle(field_.FontHeight, v); }
    std::int32_t GetFontStyle() const override { return field_.FontStyle; }
    void SetFontStyle(const std::int32_t& v) override { Restyle(field_.FontStyle, static_cast<std::uint8_t>(v)); }
    std::int32_t GetFontColor() const override { return field_.FontColor; }
    void SetFontColor(const std::int32_t& v) override { Restyle(field_.FontColor, v); }
    std::int32_t GetColor() const override { return field_.Color; }
    void SetColor(const std::int32_t& v) override { Restyle(field_.Color, v); }
    bool GetReadOnly() const override { return field_.ReadOnly; }
    void SetReadOnly(const bool& v) override { field_.ReadOnly = v; }
    // A paused field is disabled.
    bool GetPaused() const override { return !field_.Enabled; }
    void SetPaused(const bool& v) override;
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override { onNotify_ = v; }

    // Every change of the placement moves the field along.
    void SetLeft(const std::int32_t& v) override;
    void SetTop(const std::int32_t& v) override;
    void SetWidth(const std::int32_t& v) override;
    void SetHeight(const std::int32_t& v) override;
    void SetOffsetX(const std::int32_t& v) override;
    void SetOffsetY(const std::int32_t& v) override;
    void SetPlusX(const std::int32_t& v) override;
    void SetPlusY(const std::int32_t& v) override;
    void SetParent(TVeskControl* parent) override;
    void SetVisible(const bool& v) override;

    // Whether the field should show now, and putting it over the control.
    bool FieldShows() const;
    void PlaceField();

    // The registry gave this control the focus: the keyboard goes into the
    // field when it shows and is enabled.
    void FocusReceived() override;
    // A text field takes the focus while it is enabled.
    bool TakesFocus() const override { return field_.Enabled; }
    // A click on the field enters it; the game does not see the click.
    void MouseLeftDown() override;
    // Follows the control's visibility and position in every frame.
    bool Update(std::int32_t elapsedMs) override;
    // A loaded game's tree is complete: the field goes over the control.
    void AfterLoad() override { PlaceField(); }

    // ---- The field's own input, while it holds the keyboard. ----
    // The field took the keyboard: the control becomes the registry's
    // focused control and this frame's key state is forgotten.
    void FieldEntered();
    // A key went down in the field: PR_ONNOTIFY with the key code and the
    // text before the key, then the key acts on the text.
    void FieldKeyDown(int vk);
    // Characters typed into the field.
    void FieldTyped(const std::string& sjis);
    // A frame's keyboard input while the field holds the keyboard, in
    // order: keys (with PR_ONNOTIFY, the editing keys, Shift selecting,
    // Ctrl+A, Ctrl+C, Ctrl+X and Ctrl+V through the input state's
    // clipboard), typed text and the input method's unfinished text.
    void FieldInput(const std::vector<TFieldInput>& input);
    // Whether the field holds the keyboard: the registry's focused control,
    // shown, enabled and entered.
    bool HoldsKeyboard() const;
    // The caret's rectangle on the game screen (where the input method
    // puts its candidates).
    TRect CaretRect() const;

    // ---- Drawing and the pointer. ----
    void Draw(TCustomDIBX& dest) override;
    // A press puts the caret under the pointer (Shift: selects to it) and
    // a drag selects; a press on a memo's scroll bar pages, or grabs its
    // thumb, which then follows the pointer up and down.
    void MouseMoved() override;
    void MouseLeftUp() override;
    // A memo scrolls three rows a notch.
    void MouseWheel(int steps) override;
    // Width of a memo's scroll bar; the rows and the text's margins.
    static constexpr std::int32_t kScrollBarWidth = 16;
    static constexpr std::int32_t kMarginX = 2, kMarginY = 1;
    // The text's area on the game screen and its rows' height.
    TRect TextArea() const;
    std::int32_t RowHeight() const;
    // The field's text with the unfinished text at the caret, laid out.
    const TFieldLayout& Layout() const;

protected:
    TTextField& MutableField() { return field_; }
    // A change of the look draws the field again.
    template <typename T>
    void Restyle(T& field, const T& value) {
        if (field == value) return;
        field = value;
        ClampScroll();
        Invalidate();
    }
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    // The byte offset in the shown text (composition included) of a text
    // offset.
    std::size_t ShownOffset(std::size_t pos) const;
    // The text offset under a game-screen point.
    std::size_t OffsetAtPoint(std::int32_t x, std::int32_t y) const;
    // The pen position of a row's left edge inside the text area.
    std::int32_t RowLeft(const TFieldRow& row) const;
    void ScrollToCaret();
    void ClampScroll();
    void ActOnKey(const TFieldInput& key);
    // The caret shows at once after every change, then blinks.
    void Changed();
    bool PressOnScrollBar(std::int32_t x, std::int32_t y);
    // A memo's scroll thumb on the game screen; empty when there is
    // nothing to scroll.
    TRect ScrollThumb() const;
    // The scroll bar's track, the thumb's height in it and how far the text
    // scrolls (Most is 0 when there is nothing to scroll).
    struct TThumbTrack {
        TRect Track;
        std::int64_t Thumb = 0, Most = 0;
    };
    TThumbTrack ThumbTrack() const;
    // Moves the grabbed thumb with the pointer, the text with it.
    void DragThumb(std::int32_t y);
    void PaintText(TCustomDIBX& dest, const TRect& area);
    void DrawScrollBar(TCustomDIBX& dest);
    // The caret blinks while the field holds the keyboard.
    void Blink(std::int32_t elapsedMs);

    TTextField field_;
    std::string onNotify_;
    bool dragging_ = false;
    std::int32_t thumbGrab_ = -1;  // where the thumb was grabbed, while it is dragged
    bool caretOn_ = true;
    std::int32_t blinkMs_ = 0;
    bool drawnHolding_ = false;  // whether the caret was drawn at all
    // The glyph coverage of the visible text, the text area's size.
    TDIBX ink_, coverage_;
    struct TLayoutKey {
        std::string text, face;
        std::int32_t height = 0, wrap = 0;
        std::uint8_t style = 0;
        bool operator==(const TLayoutKey&) const = default;
    };
    mutable TLayoutKey layoutKey_;
    mutable TFieldLayout layout_;
    mutable bool laidOut_ = false;
};

// The edit (kind EDIT): a single-line field.
class TVeskEdit : public TVeskCustomEdit {
public:
    explicit TVeskEdit(TVeskBaseList* owner) : TVeskCustomEdit(owner, false) {}
    std::uint8_t CompoType() const override { return LT_EDIT; }
};

// The memo (kind MEMO): a multi-line field with a vertical scroll bar and
// an alignment of its lines.
class TVeskMemo : public TVeskCustomEdit {
public:
    explicit TVeskMemo(TVeskBaseList* owner) : TVeskCustomEdit(owner, true) {}
    std::uint8_t CompoType() const override { return LT_MEMO; }
    std::int32_t GetHAlign() const override { return Field().Alignment; }
    // Kept in a byte, as it is saved.
    void SetHAlign(const std::int32_t& v) override { Restyle(MutableField().Alignment, std::int32_t{static_cast<std::uint8_t>(v)}); }
};

}  // namespace vesk
