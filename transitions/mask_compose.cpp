#include "transitions/mask_compose.h"

#include <algorithm>
#include <cstring>

#include "transitions/wide_kernels.h"

#if VESK_WIPE_HAS_AVX2
#include <immintrin.h>
#endif

namespace vesk::wipe {

namespace {

using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

// ---- Mixed spans, pixel by pixel. ----

// Both pictures are read at every pixel: a read that depends on the mask
// would keep the loop from being vectorised.
struct Select {
    template <class P>
    VESK_WIPE_INLINE void operator()(P* d, const P* o, const P* n, const u8* m, int k) const {
        for (int i = 0; i < k; ++i) {
            const P ov = o[i], nv = n[i];
            d[i] = m[i] ? nv : ov;
        }
    }
};

// The blend of new over old, except that mask 0 keeps the old pixel and
// 255 takes the new one exactly.
template <class P, class Channels>
VESK_WIPE_INLINE void BlendPixels(P* d, const P* o, const P* n, const u8* m, int k, const Channels& c) {
    for (int i = 0; i < k; ++i) {
        const u32 mv = m[i];
        const P ov = o[i], nv = n[i];
        P r = P(c.Blend(nv, ov, mv));
        r = mv == 0 ? ov : r;
        d[i] = mv == 255 ? nv : r;
    }
}

struct Blend16 {
    const Fields16& f;
    VESK_WIPE_INLINE void operator()(u16* d, const u16* o, const u16* n, const u8* m, int k) const {
        BlendPixels(d, o, n, m, k, f);
    }
};

void Blend32Plain(u32* d, const u32* o, const u32* n, const u8* m, int k) { BlendPixels(d, o, n, m, k, Bytes32{}); }

#if VESK_WIPE_HAS_AVX2
// Eight 32-bit pixels at a time, each byte a channel, with one signed
// multiply-add per byte pair. The weight bytes (w, 255 - w) read as signed
// are (w, -(w + 1)) for w <= 127 and (w - 256, 255 - w) above, so the
// multiply-add of the pairs (new, old) is n*w + o*(255 - w) less 256*o, or
// less 256*n; the part lies within -255*128 .. 255*127, never saturating,
// and its floor over 256 plus o (or n) is the blend exactly. The high bit
// of the weight byte picks which. The tail goes to the plain loop, which
// computes the same.
VESK_WIPE_AVX2 inline __m256i BlendEight(const u32* o, const u32* n, __m256i wv, bool exactEnds) {
    const __m256i full = _mm256_set1_epi8(char(0xFF));
    const __m256i iv = _mm256_xor_si256(wv, full);
    const __m256i ov = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(o));
    const __m256i nv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(n));
    const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(nv, ov), _mm256_unpacklo_epi8(wv, iv));
    const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(nv, ov), _mm256_unpackhi_epi8(wv, iv));
    const __m256i part = _mm256_packs_epi16(_mm256_srai_epi16(lo, 8), _mm256_srai_epi16(hi, 8));
    __m256i r = _mm256_add_epi8(part, _mm256_blendv_epi8(ov, nv, wv));
    if (exactEnds) {
        r = _mm256_blendv_epi8(r, ov, _mm256_cmpeq_epi8(wv, _mm256_setzero_si256()));
        r = _mm256_blendv_epi8(r, nv, _mm256_cmpeq_epi8(wv, full));
    }
    return r;
}

