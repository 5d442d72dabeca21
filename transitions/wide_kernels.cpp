/*
 * Picks which builds of the transition row loops run, from the processor's features and the pixel
 * kernel set in use, compared by address.
 */
#include "transitions/wide_kernels.h"

#include "gfx/pixel_kernels.h"

namespace vesk::wipe {

bool UseWideKernels() {
#if VESK_WIPE_HAS_AVX2
    return pixel::CpuHasAvx2() && &pixel::Kernels() != &pixel::BaselineKernels();
#else
    return false;
#endif
}

bool UseAvx512Kernels() {
#if VESK_WIPE_HAS_AVX2
    if (!pixel::CpuHasAvx512()) return false;
    const pixel::PixelKernels* k = &pixel::Kernels();
    // Any set other than the baseline and AVX2 ones counts as chosen for AVX-512.
    return k != &pixel::BaselineKernels() && k != &pixel::Avx2Kernels();
#else
    return false;
#endif
}

}  // namespace vesk::wipe
