/*
 * Implements the image button on top of the image control. Each of the four states keeps a source
 * name and a cached picture, and SetState chooses which one ShowState puts on screen. Pointer and
 * key handlers move phase_ between idle, pressed and -1. A click either plays the clicked picture,
 * after which Update applies the state asked for meanwhile, or changes the selection in a group.
 * Group rules run through ResolveGroup over sibling buttons that share a non-zero group index, and
 * save and load keep one field order with version gates.
 */
#include "components/kinds/vbutton.h"

#include <algorithm>

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// Save versions from which the button's record holds these fields.
constexpr int kIdleVersion = 104;
constexpr int kCaptionVersion = 137;

constexpr int kEnter = 13, kSpace = 32;

bool Holds(const std::vector<int>& keys, int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

TVeskButton::TVeskButton(TVeskBaseList* owner) : TVeskImages(owner) {}

// ---- Pictures and states. ----

const std::string& TVeskButton::SourceOf(int state) const {
    // States 1 to 3 give their own source; any other value, such as the -1 that Update shows
    // between states, gets this empty string, kept static because a reference is returned.
    static const std::string none;
    if (state == kNormal) return sources_[kNormal];
    return state > 0 && state < 4 ? sources_[std::size_t(state)] : none;
}

void TVeskButton::HoldPicture(int state) {
    // A cached picture is taken only for an owned button whose source ends in .fnk, compared in
    // lower case; any other source leaves an empty reference in place of the old one.
    const std::string& file = sources_[std::size_t(state)];
    pictures_[std::size_t(state)] =
        Owner() && LowerExtension(file) == ".fnk" ? Owner()->Images().Acquire(file) : TFenkRef();
}

void TVeskButton::SetSource(const std::string& v) {
    if (v == sources_[kNormal]) return;
    sources_[kNormal] = v;
    HoldPicture(kNormal);
    TVeskImages::SetSource(v);
    // The normal picture shows when the button is in another state only
    // once it returns to the normal state.
    if (state_ != kNormal) ShowState(state_);
}

void TVeskButton::SetStateSource(int state, const std::string& v) {
    // No bounds check here: callers pass kHover, kPressed or kClicked. An unchanged source returns
    // early, so the cache is not asked again.
    if (sources_[std::size_t(state)] == v) return;
    sources_[std::size_t(state)] = v;
    HoldPicture(state);
    if (state_ == state) ShowState(state);
}

bool TVeskButton::HasPicture(int state) const {
    // A .vkm source counts as present without a cached picture; otherwise the state needs a
    // picture with at least one frame. SetState relies on this, so a button without a hover
    // picture stays normal on hover.
    if (state < 0 || state > kClicked) return false;
    if (LowerExtension(sources_[std::size_t(state)]) == ".vkm") return true;
    const TFenkRef& ref = pictures_[std::size_t(state)];
    return ref && ref->FrameCount() > 0;
}

void TVeskButton::ShowState(int n) {
    ShowPicture(SourceOf(n));
    // The index goes through -1 before 0, so setting 0 is a change even when the index already was
    // 0.
    SetIndex(-1);
    SetIndex(0);
}

void TVeskButton::SetState(int n) {
    // While the clicked picture plays, only the latest request is kept in deferred_, and Update
    // applies it when the picture ends.
    if (state_ == kClicked) {
        deferred_ = n;
        return;
    }
    // The normal state and negative states need no picture; a positive state without one is
    // refused.
    if (n == state_ || (n > 0 && !HasPicture(n))) return;
    Invalidate();
    state_ = n;
    // With no later request, the button returns to normal once the click has played.
    if (n == kClicked) deferred_ = kNormal;
    ShowState(n);
}

void TVeskButton::SetPaused(const bool& v) {
    // Read before the base call, so only a change from paused to running resets the state.
    const bool was = GetPaused();
    TVeskImages::SetPaused(v);
    if (was && !v) SetState(kNormal);
}

// ---- Groups. ----

std::vector<TVeskButton*> TVeskButton::Group() const {
    std::vector<TVeskButton*> out;
    const TVeskControl* parent = Parent();
    // Group index 0 means no group, and the scan covers only the parent's direct children.
    if (!parent || group_ == 0) return out;
    for (int i = 0; i < parent->ChildCount(); ++i)
        if (auto* b = dynamic_cast<TVeskButton*>(parent->Child(i)); b && b->group_ == group_) out.push_back(b);
    return out;
}

void TVeskButton::ApplySelected(bool v) {
    selected_ = v;
    SetState(v ? kPressed : kNormal);
}

void TVeskButton::ResolveGroup() {
    const std::vector<TVeskButton*> group = Group();
    if (group.empty()) return;
    // This button wins when it is selected, then the first selected button in child order, then
    // the first button when the group may not be all up. Example: with A, B and C, and B selected,
    // selecting A makes only B change. Deselecting the only selected button without allowAllUp
    // selects the first button again.
    const TVeskButton* chosen = selected_ ? this : nullptr;
    for (const TVeskButton* b : group)
        if (!chosen && b->selected_) chosen = b;
    if (!chosen && !allowAllUp_) chosen = group.front();
    for (TVeskButton* b : group)
        if (b->selected_ != (b == chosen)) b->ApplySelected(b == chosen);
}

void TVeskButton::SetSelected(const bool& v) {
    // Only a grouped button can be selected; deselecting is allowed in any case.
    if (v == selected_ || (v && group_ == 0)) return;
    ApplySelected(v);
    ResolveGroup();
}

void TVeskButton::SetAllowAllUp(const bool& v) {
    allowAllUp_ = v;
    // The flag is made the same across the whole group. Resolving after turning it off selects the
    // first button when none is selected.
    for (TVeskButton* b : Group()) b->allowAllUp_ = v;
    ResolveGroup();
}

void TVeskButton::SetGroupIndex(const std::int32_t& v) {
    // Resolves the group just joined, where this button wins if it is selected. Index 0 gives an
    // empty group, so nothing changes.
    group_ = v;
    ResolveGroup();
}

// ---- Caption. ----

template <class F>
void TVeskButton::ChangeLook(F&& f) {
    TQsLabelLook look = caption_.Look();
    f(look);
    caption_.SetLook(look);
    Invalidate();
}

void TVeskButton::SetText(const std::string& v) {
    if (v == text_) return;
    text_ = v;
    // The caption holds one label for non-empty text and none for empty text; Draw uses only label
    // 0.
    caption_.Clear();
    if (!v.empty()) caption_.Add(v);
    Invalidate();
}

void TVeskButton::SetFontName(const std::string& v) { ChangeLook([&](TQsLabelLook& l) { l.FontName = v; }); }
void TVeskButton::SetFontHeight(const std::int32_t& v) { ChangeLook([&](TQsLabelLook& l) { l.FontHeight = v; }); }
void TVeskButton::SetFontStyle(const std::int32_t& v) {
    ChangeLook([&](TQsLabelLook& l) { l.Style = static_cast<std::uint8_t>(v); });
}
void TVeskButton::SetFontColor(const std::int32_t& v) { ChangeLook([&](TQsLabelLook& l) { l.TextColor = v; }); }
void TVeskButton::SetAntiAlias(const bool& v) { ChangeLook([&](TQsLabelLook& l) { l.Quality = v ? 3 : 0; }); }

void TVeskButton::Draw(TCustomDIBX& dest) {
    if (GetWidth() >= 1 && GetHeight() >= 1) DrawPicture(dest, PictureAt(Shown(), ShownMask()));
    if (caption_.Count() > 0) {
        caption_.Target = &dest;
        TQsLabelDIB& label = caption_.Label(0);
        // The pressed and clicked states shift the caption one pixel right and down.
        const int push = state_ == kPressed || state_ == kClicked ? 1 : 0;
        // Centred in 64 bits and clamped before narrowing: a width of 100 and a label of 40 put x
        // at ScreenX + 30, or + 31 when pressed.
        const std::int64_t x = std::int64_t{ScreenX()} + (GetWidth() - label.Width()) / 2 + push;
        const std::int64_t y = std::int64_t{ScreenY()} + (GetHeight() - label.Height()) / 2 + push;
        caption_.Draw(0, static_cast<int>(std::clamp<std::int64_t>(x, -kCoordLimit, kCoordLimit)),
                      static_cast<int>(std::clamp<std::int64_t>(y, -kCoordLimit, kCoordLimit)));
        caption_.Target = nullptr;
    }
    DrawChildren(dest);
}

// ---- Pointer, keys and clicks. ----

bool TVeskButton::UnderPointer() const {
    TVeskBase* base = OwnerBase();
    // True only when the topmost hit at the pointer is this button; a child lying over it gives
    // false.
    return base && base->HitTest(base->Mouse.X, base->Mouse.Y, kHitLeftPress) == this;
}

void TVeskButton::MouseMoved() {
    // While pressed, leaving the button shows normal unless it is selected, and returns before the
    // base handler runs.
    if (phase_ == 1) {
        if (!selected_ && !UnderPointer()) {
            SetState(kNormal);
            return;
        }
        SetState(kPressed);
    } else {
        // When idle, a selected button shows pressed, a paused one shows normal, and any other
        // shows hover if it has a hover picture.
        SetState(selected_ ? kPressed : GetPaused() ? kNormal : kHover);
    }
    TVeskControl::MouseMoved();
}

void TVeskButton::MouseIn() {
    if (Owner()) Owner()->Speak(SpokenLabel());
    TVeskControl::MouseIn();
}

std::string TVeskButton::SpokenLabel() const {
    if (!text_.empty()) return text_;
    // A button of pictures alone is known by the name its author gave it;
    // the registry's own names ("object12", system names) tell nothing.
    const std::string& name = Name();
    if (name.empty() || HasSystemName()) return {};
    // For example, "object12" gives nothing, while "object" alone or "object1a" is spoken as it
    // stands.
    if (name.starts_with("object") && name.size() > 6 &&
        name.find_first_not_of("0123456789", 6) == std::string::npos)
        return {};
    return name;
}

void TVeskButton::MouseOut() {
    if (state_ != kClicked) SetState(selected_ ? kPressed : kNormal);
    TVeskControl::MouseOut();
}

void TVeskButton::MouseLeftDown() {
    const std::int32_t mode = GetIgnoreMouse();
    // Ignore modes other than these two pass the press on to the base control.
    if (mode != IM_NONE && mode != IM_RCLICK) {
        TVeskControl::MouseLeftDown();
        return;
    }
    TVeskBase* base = OwnerBase();
    if (!base) return;
    // A paused or clicked button takes no press, but the press is still consumed.
    if (!GetPaused() && state_ != kClicked) {
        base->Mouse.Capture |= kCaptureLeft;
        SetState(kPressed);
        phase_ = 1;
    }
    base->ConsumeLeftPress();
}

void TVeskButton::MouseLeftUp() {
    if (TVeskBase* base = OwnerBase()) base->Mouse.Capture &= ~kCaptureLeft;
    // A click needs the press to have begun here and the release to be over the button. Click may
    // set phase_ to -1, which must survive until Update.
    if (phase_ == 1 && UnderPointer()) {
        Click();
        if (phase_ == -1) return;
    }
    phase_ = 0;
    if (group_ == 0 && state_ != kClicked) SetState(kNormal);
}

void TVeskButton::KeyRepeat() {
    if (const TInputState* in = Owner() ? Owner()->Input() : nullptr) {
        // Enter or Space, pressed this step or repeating, clicks unless the button is paused.
        const bool pressed = Holds(in->WentDown(), kEnter) || Holds(in->WentDown(), kSpace) ||
                             Holds(in->Repeated(), kEnter) || Holds(in->Repeated(), kSpace);
        if (pressed && !GetPaused()) Click();
    }
    TVeskControl::KeyRepeat();
}

void TVeskButton::Click() {
    RaiseEvent(onNotify_, PR_ONNOTIFY, {}, false);
    if (group_ == 0) {
        SetState(kClicked);
        // When the clicked state could not be shown and auto-scrap is on, the button is marked for
        // the next update.
        if (state_ != kClicked && GetAutoScrap()) phase_ = -1;
    } else if (allowAllUp_ || !selected_) {
        SetSelected(!selected_);
    }
}

bool TVeskButton::Update(std::int32_t elapsedMs) {
    // A button marked by Click returns true at once, without updating its picture.
    if (phase_ == -1) return true;
    if (TVeskImages::Update(elapsedMs)) return true;
    // The clicked picture has played once: the button goes back to the
    // state asked for meanwhile.
    if (state_ == kClicked && !GetPaused() && !GetAniPaused() && !GetPlaying()) {
        // With auto-scrap, a finished click returns true instead of restoring a state.
        if (GetAutoScrap()) return true;
        const int next = deferred_;
        // state_ must leave kClicked first, or SetState would put next back into deferred_.
        // ShowState(-1) shows the empty source in the meantime.
        state_ = -1;
        ShowState(-1);
        SetState(next);
    }
    return false;
}

// ---- Saved games. ----

void TVeskButton::SaveOwnState(TStream& s) const {
    // The field order is the load order: base state, hover, pressed, group, selected,
    // allow-all-up, notify, idle, clicked, caption look, then text.
    TVeskImages::SaveOwnState(s);
    WriteString(s, sources_[kHover]);
    WriteString(s, sources_[kPressed]);
    WriteInt32(s, group_);
    WriteFlag(s, selected_);
    WriteFlag(s, allowAllUp_);
    WriteString(s, onNotify_);
    WriteString(s, GetOnIdle());
    WriteString(s, sources_[kClicked]);
    // The caption: its look, then its text.
    caption_.Save(s);
    WriteString(s, text_);
}

void TVeskButton::LoadOwnState(TStream& s, int version) {
    TVeskImages::LoadOwnState(s, version);
    // The frame index from the base load is kept here, because the state change below resets it.
    const std::int32_t index = GetIndex();
    sources_[kNormal] = GetSource();
    sources_[kHover] = ReadString(s);
    sources_[kPressed] = ReadString(s);
    group_ = ReadInt32(s);
    const bool selected = ReadFlag(s);
    allowAllUp_ = ReadFlag(s);
    onNotify_ = ReadString(s);
    // The idle handler and clicked source are read from version 104 on, and the caption from 137
    // on.
    if (version >= kIdleVersion) {
        SetOnIdle(ReadString(s));
        sources_[kClicked] = ReadString(s);
    }
    for (int state = kNormal; state <= kClicked; ++state) HoldPicture(state);
    if (version >= kCaptionVersion) {
        caption_.Load(s, version);
        const std::string text = ReadString(s);
        // Cleared so that SetText never skips the rebuild when the loaded text equals the current
        // text.
        text_.clear();
        SetText(text);
    }
    state_ = kNormal;
    deferred_ = kNormal;
    phase_ = 0;
    selected_ = selected;
    // Selection is restored without ResolveGroup, since each group member loads its own flag.
    if (selected_) SetState(kPressed);
    SetIndex(index);
}

}  // namespace vesk
