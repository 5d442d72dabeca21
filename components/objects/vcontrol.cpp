/*
 * Holds the tree and placement logic shared by all controls. Children are kept sorted by rank,
 * priority and name, and that order drives drawing bottom to top and hit testing top to bottom.
 * Screen positions are computed on demand from the parent's position and scroll, the control's
 * zoom, anchor offset, flip and any motion. Invalidate turns a control's area, cut by parent and
 * clip, into a dirty rectangle on its base. Input handlers raise event pages, and the stream code
 * saves and loads the whole subtree recursively.
 */
#include "components/objects/vcontrol.h"

#include <algorithm>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream_io.h"
#include "components/kinds/kinds.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "gfx/dibx.h"

namespace vesk {

namespace {

// Real trees are a few levels deep; a stream nesting deeper than this is
// damaged, and reading it on would only exhaust the stack.
constexpr int kMaxTreeDepth = 256;

// System names sort first, ordinary names next, and the one name compared here last.
int SiblingRank(const std::string& name) {
    if (name == "\x01\x01") return 2;
    return IsSystemName(name) ? 0 : 1;
}

// Siblings are ordered by rank, then priority plus motion offset in 64 bits so the sum cannot
// overflow, then name. For example, priorities 5 and 3 put the second first.
bool SiblingBefore(const TVeskControl* a, const TVeskControl* b) {
    const int ra = SiblingRank(a->Name()), rb = SiblingRank(b->Name());
    if (ra != rb) return ra < rb;
    const std::int64_t pa = std::int64_t{a->Priority()} + a->PriorityOffset();
    const std::int64_t pb = std::int64_t{b->Priority()} + b->PriorityOffset();
    if (pa != pb) return pa < pb;
    return a->Name() < b->Name();  // char_traits compares bytes unsigned
}

// A zoom of 256 is 1:1; 10 at zoom 512 gives 20, and at 128 gives 5.
std::int64_t Scaled(std::int32_t v, std::int32_t zoom) { return zoom == 256 ? v : std::int64_t{v} * zoom / 256; }

// A zoom of 0 means an explicit size: anchor and position then scale by
// the displayed size against the picture's, so the anchor stays on the same
// pixel of the picture instead of collapsing to the corner.
std::int32_t ExplicitSizeZoom(std::int32_t shown, const TCustomDIBX* picture, bool horizontal) {
    // Shown 200 over a 100-pixel picture gives 512; with no picture, or an empty one, it falls
    // back to 256.
    const int source = picture ? (horizontal ? picture->Width() : picture->Height()) : 0;
    if (source <= 0) return 256;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{shown} * 256 / source, 0, INT32_MAX));
}

// Anchor and base coordinate, without the parent: c - a.
std::int64_t OwnPosition(const TVeskControl::TAxis& a, bool relative) {
    const std::int64_t scaled = Scaled(a.offset, a.zoom);
    // Flipped, the anchor counts from the far edge. With size 100 and offset 10 at 1:1, it is 89
    // on screen or 90 relative to the parent.
    const std::int64_t anchor = a.flip ? a.size - scaled - (relative ? 0 : 1) : scaled;
    // A running motion's position wins over the stored one, which is zoomed only when posZoomed is
    // set.
    const std::int64_t c = a.hasMotion ? a.motion : a.posZoomed ? Scaled(a.pos, a.zoom) : a.pos;
    return c - anchor;
}

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int Depth(const TVeskControl* c) {
    int depth = 0;
    // Counts parent links up to the root; a root has depth 0.
    for (; c->Parent(); c = c->Parent()) ++depth;
    return depth;
}

}  // namespace

TVeskControl::~TVeskControl() {
    // Children are not destroyed, only unlinked from this control, and the control leaves its
    // parent's list.
    motion_.reset();
    if (parent_) std::erase(parent_->children_, this);
    for (TVeskControl* child : children_) child->parent_ = nullptr;
}

void TVeskControl::SetParent(TVeskControl* parent) {
    // Rejects null, the current parent, and this control or any of its descendants, which would
    // make a cycle.
    if (!parent || parent == parent_ || Contains(parent)) return;
    // Invalidated before and after the move so both the old and the new area get redrawn.
    Invalidate();
    if (parent_) {
        std::erase(parent_->children_, this);
        if (parent_->IsCabinet()) LeftCabinet();
    }
    parent_ = parent;
    parent_->children_.push_back(this);
    // The new child is placed by the sibling order at once.
    parent_->SortChildren();
    if (parent_->IsCabinet()) EnteredCabinet();
    Invalidate();
    TVeskBaseList* owner = Owner();
    if (!owner) return;
    const bool active = OnActiveBase();
    // Focus inside a subtree that has left the active base is dropped. When nothing has focus and
    // the control arrives on the active base, focus is sought again.
    if (owner->Focused() && Contains(owner->Focused()) && !active) owner->DropFocus();
    else if (!owner->Focused() && active) owner->RequestFocus();
}

