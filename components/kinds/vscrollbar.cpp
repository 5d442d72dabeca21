/*
 * Adds paging to the slider: pressing the track moves the value by largeChange_ toward the press,
 * again after kRepeatDelay and then every kRepeatInterval while the left button stays captured,
 * until the thumb reaches the pointer or the pointer leaves the track. pressedTrack_ tracks
 * whether the track shows its pressed look, which DrawTrack draws by splitting the track at the
 * thumb. largeChange_ is saved after the slider's own state; the pressed look is never restored
 * from a save.
 */
#include "components/kinds/vscrollbar.h"

#include <algorithm>

#include "common/stream_io.h"
#include "components/kinds/valuebar.h"

namespace vesk {

namespace {

constexpr int kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

}  // namespace

std::pair<int, int> TVeskScrollbar::ValueKeys() const {
    return Vertical() ? std::pair{kDown, kUp} : std::pair{kRight, kLeft};
}

std::int32_t TVeskScrollbar::DragValue(std::int32_t x, std::int32_t y) const {
    // A thumb as long as its track or longer has nowhere to go: the value
    // stays.
    const std::int64_t travel = ThumbTravel(Parts(), Vertical(), true);
    const TRect track = Layout().Track;
    // The pointer's distance from the track's start, in 64 bits so that subtracting the start and
    // the drag offset cannot overflow.
    const std::int64_t along = Vertical() ? std::int64_t{y} - track.Top : std::int64_t{x} - track.Left;
    return ValueAtPixel(GetMin(), GetMax(), travel, along - DragOffset(), GetValue());
}

void TVeskScrollbar::SetPressedTrack(bool on) {
    if (on == pressedTrack_) return;
    pressedTrack_ = on;
    Invalidate();
}

void TVeskScrollbar::Page() {
    const int direction = PointerMode() == kPageBack ? -1 : 1;
    // Summed in 64 bits and handed to ChangeValue.
    ChangeValue(std::int64_t{GetValue()} + std::int64_t{largeChange_} * direction);
}

void TVeskScrollbar::PressTrack(std::int32_t x, std::int32_t y) {
    SetPressedTrack(true);
    SetCountdown(kRepeatDelay);
    const TRect thumb = Layout().Thumb;
    // A thumb before the press point pages on (value up), otherwise back.
    const bool thumbBefore = Vertical() ? thumb.Top < y : thumb.Left < x;
    SetMode(thumbBefore ? kPageOn : kPageBack);
    Page();
    CaptureLeft();
}

void TVeskScrollbar::CapturedUpdate(std::int32_t elapsedMs) {
    TVeskSlider::CapturedUpdate(elapsedMs);
    const int mode = PointerMode();
    if (mode != kPageBack && mode != kPageOn) return;
    SetCountdown(Countdown() - elapsedMs);
    if (Countdown() > 0) return;
    // Adding keeps the rate even when an update overshoots: a countdown of -30 and an interval of
    // 50 give 20.
    SetCountdown(Countdown() + kRepeatInterval);
    const auto [x, y] = Pointer();
    if (!HitsTrack(x, y)) {
        SetPressedTrack(false);
        return;
    }
    // Paging stops once the thumb has reached the pointer.
    const TRect thumb = Layout().Thumb;
    const std::int32_t p = Vertical() ? y : x;
    // Paging back stops once the pointer is at or past the thumb's start; paging on stops once it
    // is before the thumb's end.
    const bool reached = mode == kPageBack ? p >= (Vertical() ? thumb.Top : thumb.Left)
                                           : p < (Vertical() ? thumb.Bottom : thumb.Right);
    if (reached) {
        SetPressedTrack(false);
        return;
    }
    Page();
    SetPressedTrack(true);
}

void TVeskScrollbar::MouseLeftUp() {
    TVeskSlider::MouseLeftUp();
    SetPressedTrack(false);
}

void TVeskScrollbar::DrawTrack(TCustomDIBX& dest, const TSliderLayout& at) {
    // The left half is the track, the right half its pressed look, shown
    // while paging between the track's start and the thumb's centre (paging
    // back) or from there on (paging on).
    const TRect& t = at.Track;
    const int mode = PointerMode();
    if (!pressedTrack_ || (mode != kPageBack && mode != kPageOn)) {
        TileTrackHalf(dest, 0, t, t.Left, t.Top);
        return;
    }
    const TSliderParts p = Parts();
    const std::int64_t length = Vertical() ? t.Height() : t.Width();
    const std::int64_t thumb = Vertical() ? p.ThumbH : p.ThumbW;
    // Clamped so a thumb offset outside the track still splits within it.
    const auto split = static_cast<std::int32_t>(std::clamp<std::int64_t>(thumb / 2 + ThumbOffset(), 0, length));
    // Half 1, the pressed look, goes before the split when paging back and after it when paging
    // on.
    const int before = mode == kPageBack ? 1 : 0;
    if (Vertical()) {
        TileTrackHalf(dest, before, MakeRect(t.Left, t.Top, t.Right, t.Top + split), t.Left, t.Top);
        TileTrackHalf(dest, 1 - before, MakeRect(t.Left, t.Top + split, t.Right, t.Bottom), t.Left, t.Top);
    } else {
        TileTrackHalf(dest, before, MakeRect(t.Left, t.Top, t.Left + split, t.Bottom), t.Left, t.Top);
        TileTrackHalf(dest, 1 - before, MakeRect(t.Left + split, t.Top, t.Right, t.Bottom), t.Left, t.Top);
    }
}

void TVeskScrollbar::SaveOwnState(TStream& s) const {
    TVeskSlider::SaveOwnState(s);
    WriteInt32(s, largeChange_);
}

void TVeskScrollbar::LoadOwnState(TStream& s, int version) {
    TVeskSlider::LoadOwnState(s, version);
    largeChange_ = ReadInt32(s);
    // The pressed look is reset, since no paging is in progress after a load.
    pressedTrack_ = false;
}

}  // namespace vesk
