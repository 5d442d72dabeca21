/*
 * Implements the slider control, which sizes, lays out, draws and hit-tests three pictures (track,
 * thumb and buttons) and turns pointer, wheel and key input into value changes. Property setters
 * store a field and then call RecomputeSize or RecomputeOffset, which derive the control's size
 * and the thumb offset off_ from Parts(); Layout() is rebuilt from Parts() and off_ on every call,
 * so drawing and hit tests always see the current pictures. A press in MouseLeftDown picks the
 * thumb (drag), a button (held and repeated by CapturedUpdate) or the track (PressTrack), and
 * MouseLeftUp returns mode_ to idle. Player changes go through ChangeValue, which raises
 * PR_ONNOTIFY, while the setters raise nothing.
 */
#include "components/kinds/vslider.h"

#include <algorithm>

#include "common/stream_io.h"
#include "components/kinds/valuebar.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"
#include "gfx/draw_options.h"

namespace vesk {

namespace {

// Save versions from which the slider's record holds these fields.
constexpr int kCaptureMaskVersion = 119;
// Older records end before the bar size; LoadOwnState then uses 0, which keeps the track length
// the picture gives.
constexpr int kBarSizeVersion = 128;

// These match the Windows virtual-key codes for the arrow keys, which KeyRepeat looks for in the
// input's repeated keys.
constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

// Indices into sources_ and pictures_, and the which passed to SetPicture by SetSource (0),
// SetThumbSource (1) and SetButtonSource (2).
constexpr std::size_t kTrack = 0, kThumb = 1, kButtons = 2;

// Sizes are summed in 64 bits and narrowed only here, so a track plus a thumb plus two buttons
// cannot overflow int32 on the way.
std::int32_t Len(std::int64_t v) { return ClampedLength(v); }

// Half-open test: for Left 10 and Right 20, x 19 is inside and x 20 is not.
bool Inside(const TRect& r, std::int32_t x, std::int32_t y) {
    return x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
}

// Only the first frame of a picture is drawn and hit-tested; null when there is no picture or it
// has no frames.
const TFenkItemFrame* FirstFrame(const TFenkRef& ref) {
    return ref && ref->FrameCount() > 0 ? &ref->Frame(0) : nullptr;
}

// Whether the picture lets a point through at (column, row): everywhere
// without a mask, otherwise where the mask is more than half opaque.
bool Opaque(const TFenkRef& ref, std::int64_t column, std::int64_t row) {
    const TFenkItemFrame* f = FirstFrame(ref);
    if (!f || !f->Mask) return true;
    // A point outside the mask, such as one in a layout rectangle larger than the picture, is not
    // a hit.
    if (column < 0 || row < 0 || column >= f->Mask->Width() || row >= f->Mask->Height()) return false;
    return f->Mask->GetPixel(static_cast<int>(column), static_cast<int>(row)) > 127;
}

}  // namespace

// ---- Geometry. ----

std::pair<std::int32_t, std::int32_t> SliderSize(const TSliderParts& p, bool vertical, bool scroll) {
    // Parts() leaves the track at 0 when its picture is narrower than 2 pixels, so the control
    // collapses even if thumb and buttons exist.
    if (p.TrackW <= 0 || p.TrackH <= 0) return {0, 0};
    // A slider adds one whole thumb length, half beyond each end of the track; a scroll bar's
    // thumb adds no length.
    const std::int64_t thumbW = scroll ? 0 : p.ThumbW, thumbH = scroll ? 0 : p.ThumbH;
    if (vertical)
        return {std::max({p.TrackW, p.ThumbW, p.ButtonW}), Len(std::int64_t{p.TrackH} + thumbH + 2 * std::int64_t{p.ButtonH})};
    // Example: a horizontal slider with a 100x10 track, a 20x30 thumb and 16x16 buttons is 100 +
    // 20 + 32 = 152 wide and max(10, 30, 16) = 30 high.
    return {Len(std::int64_t{p.TrackW} + thumbW + 2 * std::int64_t{p.ButtonW}), std::max({p.TrackH, p.ThumbH, p.ButtonH})};
}

std::int64_t ThumbTravel(const TSliderParts& p, bool vertical, bool scroll) {
    const std::int64_t track = vertical ? p.TrackH : p.TrackW;
    if (!scroll) return track;
    return std::max<std::int64_t>(0, track - (vertical ? p.ThumbH : p.ThumbW));
}

TSliderLayout SliderLayout(const TSliderParts& p, bool vertical, bool scroll, std::int32_t x, std::int32_t y,
                           std::int32_t w, std::int32_t h, std::int32_t off) {
    const std::int64_t X = x, Y = y, W = w, H = h;
    const std::int64_t tw = p.TrackW, th = p.TrackH, mw = p.ThumbW, mh = p.ThumbH, bw = p.ButtonW, bh = p.ButtonH;
    TSliderLayout l;
    if (vertical) {
        // A slider's track starts half a thumb past the first button, so the thumb's centre can
        // reach both of its ends.
        const std::int64_t trackTop = Y + bh + (scroll ? 0 : mh / 2);
        l.Track = ClampedBounds(X + (W - tw) / 2, trackTop, tw, th);
        // A vertical slider's thumb top is at Y + bh + th - off, which puts its centre at the
        // track's bottom minus off: off 0 is the bottom, the minimum end. A scroll bar counts off
        // down from the top.
        l.Thumb = ClampedBounds(X + (W - mw) / 2, scroll ? Y + bh + off : Y + bh + th - off, mw, mh);
        l.First = ClampedBounds(X + (W - bw) / 2, Y, bw, bh);
        // The second button sits at the far edge of the given size; a larger size does not stretch
        // the track.
        l.Second = ClampedBounds(X + (W - bw) / 2, Y + H - bh, bw, bh);
    } else {
        const std::int64_t trackLeft = X + bw + (scroll ? 0 : mw / 2);
        l.Track = ClampedBounds(trackLeft, Y + (H - th) / 2, tw, th);
        // For both kinds the thumb's left is off pixels past the first button; for a slider that
        // puts its centre at the track's left plus off.
        l.Thumb = ClampedBounds(X + bw + off, Y + (H - mh) / 2, mw, mh);
        l.First = ClampedBounds(X, Y + (H - bh) / 2, bw, bh);
        l.Second = ClampedBounds(X + W - bw, Y + (H - bh) / 2, bw, bh);
    }
    return l;
}

TSliderParts TVeskSlider::Parts() const {
    TSliderParts p;
    const TFenkRef& track = pictures_[kTrack];
    // A track needs a pixel in each half.
    if (track && track->Width() >= 2 && track->Height() >= 1) {
        // The track picture holds both halves side by side, so each is half its width; an odd
        // width drops the last column.
        p.TrackW = track->Width() / 2;
        p.TrackH = track->Height();
        // A positive bar size replaces only the length: the height of a vertical track, the width
        // of a horizontal one.
        if (barSize_ > 0) (Vertical() ? p.TrackH : p.TrackW) = barSize_;
    }
    if (const TFenkRef& thumb = pictures_[kThumb]) {
        // Three thumb cells (normal, hover, pressed) and six button cells, three per button: a
        // 96-pixel button picture gives 16-pixel cells.
        p.ThumbW = thumb->Width() / 3;
        p.ThumbH = thumb->Height();
    }
    if (const TFenkRef& buttons = pictures_[kButtons]) {
        p.ButtonW = buttons->Width() / 6;
        p.ButtonH = buttons->Height();
    }
    return p;
}

// Nothing is cached: pictures, orientation and off_ are read afresh each call.
TSliderLayout TVeskSlider::Layout() const {
    return SliderLayout(Parts(), Vertical(), Scrolls(), ScreenX(), ScreenY(), GetWidth(), GetHeight(), off_);
}

// ---- Properties. ----

void TVeskSlider::SetPicture(int which, const std::string& v) {
    // which is used as an index unchecked, so it must be 0, 1 or 2.
    const auto i = static_cast<std::size_t>(which);
    // The same name returns early, so the cache entry is not taken again; LoadOwnState relies on
    // clearing the name to force it.
    if (v == sources_[i]) return;
    sources_[i] = v;
    pictures_[i].Reset();
    // With no owner or an empty name the slot stays empty, and Parts() then gives that part no
    // size.
    if (!v.empty() && Owner()) pictures_[i] = Owner()->Images().Acquire(v);
    RecomputeSize();
}

void TVeskSlider::SetOrientation(const std::int32_t& v) {
    const auto o = static_cast<std::uint8_t>(v);
    if (o == orientation_) return;
    orientation_ = o;
    RecomputeSize();
}

void TVeskSlider::SetBarSize(const std::int32_t& v) {
    if (v == barSize_) return;
    barSize_ = v;
    RecomputeSize();
}

void TVeskSlider::SetMin(const std::int32_t& v) {
    if (v == min_) return;
    min_ = v;
    // Only the offset is recomputed; value_ keeps the stored number and GetValue clamps it on each
    // read.
    RecomputeOffset();
}

void TVeskSlider::SetMax(const std::int32_t& v) {
    if (v == max_) return;
    max_ = v;
    RecomputeOffset();
}

std::int32_t TVeskSlider::GetValue() const { return ClampedValue(value_, min_, max_); }

void TVeskSlider::SetValue(const std::int32_t& v) {
    // Compared with the stored, not the clamped, value; a script change raises no PR_ONNOTIFY.
    if (v == value_) return;
    value_ = v;
    RecomputeOffset();
}

void TVeskSlider::RecomputeSize() {
    const auto [w, h] = SliderSize(Parts(), Vertical(), Scrolls());
    // Invalidate is called both at the old size and again at the new one.
    Invalidate();
    TVeskControl::SetWidth(w);
    TVeskControl::SetHeight(h);
    // The offset depends on the thumb travel, which depends on the new parts and orientation.
    RecomputeOffset();
    Invalidate();
}

void TVeskSlider::RecomputeOffset() {
    // off_ changes, and repaints, only when the mapped pixel changes, so value steps smaller than
    // a pixel cost no redraw.
    const std::int32_t off = ValueOffset(value_, min_, max_, ThumbTravel(Parts(), Vertical(), Scrolls()));
    if (off == off_) return;
    off_ = off;
    Invalidate();
}

// ---- Drawing. ----

void TVeskSlider::TileTrackHalf(TCustomDIBX& dest, int half, const TRect& r, std::int32_t ax, std::int32_t ay) const {
    const TFenkItemFrame* f = FirstFrame(pictures_[kTrack]);
    if (!f || r.IsEmpty()) return;
    // The half width comes from the surface, not from Parts(), so a bar size longer than the
    // picture repeats it instead of stretching.
    const std::int32_t w = f->Surface->Width() / 2;
    TTileStretch tiles;
    tiles.Source = f->Surface.get();
    tiles.Mask = f->Mask.get();
    tiles.Part = Bounds(half * w, 0, w, f->Surface->Height());
    // Both halves share one anchor, so the tiling runs on unbroken across the point where they
    // meet.
    tiles.AnchorX = ax;
    tiles.AnchorY = ay;
    tiles.Alpha = alpha_;
    DrawTileStretch(dest, r, tiles);
}

void TVeskSlider::DrawTrack(TCustomDIBX& dest, const TSliderLayout& at) {
    // The right half paints the stretch from the minimum end to the thumb,
    // the left half the rest; both continue one tiling.
    const TRect& t = at.Track;
    // Clamping keeps both rectangles inside the track whatever off_ holds.
    const std::int32_t off = std::clamp(off_, 0, Vertical() ? t.Height() : t.Width());
    if (Vertical()) {
        // The filled half grows up from the bottom, the minimum end of a vertical bar, so both
        // halves are anchored at the bottom.
        TileTrackHalf(dest, 1, MakeRect(t.Left, t.Bottom - off, t.Right, t.Bottom), t.Left, t.Bottom);
        TileTrackHalf(dest, 0, MakeRect(t.Left, t.Top, t.Right, t.Bottom - off), t.Left, t.Bottom);
    } else {
        TileTrackHalf(dest, 1, MakeRect(t.Left, t.Top, t.Left + off, t.Bottom), t.Left, t.Top);
        TileTrackHalf(dest, 0, MakeRect(t.Left + off, t.Top, t.Right, t.Bottom), t.Left, t.Top);
    }
}

void TVeskSlider::Draw(TCustomDIBX& dest) {
    // Zero size, no track frame or a clip missing the control skips the control's own drawing, but
    // its children are still drawn.
    const bool shown = GetWidth() > 0 && GetHeight() > 0 && FirstFrame(pictures_[kTrack]) &&
                       !Intersect(ScreenBounds(), dest.EffectiveClip()).IsEmpty();
    if (shown) {
        const TSliderParts p = Parts();
        const TSliderLayout at = Layout();
        DrawTrack(dest, at);
        auto cell = [&](const TFenkRef& ref, int index, std::int32_t cw, std::int32_t ch, const TRect& where) {
            const TFenkItemFrame* f = FirstFrame(ref);
            if (!f) return;
            // Keyed drawing is used when the surface has a transparent colour (not negative).
            const TDrawOptions options{.Alpha = alpha_, .Keyed = f->Surface->TransparentColor >= 0,
                                       .Mask = f->Mask.get()};
            DrawSurface(dest, where.Left, where.Top, *f->Surface, Bounds(index * cw, 0, cw, ch), options);
        };
        // The thumb is hidden when the range is empty (max not above min).
        if (p.ThumbW > 0 && p.ThumbH > 0 && max_ > min_)
            cell(pictures_[kThumb], states_[0], p.ThumbW, p.ThumbH, at.Thumb);
        if (p.ButtonW >= 1 && p.ButtonH >= 1) {
            cell(pictures_[kButtons], states_[1], p.ButtonW, p.ButtonH, at.First);
            // The second button's cells start at index 3.
            cell(pictures_[kButtons], 3 + states_[2], p.ButtonW, p.ButtonH, at.Second);
        }
    }
    DrawChildren(dest);
}

// ---- Hit tests of the parts. ----

bool TVeskSlider::HitsThumb(std::int32_t x, std::int32_t y) const {
    const TRect r = Layout().Thumb;
    if (!Inside(r, x, y)) return false;
    // Without the capture mask the whole thumb rectangle counts; buttons and track always test
    // their masks.
    return !captureMask_ || Opaque(pictures_[kThumb], std::int64_t{x} - r.Left, std::int64_t{y} - r.Top);
}

bool TVeskSlider::HitsButton(int n, std::int32_t x, std::int32_t y) const {
    const TSliderLayout at = Layout();
    const TRect& r = n == 0 ? at.First : at.Second;
    if (!Inside(r, x, y)) return false;
    // Both buttons are tested against the mask of their first cell.
    const std::int64_t shift = n == 0 ? 0 : 3 * std::int64_t{Parts().ButtonW};
    return Opaque(pictures_[kButtons], std::int64_t{x} - r.Left + shift, std::int64_t{y} - r.Top);
}

bool TVeskSlider::HitsTrack(std::int32_t x, std::int32_t y) const {
    const TRect r = Layout().Track;
    return Inside(r, x, y) && Opaque(pictures_[kTrack], std::int64_t{x} - r.Left, std::int64_t{y} - r.Top);
}

std::pair<std::int32_t, std::int32_t> TVeskSlider::Pointer() const {
    const TVeskBase* base = OwnerBase();
    // Without a base the pointer reads as (0, 0).
    return base ? std::pair{base->Mouse.X, base->Mouse.Y} : std::pair{0, 0};
}

// ---- States and values. ----

void TVeskSlider::SetState(int part, int s) {
    int& state = states_[static_cast<std::size_t>(part)];
    // Parts are 0 thumb, 1 first button, 2 second button; only a real change repaints.
    if (state == s) return;
    state = s;
    Invalidate();
}

void TVeskSlider::UpdateHover() {
    const auto [x, y] = Pointer();
    // Nothing shows hover when the range is empty, all mouse input is ignored, or the control is
    // paused.
    const bool live = max_ > min_ && GetIgnoreMouse() != IM_ALL && !paused_;
    SetState(0, live && HitsThumb(x, y) ? kHover : kNormal);
    SetState(1, live && HitsButton(0, x, y) ? kHover : kNormal);
    SetState(2, live && HitsButton(1, x, y) ? kHover : kNormal);
}

void TVeskSlider::ChangeValue(std::int64_t value) {
    // Clamped in 64 bits, so a sum with a large small change cannot overflow first.
    const std::int32_t v = ClampedValue(value, min_, max_);
    if (v != GetValue()) SetValue(v);
    // The notify is raised even when the value did not move, such as a button pressed at the
    // maximum.
    if (!onNotify_.empty()) RaiseEvent(onNotify_, PR_ONNOTIFY, {std::to_string(GetValue())}, false);
}

void TVeskSlider::CaptureLeft() {
    if (TVeskBase* base = OwnerBase()) {
        base->Mouse.Capture |= kCaptureLeft;
        base->ConsumeLeftPress();
    }
}

int TVeskSlider::ButtonDirection(int n) const {
    // The minimum of a vertical slider is at the bottom.
    const int second = Vertical() ? -1 : 1;
    // Horizontal: first button -1, second +1. Vertical: first (top) +1, second (bottom) -1.
    return n == 0 ? -second : second;
}

// Wheel down decreases a slider's value; the scroll bar reverses this.
int TVeskSlider::WheelDirection(int steps) const { return steps > 0 ? -1 : 1; }

std::pair<int, int> TVeskSlider::ValueKeys() const {
    // Vertical: Up increases, Down decreases. Horizontal: Right increases, Left decreases.
    return Vertical() ? std::pair{kUp, kDown} : std::pair{kRight, kLeft};
}

std::int32_t TVeskSlider::DragValue(std::int32_t x, std::int32_t y) const {
    const TSliderParts p = Parts();
    const TRect track = Layout().Track;
    if (Vertical())
        return ValueAtPixel(min_, max_, p.TrackH, std::int64_t{p.TrackH} - 1 - (std::int64_t{y} - track.Top - drag_),
                            GetValue());
    // drag_ is the pointer less the thumb's centre for a slider, so at the press x - Left - drag_
    // equals off_ and the value stays where it was.
    return ValueAtPixel(min_, max_, p.TrackW, std::int64_t{x} - track.Left - drag_, GetValue());
}

void TVeskSlider::StepButton(int n) {
    // Summed in 64 bits before ChangeValue clamps it.
    ChangeValue(std::int64_t{GetValue()} + std::int64_t{smallChange_} * ButtonDirection(n));
}

// ---- Pointer, wheel and keys. ----

void TVeskSlider::MouseMoved() {
    // Hover follows the pointer only while idle; while a button is held, CapturedUpdate sets its
    // state.
    if (mode_ == kIdle) {
        UpdateHover();
    } else if (mode_ == kDragging) {
        const auto [x, y] = Pointer();
        // Each move while dragging calls ChangeValue, so each raises PR_ONNOTIFY.
        ChangeValue(DragValue(x, y));
    }
    TVeskControl::MouseMoved();
}

void TVeskSlider::MouseOut() {
    // While dragging or holding, the states stay as they are, as the control keeps the pointer
    // until release.
    if (mode_ == kIdle)
        for (int part = 0; part < 3; ++part) SetState(part, kNormal);
    TVeskControl::MouseOut();
}

void TVeskSlider::MouseLeftDown() {
    TVeskControl::MouseLeftDown();
    const std::int32_t input = GetIgnoreMouse();
    // Ignored while paused, while already in a mode, when mouse input is ignored beyond right
    // clicks, for an empty range or without a base.
    if (paused_ || mode_ != kIdle || (input != IM_NONE && input != IM_RCLICK) || !Live() || !OwnerBase()) return;
    const auto [x, y] = Pointer();
    // The thumb is picked by the state the last hover update left, not by a new hit test, and
    // before the buttons, so it wins where they overlap.
    if (states_[0] == kHover) {
        RaiseEvent(onHold_, PR_ONHOLD, {}, false);
        CaptureLeft();
        // A slider's thumb is held by its centre, which sits over the value.
        const TSliderParts p = Parts();
        const TRect thumb = Layout().Thumb;
        const std::int64_t d = Vertical() ? std::int64_t{y} - thumb.Top - (Scrolls() ? 0 : p.ThumbH / 2)
                                          : std::int64_t{x} - thumb.Left - (Scrolls() ? 0 : p.ThumbW / 2);
        // Clamped to int32 because the difference is taken in 64 bits.
        drag_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(d, INT32_MIN, INT32_MAX));
        SetState(0, kPressed);
        mode_ = kDragging;
        return;
    }
    for (int n = 0; n < 2; ++n) {
        if (ButtonState(n) != kHover) continue;
        // The first step happens at the press; CapturedUpdate repeats it after kRepeatDelay.
        StepButton(n);
        CaptureLeft();
        SetState(1 + n, kPressed);
        countdown_ = kRepeatDelay;
        mode_ = n == 0 ? kFirstHeld : kSecondHeld;
        return;
    }
    // The track is tried last, only when neither the thumb nor a button shows hover.
    if (HitsTrack(x, y)) PressTrack(x, y);
}

