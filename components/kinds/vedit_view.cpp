// The edit's and the memo's field as the player sees and uses it: layout,
// scrolling, drawing, the pointer and the keyboard.
#include <algorithm>

#include "components/kinds/vedit.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"
#include "text/char_code.h"
#include "text/font_faces.h"
#include "text/fontpixel_manager.h"

namespace vesk {

namespace {

// Keyboard codes compared with a TFieldInput's key in ActOnKey.
constexpr int kEnd = 35, kHome = 36, kUp = 38, kDown = 40, kPageUp = 33, kPageDown = 34;
constexpr int kC = 67, kV = 86, kX = 88, kInsert = 45, kDelete = 46;
// Half a blink: the caret shows this long, then hides as long.
constexpr std::int32_t kBlinkMs = 530;
// The selection's colours: white text on blue.
constexpr std::int32_t kHighlight = 0xD77800, kHighlightText = 0xFFFFFF;
// A memo's scroll bar: its track and its thumb.
constexpr std::int32_t kTrackColour = 0xF0F0F0, kThumbColour = 0xC0C0C0, kTrackEdge = 0xA0A0A0;
// Smallest thumb height in pixels, unless the track itself is shorter.
constexpr std::int32_t kMinThumb = 8;
// Rows scrolled per wheel notch.
constexpr std::int32_t kWheelRows = 3;

// Converts a colour value to the destination surface's pixel format.
TPixel Native(const TCustomDIBX& dest, std::int32_t colour) {
    return static_cast<TPixel>(dest.ColorToPixel(colour));
}

}  // namespace

// ---- Layout. ----

std::int32_t TVeskCustomEdit::RowHeight() const {
    // Widened before negation so a height of INT32_MIN does not overflow; the result is clamped to
    // 1..4096, so 0 gives 12 and -20 gives rows 20 high.
    const std::int64_t h = field_.FontHeight < 0 ? -std::int64_t{field_.FontHeight} : field_.FontHeight;
    // A field without a height uses the usual 12 pixels.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(h == 0 ? 12 : h, 1, 4096));
}

TRect TVeskCustomEdit::TextArea() const {
    const TRect b = field_.Bounds;
    const std::int64_t bar = field_.MultiLine() ? kScrollBarWidth : 0;
    // The margins come off each side and a memo also loses the scroll bar's width: bounds 100 by
    // 30 give a memo area of 100-4-16 = 80 by 28. Neither size goes below 0.
    return ClampedBounds(std::int64_t{b.Left} + kMarginX, std::int64_t{b.Top} + kMarginY,
                         std::max<std::int64_t>(0, std::int64_t{b.Right} - b.Left - 2 * kMarginX - bar),
                         std::max<std::int64_t>(0, std::int64_t{b.Bottom} - b.Top - 2 * kMarginY));
}

std::size_t TVeskCustomEdit::ShownOffset(std::size_t pos) const {
    // Offsets before the caret stay; those at or after it move past the composition. With caret 3
    // and a 2-byte composition, offset 5 becomes 7.
    return pos < field_.Caret() ? pos : pos + field_.Composition().size();
}

const TFieldLayout& TVeskCustomEdit::Layout() const {
    const std::string& text = field_.Text();
    TLayoutKey key;
    key.text = text;
    // The key holds the shown text, the composition inserted at the caret, so a composition change
    // also lays the text out again.
    key.text.insert(field_.Caret(), field_.Composition());
    key.face = field_.FontName.empty() ? DefaultFaceName() : field_.FontName;
    key.height = RowHeight();
    key.style = field_.FontStyle;
    // A memo wraps at the text area's width; a single-line field passes 0.
    key.wrap = field_.MultiLine() ? TextArea().Width() : 0;
    // A new layout is made only when text, face, height, style or wrap width differ from the
    // cached key.
    if (laidOut_ && key == layoutKey_) return layout_;
    // Without a glyph cache (a registry outside the player) every
    // character is 0 wide.
    TFontPixelManager* cache = TFontPixelManager::Global();
    layout_ = LayOutField(key.text, field_.MultiLine(), key.wrap, [&](std::uint16_t code) -> std::int32_t {
        if (!cache) return 0;
        cache->Quality = 3;
        const TFontPixel& g = cache->GetGlyph(code, key.face, key.style, key.height);
        // A character's advance is its left bearing plus its coverage width plus its right gap.
        return g.LeftBearing + g.Coverage.Width() + g.RightGap;
    });
    layoutKey_ = std::move(key);
    laidOut_ = true;
    return layout_;
}

std::int32_t TVeskCustomEdit::RowLeft(const TFieldRow& row) const {
    // A single line is shifted left by its horizontal scroll; memo rows are placed by alignment
    // inside the area, so a centred row 40 short of the area starts at 20.
    if (!field_.MultiLine()) return -field_.ScrollX;
    const std::int32_t room = TextArea().Width() - row.Width();
    if (field_.Alignment == HA_CENTER) return room / 2;
    if (field_.Alignment == HA_RIGHT) return room;
    return 0;
}

void TVeskCustomEdit::ClampScroll() {
    const TFieldLayout& l = Layout();
    const TRect area = TextArea();
    if (field_.MultiLine()) {
        field_.ScrollX = 0;
        // Vertical scroll runs from 0 to the rows' total height less the area's height: 10 rows of
        // 12 in a 60-high area allow 0..60.
        const std::int64_t content = std::int64_t{RowHeight()} * static_cast<std::int64_t>(l.Rows.size());
        const std::int64_t most = std::max<std::int64_t>(0, content - area.Height());
        field_.ScrollY = static_cast<std::int32_t>(std::clamp<std::int64_t>(field_.ScrollY, 0, std::min<std::int64_t>(most, INT32_MAX)));
    } else {
        field_.ScrollY = 0;
        const std::int64_t width = l.Rows.empty() ? 0 : l.Rows[0].Width();
        // One pixel past the row's width is allowed so the caret after the last character fits: a
        // 150-wide row in a 100-wide area scrolls 0..51.
        const std::int64_t most = std::max<std::int64_t>(0, width + 1 - area.Width());
        field_.ScrollX = static_cast<std::int32_t>(std::clamp<std::int64_t>(field_.ScrollX, 0, std::min<std::int64_t>(most, INT32_MAX)));
    }
}

void TVeskCustomEdit::ScrollToCaret() {
    const TFieldLayout& l = Layout();
    const TRect area = TextArea();
    // The caret in the shown text lies inside the composition, at the composition's own caret.
    const std::size_t caret = ShownOffset(field_.Caret()) + field_.CompositionCaret();
    if (field_.MultiLine()) {
        const std::int64_t top = std::int64_t{RowHeight()} * static_cast<std::int64_t>(l.RowOf(caret));
        // A row above the view scrolls up to its top; a row below it scrolls down just enough to
        // show the whole row.
        if (top < field_.ScrollY) field_.ScrollY = static_cast<std::int32_t>(top);
        else if (top + RowHeight() > std::int64_t{field_.ScrollY} + area.Height())
            field_.ScrollY = static_cast<std::int32_t>(std::min<std::int64_t>(top + RowHeight() - area.Height(), INT32_MAX));
    } else {
        // A caret left of the view scrolls to it; one at or past the right edge scrolls so the
        // caret sits in the last visible column.
        const std::int32_t x = l.XOf(caret);
        if (x < field_.ScrollX) field_.ScrollX = x;
        else if (std::int64_t{x} >= std::int64_t{field_.ScrollX} + area.Width())
            field_.ScrollX = static_cast<std::int32_t>(std::int64_t{x} - area.Width() + 1);
    }
    // The final clamp keeps the scroll inside the content whatever the steps above set.
    ClampScroll();
}

void TVeskCustomEdit::Blink(std::int32_t elapsedMs) {
    const bool holds = HoldsKeyboard();
    // A change of keyboard holding restarts the blink with the caret on and redraws, so gaining
    // the keyboard shows the caret at once.
    if (holds != drawnHolding_) {
        drawnHolding_ = holds;
        // The input method's unfinished text goes with the keyboard.
        if (!holds) field_.Compose({});
        caretOn_ = true;
        blinkMs_ = 0;
        Invalidate();
    }
    if (!holds) return;
    // Negative elapsed time adds nothing; the remainder is kept, so a 600 ms frame toggles once
    // and leaves 70 ms toward the next toggle.
    blinkMs_ += std::max(elapsedMs, 0);
    if (blinkMs_ < kBlinkMs) return;
    blinkMs_ %= kBlinkMs;
    caretOn_ = !caretOn_;
    Invalidate();
}

void TVeskCustomEdit::Changed() {
    // Scrolling comes first, so the caret whose blink restarts is in view.
    ScrollToCaret();
    caretOn_ = true;
    blinkMs_ = 0;
    Invalidate();
}

TRect TVeskCustomEdit::CaretRect() const {
    const TFieldLayout& l = Layout();
    const TRect area = TextArea();
    const std::size_t caret = ShownOffset(field_.Caret()) + field_.CompositionCaret();
    const std::size_t row = l.RowOf(caret);
    // The x is the area's left, plus the row's offset from scroll or alignment, plus the caret's
    // pen position; only a memo subtracts the vertical scroll, as a single line's scroll is
    // already inside RowLeft.
    const std::int64_t x = std::int64_t{area.Left} + RowLeft(l.Rows[row]) + l.XOf(caret);
    const std::int64_t y = std::int64_t{area.Top} + std::int64_t{RowHeight()} * static_cast<std::int64_t>(row) -
                           (field_.MultiLine() ? field_.ScrollY : 0);
    // The caret is 1 pixel wide and one row high.
    return ClampedBounds(x, y, 1, RowHeight());
}

std::size_t TVeskCustomEdit::OffsetAtPoint(std::int32_t x, std::int32_t y) const {
    const TFieldLayout& l = Layout();
    const TRect area = TextArea();
    std::size_t row = 0;
    if (field_.MultiLine()) {
        const std::int64_t down = std::int64_t{y} - area.Top + field_.ScrollY;
        // A point above the area picks the first row; one below the last row picks the last.
        row = down <= 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(down / RowHeight()), l.Rows.size() - 1);
    }
    const std::int64_t across = std::int64_t{x} - area.Left - RowLeft(l.Rows[row]);
    std::size_t shown = l.OffsetAt(row, static_cast<std::int32_t>(std::clamp<std::int64_t>(across, INT32_MIN, INT32_MAX)));
    // Back from the shown text to the field's own.
    const std::size_t caret = field_.Caret(), composing = field_.Composition().size();
    // An offset inside the composition maps to the caret, one past it moves back by the
    // composition's length: with caret 3 and a 2-byte composition, shown 4 gives 3 and shown 6
    // gives 4.
    if (shown > caret) shown = shown >= caret + composing ? shown - composing : caret;
    return shown;
}

