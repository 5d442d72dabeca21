/*
 * Implements the list box. SetText splits the text into items and fills the normal and hover
 * caption lists in step. Look, margin and picture setters only mark the layout stale;
 * LayoutIfNeeded, run at the start of each Update, measures captions and frame pictures, sizes the
 * control and clamps the top index. Pointer and key handlers turn screen points into items or
 * scroll-bar parts and move the hover item, and a release on a pressed item calls Select. The
 * saved state is written and read back in one fixed order, with text and pictures applied again
 * after loading.
 */
#include "components/kinds/vlistbox.h"

#include <algorithm>

#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/kinds/kinds.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// Key codes matched against the input's repeated keys in KeyRepeat; any other key is skipped.
constexpr int kPageUp = 33, kPageDown = 34, kUp = 38, kDown = 40;
// Held arrows and track step once at once, again after this, then often.
constexpr std::int32_t kRepeatDelay = 300, kRepeatInterval = 50;

// The items of a list text: control characters are taken off both ends of
// the whole text first.
std::vector<std::string> ItemLines(const std::string& text) {
    // Bytes below 32 are trimmed, so "\r\nA\r\nB\r\n" is cut to "A\r\nB" before it is split into
    // lines.
    std::size_t first = 0, last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) < 32) ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) < 32) --last;
    return SplitTextLines(text.substr(first, last - first));
}

// Divides n by d, rounding to the nearest integer with ties to the even quotient; a zero or
// negative divisor gives 0. The quotient is floored first, so negatives work: 5/2 gives 2, 7/2
// gives 4, and -5/2 starts at q=-2, r=-1, becomes q=-3, r=1, then the tie with odd q gives -2.
int RoundHalfEven(std::int64_t n, std::int64_t d) {
    if (d <= 0) return 0;
    std::int64_t q = n / d, r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    // The result is clamped into the 32-bit range before it is narrowed.
    return static_cast<int>(std::clamp<std::int64_t>(q, INT32_MIN, INT32_MAX));
}

}  // namespace

TVeskCustomListBox::TVeskCustomListBox(TVeskBaseList* owner) : TVeskControl(owner) {}

// ---- Items. ----

void TVeskCustomListBox::SetText(const std::string& v) {
    // The raw text is kept for GetText and the saved game; every item starts unchecked, and both
    // caption lists are rebuilt so their labels match the items by index.
    text_ = v;
    items_ = ItemLines(v);
    checks_.assign(items_.size(), false);
    normal_.Clear();
    hover_.Clear();
    for (const std::string& item : items_) {
        normal_.Add(item);
        hover_.Add(item);
    }
    // The old hover index may no longer exist, so it is dropped without raising map-out.
    hover_item_ = -1;
    // MaxTop already uses the new item count; the layout itself waits for the next LayoutIfNeeded.
    topIndex_ = std::clamp(topIndex_, 0, MaxTop());
    relayout_ = true;
    Invalidate();
}

bool TVeskCustomListBox::Check(int i) const {
    // An index outside the items reads as unchecked.
    return i >= 0 && i < ItemCount() && checks_[std::size_t(i)];
}

void TVeskCustomListBox::SetCheck(int i, bool v) {
    // An index outside the items is ignored, so extra saved flags are dropped on load.
    if (i < 0 || i >= ItemCount()) return;
    checks_[std::size_t(i)] = v;
    Invalidate();
}

// Clamped to 0..MaxTop; for example, 10 items and 4 rows allow tops 0 to 6.
void TVeskCustomListBox::SetTopIndex(const std::int32_t& v) { Change(topIndex_, std::clamp(v, 0, MaxTop())); }

// Alpha is stored for the control and also copied into both caption looks, which marks the layout
// stale.
void TVeskCustomListBox::SetAlpha(const std::int32_t& v) {
    Change(alpha_, v);
    ChangeLooks(true, true, [&](TQsLabelLook& l) { l.Alpha = v; });
}

// ---- Looks. ----

