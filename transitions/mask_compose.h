#pragma once

#include <cstdint>

#include "transitions/wipe_pixels.h"

namespace vesk::wipe {

// One row of a mask transition: every pixel is the old one where the mask
// is 0, the new one where it is 255, and otherwise the blend of new over old
// weighted by the mask value. With twoLevel the mask holds only 0 and 255 and
// the blend is never needed. Long runs of 0 or 255 are copied whole.
void ComposeRow(std::uint32_t* d, const std::uint32_t* o, const std::uint32_t* n, const std::uint8_t* m, int w,
                bool twoLevel);
void ComposeRow(std::uint16_t* d, const std::uint16_t* o, const std::uint16_t* n, const std::uint8_t* m, int w,
                bool twoLevel, const Fields16& f);

// The mask fade's 32-bit row composed with the mask clamp(level + g - 256,
// 0, 255) made from the grey levels g as it goes: the same pixels as
// filling a mask row and composing it, without writing the mask. Only where
// HasFadeRow() (the processor has AVX-512 and the surfaces use its
// kernels): the grey levels are then read in the same pass as the pictures.
bool HasFadeRow();
void FadeRow(std::uint32_t* d, const std::uint32_t* o, const std::uint32_t* n, const std::uint8_t* g, int w,
             int level);

}  // namespace vesk::wipe