// ---- Keyboard. ----

bool TVeskCustomEdit::HoldsKeyboard() const {
    const TVeskBaseList* owner = Owner();
    // The registry's focus alone is not enough: a hidden, disabled or not-entered field does not
    // hold the keyboard.
    return field_.Focused && field_.Shown && field_.Enabled && owner && owner->Focused() == this;
}

void TVeskCustomEdit::ActOnKey(const TFieldInput& key) {
    if (!field_.Shown || !field_.Enabled) return;
    // Every key queues its own entry, with the text as it was before it.
    RaiseEvent(onNotify_, PR_ONNOTIFY, {std::to_string(key.key), field_.Text()}, false);
    // The clipboard is reached through the owner's input state; without it, or without its
    // callbacks, copy, cut and paste do nothing.
    TInputState* input = Owner() ? Owner()->Input() : nullptr;
    const bool editable = !field_.ReadOnly;
    // Ctrl with C, X or Insert copies a selection; only X also deletes it, and only when the field
    // is not read-only.
    if (key.ctrl && (key.key == kC || key.key == kX || key.key == kInsert)) {
        if (field_.HasSelection() && input && input->WriteClipboard) input->WriteClipboard(field_.SelectedText());
        if (key.key == kX && editable) field_.DeleteSelection();
    } else if ((key.ctrl && key.key == kV) || (key.shift && key.key == kInsert)) {
        // Ctrl+V or Shift+Insert pastes, unless the field is read-only.
        if (editable && input && input->ReadClipboard) field_.Paste(input->ReadClipboard());
    } else if (key.shift && key.key == kDelete) {
        // Shift+Delete copies the selection and, unless read-only, deletes it.
        if (field_.HasSelection() && input && input->WriteClipboard) input->WriteClipboard(field_.SelectedText());
        if (editable) field_.DeleteSelection();
    } else if (field_.MultiLine() && field_.Composition().empty() && (key.key == kUp || key.key == kDown || key.key == kPageUp ||
                                      key.key == kPageDown || ((key.key == kHome || key.key == kEnd) && !key.ctrl))) {
        // Line-wise moves need the rows.
        const TFieldLayout& l = Layout();
        // Moves count from the caret's row; a page is the number of rows that fit the area, at
        // least 1.
        const std::size_t row = l.RowOf(field_.Caret());
        const std::int64_t page = std::max<std::int64_t>(1, TextArea().Height() / RowHeight());
        std::int64_t target = static_cast<std::int64_t>(row);
        if (key.key == kUp) target -= 1;
        else if (key.key == kDown) target += 1;
        else if (key.key == kPageUp) target -= page;
        else if (key.key == kPageDown) target += page;
        // Clamped to the existing rows, so Up on the first row stays on it.
        target = std::clamp<std::int64_t>(target, 0, static_cast<std::int64_t>(l.Rows.size()) - 1);
        const TFieldRow& r = l.Rows[static_cast<std::size_t>(target)];
        std::size_t pos = 0;
        if (key.key == kHome) pos = r.Start;
        else if (key.key == kEnd) pos = r.End;
        else pos = l.OffsetAt(static_cast<std::size_t>(target), l.XOf(field_.Caret()));
        // Home and End go to the target row's start or end; the other keys keep the caret's x on
        // the new row. The second argument extends the selection while Shift is held.
        field_.MoveCaret(pos, key.shift);
    } else {
        // Every other key goes to the text field's own handling.
        field_.KeyDown(key.key, key.shift, key.ctrl);
    }
    // Every key, even one that changes nothing, scrolls to the caret and shows it.
    Changed();
}