void TVeskCustomListBox::SetLook(TQsLabelList& list, const TQsLabelLook& look) {
    // A new look can change label sizes, so the list is laid out again.
    list.SetLook(look);
    relayout_ = true;
    Invalidate();
}

// Copies the look of the normal list, the hover list or both, edits the copy with f and applies it
// back; a false flag yields a null entry, which is skipped.
template <class F>
void TVeskCustomListBox::ChangeLooks(bool normal, bool hover, F&& f) {
    for (TQsLabelList* list : {normal ? &normal_ : nullptr, hover ? &hover_ : nullptr}) {
        if (!list) continue;
        TQsLabelLook look = list->Look();
        f(look);
        SetLook(*list, look);
    }
}

// Each use defines a setter that writes one look field through ChangeLooks. The flags choose the
// lists: font name and height change both looks, the other Font setters only the normal look, and
// the FontHover setters only the hover look.
#define VESK_LIST_LOOK(Name, Type, normal, hover, field)                                              \
    void TVeskCustomListBox::Set##Name(const Type& v) {                                               \
        ChangeLooks(normal, hover, [&](TQsLabelLook& l) { l.field = static_cast<decltype(l.field)>(v); }); \
    }
VESK_LIST_LOOK(FontName, std::string, true, true, FontName)
VESK_LIST_LOOK(FontHeight, std::int32_t, true, true, FontHeight)
VESK_LIST_LOOK(FontStyle, std::int32_t, true, false, Style)
VESK_LIST_LOOK(FontColor, std::int32_t, true, false, TextColor)
VESK_LIST_LOOK(FontBorder, std::int32_t, true, false, BorderWidth)
VESK_LIST_LOOK(FontBorderColor, std::int32_t, true, false, BorderColor)
VESK_LIST_LOOK(FontShadow, std::int32_t, true, false, ShadowWidth)
VESK_LIST_LOOK(FontShadowColor, std::int32_t, true, false, ShadowColor)
VESK_LIST_LOOK(FontHoverColor, std::int32_t, false, true, TextColor)
VESK_LIST_LOOK(FontHoverStyle, std::int32_t, false, true, Style)
VESK_LIST_LOOK(FontHoverBorder, std::int32_t, false, true, BorderWidth)
VESK_LIST_LOOK(FontHoverBorderColor, std::int32_t, false, true, BorderColor)
VESK_LIST_LOOK(FontHoverShadow, std::int32_t, false, true, ShadowWidth)
VESK_LIST_LOOK(FontHoverShadowColor, std::int32_t, false, true, ShadowColor)
#undef VESK_LIST_LOOK

void TVeskCustomListBox::SetAntiAlias(const bool& v) {
    // True maps to quality 3 and false to 0; GetAntiAlias reads any non-zero normal quality back
    // as true.
    ChangeLooks(true, true, [&](TQsLabelLook& l) { l.Quality = v ? 3 : 0; });
}

// ---- Frame, scroll bar and check pictures. ----

void TVeskCustomListBox::LoadPicture(TFenkRef& ref, const std::string& file) {
    // The old reference is dropped first, so a failed load leaves the slot empty.
    ref.Reset();
    // A picture that is not there is simply absent.
    if (!file.empty() && Owner()) {
        TFenkRef loaded = Owner()->Images().Acquire(file, true);
        // A picture with no frames is not kept.
        if (loaded && loaded->FrameCount() > 0) ref = std::move(loaded);
    }
    // Frame, scroll and check sizes feed the layout, so it is redone even when the same name is
    // set again.
    relayout_ = true;
    Invalidate();
}

std::string TVeskCustomListBox::GetBorderSource(int cell) const {
    // Cells 0 to 8 run left to right and then top to bottom, as FrameEdges reads them; other cells
    // give an empty name.
    return cell >= 0 && cell < 9 ? frameSources_[std::size_t(cell)] : std::string();
}

void TVeskCustomListBox::SetBorderSource(int cell, const std::string& v) {
    // An out-of-range cell is ignored. The name is stored even when its picture fails to load, so
    // it is still saved and tried again on load.
    if (cell < 0 || cell >= 9) return;
    frameSources_[std::size_t(cell)] = v;
    LoadPicture(frames_[std::size_t(cell)], v);
}

