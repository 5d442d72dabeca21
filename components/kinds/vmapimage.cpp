/*
 * Shows a picture whose map regions act as choices: the region under the mouse, or the one stepped
 * to with the arrow keys, is drawn from the hover picture, and the rest comes from the normal
 * picture. Each picture keeps one cut mask per frame, rebuilt when the current region changes.
 * Mouse, key and right-click handlers all go through SetCurrentRegion, which raises map-out and
 * map-in events and marks both regions dirty. Select records the choice with the owner. Closing
 * takes two Update calls: a request becomes kClosing and silences events, then the next update
 * returns true.
 */
#include "components/kinds/vmapimage.h"

#include "archive/vrfiles.h"
#include "common/error.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "components/kinds/picturedraw.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

constexpr int VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28;

}  // namespace

// The owner's right-click registration made here is undone in the destructor, so the owner never
// keeps a pointer to a destroyed control.
TVeskMapImage::TVeskMapImage(TVeskBaseList* owner) : TVeskControl(owner) {
    if (owner) owner->AddRClick(this);
}

TVeskMapImage::~TVeskMapImage() {
    if (Owner()) Owner()->RemoveRClick(this);
}

// Invalidating before and after covers both the old picture's area and the new one's. The cuts
// vector gets one empty slot per frame; masks and brightness copies are filled lazily when a frame
// is drawn.
void TVeskMapImage::LoadPicture(TPicture& p, const std::string& source) {
    Invalidate();
    p.source = source;
    p.frames.Reset();
    p.cuts.clear();
    if (!source.empty() && Owner()) {
        p.frames = Owner()->Images().Acquire(source, true);
        p.cuts.resize(static_cast<std::size_t>(p.frames->FrameCount()));
    }
    p.loop.Start(p.frames.Get());
    Invalidate();
}

// The control takes the normal picture's size, or 0 by 0 when nothing loaded; LoadOwnState
// restores a saved size after calling this.
void TVeskMapImage::SetSource(const std::string& v) {
    LoadPicture(normal_, v);
    const bool any = normal_.frames && normal_.frames->FrameCount() > 0;
    SetWidth(any ? normal_.frames->Width() : 0);
    SetHeight(any ? normal_.frames->Height() : 0);
}

// Brightness copies depend on the value, so they are dropped on a change; masks do not depend on
// it and are kept.
void TVeskMapImage::SetBrightness(const std::int32_t& v) {
    if (v == brightness_) return;
    Change(brightness_, v);
    for (TPicture* p : {&normal_, &hover_})
        for (auto& cut : p->cuts) cut.bright.reset();
}

void TVeskMapImage::SetHoverSource(const std::string& v) { LoadPicture(hover_, v); }

// The old region is invalidated while regions_ still holds it, because InvalidateRegion looks up
// its box by index; current_ is then reset without a map-out event.
void TVeskMapImage::SetMapSource(const std::string& v) {
    mapSource_ = v;
    InvalidateRegion(current_);
    current_ = -1;
    regions_.clear();
    // A missing or damaged map gives an image without choices.
    if (v.empty() || !VrFileManager().Exists(v)) return;
    // Any EVeskError while reading or parsing leaves the image with no regions rather than a
    // partial list.
    try {
        TMemoryStream data;
        VrFileManager().Read(v, data);
        regions_ = ReadMapFile(data);
    } catch (const EVeskError&) {
        regions_.clear();
    }
}

// Arguments are the region's name and its index as decimal text, for example index 2 gives {name,
// "2"}.
std::vector<std::string> TVeskMapImage::RegionArgs(std::int32_t index) const {
    return {regions_[static_cast<std::size_t>(index)].Name, std::to_string(index)};
}