bool TVeskControl::Contains(const TVeskObject* obj) const {
    // Walks up from obj, so an object counts as containing itself.
    for (const TVeskObject* o = obj; o; o = o->Parent())
        if (o == this) return true;
    return false;
}

// A stable sort keeps the list order for siblings that compare equal.
void TVeskControl::SortChildren() { std::stable_sort(children_.begin(), children_.end(), SiblingBefore); }

void TVeskControl::OrderChanged() {
    if (parent_) parent_->SortChildren();
    Invalidate();
}

void TVeskControl::SetMotionPos(std::int32_t x, std::int32_t y) {
    Change(motionX_, x);
    Change(motionY_, y);
}

void TVeskControl::SetVisible(const bool& v) {
    if (visible_ == v) return;
    Change(visible_, v);
    TVeskBaseList* owner = Owner();
    if (!owner) return;
    // Hiding drops focus held anywhere inside the control; showing asks for focus when none is
    // held.
    if (!v && owner->Focused() && Contains(owner->Focused())) owner->DropFocus();
    else if (v && !owner->Focused()) owner->RequestFocus();
}

void TVeskControl::SetHandleKey(const bool& v) {
    if (handleKey_ == v) return;
    handleKey_ = v;
    TVeskBaseList* owner = Owner();
    if (!owner) return;
    if (v && !owner->Focused()) owner->RequestFocus();
    // A focused control that stops handling keys asks for focus again, letting another control
    // take it.
    if (!v && owner->Focused() == this) owner->RequestFocus();
}

bool TVeskControl::GetPlaying() const {
    // A motion counts as playing only while it has not ended and neither pause flag is set.
    return motion_ && !motion_->Ended() && !GetPaused() && !aniPaused_;
}

TVeskControl::TAxis TVeskControl::Axis(bool horizontal) const {
    // Placement runs for every control on every dirty rectangle: the
    // picture is looked up only when an explicit size needs it.
    std::int32_t zoom = horizontal ? GetZoomX() : GetZoomY();
    const std::int32_t size = horizontal ? width_ : height_;
    // A zoom of 0 or below means an explicit size, turned into an equivalent zoom from the
    // picture.
    if (zoom <= 0) zoom = ExplicitSizeZoom(size, ImageSurface(), horizontal);
    if (horizontal) return {left_, offsetX_, zoom, size, motionX_, plusX_, GetFlipH(), posZoomed_, HasMotion()};
    return {top_, offsetY_, zoom, size, motionY_, plusY_, GetFlipV(), posZoomed_, HasMotion()};
}

std::int32_t TVeskControl::ScreenPos(bool horizontal) const {
    const TAxis a = Axis(horizontal);
    const TVeskControl* p = parent_;
    if (!p) return Clamp32(OwnPosition(a, false) + a.plus);
    // The parent's scroll moves every child the opposite way.
    const std::int64_t parentPos = std::int64_t{horizontal ? p->ScreenX() : p->ScreenY()} -
                                   (horizontal ? p->GetScrollX() : p->GetScrollY());
    // A zoomed child of a zoomed picture is placed through the parent's
    // real scale, so that it stays on the pixel of the picture it was
    // placed on however the parent's size was rounded.
    if (a.posZoomed && !a.hasMotion && !p->IsBase()) {
        const TCustomDIBX* own = ImageSurface();
        const TCustomDIBX* ps = p->ImageSurface();
        const auto zoomOf = [horizontal](const TVeskControl* c) { return horizontal ? c->GetZoomX() : c->GetZoomY(); };
        const std::int32_t parentShown = horizontal ? p->GetWidth() : p->GetHeight();
        if (own && ps && zoomOf(p) == zoomOf(this) && parentShown > 0) {
            const std::int64_t parentSource = horizontal ? ps->Width() : ps->Height();
            const std::int64_t ownSource = horizontal ? own->Width() : own->Height();
            // s is the parent's source pixels per shown pixel in 16.16 fixed point. With source
            // 100 shown at 150, s is 43690.
            const std::int64_t s = parentSource * 65536 / parentShown;
            if (s > 0) {
                const std::int64_t n = a.flip ? (parentSource + a.offset - a.pos - ownSource) * 65536
                                              : (std::int64_t{a.pos} - a.offset) * 65536;
                // With pos 30, n is 1966080, so n/s is 45 with remainder 30; the result rounds up
                // only when the remainder exceeds 32767.
                return Clamp32(n / s + (n % s > 32767 ? 1 : 0) + parentPos + a.plus);
            }
        }
    }
    return Clamp32(OwnPosition(a, false) + parentPos + a.plus);
}