// Horizontal alignments belong to the rows (cells 1, 4, 7), vertical ones
// to the columns (cells 3, 4, 5).
std::int32_t TVeskCustomListBox::GetBorderHAlign(int cell) const { return frameHAlign_[std::size_t(cell / 3 % 3)]; }
// For example, cell 5 writes row 1's horizontal alignment, which cells 3 and 4 share, and column
// 2's vertical alignment, which cells 2 and 8 share.
void TVeskCustomListBox::SetBorderHAlign(int cell, std::int32_t v) { Change(frameHAlign_[std::size_t(cell / 3 % 3)], v); }
std::int32_t TVeskCustomListBox::GetBorderVAlign(int cell) const { return frameVAlign_[std::size_t(cell % 3)]; }
void TVeskCustomListBox::SetBorderVAlign(int cell, std::int32_t v) { Change(frameVAlign_[std::size_t(cell % 3)], v); }

// The scroll picture's cell width widens the list whenever a bar is shown, so setting it relays
// out.
void TVeskCustomListBox::SetScrollSource(const std::string& v) {
    scrollSource_ = v;
    LoadPicture(scroll_, v);
}

void TVeskCustomListBox::SetCheckSource(const std::string& v) {
    checkSource_ = v;
    LoadPicture(check_, v);
}

// Each edge is the widest or tallest of the three cells on that side, with 0 for an absent
// picture; left cells 8, 0 and 10 pixels wide give a left edge of 10.
std::array<int, 4> TVeskCustomListBox::FrameEdges() const {
    auto w = [&](int c) { return frames_[std::size_t(c)] ? frames_[std::size_t(c)]->Width() : 0; };
    auto h = [&](int c) { return frames_[std::size_t(c)] ? frames_[std::size_t(c)]->Height() : 0; };
    return {std::max({w(0), w(3), w(6)}), std::max({h(0), h(1), h(2)}), std::max({w(2), w(5), w(8)}),
            std::max({h(6), h(7), h(8)})};
}

// The scroll picture holds seven cells side by side, so a strip 140 pixels wide gives 20-pixel
// cells, each as tall as the whole picture.
int TVeskCustomListBox::ScrollCellWidth() const { return scroll_ ? scroll_->Width() / 7 : 0; }
int TVeskCustomListBox::ScrollCellHeight() const { return scroll_ ? scroll_->Height() : 0; }

// ---- Layout. ----

void TVeskCustomListBox::LayoutIfNeeded() {
    // Runs only when something marked the layout stale and the control has an owner; the flag is
    // cleared before measuring.
    if (!relayout_ || !Owner()) return;
    relayout_ = false;
    // A row's label height is the first label's height, or the font height when the list is empty.
    auto labelHeight = [](TQsLabelList& list) {
        return list.Count() > 0 ? list.Label(0).Height() : list.Look().FontHeight;
    };
    const TQsLabelLook& n = normal_.Look();
    const TQsLabelLook& h = hover_.Look();
    // A row is as tall as the taller look, counting its border twice and its shadow once; border
    // 1, label 16 and shadow 2 give 20.
    itemHeight_ = std::max(2 * n.BorderWidth + labelHeight(normal_) + n.ShadowWidth,
                           2 * h.BorderWidth + labelHeight(hover_) + h.ShadowWidth);
    const std::array<int, 4> f = FrameEdges();
    const std::int64_t widest = std::max(normal_.WidestWidth(), hover_.WidestWidth());
    // The widest label plus border, frame and margin on both sides, the scroll cell when items
    // outnumber rows, and half the check picture's width, summed in 64 bits.
    const std::int64_t width = widest + 2 * std::int64_t{borderWidth_} + f[0] + f[2] + 2 * std::int64_t{marginX_} +
                               (HasScrollBar() ? ScrollCellWidth() : 0) + (check_ ? check_->Width() / 2 : 0);
    // No more rows are shown than there are items.
    const std::int64_t rows = std::min<std::int64_t>(std::max(rowCount_, 0), ItemCount());
    // For example, 3 rows of height 20 with spacing 4 give 3*20 + 2*4 = 68, before the borders,
    // frame and margins are added.
    const std::int64_t height = rows * itemHeight_ + std::max<std::int64_t>(rows - 1, 0) * lineSpace_ +
                                2 * std::int64_t{borderWidth_} + f[1] + f[3] + 2 * std::int64_t{marginY_};
    // Both sizes are clamped to 0..kCoordLimit before narrowing.
    auto clamp = [](std::int64_t v) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, kCoordLimit)); };
    // ApplyLayoutSize is virtual, so a subclass may keep its own height here.
    ApplyLayoutSize(clamp(width), clamp(height));
    // The row count may have changed, so the top is clamped again.
    topIndex_ = std::clamp(topIndex_, 0, MaxTop());
}

