/*
 * Draws horizontal runs of pixels into a locked destination, taking the source from a second
 * surface, from caller-supplied 32-bit values or from nothing (coverage), and blending through the
 * kernel of the chosen family. When the destination depth is native and any source has the same
 * depth, kernels work on raw 8, 16 or 32-bit pixels in place. Otherwise each run is unpacked into
 * 32-bit scratch, blended there and packed back. Block draws whole rectangles on the native path
 * only, and RepeatRow copies finished rows.
 */
#include "gfx/draw_span.h"

#include <cstring>

namespace vesk::pixel {

namespace {
// Families whose kernels read a mask row; Block refuses them when no mask surface was given.
bool NeedsMask(Family f) { return f == Family::Masked || f == Family::AddMasked || f == Family::Coverage; }
}  // namespace

SpanDrawer::SpanDrawer(const LockedSurface& dst, const LockedSurface* src, const LockedSurface* mask,
                       Family family, const RowParams& params)
    : dst_(dst),
      src_(src),
      mask_(mask),
      family_(family),
      params_(params),
      channels_(ChannelsOf(dst.Surface())),
      kernels_(Kernels()),
      native_(IsNativeBpp(dst.Bpp()) && (!src || src->Bpp() == dst.Bpp())) {
    // is32 follows the surface's own bit count, not the depth the lock reports, and is set on the
    // drawer's private copy of the parameters.
    params_.is32 = dst.Surface().BitCount() == 32;
}

// Index tables built with fromRow0 encode row times this stride plus column. Natively that is the
// source pitch in pixels: a 2560-byte pitch at 32 bpp gives 640. Unpacked it is the fixed
// kUnpackedRowStride, which FetchUnpacked divides by.
int SpanDrawer::RowStride() const {
    if (!native_) return kUnpackedRowStride;
    return src_ ? src_->Pitch() / (src_->Bpp() / 8) : 0;
}

// Mask pixels are single bytes, so the pitch in bytes is already the stride.
int SpanDrawer::MaskRowStride() const { return mask_ ? mask_->Pitch() : 0; }

template <class P>
const P* SpanDrawer::FetchNative(const LockedSurface& from, const SourceSpan& s, int n, P* scratch) {
    // The kernel set is picked from the pixel size at compile time; the mask uses the 8-bit set.
    const KernelSet<P>* k;
    if constexpr (sizeof(P) == 4) k = &kernels_.bytes32;
    else if constexpr (sizeof(P) == 2) k = &kernels_.fields16;
    else k = &kernels_.bytes8;
    // Indexed spans gather into scratch, with indices counted from row 0 when fromRow0 and
    // otherwise within s.row.
    if (s.index) {
        const P* base = reinterpret_cast<const P*>(from.Row(s.fromRow0 ? 0 : s.row));
        k->gather(scratch, base, s.index, n);
        return scratch;
    }
    const P* row = reinterpret_cast<const P*>(from.Row(s.row)) + s.x0;
    // A forward run is returned as a pointer into the source itself, with no copy.
    if (!s.reversed) return row;
    k->reverse(scratch, row, n);
    return scratch;
}

const std::uint32_t* SpanDrawer::FetchUnpacked(const LockedSurface& from, const SourceSpan& s, int n,
                                               std::uint32_t* out) {
    const int bpp = from.Bpp();
    if (s.index) {
        for (int i = 0; i < n; ++i) {
            int row = s.row, col = s.index[i];
            // An index of 2 * kUnpackedRowStride + 5 reads row 2, column 5.
            if (s.fromRow0) {  // both parts are non-negative here
                row = col / kUnpackedRowStride;
                col %= kUnpackedRowStride;
            }
            out[i] = ReadPixel(from.Row(row), col, bpp);
        }
        return out;
    }
    const std::uint8_t* row = from.Row(s.row);
    // A reversed run reads from x0 + n - 1 down to x0.
    for (int i = 0; i < n; ++i) out[i] = ReadPixel(row, s.reversed ? s.x0 + n - 1 - i : s.x0 + i, bpp);
    return out;
}

template <class P>
void SpanDrawer::RunNative(P* d, const P* s, const std::uint8_t* m, int n, const KernelSet<P>& k) {
    // Coverage takes no source; it paints params_.colour through the mask.
    switch (family_) {
        case Family::Copy:  // a gathered or mirrored source is already in place
            if (d != s) std::memcpy(d, s, std::size_t(n) * sizeof(P));
            break;
        case Family::KeyCopy: k.keyCopy(d, s, n, params_.key); break;
        case Family::Alpha: k.alpha(d, s, n, params_, channels_); break;
        case Family::Masked: k.masked(d, s, m, n, params_, channels_); break;
        case Family::Add: k.add(d, s, n, params_, channels_); break;
        case Family::AddMasked: k.addMasked(d, s, m, n, params_, channels_); break;
        case Family::Coverage: k.coverage(d, m, n, params_.colour, params_, channels_); break;
    }
}

// Source and mask move syStep rows for each destination row, so a syStep of 0 repeats one source
// row down the block.
template <class P>
void SpanDrawer::NativeBlock(int dy, int dx, int n, int h, int sy, int syStep, int sx, const KernelSet<P>& k) {
    // Row addresses step by the pitches; a surface the draw lacks stays null.
    auto rows = [&](auto&& row) {
        std::uint8_t* d = dst_.Row(dy) + std::intptr_t(dx) * std::intptr_t(sizeof(P));
        const std::uint8_t* s = src_ ? src_->Row(sy) + std::intptr_t(sx) * std::intptr_t(sizeof(P)) : nullptr;
        const std::uint8_t* m = mask_ ? mask_->Row(sy) + sx : nullptr;
        const std::intptr_t sStep = src_ ? std::intptr_t(src_->Pitch()) * syStep : 0;
        const std::intptr_t mStep = mask_ ? std::intptr_t(mask_->Pitch()) * syStep : 0;
        for (int j = 0;;) {
            row(reinterpret_cast<P*>(d), reinterpret_cast<const P*>(s), m);
            // Breaking before stepping keeps the pointers from moving past the last row of any
            // surface.
            if (++j == h) break;  // never past the block's last row
            d += dst_.Pitch();
            // Without a source or mask the step is zero and the pointer stays null.
            s += sStep;
            m += mStep;
        }
    };
    const RowParams& p = params_;
    const Channels& c = channels_;
    using M = const std::uint8_t*;
    switch (family_) {
        case Family::Copy:
            rows([n](P* d, const P* s, M) { std::memcpy(d, s, std::size_t(n) * sizeof(P)); });
            break;
        case Family::KeyCopy: rows([&, f = k.keyCopy](P* d, const P* s, M) { f(d, s, n, p.key); }); break;
        case Family::Alpha: rows([&, f = k.alpha](P* d, const P* s, M) { f(d, s, n, p, c); }); break;
        case Family::Masked: rows([&, f = k.masked](P* d, const P* s, M m) { f(d, s, m, n, p, c); }); break;
        case Family::Add: rows([&, f = k.add](P* d, const P* s, M) { f(d, s, n, p, c); }); break;
        case Family::AddMasked: rows([&, f = k.addMasked](P* d, const P* s, M m) { f(d, s, m, n, p, c); }); break;
        case Family::Coverage:
            rows([&, f = k.coverage](P* d, const P*, M m) { f(d, m, n, p.colour, p, c); });
            break;
    }
}

// False tells the caller to fall back to spans; an empty block counts as done.
bool SpanDrawer::Block(int dy, int dx, int n, int h, int sy, int syStep, int sx) {
    if (!native_ || (!src_ && family_ != Family::Coverage) || (!mask_ && NeedsMask(family_))) return false;
    if (n <= 0 || h <= 0) return true;
    switch (dst_.Bpp()) {
        case 32: NativeBlock(dy, dx, n, h, sy, syStep, sx, kernels_.bytes32); break;
        case 16: NativeBlock(dy, dx, n, h, sy, syStep, sx, kernels_.fields16); break;
        // native_ already limits the depth to a native one, so the rest use the 8-bit kernels.
        default: NativeBlock(dy, dx, n, h, sy, syStep, sx, kernels_.bytes8); break;
    }
    return true;
}

// A copied row does not depend on what the destination held, so copying a drawn row gives the same
// pixels as drawing it again.
bool SpanDrawer::CanRepeatRows() const { return family_ == Family::Copy && dst_.Bpp() % 8 == 0; }

void SpanDrawer::RepeatRow(int fromDy, int toDy, int dx, int n) {
    // At 32 bpp with dx 10 and n 4, the copy starts 40 bytes in and moves 16 bytes.
    const std::size_t bytes = std::size_t(dst_.Bpp() / 8);
    std::memcpy(dst_.Row(toDy) + std::size_t(dx) * bytes, dst_.Row(fromDy) + std::size_t(dx) * bytes,
                std::size_t(n) * bytes);
}

void SpanDrawer::Span(int dy, int dx, int n, const SourceSpan& s, const SourceSpan* m) {
    if (n <= 0) return;
    const std::uint8_t* maskRow = nullptr;
    // Without a mask surface the mask span is ignored and the kernels get a null mask row.
    if (m && mask_) maskRow = FetchNative<std::uint8_t>(*mask_, *m, n, mask8_.Get(n));
    Run(dy, dx, n, nullptr, &s, maskRow);
}

void SpanDrawer::SpanFrom(int dy, int dx, int n, const std::uint32_t* values, const std::uint8_t* maskRow) {
    if (n <= 0) return;
    Run(dy, dx, n, values, nullptr, maskRow);
}

namespace {
// Each value is truncated to the pixel width: 0x12345678 becomes 0x5678 at 16 bits.
template <class P>
const P* Narrow(const std::uint32_t* v, int n, P* out) {
    for (int i = 0; i < n; ++i) out[i] = P(v[i]);
    return out;
}
}  // namespace

void SpanDrawer::Run(int dy, int dx, int n, const std::uint32_t* values, const SourceSpan* s,
                     const std::uint8_t* maskRow) {
    std::uint8_t* drow = dst_.Row(dy);
    const bool hasSource = values || (s && src_);
    // The native path is taken for caller values, for draws with no source surface, or when the
    // source depth matches.
    if (IsNativeBpp(dst_.Bpp()) && (values || !src_ || native_)) {
        // A copy gathers or mirrors its source straight into the destination
        // row (the source is never the destination: self-draws read a copy).
        const bool intoDest = family_ == Family::Copy;
        switch (dst_.Bpp()) {
            case 32: {
                auto* d = reinterpret_cast<std::uint32_t*>(drow) + dx;
                // At 32 bpp caller values are already pixels and are used as they are.
                const std::uint32_t* sp = values      ? values
                                          : hasSource ? FetchNative(*src_, *s, n, intoDest ? d : src32_.Get(n))
                                                      : nullptr;
                RunNative(d, sp, maskRow, n, kernels_.bytes32);
                return;
            }
            case 16: {
                auto* d = reinterpret_cast<std::uint16_t*>(drow) + dx;
                const std::uint16_t* sp = values      ? Narrow(values, n, src16_.Get(n))
                                          : hasSource ? FetchNative(*src_, *s, n, intoDest ? d : src16_.Get(n))
                                                      : nullptr;
                RunNative(d, sp, maskRow, n, kernels_.fields16);
                return;
            }
            default: {
                std::uint8_t* d = drow + dx;
                const std::uint8_t* sp = values      ? Narrow(values, n, src8_.Get(n))
                                         : hasSource ? FetchNative(*src_, *s, n, intoDest ? d : src8_.Get(n))
                                                     : nullptr;
                RunNative(d, sp, maskRow, n, kernels_.bytes8);
                return;
            }
        }
    }
    // Unpacked path: any store, any pair of stores.
    std::uint32_t* d = dst32_.Get(n);
    // The destination run is unpacked to 32-bit values, blended with the 32-bit kernels or the
    // generic ones and packed back, so any pair of depths works.
    UnpackRow(drow, dx, n, dst_.Bpp(), d);
    const std::uint32_t* sp = values ? values : hasSource ? FetchUnpacked(*src_, *s, n, src32_.Get(n)) : nullptr;
    RunNative(d, sp, maskRow, n, dst_.Bpp() == 32 ? kernels_.bytes32 : kernels_.generic);
    PackRow(drow, dx, n, dst_.Bpp(), d);
}

}  // namespace vesk::pixel
