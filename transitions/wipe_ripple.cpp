#include "transitions/wipe_ripple.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "transitions/locked_frames.h"
#include "transitions/wide_kernels.h"
#include "transitions/wipe_math.h"

#if VESK_WIPE_HAS_AVX2
#include <immintrin.h>
#endif

namespace vesk {

TWipeRipple::TWipeRipple(TCustomDIBX& target, TCustomDIBX& old, TCustomDIBX& nw) : TCustomWipe(target, old, nw) {
    const int cx = std::max(Width(), 0) / 2, cy = std::max(Height(), 0) / 2;
    const std::size_t cells = std::size_t(cx) * std::size_t(cy);
    RingDistance.resize(cells);
    RingCos.resize(cells);
    RingSin.resize(cells);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x) {
            const std::size_t i = std::size_t(y) * std::size_t(cx) + std::size_t(x);
            const double dx = x - cx, dy = y - cy, theta = std::atan2(dy, dx);
            RingDistance[i] = std::uint16_t(wipe::Round(std::sqrt(dx * dx + dy * dy)));
            RingCos[i] = std::int32_t(wipe::Round(65536 * std::cos(theta)));
            RingSin[i] = std::int32_t(wipe::Round(65536 * std::sin(theta)));
        }
    Wave.assign(std::size_t((2 * std::min(cx, cy)) / 3), 0);
    FillWave(5);
}

void TWipeRipple::FillWave(std::int32_t amplitude) {
    const int tooth = Tooth();
    if (tooth < 1) return;
    for (std::size_t i = 0; i < Wave.size(); ++i)
        Wave[i] = std::int32_t(std::int64_t(int(i) % tooth) * amplitude / tooth);
}

void TWipeRipple::SetParam(int index, std::int32_t value) {
    TCustomWipe::SetParam(index, value);
    if (index == 0) FillWave(value);
}

namespace {

// Where the band cells x0 .. x0 + n - 1 of quarter row y and their three
// mirror pixels read New: the point `radius` from the centre along the
// cell's direction (mirrored likewise), or the cell's own place when that
// point is off the screen, as indexes from New's row 0 with `stride` pixels
// between rows: `upper` and `upperMirror` for row y, `lower` and
// `lowerMirror` for row h - 1 - y. The radius arithmetic runs in 32 bits,
// which the vectoriser can widen, whenever the radius times 65536 fits
// (every screen with ripples of ordinary height).
template <class I>
VESK_WIPE_INLINE void RippleSources(const std::uint16_t* __restrict dist, const std::int32_t* __restrict cos,
                                    const std::int32_t* __restrict sin, const std::int32_t* __restrict wave,
                                    std::int32_t* __restrict upper, std::int32_t* __restrict upperMirror,
                                    std::int32_t* __restrict lower, std::int32_t* __restrict lowerMirror, int x0, int n,
                                    int y, int w, int h, std::int32_t stride, I lastIndex) {
    const int cx = w / 2, cy = h / 2;
    for (int k = 0; k < n; ++k) {
        const int x = x0 + k;
        const I d = dist[x];
        const I radius = d + wave[d + lastIndex];
        const I sx = radius * cos[x] / 65536 + cx, sy = radius * sin[x] / 65536 + cy;
        const bool inside = (sx >= 0) & (sx < w) & (sy >= 0) & (sy < h);
        const std::int32_t ax = inside ? std::int32_t(sx) : x, ay = inside ? std::int32_t(sy) : y;
        upper[k] = ay * stride + ax;
        upperMirror[k] = ay * stride + w - 1 - ax;
        lower[k] = (h - 1 - ay) * stride + ax;
        lowerMirror[k] = (h - 1 - ay) * stride + w - 1 - ax;
    }
}

struct TRippleSources32 {
    template <class... Args>
    VESK_WIPE_INLINE void operator()(Args... args) const {
        RippleSources<std::int32_t>(args...);
    }
};

// The band cells x0 .. x0 + n - 1 of target row d and their mirrors,
// read through their indexes.
struct TRippleGather {
    template <class P>
    VESK_WIPE_INLINE void operator()(P* __restrict d, const P* __restrict row0, const std::int32_t* __restrict at,
                                     const std::int32_t* __restrict mirror, int x0, int n, int w) const {
        for (int k = 0; k < n; ++k) {
            d[x0 + k] = row0[at[k]];
            d[w - 1 - x0 - k] = row0[mirror[k]];
        }
    }
};

#if VESK_WIPE_HAS_AVX2
VESK_WIPE_AVX2 inline __m256i Gather(const std::uint32_t* base, __m256i at) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base), at, 4);
}