void TVeskCustomListBox::ApplyLayoutSize(std::int32_t width, std::int32_t height) {
    TVeskControl::SetWidth(width);
    TVeskControl::SetHeight(height);
}

TRect TVeskCustomListBox::ItemArea() const {
    const std::array<int, 4> f = FrameEdges();
    const TRect r = ScreenBounds();
    // The screen rectangle less border, frame and margin on each side, and less the scroll cell on
    // the right when a bar is shown; ClampedBounds takes left, top, width and height.
    const std::int64_t right = std::int64_t{r.Right} - borderWidth_ - f[2] - marginX_ - (HasScrollBar() ? ScrollCellWidth() : 0);
    return ClampedBounds(std::int64_t{r.Left} + borderWidth_ + f[0] + marginX_, std::int64_t{r.Top} + borderWidth_ + f[1] + marginY_,
                         right - (std::int64_t{r.Left} + borderWidth_ + f[0] + marginX_),
                         std::int64_t{r.Bottom} - borderWidth_ - f[3] - marginY_ - (std::int64_t{r.Top} + borderWidth_ + f[1] + marginY_));
}

int TVeskCustomListBox::ItemAt(std::int32_t x, std::int32_t y) {
    // Returns -1 until a layout has set the row height.
    if (itemHeight_ <= 0) return -1;
    TRect area = ItemArea();
    const int half = lineSpace_ / 2;
    // The hit area reaches up by half the line spacing, but no further than the top margin;
    // spacing 6 and margin 2 extend it by 2.
    area.Top -= std::min(marginY_, half);
    if (x < area.Left || x >= area.Right || y < area.Top || y >= area.Bottom) return -1;
    // Rows start half a line spacing above the first item; a point in the
    // margin above it counts as the first row.
    const std::int64_t rowTop = std::int64_t{ItemArea().Top} - half;
    // The distance below rowTop is divided by row height plus spacing and offset by the top; with
    // height 20 and spacing 4, a point 30 below rowTop is row 1, which is item topIndex_+1.
    const std::int64_t item = (y - rowTop) / (std::int64_t{itemHeight_} + lineSpace_) + topIndex_;
    // A point below the last item gives -1.
    return item < ItemCount() ? static_cast<int>(item) : -1;
}

// ---- Scroll bar. ----

TRect TVeskCustomListBox::ScrollColumn() const {
    const std::array<int, 4> f = FrameEdges();
    const TRect r = ScreenBounds();
    const int right = r.Right - borderWidth_ - f[2];
    // One scroll cell wide, against the inner right edge inside the border and frame, and spanning
    // the whole inner height.
    return TRect{right - ScrollCellWidth(), r.Top + borderWidth_ + f[1], right, r.Bottom - borderWidth_ - f[3]};
}