void TVeskSlider::PressTrack(std::int32_t x, std::int32_t y) {
    // The thumb jumps to the pointer and is dragged from there.
    RaiseEvent(onHold_, PR_ONHOLD, {}, false);
    SetState(0, kPressed);
    mode_ = kDragging;
    // With no drag offset, DragValue maps the pointer itself, so the thumb's centre (a slider's)
    // lands under it.
    drag_ = 0;
    ChangeValue(DragValue(x, y));
    CaptureLeft();
}

void TVeskSlider::MouseLeftUp() {
    TVeskControl::MouseLeftUp();
    if (mode_ == kIdle) return;
    // Only a drag raises PR_ONRELEASE; releasing a held button does not.
    if (mode_ == kDragging) RaiseEvent(onRelease_, PR_ONRELEASE, {}, false);
    UpdateHover();
    mode_ = kIdle;
    Invalidate();
}

void TVeskSlider::CapturedUpdate(std::int32_t elapsedMs) {
    // Only held buttons repeat here; other modes return at once.
    if (mode_ != kFirstHeld && mode_ != kSecondHeld) return;
    countdown_ -= elapsedMs;
    if (countdown_ > 0) return;
    // Adding keeps a long frame's overshoot: countdown 10 with 40 ms elapsed goes to -30, then 20,
    // so the next step comes 20 ms later.
    countdown_ += kRepeatInterval;
    // The held button steps only while the pointer stays on it.
    const int n = mode_ == kFirstHeld ? 0 : 1;
    const auto [x, y] = Pointer();
    // Moving off the held button shows it normal and stops the steps; moving back resumes them.
    SetState(1 + n, HitsButton(n, x, y) ? kPressed : kNormal);
    if (ButtonState(n) == kPressed) StepButton(n);
}