std::int32_t TVeskControl::ScreenX() const { return ScreenPos(true); }
std::int32_t TVeskControl::ScreenY() const { return ScreenPos(false); }

std::int32_t TVeskControl::ParentRelX() const {
    const TAxis a = Axis(true);
    // Relative placement skips the extra pixel the flipped anchor loses on screen.
    return Clamp32(OwnPosition(a, true) + a.plus);
}

std::int32_t TVeskControl::ParentRelY() const {
    const TAxis a = Axis(false);
    return Clamp32(OwnPosition(a, true) + a.plus);
}

TRect TVeskControl::ClipRectangle() const {
    if (!HasClip()) return {};
    // The first two clip values are offsets from the control's screen position.
    return ClampedBounds(std::int64_t{ScreenX()} + clip_[0], std::int64_t{ScreenY()} + clip_[1], clip_[2], clip_[3]);
}

TVeskBase* TVeskControl::OwnerBase() const {
    const TVeskControl* c = this;
    while (c->parent_) c = c->parent_;
    // A tree whose root is not a base has no owner base.
    return c->IsBase() ? static_cast<TVeskBase*>(const_cast<TVeskControl*>(c)) : nullptr;
}

bool TVeskControl::OnActiveBase() const {
    const TVeskBase* base = OwnerBase();
    return base && Owner() && base == &Owner()->ActiveBase();
}

bool TVeskControl::InsideCabinet() const {
    for (const TVeskControl* p = parent_; p; p = p->parent_)
        if (p->IsCabinet()) return true;
    return false;
}

void TVeskControl::Invalidate() {
    if (!Showing()) return;
    TVeskBase* base = OwnerBase();
    // A base, or a control whose root is not a base, cannot add a partial rectangle. The base
    // redraws everything, and a control with no base does nothing.
    if (!base || base == this) {
        if (base) base->InvalidateAll();
        return;
    }
    TRect r = HitRect();
    if (parent_) {
        r = Intersect(r, parent_->HitRect());
        if (r.IsEmpty()) return;
    }
    if (HasClip()) {
        r = Intersect(r, ClipRectangle());
        if (r.IsEmpty()) return;
    }
    // Each ancestor may reshape the rectangle, innermost first, before the base stores it.
    for (const TVeskControl* p = parent_; p; p = p->parent_) p->AdjustDirtyRect(r);
    base->AddDirty(r);
}

TRect TVeskControl::DrawnArea() const { return HasClip() ? Intersect(HitRect(), ClipRectangle()) : HitRect(); }

void TVeskControl::DrawChild(TCustomDIBX& dest, TVeskControl& child, const TRect& area, const TRect& drawn) {
    // A child outside the area draws nothing, nor do its children (cut to
    // it): it is passed over before its drawing code runs.
    if (Intersect(area, drawn).IsEmpty()) return;
    // The child's clip is applied only for its own drawing and then restored for the next sibling.
    const TRect saved = dest.ClipRect;
    dest.ClipRect = child.HasClip() ? Intersect(area, child.ClipRectangle()) : area;
    child.Draw(dest);
    dest.ClipRect = saved;
}

void TVeskControl::DrawChildren(TCustomDIBX& dest) {
    if (children_.empty()) return;
    const TRect area = Intersect(HitRect(), dest.EffectiveClip());
    if (area.IsEmpty()) return;
    for (TVeskControl* child : children_)
        if (child->Showing()) DrawChild(dest, *child, area, child->DrawnArea());
}

TVeskControl* TVeskControl::HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) {
    if (!Showing()) return nullptr;
    const TRect r = HitRect();
    // Right and bottom are exclusive, so a point on the right edge misses.
    if (x < r.Left || x >= r.Right || y < r.Top || y >= r.Bottom) return nullptr;
    // Children are tried last to first, so the topmost child takes the point first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (TVeskControl* hit = (*it)->HitTest(x, y, modes)) return hit;
    // modes is a bit set indexed by input mode: mode 3 matches when bit 3 is set, and modes of 32
    // or more never match.
    return inputMode_ < 32 && (modes >> inputMode_ & 1) != 0 ? this : nullptr;
}

