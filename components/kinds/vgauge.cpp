/*
 * Implements the gauge control's property setters, its animation and its drawing. Setters that
 * affect the picture, orientation or bar size recompute the control's size. SetValue picks an
 * animation: a drop shows a trailing segment that waits and then shrinks, and a rise grows the
 * bar. Update advances that animation each tick through the shared fields displayed_, trailing_,
 * quantity_, countdown_ and state_, and Finish snaps it to the value. Draw tiles the picture's two
 * halves, and LoadOwnState reads fields in the order SaveOwnState writes them and then leaves the
 * gauge idle.
 */
#include "components/kinds/vgauge.h"

#include <algorithm>
#include <cmath>

#include "common/stream_io.h"
#include "components/kinds/valuebar.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// Save versions from which the gauge's record holds these fields.
constexpr int kIdleVersion = 125;
// Older records stop before these fields, so loading them gives an empty PR_ONIDLE and a bar size
// of 0, which means the picture's own size.
constexpr int kBarSizeVersion = 128;

// A quantity of value units cut to a whole number, within a range no
// stored value leaves.
std::int64_t Truncated(double v) {
    // Clamping before the cast matters because converting a double outside the int64 range is
    // undefined behaviour; 9e18 lies just inside it.
    if (std::isnan(v)) return 0;
    return static_cast<std::int64_t>(std::clamp(v, -9.0e18, 9.0e18));
}

}  // namespace

// ---- Properties. ----

std::int32_t TVeskGauge::BarWidth() const {
    if (!picture_) return 0;
    // For a 200 x 20 picture, a horizontal bar is 100 wide when the bar size is 0 and 300 wide
    // when it is 300; a vertical bar is always 100 wide.
    return !Vertical() && barSize_ > 0 ? barSize_ : picture_->Width() / 2;
}

std::int32_t TVeskGauge::BarHeight() const {
    if (!picture_) return 0;
    return Vertical() && barSize_ > 0 ? barSize_ : picture_->Height();
}

void TVeskGauge::RecomputeSize() {
    // The control is invalidated once at the old size and once at the new one, so both areas are
    // repainted.
    Invalidate();
    TVeskControl::SetWidth(BarWidth());
    TVeskControl::SetHeight(BarHeight());
    Invalidate();
}

void TVeskGauge::SetSource(const std::string& v) {
    if (v == source_) return;
    source_ = v;
    picture_.Reset();
    // The old picture is released first, so an empty source or a missing owner leaves no picture,
    // and both bar sizes read 0.
    if (!v.empty() && Owner()) picture_ = Owner()->Images().Acquire(v);
    RecomputeSize();
}

void TVeskGauge::SetOrientation(const std::int32_t& v) {
    // Only the low 8 bits are kept, so 257 compares and stores as 1.
    const auto o = static_cast<std::uint8_t>(v);
    if (o == orientation_) return;
    orientation_ = o;
    RecomputeSize();
}

void TVeskGauge::SetBarSize(const std::int32_t& v) {
    if (v == barSize_) return;
    barSize_ = v;
    RecomputeSize();
}

void TVeskGauge::RangeChanged() {
    // A running animation goes on from its quantity.
    trailing_ = 0;
    // Snapping to the newly clamped value keeps the bar inside the new range: with value 80,
    // lowering the maximum from 100 to 50 shows 50.
    displayed_ = GetValue();
    Invalidate();
}

void TVeskGauge::SetMin(const std::int32_t& v) {
    if (v == min_) return;
    min_ = v;
    RangeChanged();
}

void TVeskGauge::SetMax(const std::int32_t& v) {
    if (v == max_) return;
    max_ = v;
    RangeChanged();
}

std::int32_t TVeskGauge::GetValue() const { return ClampedValue(value_, min_, max_); }

void TVeskGauge::SetValue(const std::int32_t& v) {
    if (v == value_) return;
    // The clamped values are compared, so with range 0 to 100, changing the value from 150 to 120
    // reads 100 both times and takes the growing branch, which finishes on the next tick.
    const std::int32_t before = GetValue();
    value_ = v;
    const std::int32_t after = GetValue();
    if (after < before) {
        displayed_ = after;
        // The difference is taken in 64 bits, so even the extremes of int32 cannot overflow.
        // Dropping from 80 to 30 shows 30 with a trailing segment of 50 that waits delay_ ms.
        trailing_ = std::int64_t{before} - after;
        quantity_ = static_cast<double>(trailing_);
        countdown_ = delay_;
        state_ = kTrailing;
    } else {
        trailing_ = 0;
        // Growth starts from what is shown now, which, during a running drop, is already the lower
        // value.
        quantity_ = static_cast<double>(displayed_);
        state_ = kGrowing;
    }
    Invalidate();
}

// ---- Animation. ----

void TVeskGauge::Finish() {
    displayed_ = GetValue();
    trailing_ = 0;
    state_ = kIdle;
    Invalidate();
}

bool TVeskGauge::Update(std::int32_t elapsedMs) {
    // When the base class's Update reports true, the gauge's animation does not advance this tick.
    if (TVeskControl::Update(elapsedMs)) return true;
    if (state_ == kIdle) return false;
    // The range is taken in 64 bits because max_ - min_ can exceed int32.
    const std::int64_t range = std::int64_t{max_} - min_;
    const bool moves = duration_ > 0 && range > 0;
    // The whole range per duration.
    const double step = moves ? static_cast<double>(range) / duration_ * elapsedMs : 0;
    if (state_ == kTrailing) {
        if (countdown_ > 0) {
            // The tick that runs the countdown down to 0 or below does not also shrink; shrinking
            // begins on the next tick.
            countdown_ -= elapsedMs;
            return false;
        }
        if (!moves) {
            Finish();
            return false;
        }
        quantity_ -= step;
        // quantity_ keeps the fractions, so slow rates still progress. With trailing 50 and a step
        // of 1.6, the quantity reaches 0.4 after 31 ticks, truncates to 0 and finishes.
        trailing_ = Truncated(quantity_);
        if (trailing_ < 1) Finish();
        Invalidate();
    } else if (state_ == kGrowing) {
        if (!moves) {
            Finish();
            return false;
        }
        quantity_ += step;
        displayed_ = Truncated(quantity_);
        // Reaching or overshooting the value makes Finish snap displayed_ to it exactly.
        if (displayed_ >= GetValue()) Finish();
        Invalidate();
    }
    return false;
}