void TVeskCustomEdit::FieldInput(const std::vector<TFieldInput>& input) {
    // The id is taken first so the loop can tell afterwards whether this control still belongs to
    // the registry.
    const TObjectId id = Id();
    for (const TFieldInput& in : input) {
        // A notify page may take the keyboard away: what follows is not
        // this field's any more.
        if (!HoldsKeyboard()) break;
        switch (in.kind) {
            case TFieldInput::Kind::Key: ActOnKey(in); break;
            case TFieldInput::Kind::Text:
                // Committed text replaces any unfinished composition before it is typed.
                field_.Compose({});
                field_.Type(in.text);
                Changed();
                break;
            case TFieldInput::Kind::Composition:
                field_.Compose(in.text, in.caret);
                Changed();
                break;
        }
        // If the notify handler removed or replaced this control, the loop returns without
        // touching its members again.
        if (!Owner() || Owner()->FindById(id) != this) return;
    }
}

// ---- The pointer. ----

TVeskCustomEdit::TThumbTrack TVeskCustomEdit::ThumbTrack() const {
    const TRect b = field_.Bounds;
    TThumbTrack t;
    // The track is the bar's column at the right of the field's bounds, at full height.
    t.Track = ClampedBounds(std::int64_t{b.Right} - kScrollBarWidth, b.Top, kScrollBarWidth, b.Bottom - b.Top);
    const TRect area = TextArea();
    const std::int64_t content = std::int64_t{RowHeight()} * static_cast<std::int64_t>(Layout().Rows.size());
    // Nothing to scroll: no thumb.
    if (!field_.MultiLine() || t.Track.IsEmpty() || content <= area.Height()) return t;
    const std::int64_t h = t.Track.Height();
    // The thumb is the track height scaled by the visible share of the content, at least kMinThumb
    // or the track height: a 100-high track showing 60 of 240 pixels gets 25.
    t.Thumb = std::clamp<std::int64_t>(h * area.Height() / content, std::min<std::int64_t>(kMinThumb, h), h);
    // Most is the largest vertical scroll, the same limit ClampScroll uses.
    t.Most = content - area.Height();
    return t;
}