std::vector<std::string> TVeskControl::MouseArgs() const {
    const TVeskBase* base = OwnerBase();
    const std::int32_t mx = base ? base->Mouse.X : 0, my = base ? base->Mouse.Y : 0;
    // Computed in 64 bits so the difference cannot overflow before formatting.
    return {std::to_string(std::int64_t{mx} - ScreenX()), std::to_string(std::int64_t{my} - ScreenY())};
}

void TVeskControl::ButtonDown(bool left) {
    // The other button's ignoring mode still lets this one through.
    if (inputMode_ != IM_NONE && inputMode_ != (left ? IM_RCLICK : IM_LCLICK)) return;
    TVeskBase* base = OwnerBase();
    if (!base || IsBase()) return;
    const int code = left ? PR_ONLBTNDOWN : PR_ONRBTNDOWN;
    // The once check is done here so that mouse capture is set only when the event is really
    // queued.
    if (CanRaise() && !(Owner() && Owner()->IsWaiting(*this, code))) {
        RaiseEvent(left ? GetOnLBtnDown() : GetOnRBtnDown(), code, MouseArgs(), false);
        base->Mouse.Capture |= left ? kCaptureLeft : kCaptureRight;
    }
    // Taken by the control, or swallowed by a paused one: either way the
    // click no longer reaches the scripts' click state.
    if (left) base->ConsumeLeftPress();
    else base->ConsumeRightPress();
}

void TVeskControl::MouseLeftDown() { ButtonDown(true); }
void TVeskControl::MouseRightDown() { ButtonDown(false); }

void TVeskControl::MouseLeftUp() {
    if (TVeskBase* base = OwnerBase()) base->Mouse.Capture &= ~kCaptureLeft;
    if (!SuppressesEvents()) RaiseEvent(GetOnLBtnUp(), PR_ONLBTNUP, MouseArgs(), false);
}

void TVeskControl::MouseRightUp() {
    if (TVeskBase* base = OwnerBase()) base->Mouse.Capture &= ~kCaptureRight;
    if (!SuppressesEvents()) RaiseEvent(GetOnRBtnUp(), PR_ONRBTNUP, MouseArgs(), false);
}

void TVeskControl::MouseMoved() {
    // Moves use the default once, so moves are not stacked while one still waits.
    if (!SuppressesEvents()) RaiseEvent(GetOnMouseMove(), PR_ONMOUSEMOVE, MouseArgs());
}

void TVeskControl::MouseIn() {
    if (!SuppressesEvents()) RaiseEvent(GetOnMouseIn(), PR_ONMOUSEIN, {}, false);
}

void TVeskControl::MouseOut() {
    if (!SuppressesEvents()) RaiseEvent(GetOnMouseOut(), PR_ONMOUSEOUT, {}, false);
}

namespace {

std::vector<std::string> KeyArgs(const std::vector<int>& keys) {
    std::vector<std::string> args;
    for (int k : keys) args.push_back(std::to_string(k));
    return args;
}

}  // namespace

void TVeskControl::KeyDown() {
    if (CanRaise() && Owner() && Owner()->Input())
        RaiseEvent(GetOnKeyDown(), PR_ONKEYDOWN, KeyArgs(Owner()->Input()->WentDown()));
}

void TVeskControl::KeyRepeat() {
    if (CanRaise() && Owner() && Owner()->Input())
        RaiseEvent(GetOnKeyRepeat(), PR_ONKEYREPEAT, KeyArgs(Owner()->Input()->Repeated()));
}

void TVeskControl::KeyUp() {
    if (CanRaise() && Owner() && Owner()->Input())
        RaiseEvent(GetOnKeyUp(), PR_ONKEYUP, KeyArgs(Owner()->Input()->WentUp()));
}

TVeskControl* TVeskControl::FindFocusable() {
    // The topmost showing descendant that handles keys wins over the control itself.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if ((*it)->Showing())
            if (TVeskControl* found = (*it)->FindFocusable()) return found;
    // A paused control does not take focus even if it handles keys.
    return handleKey_ && !GetPaused() ? this : nullptr;
}

bool TVeskControl::Update(std::int32_t elapsedMs) {
    // A finished motion either scraps the control or raises its play-end page.
    if (!motion_ || !motion_->Step(elapsedMs)) return false;
    if (GetAutoScrap()) return true;
    RaiseEvent(GetOnPlayEnd(), PR_ONPLAYEND, {}, false);
    return false;
}

void TVeskControl::StartMotion(const std::string& file) {
    // Any running motion is stopped first, which also clears its position and priority offset.
    StopMotion();
    if (Owner() && Owner()->MotionFactory()) motion_ = Owner()->MotionFactory()(*this, file);
}

