// The registry's frame: input, update and draw passes, focus, the active
// base, surfaces.
#include <algorithm>

#include "archive/vrfiles.h"
#include "components/kinds/vcustomimage.h"
#include "components/kinds/vedit.h"
#include "components/kinds/vitemex.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "gfx/cursorfile.h"
#include "values/param_collection.h"

namespace vesk {

// True when the timer queue already holds a level-0 entry from this object for this code. Callers
// use it so that an idle or wheel event is not queued twice.
bool TVeskBaseList::IsWaiting(const TVeskObject& obj, int code) const {
    for (int i = 0; i < queue_.Count(); ++i) {
        const TTimerData& e = queue_.Item(i);
        if (e.Level == 0 && e.Sender == obj.Id() && e.Code == code) return true;
    }
    return false;
}

// Turns an id back into a live control. The result is null for kNoObject, for an id that is no
// longer found, or for an object that is not a control. Passes compare the result with a pointer
// they hold to check that the pointer still names a registered object.
TVeskControl* TVeskBaseList::Registered(TObjectId id) const {
    TVeskObject* obj = id == kNoObject ? nullptr : FindById(id);
    return obj ? obj->AsControl() : nullptr;
}

// Clears any pending focus request even when the control does not change. Focus-out goes only to
// an old control that is still registered, has a name and does not suppress events. The new
// control gets focus-in unless it suppresses events, and then gets FocusReceived in every case.
void TVeskBaseList::SetFocus(TVeskControl* control) {
    focusRequested_ = false;
    if (control == focused_) return;
    TVeskControl* old = focused_;
    // Set before any event is raised, so a handler that reads the focus already sees the new
    // control.
    focused_ = control;
    // The old control may have gone since it took the focus.
    if (old && Registered(old->Id()) == old && !old->Name().empty() && !old->SuppressesEvents())
        old->RaiseEvent(old->GetOnFocusOut(), PR_ONFOCUSOUT, {}, false);
    if (control) {
        if (!control->SuppressesEvents()) control->RaiseEvent(control->GetOnFocusIn(), PR_ONFOCUSIN, {}, false);
        control->FocusReceived();
    }
}

// Empty when nothing is focused or when the focused control is no longer registered.
std::string TVeskBaseList::FocusedName() const {
    return focused_ && Registered(focused_->Id()) == focused_ ? focused_->Name() : std::string();
}

// Focuses the first control of that name that takes focus, skipping same-named items that do not.
// An empty name or no match leaves the focus as it was.
void TVeskBaseList::FocusNamed(const std::string& name) {
    if (name.empty()) return;
    for (const auto& item : items_)
        if (item->Name() == name)
            if (TVeskControl* c = item->AsControl(); c && c->TakesFocus()) {
                SetFocus(c);
                return;
            }
}

// The callbacks of the previous input state are cleared first, so it no longer calls into this
// list. Passing null only detaches.
void TVeskBaseList::AttachInput(TInputState* input) {
    if (input_) {
        input_->FocusedName = nullptr;
        input_->FocusNamed = nullptr;
    }
    input_ = input;
    if (!input_) return;
    input_->FocusedName = [this] { return FocusedName(); };
    input_->FocusNamed = [this](const std::string& name) { FocusNamed(name); };
}

void TVeskBaseList::DropFocus() {
    SetFocus(nullptr);
    // Set after SetFocus, which clears it. The next InputPass then gives focus to a focusable
    // control on the active base.
    focusRequested_ = true;
}

void TVeskBaseList::AddRClick(TVeskControl* control) { rclick_.push_back(control); }

// A control may be removed during the right-click walk in MousePass, because that loop walks a
// copy.
void TVeskBaseList::RemoveRClick(TVeskControl* control) { std::erase(rclick_, control); }

void TVeskBaseList::SetSelection(const std::string& name, std::int32_t index) {
    selStr_ = name;
    selIndex_ = index;
    // The selection is also copied into the global parameter collection when one exists.
    if (TParamCollection* vars = TParamCollection::Global()) {
        vars->SelStr = name;
        vars->SelIndex = index;
    }
}

void TVeskBaseList::SetActiveIndex(int index) {
    // Only the low bit is kept, so 2 selects base 0 and 3 selects base 1. Every base is redrawn.
    // Focus is dropped, and a new pick is queued, unless the focused control sits on the active
    // base.
    active_ = index & 1;
    for (auto& b : bases_) b->InvalidateAll();
    if (!focused_ || !focused_->OnActiveBase()) DropFocus();
}

void TVeskBaseList::SetBitCount(int bitCount) {
    // The same depth does nothing. Otherwise the transition is ended before the images and
    // surfaces are rebuilt at the new depth.
    if (bitCount == bitCount_) return;
    bitCount_ = bitCount;
    EndTransition();
    images_->SetBitCount(bitCount);
    ReloadSurfaces();
}

// Ends the transition, then drops the screen, the image surfaces, every control's surfaces and
// every base's surface. ReloadSurfaces rebuilds all of these except the screen.
void TVeskBaseList::ReleaseSurfaces() {
    EndTransition();
    screen_.reset();
    images_->ReleaseSurfaces();
    for (auto& o : items_)
        if (TVeskControl* c = o->AsControl()) c->ReleaseSurfaces();
    for (auto& b : bases_) b->ReleaseSurface();
}

void TVeskBaseList::ReloadSurfaces() {
    images_->ReloadSurfaces();
    for (auto& o : items_)
        if (TVeskControl* c = o->AsControl()) c->ReloadSurfaces();
    // The bases get new surfaces at the current depth and are fully invalidated, since a new
    // surface holds nothing drawn yet.
    for (auto& b : bases_) {
        b->MakeSurface(bitCount_);
        b->InvalidateAll();
    }
}

TDIBX* TVeskBaseList::BaseSurface(int number) const { return Base(number).Surface(); }

const std::vector<TRect>& TVeskBaseList::DirtyRects(int number) const { return Base(number).Dirty().Rects(); }

// Empties every base's dirty list; until then DirtyRects returns the rectangles gathered so far.
void TVeskBaseList::ClearDirty() {
    for (auto& b : bases_) b->Dirty().Clear();
}

void TVeskBaseList::DrawPass() {
    for (auto& b : bases_) {
        // A base with no surface, as after ReleaseSurfaces, gets one here before it is drawn. The
        // transition steps once, after all bases have been drawn.
        if (!b->Surface()) b->MakeSurface(bitCount_);
        b->Draw(*b->Surface());
    }
    StepTransition();
}

// Replaces any earlier snapshot and draws a fresh frame. It then makes an image component named
// kSnapshotName under the active base and copies that base's surface into it, keeping the same
// size and depth. The list owns the image through Adopt.
TVeskCustomImage& TVeskBaseList::MakeSnapshot() {
    if (TVeskObject* old = FindByName(kSnapshotName)) Destroy(*old);
    DrawPass();
    auto made = CreateComponent(LT_IMAGES, this);
    // The reference is taken before Adopt moves the owning pointer away.
    auto& snap = static_cast<TVeskCustomImage&>(*made);
    Adopt(std::move(made));
    snap.SetRawName(kSnapshotName);
    snap.SetParent(&ActiveBase());
    ActiveBase().SortChildren();
    TCustomDIBX& screen = *ActiveBase().Surface();
    TDIBX& own = snap.OwnSurface();
    own.SetSize(screen.Width(), screen.Height(), screen.BitCount());
    own.Assign(screen);
    snap.SetWidth(screen.Width());
    snap.SetHeight(screen.Height());
    snap.SetVisible(true);
    snap.Invalidate();
    return snap;
}

void TVeskBaseList::ChooseCursor(TVeskBase& base, const TVeskControl& target) {
    // The control's own cursor file comes first. If it is empty, the global Cursor parameter is
    // used, or an empty name when there is no collection.
    std::string file = target.CursorFile();
    if (file.empty())
        if (const TParamCollection* vars = TParamCollection::Global()) file = vars->Cursor;
    if (file != base.CursorName()) base.SetCursorName(file);
    // Compared with what the window shows rather than with the base's
    // name: after a switch of the active base the window still shows the
    // other base's cursor.
    if (cursorWindow_ && file != windowCursor_) ShowCursorFile(file);
}

void TVeskBaseList::ShowCursorFile(const std::string& file) {
    // Remembered even when it cannot be loaded, so a broken file is not
    // read again in every frame.
    windowCursor_ = file;
    // An empty name, a failed read or parse, or a window that refuses the image all end with the
    // default cursor.
    if (!file.empty()) {
        try {
            const std::string bytes = VrFileManager().ReadString(file);
            const TCursorImage cursor = ReadCursorFile(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
            if (cursorWindow_->ShowCursor(cursor.Pixels, cursor.Width, cursor.Height, cursor.HotX, cursor.HotY))
                return;
        } catch (const std::exception&) {
            // A missing or damaged cursor file shows no custom cursor; the
            // game goes on without a word.
        }
    }
    cursorWindow_->ShowDefaultCursor();
}

// Copies the input into the base's mouse state and lets right-click-scrap controls consume a right
// press. After that, either a captured control takes all input, or a hit test sends the press,
// wheel, out, in and move events. Moved builds up by OR until a pass consumes it, so no movement
// is lost.
void TVeskBaseList::MousePass(TVeskBase& base, std::int32_t elapsedMs) {
    TBaseMouse& m = base.Mouse;
    if (input_) {
        m.Moved = m.Moved || input_->MouseX() != m.X || input_->MouseY() != m.Y;
        m.X = input_->MouseX();
        m.Y = input_->MouseY();
        m.LeftPress = input_->LClick();
        m.RightPress = input_->RClick();
        m.WheelDown = input_->WheelDown();
        m.WheelUp = input_->WheelUp();
        m.LeftHeld = input_->LPush();
        m.RightHeld = input_->RPush();
    }

    if (m.RightPress) {
        // Copied: a destroyed entry leaves the list while it is walked.
        const std::vector<TVeskControl*> list = rclick_;
        for (TVeskControl* c : list) {
            // Skips controls that an earlier handler in this walk removed from the list.
            if (std::find(rclick_.begin(), rclick_.end(), c) == rclick_.end()) continue;
            const std::int32_t mode = c->GetIgnoreMouse();
            if (!c->GetRClickScrap() || !c->Showing() || c->OwnerBase() != &base || c->GetPaused() ||
                c->InsideCabinet() || (mode != IM_NONE && mode != IM_LCLICK))
                continue;
            // The first control that reports it destroyed itself consumes the press and ends the
            // walk.
            if (c->RClickDestroy()) {
                base.ConsumeRightPress();
                break;
            }
        }
    }

    // While a button is captured, the hovered control gets all mouse input and no hit test runs.
    // If both buttons are released in one pass, left is released now and right on the next pass.
    // If the captured control has gone, control falls through to the hit test, which clears
    // Capture.
    if (m.Capture != 0) {
        if (TVeskControl* captured = Registered(m.Hover)) {
            if ((m.Capture & kCaptureLeft) && !m.LeftHeld) {
                captured->MouseLeftUp();
                m.Capture &= ~kCaptureLeft;
            } else if ((m.Capture & kCaptureRight) && !m.RightHeld) {
                captured->MouseRightUp();
                m.Capture &= ~kCaptureRight;
            }
            // The control is looked up again after each handler, since a handler may destroy it.
            if (m.Moved && (captured = Registered(m.Hover))) captured->MouseMoved();
            if ((captured = Registered(m.Hover))) captured->CapturedUpdate(elapsedMs);
            m.Moved = false;
            return;
        }
    }

    // A left press takes precedence over a right press.
    const std::uint32_t modes = m.LeftPress ? kHitLeftPress : m.RightPress ? kHitRightPress : kHitNoPress;
    TVeskControl* hit = base.HitTest(m.X, m.Y, modes);
    m.Capture = 0;
    // Handlers may destroy the target (or anything else): it is looked up
    // again after each of them.
    const TObjectId targetId = hit ? hit->Id() : kNoObject;
    auto target = [&] { return Registered(targetId); };
    if (TVeskControl* t = target()) {
        ChooseCursor(base, *t);
        if (m.LeftPress) {
            t->MouseLeftDown();
            // Focus goes to the clicked control only if it survived its handler, is not paused and
            // handles keys.
            if ((t = target()) && !t->GetPaused() && t->GetHandleKey()) SetFocus(t);
        } else if (m.RightPress) {
            t->MouseRightDown();
        } else if (!t->SuppressesEvents()) {
            // With both wheel flags or neither, MouseWheel is not called; down sends 1 and up
            // sends -1. Each wheel event is still raised unless it is already queued.
            if (m.WheelDown != m.WheelUp) t->MouseWheel(m.WheelDown ? 1 : -1);
            if (m.WheelDown && !IsWaiting(*t, PR_ONWHEELDOWN)) t->RaiseEvent(t->GetOnWheelDown(), PR_ONWHEELDOWN);
            if (m.WheelUp && !IsWaiting(*t, PR_ONWHEELUP)) t->RaiseEvent(t->GetOnWheelUp(), PR_ONWHEELUP);
        }
    }
    const TObjectId previousId = m.Hover;
    // MouseOut goes to the previous control only when the hover moved to another target or to
    // none.
    if (TVeskControl* previous = Registered(previousId); previous && previousId != targetId) previous->MouseOut();
    // MouseIn is sent only when the target changed; MouseMoved is sent when the mouse moved or the
    // target changed.
    if (TVeskControl* t = target(); t && (m.Moved || targetId != previousId)) {
        if (targetId != previousId) t->MouseIn();
        if ((t = target())) t->MouseMoved();
    }
    // Hover becomes empty if a handler destroyed the target.
    m.Hover = target() ? targetId : kNoObject;
    m.Moved = false;
}

void TVeskBaseList::InputPass(std::int32_t elapsedMs) {
    // Negative elapsed times are ignored. A pending focus request is served before the mouse pass.
    clock_ += std::max(0, elapsedMs);
    if (focusRequested_) SetFocus(ActiveBase().FindFocusable());
    MousePass(ActiveBase(), elapsedMs);
    if (focused_ && focused_->GetHandleKey() && input_) {
        TVeskControl* f = focused_;
        const TObjectId id = f->Id();
        // Keys are sent in the order down, repeat, up, and each step runs only while the control
        // is still registered, because a key handler may destroy it.
        if (!input_->WentDown().empty()) f->KeyDown();
        if (Registered(id) == f && !input_->Repeated().empty()) f->KeyRepeat();
        if (Registered(id) == f && !input_->WentUp().empty()) f->KeyUp();
    }
    // A text field that holds the keyboard takes what was typed.
    if (auto* field = dynamic_cast<TVeskCustomEdit*>(focused_); field && input_ && field->HoldsKeyboard())
        field->FieldInput(input_->FieldInput());
}

// Tells the input layer whether text entry is on and where the caret is, as left, top, width and
// height. When text entry is off, it sends an empty rectangle.
void TVeskBaseList::ReportTextInput() {
    if (!input_) return;
    const auto* field = dynamic_cast<const TVeskCustomEdit*>(focused_);
    if (!field || !field->HoldsKeyboard()) {
        input_->SetTextInput(false, {});
        return;
    }
    const TRect caret = field->CaretRect();
    input_->SetTextInput(true, {caret.Left, caret.Top, caret.Width(), caret.Height()});
}

void TVeskBaseList::UpdatePass(std::int32_t elapsedMs) {
    // The bases update first, then every object in order. A component outside a cabinet gets an
    // idle event unless it is quiet or the event is already queued.
    for (auto& b : bases_) b->Update(elapsedMs);
    for (std::size_t i = 0; i < items_.size();) {
        TVeskObject& obj = *items_[i];
        TVeskControl* c = obj.AsControl();
        const bool stored = c && c->InsideCabinet();
        // Every control is a component: the costly cast, which would run
        // for every object on every frame, is left to the other kinds.
        TVeskComponent* comp = c ? c : dynamic_cast<TVeskComponent*>(&obj);
        if (!stored && comp) {
            const bool quiet = c && c->SuppressesEvents();
            if (!quiet && !IsWaiting(obj, PR_ONIDLE)) comp->RaiseEvent(obj.GetOnIdle(), PR_ONIDLE, {}, false);
        }
        // Objects already pending destruction are not updated again; DestroyPending removes them
        // after the loop.
        if (comp && !obj.GetPaused() && !IsPendingDestruction(obj) && !stored && comp->Update(elapsedMs)) {
            Destroy(obj);  // the next component moved into this index
            continue;
        }
        ++i;
    }
    DestroyPending();
    // Runs after the updates and destructions, so the state it reports reflects the focus as it
    // stands at the end of the frame.
    ReportTextInput();
}

}  // namespace vesk