TRect TVeskCustomEdit::ScrollThumb() const {
    const TThumbTrack t = ThumbTrack();
    if (t.Most <= 0) return {};
    // The thumb's top moves over the track less the thumb in proportion to the scroll: with track
    // 100, thumb 25 and Most 180, a scroll of 90 puts it 37 below the track's top.
    const std::int64_t top = t.Track.Top + (t.Track.Height() - t.Thumb) *
                                               std::clamp<std::int64_t>(field_.ScrollY, 0, t.Most) / t.Most;
    // The thumb is inset 2 pixels from the track's left edge and is 3 pixels narrower than the
    // bar.
    return ClampedBounds(std::int64_t{t.Track.Left} + 2, top, kScrollBarWidth - 3, t.Thumb);
}

bool TVeskCustomEdit::PressOnScrollBar(std::int32_t x, std::int32_t y) {
    if (!field_.MultiLine()) return false;
    const TRect b = field_.Bounds;
    // Only a press in the bar's column inside the bounds counts; a single-line field has no bar.
    if (x < b.Right - kScrollBarWidth || x >= b.Right || y < b.Top || y >= b.Bottom) return false;
    // A page up above the thumb, down below it; a press on it grabs it.
    const TRect thumb = ScrollThumb();
    // With no thumb the press is still taken, but it does nothing.
    if (thumb.IsEmpty()) return true;
    if (y >= thumb.Top && y < thumb.Bottom) {
        // The grab offset keeps the thumb under the same point of the pointer while dragging.
        thumbGrab_ = y - thumb.Top;
        return true;
    }
    // A page is the area's height less one row, at least one row, so one row stays visible across
    // the jump.
    const std::int64_t step = std::max<std::int32_t>(RowHeight(), TextArea().Height() - RowHeight());
    field_.ScrollY = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(field_.ScrollY + (y < thumb.Top ? -step : step), 0, INT32_MAX));
    ClampScroll();
    Invalidate();
    return true;
}

