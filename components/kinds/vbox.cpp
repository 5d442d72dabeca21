/*
 * Draws the box component and saves and loads its own fields. The alpha picks additive (256 and
 * up), opaque (255) or blended drawing through FillByAlpha and FrameByAlpha. The frame takes the
 * border width from each edge and the fill covers only what lies inside it. Children are drawn
 * after the box whatever its alpha.
 */
#include "components/kinds/vbox.h"

#include "common/stream_io.h"
#include "gfx/dibx.h"

namespace vesk {

std::int32_t ScaledColour(std::int32_t colour, std::int32_t strength) {
    std::int32_t out = 0;
    // Colour 0x80FF40 at strength 128 gives 0x407F20. Only the low 24 bits are kept.
    for (int shift : {0, 8, 16}) out |= ((colour >> shift & 0xFF) * strength / 256) << shift;
    return out;
}

void FillByAlpha(TCustomDIBX& dest, const TRect& r, std::int32_t colour, std::int32_t alpha) {
    // Alpha 256 … 511 becomes strength 0 … 255.
    if (alpha >= 256)
        dest.AddRect(r, static_cast<TPixel>(dest.ColorToPixel(ScaledColour(colour, alpha - 256))));
    else if (alpha == 255)
        dest.FillRect(r, static_cast<TPixel>(dest.ColorToPixel(colour)));
    else
        dest.BlendRect(r, static_cast<TPixel>(dest.ColorToPixel(colour)), alpha);
}

void FrameByAlpha(TCustomDIBX& dest, const TRect& r, int width, std::int32_t colour, std::int32_t alpha) {
    if (alpha >= 256)
        dest.AddFrameRect(r, width, static_cast<TPixel>(dest.ColorToPixel(ScaledColour(colour, alpha - 256))));
    else if (alpha == 255)
        dest.FrameRect(r, width, static_cast<TPixel>(dest.ColorToPixel(colour)));
    else
        dest.BlendFrameRect(r, width, alpha, static_cast<TPixel>(dest.ColorToPixel(colour)));
}

void TVeskBox::Draw(TCustomDIBX& dest) {
    // Outside 1 … 511 the box itself draws nothing, but children still do.
    if (alpha_ > 0 && alpha_ < 512) {
        const TRect r = ScreenBounds();
        const std::int32_t b = borderWidth_;
        TRect inner = r;
        if (b > 0) {
            // A negative border colour skips the frame, yet the fill still shrinks inside the
            // border.
            if (borderColor_ >= 0) FrameByAlpha(dest, r, b, borderColor_, alpha_);
            // The inner edges are computed in 64 bits, so a large border cannot overflow.
            inner = ClampedBounds(std::int64_t{r.Left} + b, std::int64_t{r.Top} + b,
                                  std::int64_t{r.Right} - r.Left - 2 * std::int64_t{b},
                                  std::int64_t{r.Bottom} - r.Top - 2 * std::int64_t{b});
        }
        if (GetColor() >= 0 && !inner.IsEmpty()) FillByAlpha(dest, inner, GetColor(), alpha_);
    }
    DrawChildren(dest);
}

void TVeskBox::SaveOwnState(TStream& s) const {
    // Written in the order LoadOwnState reads them.
    for (std::int32_t v : {borderWidth_, borderColor_, alpha_}) WriteInt32(s, v);
    SaveMotionFields(s);
    WriteFlag(s, GetAniPaused());
}

void TVeskBox::LoadOwnState(TStream& s, int version) {
    borderWidth_ = ReadInt32(s);
    borderColor_ = ReadInt32(s);
    alpha_ = ReadInt32(s);
    // Versions up to 103 hold only the three integers; the motion fields and the paused flag
    // follow them in later versions.
    if (version <= 103) return;
    LoadMotionFields(s);
    SetAniPaused(ReadFlag(s));
    ApplySource(GetSource());
}

}  // namespace vesk
