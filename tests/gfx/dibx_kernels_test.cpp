// Every kernel set the processor runs (AVX2, AVX-512) must give the results
// of the baseline set on long rows of varied pixels, where the vector loops
// do the work, for every weight.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "gfx/pixel_kernels.h"

using namespace vesk::pixel;

namespace {

// Fills n pixels of type P from a linear congruential generator started at seed. Each value drops
// the generator's low seven bits, ANDs in mask, and converts to P, which truncates for narrow
// types, so equal seeds always give equal rows.
template <class P>
std::vector<P> Noise(int n, std::uint32_t seed, std::uint32_t mask) {
    std::vector<P> v(static_cast<std::size_t>(n));
    for (auto& x : v) {
        seed = seed * 1664525u + 1013904223u;
        x = P((seed >> 7) & mask);
    }
    return v;
}

// Runs every row operation of two kernel sets on the same inputs for each weight from 0 to 255.
// Each result is compared with the whole destination row, and at most five mismatches are reported
// per weight, labelled with what and the operation.
template <class P>
void CompareSets(const KernelSet<P>& a, const KernelSet<P>& b, const Channels& c, std::uint32_t mask,
                 const char* what) {
    // An odd length leaves a tail after every vector width.
    const int n = 1003;
    const auto src = Noise<P>(n, 1, mask), dst0 = Noise<P>(n, 2, mask);
    auto msk = Noise<std::uint8_t>(n, 3, 0xFF);
    // Every seventh mask byte is set to 255 at even indexes and to 0 at odd ones. For example,
    // index 0 gets 255, index 7 gets 0 and index 14 gets 255.
    for (int i = 0; i < n; i += 7) msk[std::size_t(i)] = i % 2 ? 0 : 255;  // the special mask values
    auto s = src;
    // Every fifth source pixel is copied from the destination, so any path that treats equal
    // pixels separately gets used.
    for (int i = 0; i < n; i += 5) s[std::size_t(i)] = dst0[std::size_t(i)];  // equal pixels
    std::vector<std::int32_t> index(static_cast<std::size_t>(n));
    // Maps i to i × 7919 mod n. This is a permutation of 0..1002 because 7919 shares no factor
    // with 1003 = 17 × 59, so the gather reads every source pixel once in scattered order.
    for (int i = 0; i < n; ++i) index[std::size_t(i)] = std::int32_t((i * 7919) % n);
    for (int weight = 0; weight <= 255; ++weight) {
        RowParams p;
        p.weight = weight;
        // Key use alternates with the weight's parity, and plain mask 255 is set when the weight
        // is a multiple of three, so both flag states meet many weights.
        p.useKey = weight % 2 == 0;
        // The key is source pixel 3, so at least that pixel matches it when useKey is set.
        p.key = s[3];
        p.is32 = sizeof(P) == 4;
        p.mask255Plain = weight % 3 == 0;
        int failures = 0;
        auto run = [&](const char* op, auto&& f) {
            // Both sets start from fresh copies of the same destination, so one operation's output
            // never feeds the next.
            auto da = dst0, db = dst0;
            f(a, da.data());
            f(b, db.data());
            if (da != db && failures++ < 5) ADD_FAILURE() << what << " " << op << ", weight " << weight;
        };
        run("alpha", [&](const KernelSet<P>& k, P* d) { k.alpha(d, s.data(), n, p, c); });
        run("alpha-masked", [&](const KernelSet<P>& k, P* d) { k.masked(d, s.data(), msk.data(), n, p, c); });
        run("masked", [&](const KernelSet<P>& k, P* d) {
            RowParams q = p;
            // A weight of -1 selects the plain masked draw rather than the alpha-weighted one; the
            // masked test below expects a copy where the mask is 255.
            q.weight = -1;
            k.masked(d, s.data(), msk.data(), n, q, c);
        });
        run("add", [&](const KernelSet<P>& k, P* d) { k.add(d, s.data(), n, p, c); });
        run("add raw", [&](const KernelSet<P>& k, P* d) {
            RowParams q = p;
            q.rawAdd8 = true;
            k.add(d, s.data(), n, q, c);
        });
        run("add-masked", [&](const KernelSet<P>& k, P* d) { k.addMasked(d, s.data(), msk.data(), n, p, c); });
        run("coverage", [&](const KernelSet<P>& k, P* d) { k.coverage(d, msk.data(), n, s[9], p, c); });
        // s[weight] stays inside the row, because weight is at most 255 and n is 1003.
        run("blend value", [&](const KernelSet<P>& k, P* d) { k.blendValue(d, n, s[weight], weight, c); });
        run("add value", [&](const KernelSet<P>& k, P* d) { k.addValue(d, n, s[weight], c); });
        run("sub value", [&](const KernelSet<P>& k, P* d) { k.subValue(d, n, s[weight], c); });
        run("key copy", [&](const KernelSet<P>& k, P* d) { k.keyCopy(d, s.data(), n, s[weight]); });
        run("gather", [&](const KernelSet<P>& k, P* d) { k.gather(d, s.data(), index.data(), n); });
        // The columns of a widening stretch (1 to 256 pixels out per source
        // pixel) ending at the row's last pixel, with a mirrored stretch.
        std::vector<std::int32_t> widened(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            widened[std::size_t(i)] = i >= 300 && i < 400 ? 700 - i : (n - 1) - (((n - 1 - i) * (1 + weight)) >> 8);
        run("gather widened", [&](const KernelSet<P>& k, P* d) { k.gather(d, s.data(), widened.data(), n); });
        run("reverse", [&](const KernelSet<P>& k, P* d) { k.reverse(d, s.data(), n); });
    }
}

}  // namespace

TEST(PixelKernels, EverySetAgreesWithTheBaseline) {
    const std::vector<const PixelKernels*> sets = AvailableKernelSets();
    // The baseline must come first in the list of available sets.
    ASSERT_EQ(sets.front(), &BaselineKernels());
    // This machine has them; a processor without them runs the baseline only.
    EXPECT_EQ(sets.size(), 1u + CpuHasAvx2() + CpuHasAvx512());
    const PixelKernels& b = BaselineKernels();
    std::vector<const PixelKernels*> compared = sets;
    // The kernels in use, when they mix sets.
    if (std::find(sets.begin(), sets.end(), &Kernels()) == sets.end()) compared.push_back(&Kernels());
    for (const PixelKernels* a : compared) {
        // Comparing the baseline with itself would prove nothing.
        if (a == &b) continue;
        SCOPED_TRACE(a->name);
        CompareSets(a->bytes32, b.bytes32, Channels{0xFF0000, 0xFF00, 0xFF}, 0xFFFFFFFF, "32-bit");
        CompareSets(a->fields16, b.fields16, Channels{0xF800, 0x07E0, 0x001F}, 0xFFFF, "5-6-5");
        // Five-five-five pixels use 15 bits, so the noise mask drops the top bit.
        CompareSets(a->fields16, b.fields16, Channels{0x7C00, 0x03E0, 0x001F}, 0x7FFF, "5-5-5");
        CompareSets(a->bytes8, b.bytes8, Channels{0xFF0000, 0xFF00, 0xFF}, 0xFF, "8-bit");
        CompareSets(a->generic, b.generic, Channels{0xFF0000, 0xFF00, 0xFF}, 0xFFFFFF, "generic");
        // Rotated rows: the same source positions from the same steps.
        RotateRow r;
        // u and v are positions with 16 fraction bits. Over 700 steps, u reaches (3 × 65536 + 699
        // × 51234) >> 16 = 549 and v reaches 138, both inside the source rectangle.
        r.u = 3 << 16;
        r.du = 51234;
        r.v = 7 << 16;
        r.dv = 12345;
        r.srcLeft = 2;
        r.srcTop = 1;
        r.srcRight = 2000;
        r.srcBottom = 1000;
        r.stride = 2048;
        for (bool flip : {false, true}) {
            r.flipH = r.flipV = flip;
            std::vector<std::int32_t> ia(700), ib(700);
            a->rotateIndex(ia.data(), 700, r);
            b.rotateIndex(ib.data(), 700, r);
            EXPECT_EQ(ia, ib) << (flip ? "flipped" : "");
        }
    }
}

namespace {

// The rules of 32-bit stores, one byte channel at a time.
template <class F>
std::uint32_t PerByte(std::uint32_t s, std::uint32_t d, F&& f) {
    std::uint32_t r = 0;
    // Applies f to each of the four bytes and puts each result back at its own shift. This relies
    // on f returning at most 255: the blend rule's maximum is (255 × 255) >> 8 = 254, and the add
    // rule is clamped to 255.
    for (int k = 0; k < 32; k += 8) r |= f((s >> k) & 0xFF, (d >> k) & 0xFF) << k;
    return r;
}


}  // namespace

TEST(PixelKernels, ByteBlendsFollowTheRulesOnEveryWidthAndStart) {
    // Short rows at every start within a vector: the head before the first
    // aligned vector, the vectors and the tail all meet each weight that has
    // a special case (0, the two halves' edges, 255), with equal pixels,
    // key pixels and the byte extremes.
    const int maxWidth = 40;
    // Eight spare pixels let a row of the widest width start at any offset from 0 to 7 without
    // leaving the buffer.
    auto src = Noise<std::uint32_t>(maxWidth + 8, 7, 0xFFFFFFFF);
    const auto dst0 = Noise<std::uint32_t>(maxWidth + 8, 8, 0xFFFFFFFF);
    for (std::size_t i = 0; i < src.size(); i += 6) src[i] = dst0[i];
    // Pixels 4 and 5 alternate full and empty bytes, so every byte channel meets both 0 and 255.
    src[4] = 0xFF00FF00u;
    src[5] = 0x00FF00FFu;
    const std::uint32_t key = src[10];
    for (const PixelKernels* set : AvailableKernelSets()) {
        // Weight 0, both sides of the midpoint 127 and 128, and the top values 254 and 255.
        for (int w : {0, 1, 127, 128, 254, 255}) {
            const std::uint32_t u = std::uint32_t(w);
            // For example, with w = 128, s = 255 and d = 0, the result is (255 × 128) >> 8 = 127.
            auto blendRule = [u](std::uint32_t s, std::uint32_t d) { return (s * u + d * (255 - u)) >> 8; };
            // For example, with w = 255, s = 255 and d = 200, the sum is 200 + 254 = 454, which is
            // clamped to 255.
            auto addRule = [u](std::uint32_t s, std::uint32_t d) { return std::min(255u, d + ((s * u) >> 8)); };
            for (bool useKey : {false, true}) {
                RowParams p;
                p.weight = w;
                p.is32 = true;
                p.useKey = useKey;
                p.key = key;
                int failures = 0;
                for (int start = 0; start < 8; ++start)
                    for (int n = 1; n <= maxWidth; ++n) {
                        auto alpha = dst0, add = dst0;
                        const std::uint32_t* s = src.data() + start;
                        set->bytes32.alpha(alpha.data() + start, s, n, p, Channels{});
                        set->bytes32.add(add.data() + start, s, n, p, Channels{});
                        // The whole buffer is checked, so a write outside [start, start + n) shows
                        // up as a failure.
                        for (int i = 0; i < int(dst0.size()); ++i) {
                            const std::size_t at = std::size_t(i);
                            const bool inside = i >= start && i < start + n;
                            const bool keyed = inside && useKey && src[at] == key;
                            std::uint32_t wantAlpha = dst0[at], wantAdd = dst0[at];
                            // Keyed pixels keep the destination for both operations.
                            if (inside && !keyed) {
                                wantAdd = PerByte(src[at], dst0[at], addRule);
                                // The blend leaves equal pixels alone. Applied to them, the rule
                                // would change them, for example (s × 255) >> 8 ≠ s at weight 0.
                                // The add is applied to equal pixels too.
                                if (src[at] != dst0[at]) wantAlpha = PerByte(src[at], dst0[at], blendRule);
                            }
                            if ((alpha[at] != wantAlpha || add[at] != wantAdd) && failures++ < 5)
                                ADD_FAILURE() << set->name << " weight " << w << (useKey ? " keyed" : "")
                                              << ", start " << start << ", width " << n << ", pixel " << i;
                        }
                    }
            }
        }
    }
}

TEST(PixelKernels, MaskedBlendsFollowTheRulesOnEveryWidthAndStart) {
    // The masked draws of sprites: short rows at every start and width,
    // masks with every special value (0, 255, the halves' edges) among
    // varied ones, equal pixels and the byte extremes. DrawMasked copies
    // where the mask is 255; DrawAlphaMasked weighs by alpha * mask / 256,
    // and by alpha itself where the mask is 255.
    const int maxWidth = 40;
    auto src = Noise<std::uint32_t>(maxWidth + 8, 9, 0xFFFFFFFF);
    const auto dst0 = Noise<std::uint32_t>(maxWidth + 8, 10, 0xFFFFFFFF);
    auto mask = Noise<std::uint8_t>(maxWidth + 8, 11, 0xFF);
    const std::uint8_t special[] = {0, 255, 127, 128, 1, 254};
    // Every third mask byte cycles through the six special values, and the rest stay as noise.
    for (std::size_t i = 0; i < mask.size(); i += 3) mask[i] = special[(i / 3) % 6];
    for (std::size_t i = 0; i < src.size(); i += 7) src[i] = dst0[i];
    src[4] = 0xFF00FF00u;
    src[5] = 0x00FF00FFu;
    for (const PixelKernels* set : AvailableKernelSets()) {
        // -1 selects the plain masked draw; the other values are alpha weights, including the edge
        // cases.
        for (int alpha : {-1, 1, 127, 128, 200, 255}) {
            RowParams p;
            p.weight = alpha;
            p.is32 = true;
            int failures = 0;
            for (int start = 0; start < 8; ++start)
                for (int n = 1; n <= maxWidth; ++n) {
                    auto got = dst0;
                    set->bytes32.masked(got.data() + start, src.data() + start, mask.data() + start, n, p, Channels{});
                    for (int i = 0; i < int(dst0.size()); ++i) {
                        const std::size_t at = std::size_t(i);
                        const std::uint32_t m = mask[at];
                        std::uint32_t want = dst0[at];
                        // A zero mask, an equal pixel, or a pixel outside the row keeps the
                        // destination.
                        if (i >= start && i < start + n && m != 0 && src[at] != dst0[at]) {
                            // For example, with alpha = 200 and m = 128, the weight is (200 × 128)
                            // >> 8 = 100. With alpha = -1, the mask itself is the weight.
                            const std::uint32_t w = alpha < 0 ? m : m == 255 ? std::uint32_t(alpha) : alpha * m >> 8;
                            auto blend = [w](std::uint32_t s, std::uint32_t d) { return (s * w + d * (255 - w)) >> 8; };
                            // The plain masked draw copies the source exactly where the mask is
                            // 255 and blends by the mask elsewhere.
                            want = alpha < 0 && m == 255 ? src[at] : PerByte(src[at], dst0[at], blend);
                        }
                        if (got[at] != want && failures++ < 5)
                            ADD_FAILURE() << set->name << " alpha " << alpha << ", start " << start << ", width " << n
                                          << ", pixel " << i;
                    }
                }
        }
    }
}

TEST(PixelKernels, RotatedIndexesFollowThePositionsInEveryRange) {
    // Rows whose positions stay below 2^31 and rows that pass it (a wide
    // source far from its origin), forwards and backwards, mirrored or not.
    struct Case {
        // 64-bit fields keep the reference positions exact past 2^31.
        std::int64_t u, du, v, dv;
    };
    // The third case starts 400 steps of 40000 below 2^31, so u reaches 2^31 at pixel 400 and
    // passes it. The last pixel's column is (2^31 + 11960000) >> 16 = 32950. The fourth case
    // starts just above 2^31 and moves down.
    const Case cases[] = {{3 << 16, 51234, 7 << 16, 12345},
                          {900ll << 16, -70000, 5 << 16, 30000},
                          {(1ll << 31) - 400 * 40000ll, 40000, 1 << 16, 0},
                          {(1ll << 31) + 5, -3000, 2 << 16, 100}};
    const int n = 700;
    for (const PixelKernels* set : AvailableKernelSets())
        for (const Case& k : cases)
            for (bool flip : {false, true}) {
                RotateRow r;
                r.u = k.u;
                r.du = k.du;
                r.v = k.v;
                r.dv = k.dv;
                r.srcLeft = 2;
                r.srcTop = 1;
                r.srcRight = 40000;
                r.srcBottom = 1000;
                // The stride covers the 40000-pixel width, and the largest index, about 999 ×
                // 40960, still fits in 32 bits.
                r.stride = 40960;
                r.flipH = r.flipV = flip;
                std::vector<std::int32_t> got(n);
                set->rotateIndex(got.data(), n, r);
                int failures = 0;
                for (int i = 0; i < n; ++i) {
                    // Reference position: the whole part of each 16.16 coordinate at step i.
                    const std::int64_t col = (k.u + i * k.du) >> 16, row = (k.v + i * k.dv) >> 16;
                    // Mirroring counts columns back from the right edge and rows up from the
                    // bottom, instead of forwards from the left and top.
                    const std::int64_t c = flip ? r.srcRight - 1 - col : r.srcLeft + col;
                    const std::int64_t y = flip ? r.srcBottom - 1 - row : r.srcTop + row;
                    if (got[std::size_t(i)] != std::int32_t(y * r.stride + c) && failures++ < 3)
                        ADD_FAILURE() << set->name << " u " << k.u << (flip ? " flipped" : "") << ", pixel " << i;
                }
            }
}

TEST(PixelKernels, ChoosingASetIsHonouredAndUndone) {
    // The table in use before the test, which UseKernels(nullptr) is expected to bring back.
    const PixelKernels* chosen = &Kernels();
    UseKernels(&BaselineKernels());
    EXPECT_EQ(&Kernels(), &BaselineKernels());
    // A null choice goes back to the automatic table rather than keeping the baseline.
    UseKernels(nullptr);
    EXPECT_EQ(&Kernels(), chosen);
}

// Each operation takes the widest set the processor runs, except those a
// narrower set it runs has a hand-written kernel for.
TEST(PixelKernels, EachOperationTakesTheBestKernelTheProcessorRuns) {
    using L = KernelLevel;
    struct TCase {
        const char* processor;
        CpuFeatures features;
        std::vector<std::pair<std::string, L>> want;
    };
    // Each list starts with "*", the level for every operation, followed by only the operations
    // that take a different level.
    const TCase cases[] = {
        {"neither", {false, false}, {{"*", L::Baseline}}},
        {"AVX2 only", {true, false}, {{"*", L::Avx2}}},
        {"AVX-512",
         {true, true},
         {{"*", L::Avx512},
          {"bytes32.alpha", L::Avx2},
          {"bytes32.masked", L::Avx2},
          {"bytes32.add", L::Avx2},
          {"bytes32.gather", L::Avx2}}},
        // Not a real processor; the hand-written kernels need AVX2.
        {"AVX-512 without AVX2", {false, true}, {{"*", L::Avx512}}},
    };
    for (const TCase& c : cases) {
        std::vector<std::pair<std::string, L>> got;
        // Only each choice's operation name and level are compared, in the order ChooseKernels
        // returns them.
        for (const KernelChoice& k : ChooseKernels(c.features)) got.emplace_back(k.operation, k.level);
        EXPECT_EQ(got, c.want) << c.processor;
    }

    // The table in use follows the choice for this processor.
    const std::vector<KernelChoice> choices = ChooseKernels(ProcessorFeatures());
    const PixelKernels& in = Kernels();
    // Maps a level to its full kernel table; any other level falls to the baseline.
    auto set = [](L level) -> const PixelKernels& {
        return level == L::Avx512 ? Avx512Kernels() : level == L::Avx2 ? Avx2Kernels() : BaselineKernels();
    };
    // The first choice is the "*" entry, which gives the default level for operations without
    // their own entry.
    const PixelKernels& widest = set(choices.front().level);
    // Each of the four overridable operations starts at the default level and takes its own entry
    // if one exists.
    L alpha = choices.front().level, masked = alpha, add = alpha, gather = alpha;
    for (const KernelChoice& k : choices) {
        if (std::string(k.operation) == "bytes32.alpha") alpha = k.level;
        if (std::string(k.operation) == "bytes32.masked") masked = k.level;
        if (std::string(k.operation) == "bytes32.add") add = k.level;
        if (std::string(k.operation) == "bytes32.gather") gather = k.level;
    }
    EXPECT_EQ(in.bytes32.alpha, set(alpha).bytes32.alpha);
    EXPECT_EQ(in.bytes32.add, set(add).bytes32.add);
    EXPECT_EQ(in.bytes32.gather, set(gather).bytes32.gather);
    EXPECT_EQ(in.bytes32.masked, set(masked).bytes32.masked);
    // Operations with no entry of their own must come from the default level's table.
    EXPECT_EQ(in.bytes32.addMasked, widest.bytes32.addMasked);
    EXPECT_EQ(in.fields16.alpha, widest.fields16.alpha);
    EXPECT_EQ(in.rotateIndex, widest.rotateIndex);
}

TEST(PixelKernels, ByteChannelsAgreeWithTheFieldArithmetic) {
    // The byte-channel arithmetic of 32-bit stores against the plain
    // per-field one on 24-bit values (fourth byte zero), on a row that ends
    // inside a chunk, with equal pixels, key pixels and masks 0 and 255.
    const PixelKernels& k = Kernels();
    const int n = 500;
    // The 24-bit mask keeps the fourth byte zero, so the generic per-field arithmetic covers every
    // bit the byte kernels touch.
    auto s = Noise<std::uint32_t>(n, 4, 0xFFFFFF);
    const auto d0 = Noise<std::uint32_t>(n, 5, 0xFFFFFF);
    auto m = Noise<std::uint8_t>(n, 6, 0xFF);
    for (int i = 0; i < n; i += 5) s[std::size_t(i)] = d0[std::size_t(i)];
    // Every third mask byte is set to 255 at even indexes and to 0 at odd ones. For example, index
    // 0 gets 255, index 3 gets 0 and index 6 gets 255.
    for (int i = 0; i < n; i += 3) m[std::size_t(i)] = i % 2 ? 0 : 255;
    const Channels c{0xFF0000, 0xFF00, 0xFF};
    for (int w : {1, 77, 255}) {
        for (bool useKey : {false, true}) {
            SCOPED_TRACE(testing::Message() << "weight " << w << (useKey ? ", key" : ""));
            RowParams p;
            p.weight = w;
            p.is32 = true;
            p.useKey = useKey;
            p.key = s[7];
            RowParams byMask = p;
            // The same row with weight -1 runs the plain masked draw instead of the alpha-weighted
            // one.
            byMask.weight = -1;
            auto compare = [&](auto&& op) {
                auto a = d0, b = d0;
                op(k.bytes32, a.data());
                // The generic set runs on the same pixels as the reference that the byte-channel
                // results must match.
                op(k.generic, b.data());
                EXPECT_EQ(a, b);
            };
            using Set = KernelSet<std::uint32_t>;
            compare([&](const Set& ks, std::uint32_t* d) { ks.alpha(d, s.data(), n, p, c); });
            compare([&](const Set& ks, std::uint32_t* d) { ks.masked(d, s.data(), m.data(), n, p, c); });
            compare([&](const Set& ks, std::uint32_t* d) { ks.masked(d, s.data(), m.data(), n, byMask, c); });
            compare([&](const Set& ks, std::uint32_t* d) { ks.add(d, s.data(), n, p, c); });
            compare([&](const Set& ks, std::uint32_t* d) { ks.addMasked(d, s.data(), m.data(), n, p, c); });
            compare([&](const Set& ks, std::uint32_t* d) { ks.subValue(d, n, s[0], c); });
        }
    }
}