void TVeskCustomEdit::DragThumb(std::int32_t y) {
    const TThumbTrack t = ThumbTrack();
    const std::int64_t room = t.Track.Height() - t.Thumb;
    if (t.Most <= 0 || room <= 0) return;
    // The grab offset is subtracted and the thumb's top is clamped to the track, then mapped back
    // to a scroll by the inverse of ScrollThumb's formula.
    const std::int64_t top = std::clamp<std::int64_t>(std::int64_t{y} - thumbGrab_ - t.Track.Top, 0, room);
    const std::int32_t scroll = static_cast<std::int32_t>(std::min<std::int64_t>(top * t.Most / room, INT32_MAX));
    if (scroll == field_.ScrollY) return;
    field_.ScrollY = scroll;
    Invalidate();
}

void TVeskCustomEdit::MouseLeftDown() {
    TVeskBase* base = OwnerBase();
    // A hidden field, or one without an owner base, leaves the press to the base control.
    if (!field_.Shown || !base) {
        TVeskControl::MouseLeftDown();
        return;
    }
    FieldEntered();
    // The press is consumed even for a disabled field, so it never reaches the game.
    base->ConsumeLeftPress();
    const std::int32_t x = base->Mouse.X, y = base->Mouse.Y;
    if (!field_.Enabled) return;
    if (PressOnScrollBar(x, y)) {
        // Only a grabbed thumb captures the pointer; a paging press ends here.
        if (thumbGrab_ >= 0) base->Mouse.Capture |= kCaptureLeft;
        return;
    }
    TInputState* input = Owner() ? Owner()->Input() : nullptr;
    // A click drops any unfinished composition before placing the caret.
    field_.Compose({});
    // The selection extends from the old caret while the input state reports key 16 pushed.
    field_.MoveCaret(OffsetAtPoint(x, y), input && input->KeyPush(16));
    dragging_ = true;
    // Capturing the left button keeps the drag selecting while the pointer is outside the control.
    base->Mouse.Capture |= kCaptureLeft;
    Changed();
}

