#include "transitions/wipe_twist.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "transitions/locked_frames.h"
#include "transitions/stretch_walk.h"
#include "transitions/wide_kernels.h"
#include "transitions/wipe_math.h"

#if VESK_WIPE_HAS_AVX2
#include <immintrin.h>
#endif

namespace vesk {

namespace {

constexpr double kPi = std::numbers::pi;

// The state of line `count` of `lines` at turn angle phi: not started
// (e < 0), turning (0 <= e < pi, squeezed to cos e of its length, negative
// when the new picture shows), or done.
struct TSlat {
    enum { Waiting, Turning, Done } state;
    std::int64_t squeezed;

    TSlat(double phi, int count, int lines, int length) : squeezed(0) {
        const double e = phi - (double(count) / lines) * kPi / 2;
        state = e < 0 ? Waiting : e < kPi ? Turning : Done;
        if (state == Turning) squeezed = wipe::Round(std::cos(e) * length);
    }
};

template <class P>
void TwistRows(const TCustomWipe& w, const wipe::TLockedFrames& f, double phi, int& done) {
    const int width = w.Width(), height = w.Height();
    for (int count = 0; count < height; ++count) {
        const int row = w.Flag ? height - 1 - count : count;
        const TSlat slat(phi, count, height, width);
        if (slat.state == TSlat::Done) done = row;
        if (slat.state != TSlat::Turning) continue;
        // Black around the squeezed row, which stands in the middle.
        const int n = int(std::abs(slat.squeezed)), x = (width - n) / 2;
        P* d = f.Target<P>(row);
        std::fill(d, d + x, P(0));
        std::fill(d + x + n, d + width, P(0));
        if (n == 0) continue;
        const P* src = slat.squeezed > 0 ? f.Old<P>(row) : f.New<P>(row);
        wipe::StretchRow(d + x, src, wipe::TStretchWalk(0, width, n), n);
    }
}

// The turning columns of one source, a run of columns: each squeezed to
// `length` rows from `top`, black from row 0 to `end` around it, its
// source rows walked by `step` from row 0.
struct TColumnRun {
    int from = 0, to = 0;
    std::vector<std::int32_t> top, length, end, step;
};

// Rows y0 .. y1 - 1 (out at row y0) of a run of n adjacent turning columns
// of one source, written a row at a time from the top: column by column the stretch would write a cache line
// per pixel. Inside the squeezed part (j = y - top) a column reads source
// row (j * step) >> 16, black above and below it down to `end`, and below
// that the target keeps its pixel. The position stays below the source's
// height times 65536, which fits 31 bits on every surface lower than 32768
// rows. Branch-free with whole-word masks, for the vectoriser.
struct TColumnRowsPlain {
    template <class P>
    VESK_WIPE_INLINE void operator()(P* __restrict out, std::int32_t outStride, const P* __restrict in,
                                     std::int32_t stride, int y0, int y1, int n, const std::int32_t* __restrict top,
                                     const std::int32_t* __restrict length, const std::int32_t* __restrict end,
                                     const std::int32_t* __restrict step) const {
        for (int y = y0; y < y1; ++y, out += outStride) {
            for (int k = 0; k < n; ++k) {
                const std::int32_t j = y - top[k];
                const std::int32_t outside = (j < 0 ? -1 : 0) | (j >= length[k] ? -1 : 0);
                const std::int32_t row = ((j & ~outside) * step[k]) >> 16;
                const P sv = in[row * stride + k];
                const P dv = out[k];
                const P black = y < end[k] ? P(0) : dv;
                out[k] = outside ? black : sv;
            }
        }
    }
};

#if VESK_WIPE_HAS_AVX2
VESK_WIPE_AVX2 inline __m256i Load8(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The same for 32-bit pixels, eight columns at a time: the source pixels
// are one masked gather of the columns inside their squeezed part, which
// the vectoriser would emulate with single loads; the tail of each row goes
// to the plain loop.
VESK_WIPE_AVX2 void ColumnRowsWide(std::uint32_t* out, std::int32_t outStride, const std::uint32_t* in,
                                   std::int32_t stride, int height, int n, const TColumnRun& r) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const __m256i none = _mm256_set1_epi32(-1), one = _mm256_set1_epi32(1);
    const __m256i strideV = _mm256_set1_epi32(stride);
    const int* base = reinterpret_cast<const int*>(in);
    for (int y = 0; y < height; ++y, out += outStride) {
        const __m256i yv = _mm256_set1_epi32(y);
        int k = 0;
        for (; k + 8 <= n; k += 8) {
            const std::size_t i = std::size_t(k);
            const __m256i j = _mm256_sub_epi32(yv, Load8(r.top.data() + i));
            const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(j, none),
                                                    _mm256_cmpgt_epi32(Load8(r.length.data() + i), j));
            auto* to = reinterpret_cast<__m256i*>(out + k);
            // Black above `end`, the target's own pixels below.
            const __m256i below = _mm256_cmpgt_epi32(yv, _mm256_sub_epi32(Load8(r.end.data() + i), one));
            const __m256i outside = _mm256_and_si256(below, _mm256_loadu_si256(to));
            if (_mm256_testz_si256(inside, inside)) {
                _mm256_storeu_si256(to, outside);
                continue;
            }
            const __m256i row = _mm256_srai_epi32(_mm256_mullo_epi32(j, Load8(r.step.data() + i)), 16);
            const __m256i columns = _mm256_add_epi32(lanes, _mm256_set1_epi32(k));
            const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(row, strideV), columns);
            _mm256_storeu_si256(to, _mm256_mask_i32gather_epi32(outside, base, at, inside, 4));
        }
        if (k < n) {
            const std::size_t i = std::size_t(k);
            TColumnRowsPlain{}(out + k, outStride, in + k, stride, y, y + 1, n - k, r.top.data() + i,
                               r.length.data() + i, r.end.data() + i, r.step.data() + i);
        }
    }
}

