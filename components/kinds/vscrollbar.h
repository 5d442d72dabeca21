#pragma once

#include "components/kinds/vslider.h"

namespace vesk {

// The scroll bar (kind SCROLLBAR): a slider whose thumb moves inside the
// track, whose track picture's right half is the pressed look, and whose
// track pages by PR_LARGECHANGE towards the pointer while it is held.
// Its minimum is at the left or the top; Down increases a vertical one.
class TVeskScrollbar : public TVeskSlider {
public:
    using TVeskSlider::TVeskSlider;
    std::uint8_t CompoType() const override { return LT_SCROLLBAR; }

    std::int32_t GetLargeChange() const override { return largeChange_; }
    void SetLargeChange(const std::int32_t& v) override { largeChange_ = v; }
    // Whether the held track shows its pressed look.
    bool TrackPressed() const { return pressedTrack_; }

    void MouseLeftUp() override;
    void CapturedUpdate(std::int32_t elapsedMs) override;

protected:
    bool Scrolls() const override { return true; }
    void PressTrack(std::int32_t x, std::int32_t y) override;
    void DrawTrack(TCustomDIBX& dest, const TSliderLayout& at) override;
    std::int32_t DragValue(std::int32_t x, std::int32_t y) const override;
    std::pair<int, int> ValueKeys() const override;
    int ButtonDirection(int n) const override { return n == 0 ? -1 : 1; }
    int WheelDirection(int steps) const override { return steps > 0 ? 1 : -1; }
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    void SetPressedTrack(bool on);
    // One page back (mode 4) or on (mode 5).
    void Page();

    std::int32_t largeChange_ = 0;
    bool pressedTrack_ = false;
};

}  // namespace vesk
