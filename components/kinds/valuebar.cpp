/*
 * Maps values to pixels and back for the value controls. Ratios are computed in long double,
 * rounded through RoundExtended, then clamped down to 32 bits. DrawTileStretch covers the clipped
 * part of a destination rectangle with copies of a source part. The copies lie on a grid through
 * the anchor, and each tile is drawn cut to the area through DrawSurface.
 */
#include "components/kinds/valuebar.h"

#include <algorithm>
#include <cmath>

#include "gfx/draw_options.h"

namespace vesk {

namespace {

// Clamping to ±2^62 before the cast keeps the rounded value within int64; To32 narrows afterwards.
constexpr long double kRoundLimit = 4611686018427387904.0L;  // 2^62

std::int64_t RoundExtended(long double v) {
    // NaN reads 0, and infinities clamp to the limit; a half rounds to even, so 2.5 gives 2.
    if (std::isnan(v)) return 0;
    // nearbyint rounds in the current mode, which is to nearest, halves to even.
    return static_cast<std::int64_t>(std::nearbyint(std::clamp(v, -kRoundLimit, kRoundLimit)));
}

std::int32_t To32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The origin of the grid cell (anchor + k * size) that holds pos.
std::int64_t CellOrigin(std::int64_t pos, std::int64_t anchor, std::int64_t size) {
    const std::int64_t d = pos - anchor;
    // Floor division, so a pos before the anchor falls in the cell below it. With pos 3, anchor 10
    // and size 4: d is -7, k is -2, and the origin 2 holds 3.
    const std::int64_t k = d >= 0 ? d / size : -((-d + size - 1) / size);
    return anchor + k * size;
}

}  // namespace

std::int32_t ClampedValue(std::int64_t value, std::int32_t min, std::int32_t max) {
    if (value < min) return min;
    return static_cast<std::int32_t>(std::min<std::int64_t>(value, max));
}

std::int32_t ValueOffset(std::int32_t value, std::int32_t min, std::int32_t max, std::int64_t length) {
    if (max <= min || length <= 0) return 0;
    // With value 50, range 0 … 200 and length 101, share is 0.25, giving 25.25 and rounding to 25.
    const long double share = (static_cast<long double>(ClampedValue(value, min, max)) - min) /
                              (static_cast<long double>(max) - min);
    return To32(RoundExtended(share * static_cast<long double>(length)));
}

std::int32_t ValueAtPixel(std::int32_t min, std::int32_t max, std::int64_t length, std::int64_t pos,
                          std::int32_t current) {
    if (max <= min || length <= 0) return current;
    const long double perPixel = (static_cast<long double>(max) - min) / static_cast<long double>(length);
    // The sum is taken in 64 bits and then clamped, so pos before 0 or past length reads min or
    // max. With range 0 … 100 and length 40, pos 5 gives 12.5, which rounds to 12.
    return ClampedValue(min + RoundExtended(perPixel * static_cast<long double>(pos)), min, max);
}

std::int32_t BarLength(std::int32_t length, double amount, std::int64_t range) {
    if (range <= 0 || length <= 0) return 0;
    // With length 200, amount 1 and range 3 the bar is 66.67, giving 67.
    const long double bar = static_cast<long double>(length) * amount / static_cast<long double>(range);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(RoundExtended(bar), 0, length));
}

void DrawTileStretch(TCustomDIBX& dest, const TRect& destRect, const TTileStretch& t) {
    if (!t.Source || t.Alpha < 1) return;
    // The repeated part is cut to the source, so tiles never read outside it.
    const TRect part = Intersect(t.Part, t.Source->BoundsRect());
    const std::int64_t w = part.Width(), h = part.Height();
    if (w <= 0 || h <= 0) return;
    const TRect area = Intersect(destRect, dest.EffectiveClip());
    if (area.IsEmpty()) return;
    // Colour keying is on when the source has a non-negative TransparentColor.
    const TDrawOptions options{.Alpha = t.Alpha, .FlipV = t.FlipV, .FlipH = t.FlipH,
                               .Keyed = t.Source->TransparentColor >= 0, .Mask = t.Mask};
    // Each tile is cut to the area; the part of the source it shows is
    // counted from the tile's near edge, or from its far edge when mirrored.
    for (std::int64_t ty = CellOrigin(area.Top, t.AnchorY, h); ty < area.Bottom; ty += h) {
        const std::int64_t y0 = std::max<std::int64_t>(ty, area.Top), y1 = std::min<std::int64_t>(ty + h, area.Bottom);
        // A mirrored tile shows its rows from the far edge. With h 10, a tile at 0 and the area
        // ending at 4, the plain source offset is 0 and the mirrored one is 6.
        const std::int64_t sTop = part.Top + (t.FlipV ? ty + h - y1 : y0 - ty);
        for (std::int64_t tx = CellOrigin(area.Left, t.AnchorX, w); tx < area.Right; tx += w) {
            const std::int64_t x0 = std::max<std::int64_t>(tx, area.Left),
                               x1 = std::min<std::int64_t>(tx + w, area.Right);
            const std::int64_t sLeft = part.Left + (t.FlipH ? tx + w - x1 : x0 - tx);
            const TRect src = Bounds(static_cast<std::int32_t>(sLeft), static_cast<std::int32_t>(sTop),
                                     static_cast<std::int32_t>(x1 - x0), static_cast<std::int32_t>(y1 - y0));
            DrawSurface(dest, static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), *t.Source, src, options);
        }
    }
}

}  // namespace vesk