void TVeskSlider::MouseWheel(int steps) {
    // Each notch moves the value as an arrow key does.
    if (paused_ || mode_ != kIdle || !Live() || steps == 0) return;
    ChangeValue(std::int64_t{GetValue()} + std::int64_t{smallChange_} * WheelDirection(steps));
}

void TVeskSlider::KeyRepeat() {
    // Without an owner or input only the base class runs.
    if (const TInputState* in = Owner() ? Owner()->Input() : nullptr) {
        const std::vector<int>& keys = in->Repeated();
        const auto counts = [&](int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); };
        const auto [increase, decrease] = ValueKeys();
        const std::int32_t v = GetValue();
        // Increase wins when both keys repeat; at the limit nothing changes and, unlike the
        // buttons, no notify is raised.
        if (counts(increase) && v < max_)
            ChangeValue(std::min<std::int64_t>(max_, std::int64_t{v} + smallChange_));
        else if (counts(decrease) && v > min_)
            ChangeValue(std::max<std::int64_t>(min_, std::int64_t{v} - smallChange_));
    }
    TVeskControl::KeyRepeat();
}

// ---- Saved games. ----

void TVeskSlider::SaveOwnState(TStream& s) const {
    // The order must match LoadOwnState field for field.
    for (const std::string& source : sources_) WriteString(s, source);
    for (std::int32_t v : {min_, max_, value_, smallChange_, alpha_}) WriteInt32(s, v);
    WriteFlag(s, paused_);
    WriteByte(s, orientation_);
    for (const std::string* page : {&onNotify_, &onHold_, &onRelease_, &onIdle_}) WriteString(s, *page);
    WriteFlag(s, captureMask_);
    // The newest fields are last, as LoadOwnState reads them only from their versions on.
    WriteInt32(s, barSize_);
}