void TVeskControl::StopMotion() {
    if (!motion_) return;
    motion_.reset();
    // Clearing the motion position puts the control back at its stored place.
    SetMotionPos(0, 0);
    SetPriorityOffset(0);
}

void TVeskControl::SaveToStream(TStream& s) const {
    TVeskComponent::SaveToStream(s);
    for (std::int32_t v : {left_, top_, width_, height_, offsetX_, offsetY_}) WriteInt32(s, v);
    WriteFlag(s, posZoomed_);
    for (std::int32_t v : {motionX_, motionY_, plusX_, plusY_}) WriteInt32(s, v);
    for (std::int32_t v : clip_) WriteInt32(s, v);
    WriteFlag(s, aniPaused_);
    WriteFlag(s, visible_);
    WriteInt32(s, color_);
    for (std::int32_t v : rect_) WriteInt32(s, v);
    WriteByte(s, inputMode_);
    WriteString(s, cursor_);
    // Event slots 0 to 8 are written before the key flag and slots 9 to 13 after it; loading reads
    // the same order.
    for (std::size_t i = 0; i < 9; ++i) WriteString(s, events_[i]);
    WriteFlag(s, handleKey_);
    for (std::size_t i = 9; i < 14; ++i) WriteString(s, events_[i]);
    SaveOwnState(s);

    std::vector<const TVeskControl*> saved;
    for (const TVeskControl* c : children_)
        if (!c->IsPendingDestruction() && c->CompoType() != 0 && !c->HasSystemName()) saved.push_back(c);
    WriteInt32(s, static_cast<std::int32_t>(saved.size()));
    for (const TVeskControl* c : saved) {
        WriteByte(s, c->CompoType());
        c->SaveToStream(s);
    }
}

void TVeskControl::LoadFromStream(TStream& s, int version) {
    TVeskComponent::LoadFromStream(s, version);
    for (std::int32_t* v : {&left_, &top_, &width_, &height_, &offsetX_, &offsetY_}) *v = ReadInt32(s);
    posZoomed_ = ReadFlag(s);
    // Older layouts have no motion or offset fields, so they start at 0.
    motionX_ = motionY_ = plusX_ = plusY_ = 0;
    if (version >= 130)
        for (std::int32_t* v : {&motionX_, &motionY_, &plusX_, &plusY_}) *v = ReadInt32(s);
    clip_ = {};
    aniPaused_ = false;
    if (version > 103) {
        for (std::int32_t& v : clip_) v = ReadInt32(s);
        aniPaused_ = ReadFlag(s);
    }
    visible_ = ReadFlag(s);
    color_ = ReadInt32(s);
    for (std::int32_t& v : rect_) v = ReadInt32(s);
    inputMode_ = ReadByte(s);
    cursor_ = ReadString(s);
    // Mouse events; the mouse-in page (slot 1) exists only in newer layouts.
    for (std::size_t i = 0; i < 9; ++i) events_[i] = i == 1 && version <= 101 ? std::string() : ReadString(s);
    handleKey_ = false;
    // Key events and handling are cleared first so that older layouts without them load as off.
    for (std::size_t i = 9; i < 14; ++i) events_[i].clear();
    if (version > 117) {
        handleKey_ = ReadFlag(s);
        for (std::size_t i = 9; i < 14; ++i) events_[i] = ReadString(s);
    }
    LoadOwnState(s, version);
    LoadChildren(s, version);
    // Sorting happens after the children are loaded, once their names and priorities are known.
    SortChildren();
}

void TVeskControl::LoadChildren(TStream& s, int version) {
    const std::int32_t count = ReadInt32(s);
    if (count == 0) return;
    CheckCount(s, count, 1);
    if (!Owner()) throw EStreamError(Sj("コンポーネントを読み込めません"));
    // The parent chain is already linked when this runs, so the depth check stops runaway nesting.
    if (Depth(this) >= kMaxTreeDepth) throw EStreamError(Sj("コンポーネントの入れ子が深すぎます"));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t kind = ReadByte(s);
        TVeskObject* obj = Owner()->CreateKind(kind);
        TVeskControl* child = obj ? obj->AsControl() : nullptr;
        if (!child) {
            // An object of a non-control kind is destroyed before the error, so it does not stay
            // in the registry.
            if (obj) Owner()->Destroy(*obj);
            throw EStreamError(Sj("コンポーネントの種類が不正です"));
        }
        // Linked before loading so the child's own nested load sees its owner and depth.
        child->SetParent(this);
        child->LoadFromStream(s, version);
    }
}

}  // namespace vesk
