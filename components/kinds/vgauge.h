#pragma once

#include <string>

#include "components/kinds/kinds.h"
#include "components/objects/vcontrol.h"
#include "components/registry/fenkcollection.h"

namespace vesk {

// The gauge (kind GAUGE): a bar that shows PR_VALUE between PR_MIN and
// PR_MAX from one picture, its left half the bar and its right half the
// trailing segment. A rise grows the bar at the rate of the whole range per
// PR_DURATION milliseconds; a drop shows the new bar at once with the lost
// part as a trailing segment that waits PR_DELAY milliseconds and then
// shrinks at the same rate. Display only: the player cannot change it.
class TVeskGauge : public TVeskControl {
public:
    // Animation states.
    static constexpr int kIdle = 0, kTrailing = 100, kGrowing = 200;

    using TVeskControl::TVeskControl;
    std::uint8_t CompoType() const override { return LT_GAUGE; }

    std::string GetSource() const override { return source_; }
    void SetSource(const std::string& v) override;
    std::int32_t GetMin() const override { return min_; }
    void SetMin(const std::int32_t& v) override;
    std::int32_t GetMax() const override { return max_; }
    void SetMax(const std::int32_t& v) override;
    // Stored as set, read clamped into the range.
    std::int32_t GetValue() const override;
    void SetValue(const std::int32_t& v) override;
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override { Change(alpha_, v); }
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }
    // Kept in a byte, as it is saved; anything but OT_HORIZONTAL is vertical.
    std::int32_t GetOrientation() const override { return orientation_; }
    void SetOrientation(const std::int32_t& v) override;
    std::int32_t GetDuration() const override { return duration_; }
    void SetDuration(const std::int32_t& v) override { duration_ = v; }
    std::int32_t GetDelay() const override { return delay_; }
    void SetDelay(const std::int32_t& v) override { delay_ = v; }
    bool GetReverse() const override { return reverse_; }
    void SetReverse(const bool& v) override { Change(reverse_, v); }
    std::int32_t GetBarSize() const override { return barSize_; }
    void SetBarSize(const std::int32_t& v) override;
    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }
    bool GetPlaying() const override { return state_ != kIdle; }

    // ---- Run-time state. ----
    int AnimationState() const { return state_; }
    std::int64_t Displayed() const { return displayed_; }
    std::int64_t Trailing() const { return trailing_; }
    bool Vertical() const { return orientation_ != OT_HORIZONTAL; }
    // The bar's size: half the picture's width by its height, the length
    // along the orientation replaced by PR_BARSIZE when that is set.
    std::int32_t BarWidth() const;
    std::int32_t BarHeight() const;

    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    void RecomputeSize();
    void RangeChanged();
    void Finish();

    std::string source_;
    TFenkRef picture_;
    std::int32_t min_ = 0, max_ = 0, value_ = 0, alpha_ = 0;
    std::int32_t duration_ = 0, delay_ = 0, barSize_ = 0;
    std::uint8_t orientation_ = OT_HORIZONTAL;
    bool paused_ = false, reverse_ = false;
    std::string onIdle_;

    // What the bar shows and the trailing segment, in value units.
    std::int64_t displayed_ = 0, trailing_ = 0;
    int state_ = kIdle;
    double quantity_ = 0;
    std::int32_t countdown_ = 0;
};

}  // namespace vesk
