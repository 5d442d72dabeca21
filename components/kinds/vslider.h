#pragma once

#include <array>
#include <string>
#include <utility>

#include "components/kinds/kinds.h"
#include "components/objects/vcontrol.h"
#include "components/registry/fenkcollection.h"

namespace vesk {

// The sizes of a slider's parts: the track (its length replaced by
// PR_BARSIZE when that is set), one thumb cell and one button cell.
struct TSliderParts {
    std::int32_t TrackW = 0, TrackH = 0;
    std::int32_t ThumbW = 0, ThumbH = 0;
    std::int32_t ButtonW = 0, ButtonH = 0;
};

// Where the parts lie on the screen.
struct TSliderLayout {
    TRect Track, Thumb, First, Second;
};

// The control's size for its parts: 0 x 0 without a track. A slider leaves
// room for half a thumb beyond each end of its track; a scroll bar's thumb
// moves inside the track.
std::pair<std::int32_t, std::int32_t> SliderSize(const TSliderParts& p, bool vertical, bool scroll);
// The pixels the thumb travels from the minimum to the maximum: the track's
// length for a slider, the track less the thumb for a scroll bar (never
// below 0, so a thumb longer than its track stays at the track's start).
std::int64_t ThumbTravel(const TSliderParts& p, bool vertical, bool scroll);
// The parts of a control of size w x h at (x, y) with the thumb off pixels
// from the minimum end.
TSliderLayout SliderLayout(const TSliderParts& p, bool vertical, bool scroll, std::int32_t x, std::int32_t y,
                           std::int32_t w, std::int32_t h, std::int32_t off);

// The slider (kind SLIDER): a value between PR_MIN and PR_MAX shown by a
// thumb on a track between two arrow buttons, built from three pictures
// (track halves: rest and filled; thumb cells: normal, hover, pressed;
// button cells: three for each button). The player drags the thumb, clicks
// the track or the buttons (held buttons repeat), turns the wheel or
// presses the arrow keys; each such change queues PR_ONNOTIFY with the new
// value. Changes made by scripts queue nothing.
class TVeskSlider : public TVeskControl {
public:
    // Pointer modes: idle, dragging the thumb, a button held, the track
    // held before or after the thumb (scroll bars).
    static constexpr int kIdle = 0, kDragging = 1, kFirstHeld = 2, kSecondHeld = 3, kPageBack = 4,
                         kPageOn = 5;
    static constexpr int kNormal = 0, kHover = 1, kPressed = 2;
    // A held button or track steps at the press, again after kRepeatDelay
    // milliseconds, then every kRepeatInterval.
    static constexpr std::int32_t kRepeatDelay = 300, kRepeatInterval = 50;

    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_SLIDER; }

    std::string GetSource() const override { return sources_[0]; }
    void SetSource(const std::string& v) override { SetPicture(0, v); }
    std::string GetThumbSource() const override { return sources_[1]; }
    void SetThumbSource(const std::string& v) override { SetPicture(1, v); }
    std::string GetButtonSource() const override { return sources_[2]; }
    void SetButtonSource(const std::string& v) override { SetPicture(2, v); }
    std::int32_t GetMin() const override { return min_; }
    void SetMin(const std::int32_t& v) override;
    std::int32_t GetMax() const override { return max_; }
    void SetMax(const std::int32_t& v) override;
    // Stored as set, read clamped into the range.
    std::int32_t GetValue() const override;
    void SetValue(const std::int32_t& v) override;
    std::int32_t GetSmallChange() const override { return smallChange_; }
    void SetSmallChange(const std::int32_t& v) override { smallChange_ = v; }
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override { Change(alpha_, v); }
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }
    // Kept in a byte, as it is saved; anything but OT_HORIZONTAL is vertical.
    std::int32_t GetOrientation() const override { return orientation_; }
    void SetOrientation(const std::int32_t& v) override;
    bool GetCaptureMask() const override { return captureMask_; }
    void SetCaptureMask(const bool& v) override { captureMask_ = v; }
    std::int32_t GetBarSize() const override { return barSize_; }
    void SetBarSize(const std::int32_t& v) override;
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override { onNotify_ = v; }
    std::string GetOnHold() const override { return onHold_; }
    void SetOnHold(const std::string& v) override { onHold_ = v; }
    std::string GetOnRelease() const override { return onRelease_; }
    void SetOnRelease(const std::string& v) override { onRelease_ = v; }
    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }

    // ---- Run-time state. ----
    int PointerMode() const { return mode_; }
    int ThumbState() const { return states_[0]; }
    // n: 0 the first (left or top) button, 1 the second.
    int ButtonState(int n) const { return states_[std::size_t(n == 0 ? 1 : 2)]; }
    std::int32_t ThumbOffset() const { return off_; }
    bool Vertical() const { return orientation_ != OT_HORIZONTAL; }
    TSliderParts Parts() const;
    TSliderLayout Layout() const;

    void Draw(TCustomDIBX& dest) override;
    void MouseMoved() override;
    void MouseOut() override;
    void MouseLeftDown() override;
    void MouseLeftUp() override;
    void CapturedUpdate(std::int32_t elapsedMs) override;
    void MouseWheel(int steps) override;
    void KeyRepeat() override;

