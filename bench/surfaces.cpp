// Surface drawing speed at 800x600, hot in cache: each operation in
// megapixels per second, as a ratio to a plain memcpy of the same frame and
// to pixman's nearest equivalent, all measured in the same run. A build
// without pixman leaves its benchmarks out, and their ratios print as 0.
#include <benchmark/benchmark.h>
#ifdef VESK_HAVE_PIXMAN
#include <pixman.h>
#endif

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "gfx/dibx.h"
#include "gfx/pixel_kernels.h"
#include "bench/noise.h"
#include "bench/ratio_reporter.h"

using namespace vesk;

namespace {

constexpr int kW = 800, kH = 600;
constexpr std::int64_t kPixels = std::int64_t(kW) * kH;

using bench::Noise;

// Holds both sides' inputs: TDIBX surfaces for our kernels, and flat row-major buffers with the
// same pixels for pixman, so each pair of benchmarks reads identical data. half32 is a 400 × 300
// source for the stretch.
struct Frames {
    TDIBX src32{kW, kH, 32}, dst32{kW, kH, 32}, mask{kW, kH, 8}, half32{kW / 2, kH / 2, 32};
    TDIBX src16{kW, kH, 16}, dst16{kW, kH, 16};
    std::vector<std::uint32_t> pmSrc, pmDst, pmHalf;
    std::vector<std::uint16_t> pmSrc16, pmDst16;
    std::vector<std::uint8_t> pmMask;

    Frames() {
        std::uint32_t s = 1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Masking with 0x00FFFFFF leaves the top byte of the 32-bit pixels zero. The
                // shifts give the 16-bit and 8-bit surfaces the upper bits of each draw.
                src32.SetPixel(x, y, Noise(s) & 0x00FFFFFF);
                dst32.SetPixel(x, y, Noise(s) & 0x00FFFFFF);
                src16.SetPixel(x, y, Noise(s) >> 16);
                dst16.SetPixel(x, y, Noise(s) >> 16);
                mask.SetPixel(x, y, Noise(s) >> 24);
                // Only the top-left 400 × 300 quarter of the loop falls inside half32.
                if (x < kW / 2 && y < kH / 2) half32.SetPixel(x, y, Noise(s) & 0x00FFFFFF);
            }
        pmSrc.assign(std::size_t(kPixels), 0);
        pmDst.assign(std::size_t(kPixels), 0);
        // A quarter frame, 120,000 pixels, the size of half32.
        pmHalf.assign(std::size_t(kPixels / 4), 0);
        pmSrc16.assign(std::size_t(kPixels), 0);
        pmDst16.assign(std::size_t(kPixels), 0);
        pmMask.assign(std::size_t(kPixels), 0);
        // This copy runs after the fill and reads through GetPixel, so pixman's buffers hold
        // whatever the surfaces actually stored.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Row-major with a stride of kW pixels: x = 3, y = 2 gives 2 × 800 + 3 = 1603.
                const std::size_t i = std::size_t(y) * kW + std::size_t(x);
                // Setting the top byte to 0xFF makes the copy opaque where BM_PixmanAddSolid reads
                // it as a8r8g8b8. The x8r8g8b8 views ignore that byte.
                pmSrc[i] = src32.GetPixel(x, y) | 0xFF000000u;
                pmDst[i] = dst32.GetPixel(x, y);
                pmSrc16[i] = std::uint16_t(src16.GetPixel(x, y));
                pmDst16[i] = std::uint16_t(dst16.GetPixel(x, y));
                pmMask[i] = std::uint8_t(mask.GetPixel(x, y));
                // half32 rows are 400 pixels wide, so its index uses kW / 2 as the stride.
                if (x < kW / 2 && y < kH / 2) pmHalf[std::size_t(y) * (kW / 2) + std::size_t(x)] = half32.GetPixel(x, y);
            }
    }
};

// A function-local static, built on its first call. main calls it before any timing, so the noise
// fill is never measured.
Frames& F() {
    static Frames f;
    return f;
}

const TRect kFull{0, 0, kW, kH};

// Items are pixels, so the reported rate is pixels per second. For example, 1,000 iterations count
// 480,000,000 items, and PrintRatios divides by 1e6 to get MP/s.
void Finish(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kPixels); }

// ---- Baseline ----

