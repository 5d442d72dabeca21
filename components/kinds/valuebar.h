#pragma once

#include <cstdint>

#include "gfx/dibx.h"

namespace vesk {

// The arithmetic the value controls (slider, scroll bar, gauge) share: how a
// stored value reads, how a value maps to pixels along a track and back, and
// how half of a two-part picture is repeated over a stretch of the screen.
// Every quantity that may leave the 32-bit range on the way is computed in
// 64 bits or doubles; a range or a length of zero never divides.

// A value as it reads: below the minimum it is the minimum, otherwise at
// most the maximum (so with the minimum above the maximum it reads the one
// or the other).
std::int32_t ClampedValue(std::int64_t value, std::int32_t min, std::int32_t max);

// The pixel offset of value v on a travel of length pixels:
// Round((v - min) / (max - min) * length) with v read clamped; 0 when
// max <= min or the length is not positive.
std::int32_t ValueOffset(std::int32_t value, std::int32_t min, std::int32_t max, std::int64_t length);

// The value that a point pos pixels along a travel of length pixels stands
// for: min + Round((max - min) / length * pos), read clamped. Without a
// travel (length <= 0) or a range (max <= min) the value stays current.
std::int32_t ValueAtPixel(std::int32_t min, std::int32_t max, std::int64_t length, std::int64_t pos,
                          std::int32_t current);

// A bar's length for an amount of a range: Round(length * amount / range),
// kept within 0 … length; 0 without a range.
std::int32_t BarLength(std::int32_t length, double amount, std::int64_t range);

// Part of a picture repeated over a destination rectangle: the tiles lie on
// a grid through the anchor point (a tile's corner is there), so that two
// neighbouring stretches anchored at the same point continue one tiling. A
// mirrored tiling mirrors every tile; anchored at the far edge it is the
// exact mirror image of the plain tiling anchored at the near edge. Only the
// part of the destination inside its clip is visited.
struct TTileStretch {
    TCustomDIBX* Source = nullptr;
    TCustomDIBX* Mask = nullptr;  // 8-bit, the source's geometry, or none
    TRect Part;                   // the part of the source that is repeated
    std::int32_t AnchorX = 0, AnchorY = 0;
    bool FlipH = false, FlipV = false;
    std::int32_t Alpha = 255;  // 1-254 translucent, 255 opaque, 256-511 additive
};
void DrawTileStretch(TCustomDIBX& dest, const TRect& destRect, const TTileStretch& tiles);

}  // namespace vesk