VESK_WIPE_AVX2 inline __m256i Load8(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

VESK_WIPE_AVX2 inline void Store8(std::uint32_t* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

// v / 65536 truncated toward zero, as the division of int32 does.
VESK_WIPE_AVX2 inline __m256i Over65536(__m256i v) {
    return _mm256_srai_epi32(_mm256_add_epi32(v, _mm256_srli_epi32(_mm256_srai_epi32(v, 31), 16)), 16);
}

// Cells x0 .. x0 + n - 1 of quarter row y in both target rows, as
// RippleSources and TRippleGather compute them, eight cells at a time with
// hardware gathers (the vectoriser emulates them with single loads) and
// without the index rows in between. Answers the cells done; the caller
// does the rest.
VESK_WIPE_AVX2 int RippleCellsWide(std::uint32_t* upperRow, std::uint32_t* lowerRow, const std::uint32_t* row0,
                                   const std::uint16_t* dist, const std::int32_t* cos, const std::int32_t* sin,
                                   const std::int32_t* wave, int x0, int n, int y, int w, int h, std::int32_t stride,
                                   int waveSize, std::int32_t lastIndex) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i reversed = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i cxv = _mm256_set1_epi32(w / 2), cyv = _mm256_set1_epi32(h / 2);
    const __m256i wv = _mm256_set1_epi32(w), hv = _mm256_set1_epi32(h), none = _mm256_set1_epi32(-1);
    const __m256i strideV = _mm256_set1_epi32(stride);
    const __m256i lastRow = _mm256_set1_epi32(h - 1), lastCol = _mm256_set1_epi32(w - 1);
    int k = 0;
    if (waveSize < 8) return k;
    for (; k + 8 <= n; k += 8) {
        const int x = x0 + k;
        const __m256i d = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dist + x)));
        // Distances fall by at most one a cell, so the eight ripple offsets
        // lie in one window of eight wave entries, kept inside the wave.
        const int window = std::min(dist[x + 7] + lastIndex, waveSize - 8);
        const __m256i offsets = _mm256_permutevar8x32_epi32(
            Load8(wave + window), _mm256_sub_epi32(d, _mm256_set1_epi32(window - lastIndex)));
        const __m256i radius = _mm256_add_epi32(d, offsets);
        const __m256i sx = _mm256_add_epi32(Over65536(_mm256_mullo_epi32(radius, Load8(cos + x))), cxv);
        const __m256i sy = _mm256_add_epi32(Over65536(_mm256_mullo_epi32(radius, Load8(sin + x))), cyv);
        const __m256i inside = _mm256_and_si256(
            _mm256_and_si256(_mm256_cmpgt_epi32(sx, none), _mm256_cmpgt_epi32(wv, sx)),
            _mm256_and_si256(_mm256_cmpgt_epi32(sy, none), _mm256_cmpgt_epi32(hv, sy)));
        const __m256i ax = _mm256_blendv_epi8(_mm256_add_epi32(_mm256_set1_epi32(x), lanes), sx, inside);
        const __m256i ay = _mm256_blendv_epi8(_mm256_set1_epi32(y), sy, inside);
        const __m256i mx = _mm256_sub_epi32(lastCol, ax);
        const __m256i up = _mm256_mullo_epi32(ay, strideV);
        const __m256i down = _mm256_mullo_epi32(_mm256_sub_epi32(lastRow, ay), strideV);
        // The mirror cells run leftward from column w - 1 - x.
        Store8(upperRow + x, Gather(row0, _mm256_add_epi32(up, ax)));
        Store8(upperRow + w - 8 - x, _mm256_permutevar8x32_epi32(Gather(row0, _mm256_add_epi32(up, mx)), reversed));
        Store8(lowerRow + x, Gather(row0, _mm256_add_epi32(down, ax)));
        Store8(lowerRow + w - 8 - x, _mm256_permutevar8x32_epi32(Gather(row0, _mm256_add_epi32(down, mx)), reversed));
    }
    return k;
}
#endif