void BM_Memcpy(benchmark::State& state) {
    // Two 1,920,000-byte buffers, each a whole 32-bit frame, filled with different values.
    std::vector<std::uint32_t> a(std::size_t(kPixels), 1), b(std::size_t(kPixels), 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), std::size_t(kPixels) * 4);
        // DoNotOptimize and ClobberMemory keep the compiler from dropping the copy, whose result
        // is never read.
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    Finish(state);
}
BENCHMARK(BM_Memcpy);

// ---- Ours ----

// Argument: the kernel set, 0 baseline, 1 AVX2, 2 AVX-512 (skipped when the
// processor lacks it), 3 the kernels chosen per operation for this processor.
constexpr int kSelected = 3;
// Returns null for a SIMD set the processor lacks. Ours turns that into a skipped run instead of a
// call into the set.
const pixel::PixelKernels* SetOf(std::int64_t arg) {
    // A set's table may only be asked for where the processor runs it.
    switch (arg) {
        case 0: return &pixel::BaselineKernels();
        case 1: return pixel::CpuHasAvx2() ? &pixel::Avx2Kernels() : nullptr;
        case 2: return pixel::CpuHasAvx512() ? &pixel::Avx512Kernels() : nullptr;
        // Argument 3, and any higher value, takes the table chosen for this processor.
        default: return &pixel::Kernels();
    }
}

template <class Body>
void Ours(benchmark::State& state, Body&& body) {
    const pixel::PixelKernels* set = SetOf(state.range(0));
    // The skip happens before UseKernels, so an unsupported set is never installed.
    if (!set) {
        state.SkipWithError("kernel set not supported by this processor");
        return;
    }
    // The set is installed only around the timed loop. UseKernels(nullptr) follows the loop,
    // before the next benchmark installs its own set.
    pixel::UseKernels(set);
    for (auto _ : state) {
        body();
        // Every body writes dst32 or dst16, and this forces the writes out on each iteration. The
        // destination is never restored, so blending runs build on their own earlier output across
        // iterations.
        benchmark::ClobberMemory();
    }
    pixel::UseKernels(nullptr);
    Finish(state);
}

void BM_Draw(benchmark::State& st) {
    Ours(st, [] { F().dst32.Draw(0, 0, false, false, false, kFull, F().src32); });
}
void BM_DrawAlpha(benchmark::State& st) {
    // This 128 pairs with pixman's 0x8080 solid mask in BM_PixmanOverSolid.
    Ours(st, [] { F().dst32.DrawAlpha(0, 0, 128, false, false, false, kFull, F().src32); });
}
void BM_DrawMasked(benchmark::State& st) {
    Ours(st, [] { F().dst32.DrawMasked(0, 0, F().mask, false, false, kFull, F().src32); });
}
void BM_DrawAlphaMasked(benchmark::State& st) {
    Ours(st, [] { F().dst32.DrawAlphaMasked(0, 0, 200, F().mask, false, false, kFull, F().src32); });
}
void BM_DrawAdd(benchmark::State& st) {
    Ours(st, [] { F().dst32.DrawAdd(0, 0, 128, false, false, kFull, F().src32); });
}
void BM_StretchDraw(benchmark::State& st) {
    // Stretches the 400 × 300 half32 over the 800 × 600 frame, so each source pixel covers about 2
    // × 2 destination pixels. Finish still counts the 480,000 destination pixels.
    Ours(st, [] { F().dst32.StretchDraw(kFull, F().half32, 255, false, false, false, F().half32.BoundsRect()); });
}
// 30 degrees (about 21/256 of a turn) around the frame's centre.
void BM_DrawRotate(benchmark::State& st) {
    Ours(st, [] {
        F().dst32.DrawRotate(kW / 2, kH / 2, 255, false, false, false, 21, kH / 2, kW / 2, kFull, F().src32, 256, 256);
    });
}
void BM_DrawRotateAlpha(benchmark::State& st) {
    Ours(st, [] {
        // The same rotation as BM_DrawRotate, with 128 in place of 255. It is paired with pixman's
        // OVER through a 0x8080 mask.
        F().dst32.DrawRotate(kW / 2, kH / 2, 128, false, false, false, 21, kH / 2, kW / 2, kFull, F().src32, 256, 256);
    });
}
void BM_DrawAlpha16(benchmark::State& st) {
    // Uses the 16-bit surfaces and is paired with pixman's r5g6b5 composite.
    Ours(st, [] { F().dst16.DrawAlpha(0, 0, 128, false, false, false, kFull, F().src16); });
}