// Sixteen columns at a time with AVX-512: the inside, the black part and
// the end of a row are mask registers, so the target is read only where it
// keeps its pixels and the tail of a row is one masked step of the same
// arithmetic.
VESK_WIPE_AVX512 void ColumnRows512(std::uint32_t* out, std::int32_t outStride, const std::uint32_t* in,
                                    std::int32_t stride, int height, int n, const TColumnRun& r) {
    const __m512i lanes = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i zero = _mm512_setzero_si512(), strideV = _mm512_set1_epi32(stride);
    for (int y = 0; y < height; ++y, out += outStride) {
        const __m512i yv = _mm512_set1_epi32(y);
        for (int k = 0; k < n; k += 16) {
            const __mmask16 cols = n - k >= 16 ? __mmask16(0xFFFF) : __mmask16((1u << (n - k)) - 1);
            const std::size_t i = std::size_t(k);
            const __m512i j = _mm512_sub_epi32(yv, _mm512_maskz_loadu_epi32(cols, r.top.data() + i));
            const __mmask16 inside = _mm512_mask_cmpge_epi32_mask(cols, j, zero) &
                                     _mm512_cmplt_epi32_mask(j, _mm512_maskz_loadu_epi32(cols, r.length.data() + i));
            // The target keeps its pixels from `end` down, black above.
            const __mmask16 keep =
                _mm512_mask_cmpge_epi32_mask(cols & ~inside, yv, _mm512_maskz_loadu_epi32(cols, r.end.data() + i));
            const __m512i outside = _mm512_maskz_loadu_epi32(keep, out + k);
            __m512i v = outside;
            if (inside) {
                const __m512i step = _mm512_maskz_loadu_epi32(cols, r.step.data() + i);
                const __m512i row = _mm512_maskz_srai_epi32(inside, _mm512_mullo_epi32(j, step), 16);
                const __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(row, strideV),
                                                    _mm512_add_epi32(lanes, _mm512_set1_epi32(k)));
                v = _mm512_mask_i32gather_epi32(outside, inside, at, in, 4);
            }
            _mm512_mask_storeu_epi32(out + k, cols, v);
        }
    }
}
#endif