// Out-of-range indexes, including -1, and hidden controls add nothing. The box is in picture
// coordinates, so it is shifted to the screen in 64 bits, clamped, then cut to this control's and
// the parent's hit rectangles.
void TVeskMapImage::InvalidateRegion(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(regions_.size()) || !Showing()) return;
    TVeskBase* base = OwnerBase();
    if (!base) return;
    TRect r = regions_[static_cast<std::size_t>(index)].BoundingBox();
    r = Intersect(ClampedBounds(std::int64_t{r.Left} + ScreenX(), std::int64_t{r.Top} + ScreenY(), std::int64_t{r.Right} - r.Left, std::int64_t{r.Bottom} - r.Top),
                  HitRect());
    if (Parent()) r = Intersect(r, Parent()->HitRect());
    base->AddDirty(r);
}

// Any index outside -1 to size-1 becomes -1. Map-out for the old region is raised before the
// redraws and map-in after; the hover animation restarts on every change, so each newly entered
// region starts from frame 0.
void TVeskMapImage::SetCurrentRegion(std::int32_t index) {
    if (index < -1 || index >= static_cast<std::int32_t>(regions_.size())) index = -1;
    if (index == current_) return;
    const std::int32_t old = current_;
    if (old >= 0 && !suppress_) RaiseEvent(onMapOut_, PR_ONMAPOUT, RegionArgs(old), false);
    InvalidateRegion(old);
    current_ = index;
    hover_.loop.Start(hover_.frames.Get());
    InvalidateRegion(current_);
    if (current_ >= 0 && !suppress_) RaiseEvent(onMapIn_, PR_ONMAPIN, RegionArgs(current_), false);
}

// Regions are tested only while open, with the mouse relative to the control and clamped to 32
// bits; the first matching region in list order wins where regions overlap.
void TVeskMapImage::MouseMoved() {
    if (closing_ == kOpen) {
        const TVeskBase* base = OwnerBase();
        const auto x = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            base ? std::int64_t{base->Mouse.X} - ScreenX() : 0, INT32_MIN, INT32_MAX));
        const auto y = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            base ? std::int64_t{base->Mouse.Y} - ScreenY() : 0, INT32_MIN, INT32_MAX));
        std::int32_t found = -1;
        for (std::size_t i = 0; i < regions_.size() && found < 0; ++i)
            if (regions_[i].Contains(x, y)) found = static_cast<std::int32_t>(i);
        SetCurrentRegion(found);
    }
    TVeskControl::MouseMoved();
}

void TVeskMapImage::MouseOut() {
    SetCurrentRegion(-1);
    TVeskControl::MouseOut();
}

// Callers only reach this with current_ at 0 or more. The select event is skipped while the owner
// already waits on one from this control, so repeated clicks queue at most one.
void TVeskMapImage::Select() {
    const std::int32_t i = current_;
    if (Owner()) Owner()->SetSelection(regions_[static_cast<std::size_t>(i)].Name, i);
    if (!suppress_ && !(Owner() && Owner()->IsWaiting(*this, PR_ONSELECT)))
        RaiseEvent(onSelect_, PR_ONSELECT, RegionArgs(i), false);
    if (autoScrap_) RequestClose();
}

// Only an open image moves to requested; a repeat request, or one made while closing, changes
// nothing.
void TVeskMapImage::RequestClose() {
    if (closing_ == kOpen) closing_ = kCloseRequested;
}

void TVeskMapImage::MouseLeftDown() {
    const std::int32_t mode = GetIgnoreMouse();
    // Left clicks select only when the ignore mode lets them through (none, or right clicks only),
    // the image is not paused, it is open and a region is current.
    if ((mode == IM_NONE || mode == IM_RCLICK) && !paused_ && closing_ == kOpen && current_ >= 0) Select();
    TVeskControl::MouseLeftDown();
}

void TVeskMapImage::KeyDown() {
    TInputState* in = Owner() ? Owner()->Input() : nullptr;
    if (in && closing_ == kOpen) {
        if (current_ >= 0 && (in->KeyClick(VK_RETURN) || in->KeyClick(VK_SPACE))) Select();
        else if (rClickScrap_ && in->KeyClick(VK_ESCAPE)) {
            if (Owner()) Owner()->SetSelection({}, -1);
            RequestClose();
        }
    }
    TVeskControl::KeyDown();
}