TRect TVeskCustomListBox::ThumbRect() const {
    const std::array<int, 4> f = FrameEdges();
    const TRect col = ScrollColumn();
    const int cell = ScrollCellHeight();
    // The thumb travels over the inner height less three cells: the up cell, the down cell and the
    // thumb itself.
    const std::int64_t travel = std::int64_t{GetHeight()} - 2 * borderWidth_ - f[1] - f[3] - 3 * cell;
    // The thumb sits just below the up cell at top 0 and reaches the end of its travel at MaxTop;
    // travel 100, MaxTop 4 and top 2 put it 50 pixels below the up cell.
    const std::int64_t top = std::int64_t{ScreenY()} + borderWidth_ + f[1] + cell +
                             (MaxTop() > 0 ? travel * topIndex_ / MaxTop() : 0);
    return ClampedBounds(col.Left, top, col.Right - col.Left, cell);
}

TVeskCustomListBox::TPart TVeskCustomListBox::PartAt(std::int32_t x, std::int32_t y) const {
    // Without a bar, a picture or a point in the column, there is no part; the first cell is Up,
    // the last is Down, and the rest splits around the thumb.
    if (!HasScrollBar() || !scroll_) return TPart::None;
    const TRect col = ScrollColumn();
    if (x < col.Left || x >= col.Right || y < col.Top || y >= col.Bottom) return TPart::None;
    const int cell = ScrollCellHeight();
    if (y < col.Top + cell) return TPart::Up;
    if (y >= col.Bottom - cell) return TPart::Down;
    const TRect thumb = ThumbRect();
    if (y >= thumb.Top && y < thumb.Bottom) return TPart::Thumb;
    return y < thumb.Top ? TPart::TrackAbove : TPart::TrackBelow;
}

void TVeskCustomListBox::Step(TPart part) {
    switch (part) {
        // Arrows move one item and the track moves a page of rowCount_ items; SetTopIndex clamps
        // the result.
        case TPart::Up: SetTopIndex(topIndex_ - 1); break;
        case TPart::Down: SetTopIndex(topIndex_ + 1); break;
        case TPart::TrackAbove: SetTopIndex(topIndex_ - rowCount_); break;
        case TPart::TrackBelow: SetTopIndex(topIndex_ + rowCount_); break;
        default: break;
    }
}

void TVeskCustomListBox::MakeVisible(int item) {
    // Scrolls the least distance that brings the item into the rows; with 4 rows, top 0 and item
    // 6, the top becomes 3.
    if (item < 0) return;
    if (item < topIndex_) SetTopIndex(item);
    else if (item >= topIndex_ + rowCount_) SetTopIndex(item - rowCount_ + 1);
}

// ---- Hover and choice. ----

void TVeskCustomListBox::SetHoverItem(int item) {
    // Setting the same item again does nothing, so no event fires twice.
    if (item == hover_item_) return;
    const int old = hover_item_;
    hover_item_ = item;
    Invalidate();
    // Leaving all items raises map-out for the old item, but only while it is still a valid index.
    if (item < 0) {
        if (old >= 0 && old < ItemCount() && !onMapOut_.empty())
            RaiseEvent(onMapOut_, PR_ONMAPOUT, {Item(old), std::to_string(old)});
        // Losing the hover also clears the choice.
        index_ = -1;
    } else {
        // Map-in carries the item's text and number; moving straight from one item to another
        // raises only map-in.
        if (!onMapIn_.empty()) RaiseEvent(onMapIn_, PR_ONMAPIN, {Item(item), std::to_string(item)});
        // A closing menu's last hover is no news to a listener.
        if (Owner() && item < ItemCount() && !EventsQuiet()) Owner()->Speak(Item(item));
    }
}

void TVeskCustomListBox::Select() {
    // The choice is the hover item; an index outside the items sends empty text but keeps the
    // number.
    index_ = hover_item_;
    const std::string text = index_ >= 0 && index_ < ItemCount() ? Item(index_) : std::string();
    // The owner's selection is set before the select event is raised.
    if (Owner()) Owner()->SetSelection(text, index_);
    if (!onSelect_.empty()) RaiseEvent(onSelect_, PR_ONSELECT, {text, std::to_string(index_)});
}

// ---- Pointer and keys. ----