// ---- Drawing. ----

void TVeskGauge::Draw(TCustomDIBX& dest) {
    // Without a picture or any frame, only the children are drawn.
    const TFenkItemFrame* f = picture_ && picture_->FrameCount() > 0 ? &picture_->Frame(0) : nullptr;
    if (f && GetWidth() > 0 && GetHeight() > 0 && !Intersect(ScreenBounds(), dest.EffectiveClip()).IsEmpty()) {
        const std::int64_t range = std::int64_t{max_} - min_;
        const std::int32_t len = Vertical() ? BarHeight() : BarWidth();
        const std::int32_t b1 = BarLength(len, static_cast<double>(displayed_ - min_), range);
        // The trailing length is capped so that bar and segment together never exceed len.
        const std::int32_t b2 = std::min(BarLength(len, static_cast<double>(trailing_), range), len - b1);
        const std::int64_t x = ScreenX(), y = ScreenY();
        const std::int32_t half = f->Surface->Width() / 2;
        TTileStretch tiles;
        tiles.Source = f->Surface.get();
        tiles.Mask = f->Mask.get();
        tiles.Alpha = alpha_;
        auto stretch = [&](int part, const TRect& r) {
            tiles.Part = Bounds(part * half, 0, half, f->Surface->Height());
            DrawTileStretch(dest, r, tiles);
        };
        // The bar and the trailing segment continue one tiling from the
        // edge the bar grows from.
        if (!Vertical()) {
            const std::int32_t h = f->Surface->Height();
            tiles.AnchorY = static_cast<std::int32_t>(y);
            if (!reverse_) {
                tiles.AnchorX = static_cast<std::int32_t>(x);
                // Part 0, the picture's left half, is the bar, drawn from the left edge; part 1,
                // the right half, is the trailing segment, placed right after it.
                stretch(0, ClampedBounds(x, y, b1, h));
                stretch(1, ClampedBounds(x + b1, y, b2, h));
            } else {
                // Reversed, the tiling is anchored at the right end and flipped, so the bar grows
                // leftwards and the segment lies to its left.
                tiles.AnchorX = ClampedBounds(x + len, y, 0, 0).Left;
                tiles.FlipH = true;
                stretch(0, ClampedBounds(x + len - b1, y, b1, h));
                stretch(1, ClampedBounds(x + len - b1 - b2, y, b2, h));
            }
        } else {
            tiles.AnchorX = static_cast<std::int32_t>(x);
            if (!reverse_) {
                // A vertical bar grows upwards from its bottom edge, with the trailing segment
                // above it.
                tiles.AnchorY = ClampedBounds(x, y + len, 0, 0).Top;
                stretch(0, ClampedBounds(x, y + len - b1, half, b1));
                stretch(1, ClampedBounds(x, y + len - b1 - b2, half, b2));
            } else {
                tiles.AnchorY = static_cast<std::int32_t>(y);
                tiles.FlipV = true;
                // Reversed vertically, the bar grows downwards from the top, flipped.
                stretch(0, ClampedBounds(x, y, half, b1));
                stretch(1, ClampedBounds(x, y + b1, half, b2));
            }
        }
    }
    // Children are drawn whether or not the bar was.
    DrawChildren(dest);
}

// ---- Saved games. ----

void TVeskGauge::SaveOwnState(TStream& s) const {
    // The order must match LoadOwnState; the on-idle event and the bar size come last, so older
    // records can end before them.
    WriteString(s, source_);
    for (std::int32_t v : {min_, max_, value_, alpha_}) WriteInt32(s, v);
    WriteFlag(s, paused_);
    WriteByte(s, orientation_);
    WriteInt32(s, duration_);
    WriteInt32(s, delay_);
    WriteFlag(s, reverse_);
    WriteString(s, onIdle_);
    WriteInt32(s, barSize_);
}

void TVeskGauge::LoadOwnState(TStream& s, int version) {
    const std::string source = ReadString(s);
    for (std::int32_t* v : {&min_, &max_, &value_, &alpha_}) *v = ReadInt32(s);
    paused_ = ReadFlag(s);
    orientation_ = ReadByte(s);
    duration_ = ReadInt32(s);
    delay_ = ReadInt32(s);
    reverse_ = ReadFlag(s);
    onIdle_ = version >= kIdleVersion ? ReadString(s) : std::string();
    const std::int32_t barSize = version >= kBarSizeVersion ? ReadInt32(s) : 0;

    // Clearing source_ stops SetSource returning early on an equal name and makes it acquire the
    // picture again.
    source_.clear();
    picture_.Reset();
    SetSource(source);
    SetBarSize(barSize);
    RecomputeSize();
    // A loaded gauge shows its value without animating towards it.
    displayed_ = GetValue();
    trailing_ = 0;
    state_ = kIdle;
    // The gauge is idle, so the animation's working values are reset too.
    quantity_ = 0;
    countdown_ = 0;
}

}  // namespace vesk