// DenseRange(0, kSelected) registers arguments 0 to 3, named BM_Draw/0 to BM_Draw/3. PrintRatios
// rebuilds those names to look up each rate.
BENCHMARK(BM_Draw)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawAlpha)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawMasked)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawAlphaMasked)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawAdd)->DenseRange(0, kSelected);
BENCHMARK(BM_StretchDraw)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawRotate)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawRotateAlpha)->DenseRange(0, kSelected);
BENCHMARK(BM_DrawAlpha16)->DenseRange(0, kSelected);

// ---- pixman ----
#ifdef VESK_HAVE_PIXMAN

struct PixmanImage {
    // Wraps an image over bits owned by the Frames vectors. The destructor's unref releases the
    // image at scope end, while the vectors keep the pixels.
    pixman_image_t* img;
    PixmanImage(pixman_format_code_t fmt, int w, int h, void* bits, int stride)
        : img(pixman_image_create_bits(fmt, w, h, static_cast<std::uint32_t*>(bits), stride)) {}
    ~PixmanImage() { pixman_image_unref(img); }
};

// A solid colour with zero red, green and blue and the given 16-bit alpha, used here only as a
// mask. The caller must unref it.
pixman_image_t* Solid(std::uint16_t alpha) {
    const pixman_color_t c{0, 0, 0, alpha};
    return pixman_image_create_solid_fill(&c);
}