void TVeskCustomEdit::MouseMoved() {
    // A thumb drag takes pointer moves before a text drag.
    if (thumbGrab_ >= 0 && field_.Shown) {
        if (const TVeskBase* base = OwnerBase()) DragThumb(base->Mouse.Y);
        return;
    }
    if (dragging_ && field_.Shown) {
        if (const TVeskBase* base = OwnerBase()) {
            const std::size_t caret = field_.Caret();
            field_.MoveCaret(OffsetAtPoint(base->Mouse.X, base->Mouse.Y), true);
            // Only a real caret move scrolls and restarts the blink.
            if (field_.Caret() != caret) Changed();
        }
        return;
    }
    TVeskControl::MouseMoved();
}

void TVeskCustomEdit::MouseLeftUp() {
    // A release ends either drag and the capture; otherwise the base control handles it.
    if (dragging_ || thumbGrab_ >= 0) {
        dragging_ = false;
        thumbGrab_ = -1;
        if (TVeskBase* base = OwnerBase()) base->Mouse.Capture &= ~kCaptureLeft;
        return;
    }
    TVeskControl::MouseLeftUp();
}

void TVeskCustomEdit::MouseWheel(int steps) {
    if (!field_.MultiLine() || !field_.Shown) return;
    // Positive steps scroll down: one notch with 12-pixel rows moves 36 pixels. The sum is clamped
    // to 0 here, then ClampScroll caps it at the content.
    const std::int64_t by = std::int64_t{steps} * kWheelRows * RowHeight();
    field_.ScrollY = static_cast<std::int32_t>(std::clamp<std::int64_t>(field_.ScrollY + by, 0, INT32_MAX));
    ClampScroll();
    Invalidate();
}

// ---- Drawing. ----

void TVeskCustomEdit::PaintText(TCustomDIBX& dest, const TRect& area) {
    const TFieldLayout& l = Layout();
    // Only what lies on the screen is painted: a control may be far larger.
    const TRect visible = Intersect(area, dest.BoundsRect());
    if (visible.IsEmpty()) return;
    // The work surfaces are resized only when the visible part's size changes; the coverage is
    // still cleared on every paint.
    if (ink_.Width() != visible.Width() || ink_.Height() != visible.Height()) {
        ink_.SetSize(visible.Width(), visible.Height(), 32);
        coverage_.SetSize(visible.Width(), visible.Height(), 8);
    }
    coverage_.Fill(0);
    const TRect all = coverage_.BoundsRect();
    // The text area's origin in the painted part.
    const std::int64_t ox = std::int64_t{area.Left} - visible.Left, oy = std::int64_t{area.Top} - visible.Top;
    TFontPixelManager* cache = TFontPixelManager::Global();
    // The layout's shown text is painted, so the composition appears in place at the caret.
    const std::string& text = layoutKey_.text;
    const std::int32_t rowHeight = RowHeight();
    const std::int32_t scrollY = field_.MultiLine() ? field_.ScrollY : 0;
    // The selection shows while the field holds the keyboard and nothing
    // is being composed.
    const bool selecting = HoldsKeyboard() && field_.Composition().empty();
    // Selection bounds are mapped into the shown text; when not selecting both are 0, so no cell
    // counts as selected.
    const std::size_t selStart = selecting ? ShownOffset(field_.SelStart()) : 0;
    const std::size_t selEnd = selecting ? ShownOffset(field_.SelEnd()) : 0;
    // In the shown text the composition starts at the caret.
    const std::size_t compStart = field_.Caret(), compEnd = compStart + field_.Composition().size();
    std::vector<TRect> selected, underlined;
    for (std::size_t r = 0; r < l.Rows.size(); ++r) {
        const std::int64_t top = oy + std::int64_t{rowHeight} * static_cast<std::int64_t>(r) - scrollY;
        // Rows come in order, so the first row below the painted part ends the loop; rows above it
        // are skipped.
        if (top >= all.Height()) break;
        if (top + rowHeight <= 0) continue;
        const TFieldRow& row = l.Rows[r];
        const std::int64_t left = ox + RowLeft(row);
        // Character k spans X[k] to X[k+1]; cells left of the part are skipped and the first cell
        // right of it ends the row.
        for (std::size_t k = 0; k + 1 < row.Offsets.size(); ++k) {
            const std::int64_t x = left + row.X[k];
            const std::int32_t w = row.X[k + 1] - row.X[k];
            if (x + w <= 0) continue;
            if (x >= all.Width()) break;
            const std::size_t at = row.Offsets[k];
            const TRect cell = ClampedBounds(x, top, w, rowHeight);
            if (at >= selStart && at < selEnd) selected.push_back(cell);
            if (at >= compStart && at < compEnd) underlined.push_back(ClampedBounds(x, top + rowHeight - 1, w, 1));
            // Line breaks, and every character when there is no glyph cache, still take cells for
            // selection and underline but draw no glyph.
            if (!cache || text[at] == '\r' || text[at] == '\n') continue;
            cache->Quality = 3;
            const TFontPixel& g = cache->GetGlyph(CharCodeAt(text, at), layoutKey_.face, layoutKey_.style, rowHeight);
            g.DrawTo(ink_, coverage_, false, 0, 0, 0, false, false, 0, 0, cell);
        }
        // A selected line break shows as a little space.
        if (row.End < text.size() && row.End >= selStart && row.End < selEnd)
            selected.push_back(ClampedBounds(left + row.Width(), top, std::max(2, rowHeight / 4), rowHeight));
    }
    // Clips a work-surface rectangle to the painted part and moves it to screen coordinates.
    const auto toScreen = [&](TRect r) {
        r = Intersect(r, all);
        return TRect{r.Left + visible.Left, r.Top + visible.Top, r.Right + visible.Left, r.Bottom + visible.Top};
    };
    // Order matters: selection backgrounds, then all text in the font colour, then the selected
    // cells' text again in the highlight colour over it, then the underlines.
    for (const TRect& s : selected) dest.FillRect(toScreen(s), Native(dest, kHighlight));
    dest.DrawCoverage(visible.Left, visible.Top, 255, Native(dest, field_.FontColor), false, false, all, coverage_);
    for (const TRect& s : selected) {
        const TRect r = Intersect(s, all);
        if (!r.IsEmpty())
            dest.DrawCoverage(visible.Left + r.Left, visible.Top + r.Top, 255, Native(dest, kHighlightText), false,
                              false, r, coverage_);
    }
    for (const TRect& u : underlined) dest.FillRect(toScreen(u), Native(dest, field_.FontColor));
}

