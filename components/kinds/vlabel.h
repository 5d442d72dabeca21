#pragma once

#include <string>
#include <vector>

#include "components/kinds/kinds.h"
#include "components/kinds/picturedraw.h"
#include "components/kinds/vmotioncontrol.h"
#include "gfx/dibx.h"

namespace vesk {

// The caption (kind LABEL, "キャプション"): lines of plain text rendered
// from the glyph cache into a colour surface and an 8-bit coverage
// surface, drawn translucent, additive, zoomed, mirrored or turned. Its
// size is the text's size times the zoom; like a box it can carry a
// motion file that moves it.
class TVeskLabel : public TVeskMotionControl {
public:
    explicit TVeskLabel(TVeskBaseList* owner);
    std::uint8_t CompoType() const override { return LT_LABEL; }

    // The lines joined by CR LF; setting splits at line breaks (a break at
    // the end starts no empty line).
    std::string GetText() const override;
    void SetText(const std::string& v) override;
    std::string GetFontName() const override { return fontName_; }
    void SetFontName(const std::string& v) override { Restyle(fontName_, v); }
    std::int32_t GetFontHeight() const override { return fontHeight_; }
    void SetFontHeight(const std::int32_t& v) override { Restyle(fontHeight_, v); }
    std::int32_t GetLineSpace() const override { return lineSpace_; }
    void SetLineSpace(const std::int32_t& v) override { Restyle(lineSpace_, v); }
    std::int32_t GetFontStyle() const override { return fontStyle_; }
    void SetFontStyle(const std::int32_t& v) override { Restyle(fontStyle_, static_cast<std::uint8_t>(v)); }
    std::int32_t GetFontColor() const override { return fontColor_; }
    void SetFontColor(const std::int32_t& v) override { Restyle(fontColor_, v); }
    std::int32_t GetHAlign() const override { return hAlign_; }
    void SetHAlign(const std::int32_t& v) override { Restyle(hAlign_, static_cast<std::uint8_t>(v)); }
    bool GetAntiAlias() const override { return antiAlias_; }
    void SetAntiAlias(const bool& v) override { Restyle(antiAlias_, v); }
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override { Change(alpha_, v); }
    bool GetFlipH() const override { return flipH_; }
    void SetFlipH(const bool& v) override { Change(flipH_, v); }
    bool GetFlipV() const override { return flipV_; }
    void SetFlipV(const bool& v) override { Change(flipV_, v); }
    std::int32_t GetAngle() const override { return angle_; }
    void SetAngle(const std::int32_t& v) override { Change(angle_, v); }
    std::int32_t GetZoomX() const override { return zoomX_; }
    // Zooms below 1 become 1; the control is resized from the text's size,
    // the text is not rendered again.
    void SetZoomX(const std::int32_t& v) override;
    std::int32_t GetZoomY() const override { return zoomY_; }
    void SetZoomY(const std::int32_t& v) override;

    // The rendered text: its size before the zoom, the rectangle each line
    // was drawn over (in the surfaces' coordinates) and the coverage.
    std::int32_t TextWidth() const { return textWidth_; }
    std::int32_t TextHeight() const { return textHeight_; }
    const std::vector<TRect>& LineRects() const { return lineRects_; }
    const TDIBX& Coverage() const { return coverage_; }

    // Turned captions cover the box their rotated picture walks.
    TRect HitRect() const override;
    // A turned caption is hit where the point, turned back about the
    // anchor, falls inside the text's rectangle.
    TVeskControl* HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) override;
    void Draw(TCustomDIBX& dest) override;
    void ReloadSurfaces() override { Paint(SurfaceDepth()); }

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    // Every field the rendering depends on renders the text again.
    template <typename T>
    void Restyle(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Render();
    }
    // Measures the lines, sizes the control, draws the text into the
    // surfaces at the depth of the base surface.
    void Render();
    void Measure();
    void Paint(int bitCount);
    void ResizeFromText();
    int SurfaceDepth() const;
    TPictureDraw Picture() const;

    std::vector<std::string> lines_;
    std::string fontName_;
    std::int32_t fontHeight_ = 12, lineSpace_ = 0;
    std::uint8_t fontStyle_ = 0;
    std::int32_t alpha_ = 255, fontColor_ = 0;
    std::uint8_t hAlign_ = HA_LEFT;
    bool antiAlias_ = false;
    bool flipH_ = false, flipV_ = false;
    std::int32_t angle_ = 0, zoomX_ = 256, zoomY_ = 256;

    // Per line, the advance of each character; the widest line's width and
    // the lines' height.
    std::vector<std::vector<std::int32_t>> advances_;
    std::int32_t textWidth_ = 0, textHeight_ = 0;
    // The rendered text; turned hit tests read them through const paths.
    mutable TDIBX colour_, coverage_;
    std::vector<TRect> lineRects_;
};

}  // namespace vesk