protected:
    virtual bool Scrolls() const { return false; }
    // The track pressed at (x, y), when neither the thumb nor a button was.
    virtual void PressTrack(std::int32_t x, std::int32_t y);
    virtual void DrawTrack(TCustomDIBX& dest, const TSliderLayout& at);
    // The value the thumb dragged to (x, y) stands for.
    virtual std::int32_t DragValue(std::int32_t x, std::int32_t y) const;
    // The keys that increase and decrease the value.
    virtual std::pair<int, int> ValueKeys() const;
    // What button n (0 first, 1 second) multiplies the small change by.
    virtual int ButtonDirection(int n) const;
    // What a turn of the wheel down (steps > 0) or up multiplies it by.
    virtual int WheelDirection(int steps) const;

    // A change made by the player: the value clamped into the range, then
    // PR_ONNOTIFY with the value as it reads.
    void ChangeValue(std::int64_t value);
    // Takes the left button: the control gets the pointer until release.
    void CaptureLeft();
    bool Live() const { return std::int64_t{max_} - min_ >= 1; }
    bool HitsThumb(std::int32_t x, std::int32_t y) const;
    bool HitsButton(int n, std::int32_t x, std::int32_t y) const;
    bool HitsTrack(std::int32_t x, std::int32_t y) const;
    // The pointer on this control's base.
    std::pair<std::int32_t, std::int32_t> Pointer() const;
    void SetMode(int mode) { mode_ = mode; }
    void SetThumbState(int s) { SetState(0, s); }
    // Pointer less the thumb's origin when the drag began.
    std::int32_t DragOffset() const { return drag_; }
    std::int32_t Countdown() const { return countdown_; }
    void SetCountdown(std::int32_t ms) { countdown_ = ms; }
    // Draws the track picture's left (0) or right (1) half repeated over r,
    // the tiling anchored at (ax, ay).
    void TileTrackHalf(TCustomDIBX& dest, int half, const TRect& r, std::int32_t ax, std::int32_t ay) const;

    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    void SetPicture(int which, const std::string& v);
    void RecomputeSize();
    void RecomputeOffset();
    void SetState(int part, int s);
    void UpdateHover();
    void StepButton(int n);

    // Track, thumb and button pictures, by name and their cache entries.
    std::array<std::string, 3> sources_;
    std::array<TFenkRef, 3> pictures_;
    std::int32_t min_ = 0, max_ = 0, value_ = 0;
    std::int32_t smallChange_ = 0, alpha_ = 0, barSize_ = 0;
    std::uint8_t orientation_ = OT_HORIZONTAL;
    bool paused_ = false, captureMask_ = false;
    std::string onNotify_, onHold_, onRelease_, onIdle_;

    std::int32_t off_ = 0;
    std::array<int, 3> states_{};  // thumb, first button, second button
    int mode_ = kIdle;
    std::int32_t drag_ = 0;
    std::int32_t countdown_ = 0;
};

}  // namespace vesk