// Sixteen pixels a step; the masks 0 and 255 are set right only in the
// steps that hold one.
VESK_WIPE_AVX2 void Blend32Wide(u32* d, const u32* o, const u32* n, const u8* m, int k) {
    // Each mask byte repeated over the four bytes of its pixel; shuffles
    // stay within 128-bit lanes, so the upper lane takes bytes 4 to 7.
    const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 6,
                                            6, 6, 6, 7, 7, 7, 7);
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
    int i = 0;
    for (; i + 16 <= k; i += 16) {
        const __m128i mm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i));
        const bool ends = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(mm, zero), _mm_cmpeq_epi8(mm, full))) != 0;
        const __m256i low = _mm256_shuffle_epi8(_mm256_broadcastq_epi64(mm), spread);
        const __m256i high = _mm256_shuffle_epi8(_mm256_broadcastq_epi64(_mm_unpackhi_epi64(mm, mm)), spread);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), BlendEight(o + i, n + i, low, ends));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i + 8), BlendEight(o + i + 8, n + i + 8, high, ends));
    }
    Blend32Plain(d + i, o + i, n + i, m + i, k - i);
}

// The same with AVX-512, sixteen pixels to a vector: the high bit of the
// weight and the masks 0 and 255 are mask registers, so the exact ends cost
// two masked moves instead of a test and two byte blends.
VESK_WIPE_AVX512 inline __m512i BlendSixteen(const u32* o, const u32* n, __m128i m) {
    // Each mask byte repeated over its pixel's four bytes.
    const __m512i fourOf = _mm512_setr4_epi32(0, 0x04040404, 0x08080808, 0x0C0C0C0C);
    const __m512i full = _mm512_set1_epi8(char(0xFF)), zero = _mm512_setzero_si512();
    const __m512i wv = _mm512_shuffle_epi8(_mm512_maskz_cvtepu8_epi32(0xFFFF, m), fourOf);
    const __m512i iv = _mm512_xor_si512(wv, full);
    const __m512i ov = _mm512_loadu_si512(o);
    const __m512i nv = _mm512_loadu_si512(n);
    const __m512i lo = _mm512_maddubs_epi16(_mm512_unpacklo_epi8(nv, ov), _mm512_unpacklo_epi8(wv, iv));
    const __m512i hi = _mm512_maddubs_epi16(_mm512_unpackhi_epi8(nv, ov), _mm512_unpackhi_epi8(wv, iv));
    const __m512i part = _mm512_packs_epi16(_mm512_srai_epi16(lo, 8), _mm512_srai_epi16(hi, 8));
    __m512i r = _mm512_add_epi8(part, _mm512_mask_blend_epi8(_mm512_movepi8_mask(wv), ov, nv));
    r = _mm512_mask_mov_epi8(r, _mm512_cmpeq_epi8_mask(wv, zero), ov);
    return _mm512_mask_mov_epi8(r, _mm512_cmpeq_epi8_mask(wv, full), nv);
}

VESK_WIPE_AVX512 void Blend32Wide512(u32* d, const u32* o, const u32* n, const u8* m, int k) {
    int i = 0;
    for (; i + 16 <= k; i += 16)
        _mm512_storeu_si512(d + i, BlendSixteen(o + i, n + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + i))));
    Blend32Plain(d + i, o + i, n + i, m + i, k - i);
}

// The mask fade's row in one pass: the mask of sixteen pixels is made from
// their grey levels with a saturating add or subtract and used at once, so
// the grey levels are read while the pictures are and no mask row is
// written; whole vectors of 0 or 255 copy one picture.
VESK_WIPE_AVX512 void FadeRow512(u32* d, const u32* o, const u32* n, const u8* g, int w, int level) {
    const __m128i add = _mm_set1_epi8(char(level >= 256 ? std::min(255, level - 256) : 0));
    const __m128i sub = _mm_set1_epi8(char(level >= 256 ? 0 : std::min(255, 256 - level)));
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
    int i = 0;
    for (; i + 16 <= w; i += 16) {
        const __m128i gv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(g + i));
        const __m128i mv = _mm_subs_epu8(_mm_adds_epu8(gv, add), sub);
        if (_mm_cmpeq_epi8_mask(mv, zero) == 0xFFFF) _mm512_storeu_si512(d + i, _mm512_loadu_si512(o + i));
        else if (_mm_cmpeq_epi8_mask(mv, full) == 0xFFFF) _mm512_storeu_si512(d + i, _mm512_loadu_si512(n + i));
        else _mm512_storeu_si512(d + i, BlendSixteen(o + i, n + i, mv));
    }
    u8 tail[16];
    for (int j = i; j < w; ++j) tail[j - i] = u8(std::clamp(level + g[j] - 256, 0, 255));
    Blend32Plain(d + i, o + i, n + i, tail, w - i);
}
#endif