void TVeskSlider::LoadOwnState(TStream& s, int version) {
    // Names go into a local copy so the setters can compare against cleared slots.
    std::array<std::string, 3> sources;
    for (std::string& source : sources) source = ReadString(s);
    for (std::int32_t* v : {&min_, &max_, &value_, &smallChange_, &alpha_}) *v = ReadInt32(s);
    paused_ = ReadFlag(s);
    orientation_ = ReadByte(s);
    for (std::string* page : {&onNotify_, &onHold_, &onRelease_, &onIdle_}) *page = ReadString(s);
    // The && short-circuits, so older records read no flag.
    captureMask_ = version >= kCaptureMaskVersion && ReadFlag(s);
    const std::int32_t barSize = version >= kBarSizeVersion ? ReadInt32(s) : 0;

    // The pictures are taken from the cache again through their setters.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Clearing the name defeats SetPicture's early return, so each picture is taken from the
        // cache again.
        sources_[i].clear();
        pictures_[i].Reset();
        SetPicture(static_cast<int>(i), sources[i]);
    }
    SetBarSize(barSize);
    // Run-time pointer state is not saved and always restarts idle.
    states_ = {};
    mode_ = kIdle;
    drag_ = countdown_ = 0;
    // Needed even if nothing changed: min, max and value were read straight into the fields,
    // bypassing RecomputeOffset, and SetBarSize returns early when equal.
    RecomputeSize();
}

}  // namespace vesk