void TVeskCustomListBox::MouseMoved() {
    if (const TVeskBase* base = OwnerBase()) {
        if (held_ == TPart::Thumb) {
            const std::array<int, 4> f = FrameEdges();
            const int cell = ScrollCellHeight();
            const std::int64_t travel = std::int64_t{GetHeight()} - 2 * borderWidth_ - f[1] - f[3] - 3 * cell;
            // While the thumb is dragged, the pointer's offset below the up cell, less half a
            // cell, maps to a top index rounded half to even; with travel 100, MaxTop 4 and offset
            // 37, 148/100 rounds to 1.
            const std::int64_t pos = std::int64_t{base->Mouse.Y} - ScreenY() - borderWidth_ - f[1] - cell - cell / 2;
            SetTopIndex(RoundHalfEven(MaxTop() * pos, travel));
        } else if (held_ == TPart::None && !paused_) {
            SetHoverItem(ItemAt(base->Mouse.X, base->Mouse.Y));
        }
    }
    // The base handler runs in every case.
    TVeskControl::MouseMoved();
}

void TVeskCustomListBox::MouseOut() {
    // The hover is kept while the list is paused, ignores all mouse input, or has a part or item
    // pressed.
    if (!paused_ && GetIgnoreMouse() != IM_ALL && held_ == TPart::None && !pressingItem_) SetHoverItem(-1);
    TVeskControl::MouseOut();
}

void TVeskCustomListBox::MouseLeftDown() {
    TVeskBase* base = OwnerBase();
    if (!base || paused_) return;
    // The press is consumed and left capture is set on the owner's mouse state; MouseLeftUp clears
    // the capture again.
    base->ConsumeLeftPress();
    base->Mouse.Capture |= kCaptureLeft;
    const TPart part = PartAt(base->Mouse.X, base->Mouse.Y);
    held_ = part;
    // A press outside the scroll bar counts as a press on the items and moves the hover to the
    // item under it, which may be -1.
    pressingItem_ = part == TPart::None;
    if (pressingItem_) SetHoverItem(ItemAt(base->Mouse.X, base->Mouse.Y));
    // Arrows and the track step at once, then wait kRepeatDelay before Update repeats them; the
    // thumb is dragged in MouseMoved instead.
    if (part != TPart::None && part != TPart::Thumb) {
        Step(part);
        repeatLeft_ = kRepeatDelay;
    }
}

void TVeskCustomListBox::MouseLeftUp() {
    // The capture is cleared even when nothing was pressed.
    if (TVeskBase* base = OwnerBase()) base->Mouse.Capture &= ~kCaptureLeft;
    // Selects only when the press began on the items, an item is hovered at release and events are
    // not quiet; the hover follows the pointer during the press, so releasing over another item
    // selects that item.
    if (pressingItem_ && hover_item_ >= 0 && !EventsQuiet()) Select();
    held_ = TPart::None;
    pressingItem_ = false;
    Invalidate();
}

void TVeskCustomListBox::MouseWheel(int steps) {
    if (paused_) return;
    // Positive steps scroll down by that many items.
    SetTopIndex(topIndex_ + steps);
    // The item under the pointer is another one now.
    if (const TVeskBase* base = OwnerBase(); base && held_ == TPart::None)
        SetHoverItem(ItemAt(base->Mouse.X, base->Mouse.Y));
}

void TVeskCustomListBox::KeyRepeat() {
    const TInputState* in = Owner() ? Owner()->Input() : nullptr;
    if (in && !paused_) {
        // last is -1 for an empty list; the loop then stops at the first arrow or page key without
        // moving the hover.
        const int last = ItemCount() - 1;
        for (int key : in->Repeated()) {
            int next = hover_item_;
            switch (key) {
                // With no hover, Up and PageUp start at the last item and Down and PageDown at the
                // first; other moves are clamped to the ends.
                case kUp: next = hover_item_ < 0 ? last : std::max(0, hover_item_ - 1); break;
                case kDown: next = hover_item_ < 0 ? 0 : std::min(last, hover_item_ + 1); break;
                case kPageUp: next = hover_item_ < 0 ? last : std::max(0, hover_item_ - rowCount_); break;
                case kPageDown: next = hover_item_ < 0 ? 0 : std::min(last, hover_item_ + rowCount_); break;
                default: continue;
            }
            if (last < 0) break;
            SetHoverItem(next);
            // Scrolls so the new hover item is in view.
            MakeVisible(next);
        }
    }
    TVeskControl::KeyRepeat();
}

