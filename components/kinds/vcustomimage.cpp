/*
 * Sizes, hit-tests, draws and saves an image control that can be zoomed in each direction,
 * flipped, rotated and faded. Zoom is in 1/256 units, and a direction with zoom 0 keeps an
 * explicit size. Zoom changes only mark recompute_, and RecomputeSize runs at the next Update or
 * BeforeApplyLeft, including for zoomed children. HitTest checks the bounds (rotated when the
 * angle is not a multiple of 256), then the children front to back, then the ignore-mouse mode,
 * and, when captureMask_ is set, the mask pixel that MaskHit maps back into the source.
 */
#include "components/kinds/vcustomimage.h"

#include "common/stream_io.h"

namespace vesk {

namespace {

// The displayed length of a source length at a zoom, in one direction.
std::int32_t Zoomed(std::int32_t length, std::int32_t zoom) {
    // 256 is 1:1, so a length of 100 gives 150 at zoom 384 and 50 at zoom 128. The product is
    // taken in 64 bits and clamped to the 32-bit range.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{length} * zoom / 256, INT32_MIN, INT32_MAX));
}

}  // namespace

TDIBX& TVeskCustomImage::OwnSurface() {
    if (!own_) own_ = std::make_unique<TDIBX>();
    return *own_;
}

void TVeskCustomImage::ZoomChanged(std::int32_t& zoom, std::int32_t v) {
    // The anchor moves with the zoom at once (the size only at the next
    // update): the old place is redrawn too.
    Change(zoom, v <= 0 ? 1 : v);
    // A zoom of 0 or less is stored as 1, so only SetWidth and SetHeight turn a direction's zoom
    // off.
    recompute_ = true;
    // Zoomed children are sized through this picture's scale.
    for (int i = 0; i < ChildCount(); ++i)
        if (auto* img = dynamic_cast<TVeskCustomImage*>(Child(i)); img && img->GetPosZoomed()) img->recompute_ = true;
}

void TVeskCustomImage::SetZoomX(const std::int32_t& v) { ZoomChanged(zoomX_, v); }
void TVeskCustomImage::SetZoomY(const std::int32_t& v) { ZoomChanged(zoomY_, v); }

void TVeskCustomImage::SetFlipH(const bool& v) {
    Change(flipH_, v);
    RecomputeSize();
}

void TVeskCustomImage::SetFlipV(const bool& v) {
    Change(flipV_, v);
    RecomputeSize();
}

void TVeskCustomImage::SetPosZoomed(const bool& v) {
    TVeskControl::SetPosZoomed(v);
    // Position zooming changes how the size is derived, so the size is recomputed at the next
    // update.
    recompute_ = true;
}

void TVeskCustomImage::SetWidth(const std::int32_t& v) {
    // Zoom 0 makes RecomputeSize keep this width instead of deriving one.
    zoomX_ = 0;
    TVeskControl::SetWidth(v);
}

void TVeskCustomImage::SetHeight(const std::int32_t& v) {
    zoomY_ = 0;
    TVeskControl::SetHeight(v);
}

void TVeskCustomImage::SetShownSize(std::int32_t width, std::int32_t height) {
    TVeskControl::SetWidth(width);
    TVeskControl::SetHeight(height);
}

void TVeskCustomImage::RecomputeSize() {
    // The flag is cleared first; with motion, the size is left as it is.
    recompute_ = false;
    if (HasMotion()) return;
    const TCustomDIBX* s = Shown();
    const std::int32_t sw = s ? s->Width() : 0, sh = s ? s->Height() : 0;
    // With no shown surface the source size is 0, so a zoomed direction gets 0.
    std::int32_t w = zoomX_ > 0 ? Zoomed(sw, zoomX_) : GetWidth();
    std::int32_t h = zoomY_ > 0 ? Zoomed(sh, zoomY_) : GetHeight();
    const TVeskControl* p = Parent();
    const TCustomDIBX* ps = p ? p->ImageSurface() : nullptr;
    // Applies only to position-zoomed images under a non-base parent that has a surface and the
    // same zooms as this image.
    if (GetPosZoomed() && ps && !p->IsBase() && p->GetZoomX() == zoomX_ && p->GetZoomY() == zoomY_) {
        // Both edges go through the parent's real scale; the far edge is
        // rounded up so that neighbouring pieces leave no gap.
        auto span = [](std::int64_t start, std::int32_t length, std::int32_t src, std::int32_t shown) {
            // -1 tells the caller to keep the zoomed size.
            if (shown <= 0 || src <= 0) return std::int64_t{-1};
            // The scale is source pixels per shown pixel in 16.16 fixed point. A parent source of
            // 200 shown at 400 gives 32768; a start of 10 and length of 15 then give edges 20 and
            // 50, a span of 30. The near edge rounds up when the remainder passes 32767, the far
            // edge on any remainder.
            const std::int64_t scale = std::int64_t{src} * 65536 / shown;
            if (scale <= 0) return std::int64_t{-1};
            const std::int64_t n = start * 65536, f = (start + length) * 65536;
            const std::int64_t nearEdge = n / scale + (n % scale > 32767 ? 1 : 0);
            const std::int64_t farEdge = f / scale + (f % scale > 0 ? 1 : 0);
            return farEdge - nearEdge;
        };
        // The start is this image's place in the parent, less its offset.
        const std::int64_t pw = span(std::int64_t{GetLeft()} - GetOffsetX(), sw, ps->Width(), p->GetWidth());
        const std::int64_t ph = span(std::int64_t{GetTop()} - GetOffsetY(), sh, ps->Height(), p->GetHeight());
        if (pw >= 0 && zoomX_ > 0) w = static_cast<std::int32_t>(std::min<std::int64_t>(pw, INT32_MAX));
        if (ph >= 0 && zoomY_ > 0) h = static_cast<std::int32_t>(std::min<std::int64_t>(ph, INT32_MAX));
    }
    SetShownSize(w, h);
}

void TVeskCustomImage::BeforeApplyLeft() {
    if (recompute_) RecomputeSize();
}

bool TVeskCustomImage::Update(std::int32_t elapsedMs) {
    if (recompute_) RecomputeSize();
    return TVeskControl::Update(elapsedMs);
}

TPictureDraw TVeskCustomImage::PictureAt(TCustomDIBX* surface, TCustomDIBX* mask) const {
    return ControlPicture(*this, surface, mask, alpha_);
}

TRect TVeskCustomImage::HitRect() const {
    if (angle_ % 256 == 0) return ScreenBounds();
    return RotatedBox(PictureAt(Shown(), nullptr));
}

bool TVeskCustomImage::MaskHit(std::int32_t x, std::int32_t y) const {
    const TCustomDIBX* mask = ShownMask();
    TCustomDIBX* s = Shown();
    // No mask or no picture counts as a hit anywhere in the rectangle.
    if (!mask || !s) return true;
    std::int64_t u = 0, v = 0;
    if (angle_ % 256 != 0) {
        // Turned back about the anchor the way the draw maps its pixels,
        // so the hit follows exactly the pixels shown.
        std::int32_t column = 0, row = 0;
        if (!RotatedSourcePixel(PictureAt(s, nullptr), x, y, column, row)) return false;
        u = column;
        v = row;
    } else {
        // Explicit sizes map through the displayed size, zooms through the zoom.
        auto toSource = [](std::int64_t d, std::int32_t zoom, std::int32_t shown, std::int32_t src) -> std::int64_t {
            // Zoom 512 maps 30 screen pixels to 15, and so does an explicit width of 200 showing a
            // source 100 wide. A shown size of 0 gives -1, which is a miss.
            if (zoom > 0) return d * 256 / zoom;
            return shown > 0 ? d * src / shown : -1;
        };
        u = toSource(std::int64_t{x} - ScreenX(), zoomX_, GetWidth(), s->Width());
        v = toSource(std::int64_t{y} - ScreenY(), zoomY_, GetHeight(), s->Height());
        // Flips mirror the source position: in a picture 100 wide, 0 becomes 99.
        if (flipH_) u = s->Width() - 1 - u;
        if (flipV_) v = s->Height() - 1 - v;
    }
    // Points outside the mask's own bounds miss.
    if (u < 0 || v < 0 || u >= mask->Width() || v >= mask->Height()) return false;
    return mask->GetPixel(static_cast<int>(u), static_cast<int>(v)) > 127;
}

TVeskControl* TVeskCustomImage::HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) {
    if (!Showing()) return nullptr;
    const TRect r = HitRect();
    // Outside this rectangle nothing hits, children included.
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return nullptr;
    // Children are tried last first, so the topmost one wins.
    for (int i = ChildCount() - 1; i >= 0; --i)
        if (TVeskControl* hit = Child(i)->HitTest(x, y, modes)) return hit;
    const std::int32_t mode = GetIgnoreMouse();
    // The ignore-mouse mode picks a bit of modes; modes 32 and above never hit.
    if (mode >= 32 || (modes >> mode & 1) == 0) return nullptr;
    if (captureMask_ && !MaskHit(x, y)) return nullptr;
    return this;
}