// Arrow keys wrap around: with 3 regions, up or left from 0 or -1 goes to 2, down or right from 2
// or -1 goes to 0.
void TVeskMapImage::KeyRepeat() {
    TInputState* in = Owner() ? Owner()->Input() : nullptr;
    const auto n = static_cast<std::int32_t>(regions_.size());
    if (in && closing_ == kOpen && n > 0) {
        if (in->KeyRepeat(VK_UP) || in->KeyRepeat(VK_LEFT))
            SetCurrentRegion(current_ <= 0 ? n - 1 : current_ - 1);
        else if (in->KeyRepeat(VK_DOWN) || in->KeyRepeat(VK_RIGHT))
            SetCurrentRegion(current_ < 0 || current_ >= n - 1 ? 0 : current_ + 1);
    }
    TVeskControl::KeyRepeat();
}

bool TVeskMapImage::RClickDestroy() {
    const std::int32_t mode = GetIgnoreMouse();
    // Returns false when right clicks are ignored or closing already began, so the owner does not
    // count this control as destroyed by the click.
    if ((mode != IM_NONE && mode != IM_LCLICK) || closing_ != kOpen) return false;
    suppress_ = true;
    if (Owner()) Owner()->SetSelection({}, -1);
    RequestClose();
    return true;
}

// Once closing, every update returns true. A pending request spends one update switching to
// kClosing and silencing events, and returns false.
bool TVeskMapImage::Update(std::int32_t elapsedMs) {
    if (closing_ == kClosing) return true;
    if (closing_ == kCloseRequested) {
        closing_ = kClosing;
        suppress_ = true;
        return false;
    }
    if (GetAniPaused()) return false;
    // A new normal frame repaints the whole control, while a new hover frame repaints only the
    // current region's box.
    if (normal_.loop.Advance(normal_.frames.Get(), elapsedMs)) Invalidate();
    if (current_ >= 0 && hover_.loop.Advance(hover_.frames.Get(), elapsedMs)) InvalidateRegion(current_);
    return false;
}

// The cached mask is reused only while it was cut for the current region; ReleaseSurfaces marks it
// -2, which never equals current_, forcing a rebuild.
TDIBX* TVeskMapImage::CutMask(TPicture& p, bool inside) {
    const TFenkItemFrame& f = p.frames->Frame(p.loop.Index);
    TPicture::TCut& cut = p.cuts.at(static_cast<std::size_t>(p.loop.Index));
    if (cut.mask && cut.region == current_) return cut.mask.get();
    // A frame without a mask of its own is opaque: the cut alone decides.
    const TDIBX* own = f.Mask.get();
    const int w = f.Surface->Width(), h = f.Surface->Height();
    if (!cut.mask) cut.mask = std::make_unique<TDIBX>(w, h, 8);
    const TMapRegion* region = current_ >= 0 ? &regions_[static_cast<std::size_t>(current_)] : nullptr;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const bool in = region && region->Contains(x, y);
            // Without a frame mask every pixel counts as 255, and pixels beyond a smaller mask
            // count as 0. The value is kept only where region membership matches inside, so the
            // normal picture keeps pixels outside the region and the hover picture keeps those
            // inside.
            const TPixel m = !own ? 255 : x < own->Width() && y < own->Height() ? own->GetPixel(x, y) : 0;
            cut.mask->SetPixel(x, y, in == inside ? m : 0);
        }
    cut.region = current_;
    return cut.mask.get();
}

TRect TVeskMapImage::ShownRect(const TCustomDIBX& surface) const {
    // The control's size is the normal picture's unless a script or a
    // saved game set another: both pictures are stretched by that ratio.
    const std::int64_t nw = normal_.frames ? normal_.frames->Width() : 0;
    const std::int64_t nh = normal_.frames ? normal_.frames->Height() : 0;
    // Example: the normal picture is 200 wide and the control 300, so a 100-wide hover frame is
    // shown 150 wide; with no normal picture a frame keeps its own size.
    const std::int64_t w = nw > 0 ? std::int64_t{surface.Width()} * GetWidth() / nw : surface.Width();
    const std::int64_t h = nh > 0 ? std::int64_t{surface.Height()} * GetHeight() / nh : surface.Height();
    return ClampedBounds(ScreenX(), ScreenY(), w, h);
}