bool TVeskCustomListBox::Update(std::int32_t elapsedMs) {
    // The layout is brought up to date before the repeat logic reads sizes.
    LayoutIfNeeded();
    const TVeskBase* base = OwnerBase();
    if (held_ != TPart::None && held_ != TPart::Thumb && base) {
        // The held part repeats only while the pointer stays on it.
        if (PartAt(base->Mouse.X, base->Mouse.Y) == held_) {
            // The countdown pauses while the pointer is off the held part. Each interval past zero
            // gives one step, so a long frame can step several times: 300 left and a 420 ms frame
            // reach -120, then three steps bring it to 30.
            repeatLeft_ -= elapsedMs;
            while (repeatLeft_ <= 0) {
                Step(held_);
                repeatLeft_ += kRepeatInterval;
            }
        }
    }
    return TVeskControl::Update(elapsedMs);
}

// ---- Saved games. ----

void TVeskCustomListBox::SaveOwnState(TStream& s) const {
    // LoadOwnState reads these fields in exactly this order.
    normal_.Save(s);
    hover_.Save(s);
    for (std::int32_t v : {marginX_, marginY_, rowCount_, borderWidth_, borderColor_, hAlign_, topIndex_, index_,
                           lineSpace_, alpha_})
        WriteInt32(s, v);
    for (const std::string& f : frameSources_) WriteString(s, f);
    for (std::int32_t v : frameHAlign_) WriteInt32(s, v);
    for (std::int32_t v : frameVAlign_) WriteInt32(s, v);
    WriteString(s, scrollSource_);
    WriteString(s, checkSource_);
    WriteFlag(s, paused_);
    for (const std::string* e : {&onSelect_, &onMapIn_, &onMapOut_, &onIdle_}) WriteString(s, *e);
    WriteString(s, text_);
    // The item count comes before one flag per item.
    WriteInt32(s, ItemCount());
    for (bool c : checks_) WriteFlag(s, c);
}

void TVeskCustomListBox::LoadOwnState(TStream& s, int version) {
    normal_.Load(s, version);
    hover_.Load(s, version);
    for (std::int32_t* v : {&marginX_, &marginY_, &rowCount_, &borderWidth_, &borderColor_, &hAlign_, &topIndex_,
                            &index_, &lineSpace_, &alpha_})
        *v = ReadInt32(s);
    // Picture names are held and applied only after the text and checks have been restored.
    std::array<std::string, 9> sources;
    for (std::string& f : sources) f = ReadString(s);
    for (std::int32_t& v : frameHAlign_) v = ReadInt32(s);
    for (std::int32_t& v : frameVAlign_) v = ReadInt32(s);
    const std::string scroll = ReadString(s), check = ReadString(s);
    paused_ = ReadFlag(s);
    for (std::string* e : {&onSelect_, &onMapIn_, &onMapOut_, &onIdle_}) *e = ReadString(s);
    // SetText clamps the top and the layout may change it, so the saved top and choice are
    // restored at the end.
    const std::int32_t top = topIndex_, index = index_;
    SetText(ReadString(s));
    const std::int32_t n = ReadInt32(s);
    CheckCount(s, n, 1);
    // Flags beyond the item count are still read, then ignored by SetCheck.
    for (std::int32_t i = 0; i < n; ++i) SetCheck(i, ReadFlag(s));
    for (int c = 0; c < 9; ++c) SetBorderSource(c, sources[std::size_t(c)]);
    SetScrollSource(scroll);
    SetCheckSource(check);
    topIndex_ = top;
    index_ = index;
    // The layout runs again on the next Update.
    relayout_ = true;
}

}  // namespace vesk