void TVeskCustomImage::Draw(TCustomDIBX& dest) {
    if (GetWidth() >= 1 && GetHeight() >= 1) DrawPicture(dest, PictureAt(Shown(), ShownMask()));
    DrawChildren(dest);
}

// The area lies in the drawn area, all of which such a picture paints.
bool TVeskCustomImage::OpaqueOver(const TRect&) const {
    const TCustomDIBX* s = Shown();
    // True only when unrotated, at full alpha, with no mask, colour key or draw rects, and at the
    // source's own size; the rectangle passed in is not used.
    return s && alpha_ == 255 && angle_ % 256 == 0 && !ShownMask() && s->TransparentColor < 0 &&
           s->DrawRects.empty() && GetWidth() == s->Width() && GetHeight() == s->Height();
}

void TVeskCustomImage::SaveOwnState(TStream& s) const {
    for (std::int32_t v : {alpha_, zoomX_, angle_}) WriteInt32(s, v);
    WriteFlag(s, flipH_);
    WriteFlag(s, flipV_);
    WriteFlag(s, captureMask_);
    // zoomY_ comes last, and loads of version 103 and below do not read it.
    WriteInt32(s, zoomY_);
}

void TVeskCustomImage::LoadOwnState(TStream& s, int version) {
    alpha_ = ReadInt32(s);
    zoomX_ = ReadInt32(s);
    angle_ = ReadInt32(s);
    flipH_ = ReadFlag(s);
    flipV_ = ReadFlag(s);
    captureMask_ = ReadFlag(s);
    // Older games had one zoom for both directions.
    zoomY_ = version > 103 ? ReadInt32(s) : zoomX_;
}

}  // namespace vesk
