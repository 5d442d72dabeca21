#pragma once

#include "components/kinds/kinds.h"
#include "components/kinds/vmotioncontrol.h"

namespace vesk {

// The rectangle (kind BOX, "矩形サーフェス"): a fill in PR_COLOR and a frame
// of PR_BORDERWIDTH in PR_BORDERCOLOR, translucent, opaque or additive by
// PR_ALPHA; it can also carry a motion file that moves it.
class TVeskBox : public TVeskMotionControl {
public:
    using TVeskMotionControl::TVeskMotionControl;
    std::uint8_t CompoType() const override { return LT_BOX; }

    std::int32_t GetBorderWidth() const override { return borderWidth_; }
    void SetBorderWidth(const std::int32_t& v) override { Change(borderWidth_, v); }
    std::int32_t GetBorderColor() const override { return borderColor_; }
    void SetBorderColor(const std::int32_t& v) override { Change(borderColor_, v); }
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override { Change(alpha_, v); }

    void Draw(TCustomDIBX& dest) override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    std::int32_t borderWidth_ = 0, borderColor_ = -1, alpha_ = 255;
};

// Each channel of a platform colour times strength / 256: the colour an
// additive draw of that strength adds.
std::int32_t ScaledColour(std::int32_t colour, std::int32_t strength);

// A fill and a frame of a platform colour by the alpha rule: additive from
// 256, opaque at 255, blended below.
void FillByAlpha(TCustomDIBX& dest, const TRect& r, std::int32_t colour, std::int32_t alpha);
void FrameByAlpha(TCustomDIBX& dest, const TRect& r, int width, std::int32_t colour, std::int32_t alpha);

}  // namespace vesk
