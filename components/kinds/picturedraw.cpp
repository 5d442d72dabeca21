/*
 * Describes how a control's picture is drawn and draws it by rotating, copying or stretching.
 * ControlPicture fills a TPictureDraw from the control, and DrawPicture chooses the draw.
 * RotatedBox and RotatedSourcePixel rebuild the rotating draw's geometry with the same ScaleOf
 * values, so invalidation and hit tests match the pixels drawn. BrightnessCopy makes an adjusted
 * copy whose colour key follows the same change.
 */
#include "components/kinds/picturedraw.h"

#include <algorithm>

#include "components/objects/vcontrol.h"
#include "gfx/draw_options.h"
#include "gfx/rotate_geometry.h"

namespace vesk {

namespace {

std::int32_t ScaleOf(std::int32_t shown, std::int32_t source) {
    // Displayed size over source size in 256ths, where 256 is unscaled: shown 200 from source 100
    // gives 512. A zero source gives 0, and the 64-bit product keeps large sizes from overflowing.
    return source > 0 ? static_cast<std::int32_t>(std::int64_t{shown} * 256 / source) : 0;
}

}  // namespace

TPictureDraw ControlPicture(const TVeskControl& c, TCustomDIBX* surface, TCustomDIBX* mask, std::int32_t alpha) {
    TPictureDraw p;
    p.Surface = surface;
    p.Mask = mask;
    p.Dest = c.ScreenBounds();
    p.Alpha = alpha;
    p.Angle = c.GetAngle();
    p.FlipH = c.GetFlipH();
    p.FlipV = c.GetFlipV();
    // A multiple of 256 is whole turns and counts as unrotated, so the pivot and anchor are only
    // worked out for a real rotation.
    if (p.Angle % 256 != 0 && surface) {
        const std::int32_t w = surface->Width(), h = surface->Height();
        // A flip mirrors the offset inside the surface: width 100, offset 10, FlipH gives pivot
        // 89.
        p.PivotX = p.FlipH ? w - c.GetOffsetX() - 1 : c.GetOffsetX();
        p.PivotY = p.FlipV ? h - c.GetOffsetY() - 1 : c.GetOffsetY();
        // The pivot is scaled to the displayed size, added to Dest's top-left, and read back as
        // the bounds' Right and Bottom. Pivot 89 in a 100-wide surface shown 200 wide lands 178
        // pixels right of Dest.Left.
        const TRect anchor = ClampedBounds(p.Dest.Left, p.Dest.Top,
                                           w > 0 ? std::int64_t{p.PivotX} * p.Dest.Width() / w : 0,
                                           h > 0 ? std::int64_t{p.PivotY} * p.Dest.Height() / h : 0);
        p.AnchorX = anchor.Right;
        p.AnchorY = anchor.Bottom;
    }
    return p;
}

void DrawPicture(TCustomDIBX& dest, const TPictureDraw& p) {
    // Nothing is drawn without a surface, with alpha below 1, or into an empty Dest.
    if (!p.Surface || p.Alpha < 1 || p.Dest.IsEmpty()) return;
    TCustomDIBX& s = *p.Surface;
    const TRect all = s.BoundsRect();
    const TDrawOptions options{.Alpha = p.Alpha, .FlipV = p.FlipV, .FlipH = p.FlipH,
                               .Keyed = s.TransparentColor >= 0, .Mask = p.Mask};
    if (p.Angle % 256 != 0) {
        const TRotation rotation{.AnchorX = p.AnchorX, .AnchorY = p.AnchorY, .PivotX = p.PivotX,
                                 .PivotY = p.PivotY, .Angle = p.Angle, .ScaleX = ScaleOf(p.Dest.Width(), s.Width()),
                                 .ScaleY = ScaleOf(p.Dest.Height(), s.Height())};
        return RotateSurface(dest, s, all, rotation, options);
    }
    if (p.Dest.Width() == s.Width() && p.Dest.Height() == s.Height()) {
        if (s.DrawRects.empty()) return DrawSurface(dest, p.Dest.Left, p.Dest.Top, s, all, options);
        for (const TRect& r : s.DrawRects) {
            // Under a flip each rect is mirrored within the displayed area: width 100, rect 10-30,
            // FlipH puts it at Dest.Left + 70.
            const std::int32_t x = p.FlipH ? p.Dest.Left + s.Width() - r.Right : p.Dest.Left + r.Left;
            const std::int32_t y = p.FlipV ? p.Dest.Top + s.Height() - r.Bottom : p.Dest.Top + r.Top;
            DrawSurface(dest, x, y, s, r, options);
        }
        return;
    }
    // Any other size is stretched over the whole surface. The flips travel in options.
    StretchSurface(dest, p.Dest, s, all, options);
}

std::unique_ptr<TDIBX> BrightnessCopy(TDIBX& src, std::int32_t v) {
    auto copy = std::make_unique<TDIBX>(src.Width(), src.Height(), src.BitCount());
    copy->Assign(src);
    // The brightness is |v| capped at 255, as a grey with that level in each channel, in the
    // copy's pixel format.
    const std::int32_t level = std::clamp(v < 0 ? -v : v, 0, 255);
    const auto grey = static_cast<TPixel>(copy->ColorToPixel(level | level << 8 | level << 16));
    auto adjust = [&](TCustomDIBX& s) {
        if (v > 0) s.AddRect(s.BoundsRect(), grey);
        else s.SubRect(s.BoundsRect(), grey);
    };
    copy->TransparentColor = -1;
    // The key is run through the same add or subtract on a 1x1 surface of the same bit depth, so
    // it still equals the adjusted transparent pixels. Without a source key, the copy has none.
    if (src.TransparentColor >= 0) {
        TDIBX key(1, 1, src.BitCount());
        key.SetPixel(0, 0, static_cast<TPixel>(src.TransparentColor));
        adjust(key);
        copy->TransparentColor = static_cast<std::int32_t>(key.GetPixel(0, 0));
    }
    adjust(*copy);
    return copy;
}

namespace {

// The rotating draw's geometry for the picture, with the scale in 256ths
// taken from the displayed size as DrawPicture passes it.
bool GeometryOf(const TPictureDraw& p, TRotateGeometry& g) {
    const TCustomDIBX& s = *p.Surface;
    return RotateGeometry(p.AnchorX, p.AnchorY, p.Angle, p.PivotX, p.PivotY, s.Width(), s.Height(),
                          ScaleOf(p.Dest.Width(), s.Width()), ScaleOf(p.Dest.Height(), s.Height()), g);
}

// Rotation needs a surface, an angle that is not whole turns, and a non-empty surface.
bool Rotates(const TPictureDraw& p) { return p.Surface && p.Angle % 256 != 0 && !p.Surface->BoundsRect().IsEmpty(); }

}  // namespace

TRect RotatedBox(const TPictureDraw& p) {
    if (!Rotates(p)) return p.Dest;
    TRotateGeometry g;
    // If no geometry can be built, the result is a default TRect.
    if (!GeometryOf(p, g)) return {};
    auto edge = [](std::int32_t v) {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit));
    };
    return MakeRect(edge(g.Box.Left), edge(g.Box.Top), edge(g.Box.Right), edge(g.Box.Bottom));
}

bool RotatedSourcePixel(const TPictureDraw& p, std::int32_t x, std::int32_t y, std::int32_t& column,
                        std::int32_t& row) {
    TRotateGeometry g;
    if (!Rotates(p) || !GeometryOf(p, g)) return false;
    // U and V are source coordinates in 16.16 fixed point. Shifting by 16 takes the whole pixel,
    // so u 0x28000 is column 2. Negative values or values at or past the size lie outside the
    // picture.
    const std::int64_t u = g.U(x, y), v = g.V(x, y);
    if (u < 0 || v < 0) return false;
    const std::int64_t w = p.Surface->Width(), h = p.Surface->Height();
    const std::int64_t col = u >> 16, line = v >> 16;
    if (col >= w || line >= h) return false;
    // A flip maps the column back: column 2 of a 100-wide surface under FlipH is 97.
    column = static_cast<std::int32_t>(p.FlipH ? w - 1 - col : col);
    row = static_cast<std::int32_t>(p.FlipV ? h - 1 - line : line);
    return true;
}

}  // namespace vesk