void Composite(benchmark::State& state, pixman_op_t op, pixman_image_t* src, pixman_image_t* mask,
               pixman_image_t* dst) {
    for (auto _ : state) {
        // All offsets are zero and the size is kW × kH, so each composite covers the whole
        // destination, as each of ours does.
        pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, kW, kH);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_PixmanSrc(benchmark::State& st) {
    // SRC copies the source unchanged, the counterpart of Draw.
    PixmanImage s(PIXMAN_x8r8g8b8, kW, kH, F().pmSrc.data(), kW * 4), d(PIXMAN_x8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    Composite(st, PIXMAN_OP_SRC, s.img, nullptr, d.img);
}
// Our sources are opaque: pixman takes them as x8r8g8b8, for which it has
// its fastest paths.
void BM_PixmanOverSolid(benchmark::State& st) {
    PixmanImage s(PIXMAN_x8r8g8b8, kW, kH, F().pmSrc.data(), kW * 4), d(PIXMAN_x8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    // 0x8080 / 0xFFFF is about 0.502, the same fraction as 128 / 255 in BM_DrawAlpha.
    pixman_image_t* m = Solid(0x8080);
    Composite(st, PIXMAN_OP_OVER, s.img, m, d.img);
    pixman_image_unref(m);
}
void BM_PixmanOverA8(benchmark::State& st) {
    PixmanImage s(PIXMAN_x8r8g8b8, kW, kH, F().pmSrc.data(), kW * 4), d(PIXMAN_x8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    // An 8-bit mask, so its stride is kW bytes, 800.
    PixmanImage m(PIXMAN_a8, kW, kH, F().pmMask.data(), kW);
    Composite(st, PIXMAN_OP_OVER, s.img, m.img, d.img);
}
void BM_PixmanAddSolid(benchmark::State& st) {
    // Both views are a8r8g8b8, so alpha takes part in ADD. The source's top byte is 0xFF from the
    // copy in Frames.
    PixmanImage s(PIXMAN_a8r8g8b8, kW, kH, F().pmSrc.data(), kW * 4), d(PIXMAN_a8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    pixman_image_t* m = Solid(0x8080);
    Composite(st, PIXMAN_OP_ADD, s.img, m, d.img);
    pixman_image_unref(m);
}
void BM_PixmanStretchNearest(benchmark::State& st) {
    // A 400 × 300 image with a stride of 400 × 4 = 1600 bytes.
    PixmanImage s(PIXMAN_x8r8g8b8, kW / 2, kH / 2, F().pmHalf.data(), kW / 2 * 4);
    PixmanImage d(PIXMAN_x8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    pixman_transform_t t;
    // pixman's transform maps destination to source, so a scale of 0.5 enlarges the image:
    // destination x = 600 samples source x = 300.
    pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(s.img, &t);
    pixman_image_set_filter(s.img, PIXMAN_FILTER_NEAREST, nullptr, 0);
    Composite(st, PIXMAN_OP_SRC, s.img, nullptr, d.img);
}
// Destination to source: translate to the centre, rotate back, translate.
void RotateNearest(benchmark::State& st, pixman_op_t op, std::uint16_t alpha) {
    PixmanImage s(PIXMAN_x8r8g8b8, kW, kH, F().pmSrc.data(), kW * 4), d(PIXMAN_x8r8g8b8, kW, kH, F().pmDst.data(), kW * 4);
    // 21 / 256 of a turn is 21 × 2π / 256 ≈ 0.515 radians, about 29.5 degrees.
    const double a = 21 * 2 * M_PI / 256;
    pixman_f_transform_t ft;
    pixman_f_transform_init_translate(&ft, -kW / 2.0, -kH / 2.0);
    pixman_f_transform_rotate(&ft, nullptr, std::cos(-a), std::sin(-a));
    pixman_f_transform_translate(&ft, nullptr, kW / 2.0, kH / 2.0);
    pixman_transform_t t;
    // The image takes a 16.16 fixed-point matrix, so the double-precision one is converted.
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(s.img, &t);
    pixman_image_set_filter(s.img, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // An alpha of 0xFFFF means no mask, so the plain SRC rotate runs unmasked. Any other alpha
    // gets a solid mask, which is released below.
    pixman_image_t* m = alpha == 0xFFFF ? nullptr : Solid(alpha);
    Composite(st, op, s.img, m, d.img);
    if (m) pixman_image_unref(m);
}
void BM_PixmanRotateNearest(benchmark::State& st) { RotateNearest(st, PIXMAN_OP_SRC, 0xFFFF); }
void BM_PixmanRotateNearestOverSolid(benchmark::State& st) { RotateNearest(st, PIXMAN_OP_OVER, 0x8080); }
void BM_PixmanOverSolid565(benchmark::State& st) {
    // 16-bit pixels, with a stride of kW × 2 = 1600 bytes.
    PixmanImage s(PIXMAN_r5g6b5, kW, kH, F().pmSrc16.data(), kW * 2), d(PIXMAN_r5g6b5, kW, kH, F().pmDst16.data(), kW * 2);
    pixman_image_t* m = Solid(0x8080);
    Composite(st, PIXMAN_OP_OVER, s.img, m, d.img);
    pixman_image_unref(m);
}

// These take no arguments, so their names carry no suffix and match the rows' pixman entries as
// written.
BENCHMARK(BM_PixmanSrc);
BENCHMARK(BM_PixmanOverSolid);
BENCHMARK(BM_PixmanOverA8);
BENCHMARK(BM_PixmanAddSolid);
BENCHMARK(BM_PixmanStretchNearest);
// The 800 × 600 frame that every benchmark here touches, 480,000 pixels. kPixels is 64-bit so that
// Finish can multiply it by the iteration count without overflow.
BENCHMARK(BM_PixmanRotateNearest);
BENCHMARK(BM_PixmanRotateNearestOverSolid);
BENCHMARK(BM_PixmanOverSolid565);
#endif

using vesk::bench::RatioReporter;

// The set whose kernel the chosen table uses for an operation's main
// kernel.
const char* SelectedSet(const std::string& op) {
    // Returns the address of the table entry for op's main kernel, as a plain pointer for
    // comparison. The last line covers BM_Draw.
    auto kernelOf = [&](const pixel::PixelKernels& k) -> const void* {
        if (op == "BM_DrawAlpha") return reinterpret_cast<const void*>(k.bytes32.alpha);
        if (op == "BM_DrawMasked" || op == "BM_DrawAlphaMasked") return reinterpret_cast<const void*>(k.bytes32.masked);
        if (op == "BM_DrawAdd") return reinterpret_cast<const void*>(k.bytes32.add);
        if (op == "BM_StretchDraw" || op == "BM_DrawRotate") return reinterpret_cast<const void*>(k.bytes32.gather);
        if (op == "BM_DrawRotateAlpha") return reinterpret_cast<const void*>(k.rotateIndex);
        if (op == "BM_DrawAlpha16") return reinterpret_cast<const void*>(k.fields16.alpha);
        return reinterpret_cast<const void*>(k.bytes32.keyCopy);
    };
    // Compares the chosen table's entry with each available set's entry. The first set with the
    // same pointer is named, so a kernel shared by two sets reports the earlier set, and no match
    // gives "?".
    const void* chosen = kernelOf(pixel::Kernels());
    for (const pixel::PixelKernels* set : pixel::AvailableKernelSets())
        if (kernelOf(*set) == chosen) return set->name;
    return "?";
}

void PrintRatios(const RatioReporter& rep) {
    // A benchmark that did not run, such as a skipped set or a pixman one left out of the build,
    // reads as 0. Every ratio below checks for 0 before dividing.
    auto get = [&](const std::string& n) {
        auto it = rep.rate.find(n);
        return it == rep.rate.end() ? 0.0 : it->second;
    };
    const double mem = get("BM_Memcpy");
    struct Row {
        const char* ours;
        const char* pixman;
        const char* goal;
    };
    const Row rows[] = {
        {"BM_Draw", "BM_PixmanSrc", ">= 0.8x memcpy"},
        {"BM_DrawAlpha", "BM_PixmanOverSolid", ">= 0.5x memcpy, >= 2x pixman"},
        {"BM_DrawMasked", "BM_PixmanOverA8", ">= 2x pixman"},
        {"BM_DrawAlphaMasked", "BM_PixmanOverA8", ">= 2x pixman"},
        {"BM_DrawAdd", "BM_PixmanAddSolid", ">= 2x pixman"},
        {"BM_StretchDraw", "BM_PixmanStretchNearest", ">= 1x pixman"},
        {"BM_DrawRotate", "BM_PixmanRotateNearest", ">= 2x pixman"},
        {"BM_DrawRotateAlpha", "BM_PixmanRotateNearestOverSolid", ">= 2x pixman"},
        {"BM_DrawAlpha16", "BM_PixmanOverSolid565", ">= 2x pixman"},
    };
    // Each set's rate as a ratio to memcpy and to pixman, then the kernels
    // chosen for this processor: the set of each operation's kernel, and
    // their rate over the best set's measured here.
    const char* sets[] = {"baseline", "avx2", "avx512", "selected"};
    std::printf("\n%-20s", "operation");
    for (const char* s : sets) std::printf(" %9s MP/s xmem xpix", s);
    std::printf("  %-8s %-8s %7s  goal\n", "selected", "best", "xbest");
    for (const Row& r : rows) {
        const double pm = get(r.pixman);
        // Skips the "BM_" prefix, so BM_DrawAlpha prints as DrawAlpha.
        std::printf("%-20s", r.ours + 3);
        int best = 0;
        double rates[4];
        // best ranges over sets 0 to 2 only, so the selected run is compared with the sets and not
        // with itself. For example, rates of 100, 250, 0 and 240 MP/s give best = avx2 and xbest =
        // 240 / 250 = 0.96.
        for (int k = 0; k <= kSelected; ++k) {
            const double v = rates[k] = get(std::string(r.ours) + "/" + std::to_string(k));
            if (k < kSelected && v > rates[best]) best = k;
            // The width of 14 lines up under the header's %9s followed by " MP/s".
            std::printf(" %14.0f %4.2f %4.2f", v / 1e6, mem > 0 ? v / mem : 0.0, pm > 0 ? v / pm : 0.0);
        }
        std::printf("  %-8s %-8s %7.2f  %s\n", SelectedSet(r.ours), sets[best],
                    rates[best] > 0 ? rates[kSelected] / rates[best] : 0.0, r.goal);
    }
    // Kernels().name is the table chosen as a whole, while the selected column above names the set
    // of each operation's own kernel.
    std::printf("memcpy: %.0f MP/s; kernels selected: %s\n", mem / 1e6, pixel::Kernels().name);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Any argument the library did not consume ends the run with status 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    F();
    RatioReporter rep;
    // rep records each run's rate by name, which PrintRatios reads afterwards.
    benchmark::RunSpecifiedBenchmarks(&rep);
    PrintRatios(rep);
    benchmark::Shutdown();
    return 0;
}
