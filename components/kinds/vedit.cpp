/*
 * Keeps the edit's text field in step with the control. The constructor hides the control. Every
 * placement setter, SetParent and SetVisible call PlaceField, so the field's bounds and shown flag
 * follow the screen rectangle, and Update catches changes made elsewhere once per frame. Focus and
 * key entry go through the owning registry. SaveOwnState and LoadOwnState write and read the same
 * values in the same order, the alignment byte only for a multi-line field.
 */
#include "components/kinds/vedit.h"

#include <cstdlib>

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/input_state.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"

namespace vesk {

TVeskCustomEdit::TVeskCustomEdit(TVeskBaseList* owner, bool multiLine)
    : TVeskControl(owner), field_(multiLine) {
    // The qualified call skips this class's SetVisible, so no PlaceField runs while the control is
    // still being built.
    TVeskControl::SetVisible(false);
}

std::int32_t TVeskCustomEdit::GetFontHeight() const {
    const std::int64_t h = field_.FontHeight;
    // The stored height may be negative; it is widened to 64 bits before negation, so INT32_MIN
    // yields INT32_MAX instead of overflowing.
    return static_cast<std::int32_t>(std::min<std::int64_t>(h < 0 ? -h : h, INT32_MAX));
}

void TVeskCustomEdit::SetPaused(const bool& v) {
    field_.Enabled = !v;
    // Pausing also drops the focus and clears any unfinished input-method text, so a paused field
    // cannot keep the keyboard.
    if (v) {
        field_.Focused = false;
        field_.Compose({});
    }
    Invalidate();
}

// ---- Placement. ----

bool TVeskCustomEdit::FieldShows() const {
    const TVeskControl* parent = Parent();
    return GetVisible() && parent && parent->GetVisible() && OnActiveBase();
}

void TVeskCustomEdit::PlaceField() {
    field_.Bounds = ScreenBounds();
    field_.Shown = FieldShows();
    // A hidden field loses the focus and must be entered again after it shows.
    if (!field_.Shown) field_.Focused = false;
}

// Each generated setter returns early on an unchanged value, so only a real change moves the
// field.
#define VESK_PLACING_SETTER(Name)                            \
    void TVeskCustomEdit::Set##Name(const std::int32_t& v) { \
        if (v == Get##Name()) return;                        \
        TVeskControl::Set##Name(v);                          \
        PlaceField();                                        \
    }
VESK_PLACING_SETTER(Left)
VESK_PLACING_SETTER(Top)
VESK_PLACING_SETTER(Width)
VESK_PLACING_SETTER(Height)
VESK_PLACING_SETTER(OffsetX)
VESK_PLACING_SETTER(OffsetY)
VESK_PLACING_SETTER(PlusX)
VESK_PLACING_SETTER(PlusY)
#undef VESK_PLACING_SETTER

void TVeskCustomEdit::SetParent(TVeskControl* parent) {
    TVeskControl::SetParent(parent);
    PlaceField();
}

void TVeskCustomEdit::SetVisible(const bool& v) {
    TVeskControl::SetVisible(v);
    PlaceField();
}

bool TVeskCustomEdit::Update(std::int32_t elapsedMs) {
    // When the base update returns true, this returns at once and skips both the placement check
    // and the blink.
    if (TVeskControl::Update(elapsedMs)) return true;
    // An ancestor hidden or moved, the other base made active: the field
    // follows in the next frame.
    if (field_.Shown != FieldShows() || field_.Bounds != ScreenBounds()) {
        // The field is placed first so that ClampScroll measures the text area from the new
        // bounds.
        PlaceField();
        ClampScroll();
        Invalidate();
    }
    Blink(elapsedMs);
    return false;
}

// ---- Focus and input. ----

void TVeskCustomEdit::FocusReceived() {
    // Only marks the field focused; unlike FieldEntered it neither calls SetFocus nor forgets
    // keys, since the registry already chose this control.
    if (field_.Shown && field_.Enabled) field_.Focused = true;
}

void TVeskCustomEdit::FieldEntered() {
    if (!field_.Shown || !field_.Enabled) return;
    field_.Focused = true;
    if (TVeskBaseList* owner = Owner()) {
        owner->SetFocus(this);
        // Forgetting the keys keeps this frame's key presses from also reaching the game.
        if (TInputState* in = owner->Input()) in->ForgetKeys();
    }
}

// Wraps the code as a key entry with neither Shift nor Ctrl.
void TVeskCustomEdit::FieldKeyDown(int vk) { ActOnKey({TFieldInput::Kind::Key, vk, false, false, {}}); }

void TVeskCustomEdit::FieldTyped(const std::string& sjis) {
    // Typing into a hidden field is ignored; Changed then scrolls to the caret and restarts the
    // blink.
    if (!field_.Shown) return;
    field_.Type(sjis);
    Changed();
}

// ---- Saved games. ----

void TVeskCustomEdit::SaveOwnState(TStream& s) const {
    WriteFlag(s, GetPaused());
    WriteString(s, field_.Text());
    WriteString(s, field_.FontName);
    WriteInt32(s, field_.FontHeight);
    WriteByte(s, field_.FontStyle);
    WriteInt32(s, field_.FontColor);
    WriteInt32(s, field_.Color);
    WriteFlag(s, field_.ReadOnly);
    // The alignment byte exists only for a memo; LoadOwnState reads it under the same test, so the
    // stream stays in step.
    if (field_.MultiLine()) WriteByte(s, static_cast<std::uint8_t>(field_.Alignment));
    WriteString(s, onNotify_);
}

void TVeskCustomEdit::LoadOwnState(TStream& s, int) {
    // Read in the order SaveOwnState wrote; going through the setters restyles the look and
    // scrolls the text as a live change would.
    SetPaused(ReadFlag(s));
    SetText(ReadString(s));
    SetFontName(ReadString(s));
    SetFontHeight(ReadInt32(s));
    SetFontStyle(ReadByte(s));
    SetFontColor(ReadInt32(s));
    SetColor(ReadInt32(s));
    SetReadOnly(ReadFlag(s));
    if (field_.MultiLine()) SetHAlign(ReadByte(s));
    SetOnNotify(ReadString(s));
    // A loaded field starts unfocused; PlaceField then puts it over the control as it now stands.
    field_.Focused = false;
    PlaceField();
}

}  // namespace vesk