void TVeskCustomEdit::DrawScrollBar(TCustomDIBX& dest) {
    const TRect b = field_.Bounds;
    const TRect track =
        Intersect(ClampedBounds(std::int64_t{b.Right} - kScrollBarWidth, b.Top, kScrollBarWidth, b.Bottom - b.Top), b);
    if (track.IsEmpty()) return;
    dest.FillRect(track, Native(dest, kTrackColour));
    // A 1-pixel edge runs down the track's left side.
    dest.FillRect(TRect{track.Left, track.Top, track.Left + 1, track.Bottom}, Native(dest, kTrackEdge));
    const TRect thumb = Intersect(ScrollThumb(), track);
    if (!thumb.IsEmpty()) dest.FillRect(thumb, Native(dest, kThumbColour));
}

void TVeskCustomEdit::Draw(TCustomDIBX& dest) {
    // A hidden or empty field draws nothing of its own, but the children still draw.
    if (field_.Shown && !field_.Bounds.IsEmpty()) {
        const TRect b = Intersect(field_.Bounds, dest.BoundsRect());
        if (!b.IsEmpty()) {
            dest.FillRect(b, Native(dest, field_.Color));
            const TRect area = TextArea();
            if (!area.IsEmpty()) {
                // Clamping again before painting keeps the scroll valid after layout changes since
                // the last edit.
                ClampScroll();
                PaintText(dest, area);
                if (HoldsKeyboard() && caretOn_) {
                    // The caret is clipped to the text area, so a caret scrolled out of view is
                    // not drawn.
                    const TRect caret = Intersect(CaretRect(), area);
                    if (!caret.IsEmpty()) dest.FillRect(caret, Native(dest, field_.FontColor));
                }
            }
            if (field_.MultiLine()) DrawScrollBar(dest);
        }
    }
    DrawChildren(dest);
}

}  // namespace vesk