void TVeskMapImage::DrawFrame(TCustomDIBX& dest, TPicture& p, bool inside) {
    if (!p.frames || p.loop.Index < 0 || p.loop.Index >= p.frames->FrameCount()) return;
    const TFenkItemFrame& f = p.frames->Frame(p.loop.Index);
    TPictureDraw d;
    d.Surface = f.Surface.get();
    // The brightened copy is cached per frame until the brightness changes or surfaces are
    // released.
    if (brightness_ != 0) {
        auto& bright = p.cuts.at(static_cast<std::size_t>(p.loop.Index)).bright;
        if (!bright) bright = BrightnessCopy(*f.Surface, brightness_);
        d.Surface = bright.get();
    }
    d.Mask = CutMask(p, inside);
    d.Dest = ShownRect(*f.Surface);
    d.Alpha = alpha_;
    DrawPicture(dest, d);
}

void TVeskMapImage::Draw(TCustomDIBX& dest) {
    // Only alpha from 1 to 511 draws the pictures; the hover layer goes over the normal one only
    // while a region is current.
    if (alpha_ >= 1 && alpha_ < 512) {
        DrawFrame(dest, normal_, false);
        if (current_ >= 0) DrawFrame(dest, hover_, true);
    }
    DrawChildren(dest);
}

void TVeskMapImage::ReleaseSurfaces() {
    // Masks are kept but marked stale, and brightness copies are freed; both are rebuilt on the
    // next draw.
    for (TPicture* p : {&normal_, &hover_})
        for (auto& cut : p->cuts) {
            cut.region = -2;
            cut.bright.reset();
        }
}

void TVeskMapImage::SaveOwnState(TStream& s) const {
    // The write order here must match the read order in LoadOwnState field for field.
    WriteString(s, normal_.source);
    WriteString(s, hover_.source);
    WriteString(s, mapSource_);
    WriteInt32(s, alpha_);
    WriteInt32(s, brightness_);
    WriteString(s, onMapIn_);
    WriteString(s, onMapOut_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, rClickScrap_);
    WriteString(s, onIdle_);
    WriteFlag(s, paused_);
    WriteString(s, onSelect_);
    WriteInt32(s, closing_);
}

void TVeskMapImage::LoadOwnState(TStream& s, int version) {
    const std::string source = ReadString(s), hover = ReadString(s), map = ReadString(s);
    alpha_ = ReadInt32(s);
    brightness_ = ReadInt32(s);
    onMapIn_ = ReadString(s);
    onMapOut_ = ReadString(s);
    autoScrap_ = ReadFlag(s);
    rClickScrap_ = ReadFlag(s);
    onIdle_.clear();
    onSelect_.clear();
    paused_ = false;
    // Fields added later are read only for newer versions (idle, pause and select after 103,
    // closing after 114) and take defaults otherwise.
    if (version > 103) {
        onIdle_ = ReadString(s);
        paused_ = ReadFlag(s);
        onSelect_ = ReadString(s);
    }
    closing_ = version > 114 ? ReadInt32(s) : kOpen;
    // An unknown stored closing value falls back to open, and a stored kClosing restores silenced
    // events.
    if (closing_ != kOpen && closing_ != kCloseRequested && closing_ != kClosing) closing_ = kOpen;
    suppress_ = closing_ == kClosing;
    // SetSource resizes the control to its picture, so the saved size is read first and put back
    // afterwards.
    const std::int32_t width = GetWidth(), height = GetHeight();
    SetSource(source);
    SetHoverSource(hover);
    SetMapSource(map);
    SetWidth(width);
    SetHeight(height);
}

}  // namespace vesk