// ---- Runs. ----

// Pixels per classified chunk: long enough that a copy beats the pixel
// loop, short enough that the edges of shapes stay in the copies.
constexpr int kChunk = 16;

enum class Chunk { Old, New, Mixed };

Chunk Classify(const u8* m) {
    u64 a, b;
    std::memcpy(&a, m, 8);
    std::memcpy(&b, m + 8, 8);
    if ((a | b) == 0) return Chunk::Old;
    if ((a & b) == ~u64(0)) return Chunk::New;
    return Chunk::Mixed;
}

// Walks a row in chunks and hands each maximal stretch of one class to
// copy (old or new pixels) or to mixed; the tail shorter than a chunk is
// mixed.
template <class Copy, class Mixed>
void Runs(const u8* m, int w, Copy&& copy, Mixed&& mixed) {
    int start = 0;
    Chunk run = Chunk::Mixed;
    auto flush = [&](int end) {
        if (end <= start) return;
        if (run == Chunk::Mixed) mixed(start, end - start);
        else copy(run == Chunk::New, start, end - start);
    };
    int x = 0;
    for (; x + kChunk <= w; x += kChunk) {
        const Chunk c = Classify(m + x);
        if (c != run) {
            flush(x);
            start = x;
            run = c;
        }
    }
    if (run != Chunk::Mixed) {
        flush(x);
        start = x;
        run = Chunk::Mixed;
    }
    flush(w);
}

// The row with uniform stretches copied and the rest handed to mixed(d, o,
// n, m, k) at their start.
template <class P, class Mixed>
void ComposeRuns(P* d, const P* o, const P* n, const u8* m, int w, Mixed&& mixed) {
    auto copy = [&](bool fromNew, int x, int k) {
        std::memcpy(d + x, (fromNew ? n : o) + x, std::size_t(k) * sizeof(P));
    };
    Runs(m, w, copy, [&](int x, int k) { mixed(d + x, o + x, n + x, m + x, k); });
}

template <class P, class Body>
void ComposeRunsWith(P* d, const P* o, const P* n, const u8* m, int w, const Body& body) {
    ComposeRuns(d, o, n, m, w,
                [&](P* dd, const P* oo, const P* nn, const u8* mm, int k) { RunRow(body, dd, oo, nn, mm, k); });
}

}  // namespace

void ComposeRow(u32* d, const u32* o, const u32* n, const u8* m, int w, bool twoLevel) {
    if (twoLevel) {
        ComposeRunsWith(d, o, n, m, w, Select{});
        return;
    }
    auto* blend = Blend32Plain;
#if VESK_WIPE_HAS_AVX2
    if (UseAvx512Kernels()) blend = Blend32Wide512;
    else if (UseWideKernels()) blend = Blend32Wide;
#endif
    ComposeRuns(d, o, n, m, w, blend);
}

void ComposeRow(u16* d, const u16* o, const u16* n, const u8* m, int w, bool twoLevel, const Fields16& f) {
    if (twoLevel) ComposeRunsWith(d, o, n, m, w, Select{});
    else ComposeRunsWith(d, o, n, m, w, Blend16{f});
}

bool HasFadeRow() {
#if VESK_WIPE_HAS_AVX2
    return UseAvx512Kernels();
#else
    return false;
#endif
}

void FadeRow(u32* d, const u32* o, const u32* n, const u8* g, int w, int level) {
#if VESK_WIPE_HAS_AVX2
    FadeRow512(d, o, n, g, w, level);
#else
    (void)d, (void)o, (void)n, (void)g, (void)w, (void)level;
#endif
}

}  // namespace vesk::wipe