template <class P>
void Ripple(const TWipeRipple& r, const wipe::TLockedFrames& f, std::int64_t front, bool narrow) {
    const int w = r.Width(), h = r.Height(), cx = w / 2, cy = h / 2;
    const std::int64_t band = std::int64_t(r.Wave.size());
    // The old picture shows where the front has not arrived (d > front),
    // the new one where the ring has passed (d < front - band + 1).
    const std::int64_t oldBeyond = front, newBelow = front - band + 1;
    const auto stride = std::int32_t(r.New->Pitch() / int(sizeof(P)));
    const P* row0 = f.New<P>(0);
    std::vector<std::int32_t> indexes(4 * static_cast<std::size_t>(cx));
    std::int32_t* const upper = indexes.data();
    std::int32_t *const upperMirror = upper + cx, *const lower = upper + 2 * cx, *const lowerMirror = upper + 3 * cx;
    for (int y = 0; y < cy; ++y) {
        const std::size_t rowStart = std::size_t(y) * std::size_t(cx);
        const std::uint16_t* dist = r.RingDistance.data() + rowStart;
        // Distances fall toward the centre along the row, so the row is old
        // pixels, then the ring, then new pixels, found by halving.
        const int ringFrom = int(std::partition_point(dist, dist + cx, [&](int d) { return d > oldBeyond; }) - dist);
        const int newFrom =
            int(std::partition_point(dist + ringFrom, dist + cx, [&](int d) { return d >= newBelow; }) - dist);
        const int rows[2] = {y, h - 1 - y};
        for (const int row : rows) {
            P* d = f.Target<P>(row);
            auto copy = [&](const P* s, int from, int to) {
                std::memcpy(d + from, s + from, std::size_t(to - from) * sizeof(P));
                std::memcpy(d + w - to, s + w - to, std::size_t(to - from) * sizeof(P));
            };
            copy(f.Old<P>(row), 0, ringFrom);
            copy(f.New<P>(row), newFrom, cx);
        }
        const int n = newFrom - ringFrom;
        if (n <= 0) continue;
        const std::int32_t *cos = r.RingCos.data() + rowStart, *sin = r.RingSin.data() + rowStart;
        int done = 0;
#if VESK_WIPE_HAS_AVX2
        if constexpr (sizeof(P) == 4)
            if (narrow && wipe::UseWideKernels())
                done = RippleCellsWide(f.Target<P>(y), f.Target<P>(h - 1 - y), row0, dist, cos, sin, r.Wave.data(),
                                       ringFrom, n, y, w, h, stride, int(band), std::int32_t(band - 1 - front));
#endif
        const int from = ringFrom + done, rest = n - done;
        if (rest == 0) continue;
        if (narrow)
            wipe::RunRow(TRippleSources32{}, dist, cos, sin, r.Wave.data(), upper, upperMirror, lower, lowerMirror,
                         from, rest, y, w, h, stride, std::int32_t(band - 1 - front));
        else
            RippleSources<std::int64_t>(dist, cos, sin, r.Wave.data(), upper, upperMirror, lower, lowerMirror, from,
                                        rest, y, w, h, stride, band - 1 - front);
        wipe::RunRow(TRippleGather{}, f.Target<P>(y), row0, upper, upperMirror, from, rest, w);
        wipe::RunRow(TRippleGather{}, f.Target<P>(h - 1 - y), row0, lower, lowerMirror, from, rest, w);
    }
}

}  // namespace

bool TWipeRipple::Step() {
    if (!BeginStep() || Tooth() < 1) return true;
    const int cx = Width() / 2, cy = Height() / 2;
    const std::int64_t reach = wipe::Round(std::sqrt(double(cx) * cx + double(cy) * cy));
    const std::int64_t front = wipe::Scale(reach + std::int64_t(Wave.size()), Elapsed(), Duration);
    const wipe::TLockedFrames frames(*this);
    if (!frames) return false;
    // Radii stay below reach plus the highest ripple; times 65536 they must
    // fit 31 bits for the 32-bit arithmetic.
    std::int64_t highest = 0;
    for (const std::int32_t v : Wave) highest = std::max<std::int64_t>(highest, std::abs(std::int64_t(v)));
    const bool narrow = (reach + highest) < 32767;
    if (BitCount() == 32) Ripple<std::uint32_t>(*this, frames, front, narrow);
    else Ripple<std::uint16_t>(*this, frames, front, narrow);
    return false;
}

}  // namespace vesk