template <class P>
void ColumnRows(P* out, std::int32_t outStride, const P* in, std::int32_t stride, int height, int n,
                const TColumnRun& r) {
#if VESK_WIPE_HAS_AVX2
    if constexpr (sizeof(P) == 4) {
        if (wipe::UseAvx512Kernels()) {
            ColumnRows512(out, outStride, in, stride, height, n, r);
            return;
        }
        if (wipe::UseWideKernels()) {
            ColumnRowsWide(out, outStride, in, stride, height, n, r);
            return;
        }
    }
#endif
    wipe::RunRow(TColumnRowsPlain{}, out, outStride, in, stride, 0, height, n, r.top.data(), r.length.data(),
                 r.end.data(), r.step.data());
}

template <class P>
void TwistColumns(const TCustomWipe& w, const wipe::TLockedFrames& f, double phi, int& done) {
    const int width = w.Width(), height = w.Height();
    // The angle falls along the columns, so the columns still showing the
    // old picture, then those showing the new one, are runs.
    TColumnRun runs[2];
    int firstDone = -1, lastDone = -1;
    for (int col = 0; col < width; ++col) {
        const TSlat slat(phi, w.Flag ? width - 1 - col : col, width, height);
        if (slat.state == TSlat::Done) {
            if (firstDone < 0) firstDone = col;
            lastDone = col;
        }
        if (slat.state != TSlat::Turning) continue;
        TColumnRun& run = runs[slat.squeezed < 0];
        if (run.top.empty()) run.from = col;
        run.to = col + 1;
        const int n = int(std::abs(slat.squeezed)), a = (height - n) / 2;
        const wipe::TStretchWalk walk(0, height, std::max(n, 1));
        run.top.push_back(a);
        run.length.push_back(n);
        run.end.push_back(2 * a + n);
        run.step.push_back(std::int32_t(walk.step));
    }
    // The last done column in the order the columns turn.
    done = w.Flag ? firstDone : lastDone;
    const auto outStride = std::int32_t(w.Target->Pitch() / int(sizeof(P)));
    for (int which = 0; which < 2; ++which) {
        TColumnRun& run = runs[which];
        const P* in = which ? f.New<P>(0) : f.Old<P>(0);
        const auto stride = std::int32_t((which ? w.New : w.Old)->Pitch() / int(sizeof(P)));
        if (run.to > run.from)
            ColumnRows(f.Target<P>(0) + run.from, outStride, in + run.from, stride, height, run.to - run.from, run);
    }
}

template <class P>
int Twist(const TCustomWipe& w, bool columns, double phi) {
    int done = -1;
    const wipe::TLockedFrames frames(w);
    if (!frames) return done;
    if (columns) TwistColumns<P>(w, frames, phi, done);
    else TwistRows<P>(w, frames, phi, done);
    return done;
}

// The turns, then the lines that are done, from the new picture.
void TwistStep(TCustomWipe& w, bool columns) {
    const double phi = w.Progress() * (3 * kPi / 2);
    const int done = w.Target->BitCount() == 32 ? Twist<std::uint32_t>(w, columns, phi)
                                                : Twist<std::uint16_t>(w, columns, phi);
    if (done < 0) return;
    const int lines = columns ? w.Width() : w.Height();
    const int from = w.Flag ? done : 0, to = w.Flag ? lines : done + 1;
    const TRect part = columns ? TRect{from, 0, to, w.Height()} : TRect{0, from, w.Width(), to};
    w.Target->AddClip(w.Target->BoundsRect());
    w.Target->Draw(part.Left, part.Top, false, false, false, part, *w.New);
}

}  // namespace

bool TWipeTwistH::Step() {
    if (!BeginStep()) return true;
    TwistStep(*this, false);
    return false;
}

bool TWipeTwistV::Step() {
    if (!BeginStep()) return true;
    TwistStep(*this, true);
    return false;
}

}  // namespace vesk
