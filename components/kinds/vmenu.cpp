/*
 * Builds a menu on the list box that unrolls and rolls up over delay_ milliseconds and removes
 * itself after a right click, Escape or, with autoScrap_, a choice. SetPlayState applies immediate
 * states at once and hands animated ones to Update through anim_, a step counter advanced once per
 * update. fullHeight_ holds the laid-out height, which the animation grows toward or shrinks from.
 * Once any close begins, quiet_ blocks further choices and right-click closes. The remove step
 * returns true only after the owner no longer waits on this menu's closing and closed events.
 */
#include "components/kinds/vmenu.h"

#include <algorithm>

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

constexpr int kEnter = 13, kEscape = 27, kSpace = 32;

// Animation steps: settled, closing after a right click, unrolling,
// rolling up, and removing itself after a choice.
constexpr int kSettled = 0, kCloseSoon = 10, kOpenStart = 100, kOpenClock = 101, kOpenRun = 102;
constexpr int kCloseStart = 200, kCloseRun = 201, kChosen = 300, kChosenWait = 301, kRemove = 302;

bool Has(const std::vector<int>& keys, int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }

}  // namespace

TVeskMenu::TVeskMenu(TVeskBaseList* owner) : TVeskCustomListBox(owner) {
    if (owner) owner->AddRClick(this);
}

TVeskMenu::~TVeskMenu() {
    if (Owner()) Owner()->RemoveRClick(this);
}

// During an animation the live height is partial, so the laid-out height is reported instead.
std::int32_t TVeskMenu::GetOrigHeight() const { return Animating() ? fullHeight_ : GetHeight(); }

void TVeskMenu::TakeFocus() {
    // Focus is taken only when the menu is visible, not paused and handles keys.
    if (Owner() && GetVisible() && !GetPaused() && GetHandleKey()) Owner()->SetFocus(this);
}

void TVeskMenu::DropFocus() {
    // Focus is dropped only if this menu holds it; the owner is then asked to pick a new focus.
    if (!Owner() || Owner()->Focused() != this) return;
    Owner()->SetFocused(nullptr);
    Owner()->RequestFocus();
}

void TVeskMenu::SetPlayState(int request) {
    // Opening counts as open and closing as closed, so a request for a state already reached or
    // being reached, such as kOpening while kOpen, is ignored.
    auto settled = [](int s) { return s == kOpening ? kOpen : s == kClosing ? kClosed : s; };
    if (request < kOpen || request > kClosing || settled(request) == settled(playState_)) return;
    playState_ = request;
    switch (request) {
        case kOpen:
            RequestLayout();
            anim_ = kSettled;
            TakeFocus();
            Raise(onOpening_, PR_ONOPENING);
            Raise(onOpened_, PR_ONOPENED);
            break;
        case kOpening:
            anim_ = kOpenStart;
            TakeFocus();
            break;
        case kClosed:
            TVeskControl::SetHeight(0);
            anim_ = kSettled;
            DropFocus();
            Raise(onClosing_, PR_ONCLOSING);
            Raise(onClosed_, PR_ONCLOSED);
            break;
        default:
            anim_ = kCloseStart;
            DropFocus();
            break;
    }
}

void TVeskMenu::ApplyLayoutSize(std::int32_t width, std::int32_t height) {
    TVeskControl::SetWidth(width);
    // While it unrolls or rolls up, or once closed, the menu keeps its own
    // height; the list's height is where the unrolling ends.
    fullHeight_ = height;
    // While animating or closed the visible height is left to the animation; the laid-out height
    // only becomes its target.
    if (!Animating() && playState_ != kClosed) TVeskControl::SetHeight(height);
}

std::int32_t TVeskMenu::HeightAt(std::int64_t t, bool opening) const {
    // Height changes linearly: with delay 200, full height 120 and t 50, opening gives 30 and
    // closing gives 90. A delay of 0 or less jumps straight to full or zero.
    const std::int64_t grown = delay_ > 0 ? t * fullHeight_ / delay_ : fullHeight_;
    return static_cast<std::int32_t>(opening ? grown : fullHeight_ - grown);
}

bool TVeskMenu::Update(std::int32_t elapsedMs) {
    // Negative elapsed times are ignored, so the clock never runs backwards.
    clock_ += std::max(0, elapsedMs);
    const std::int64_t t = clock_ - start_;
    switch (anim_) {
        case kCloseSoon:
            LayoutIfNeeded();
            SetPlayState(kClosing);
            break;
        case kOpenStart:
            // Layout runs first so fullHeight_ is known; the menu then collapses to 0, and the
            // start time is stamped one update later.
            RequestLayout();
            LayoutIfNeeded();
            Raise(onOpening_, PR_ONOPENING);
            TVeskControl::SetHeight(0);
            anim_ = kOpenClock;
            break;
        case kOpenClock:
            start_ = clock_;
            anim_ = kOpenRun;
            break;
        case kOpenRun:
            if (t < delay_) {
                TVeskControl::SetHeight(HeightAt(t, true));
            } else {
                anim_ = kSettled;
                TVeskControl::SetHeight(fullHeight_);
                Raise(onOpened_, PR_ONOPENED);
            }
            break;
        case kCloseStart:
            quiet_ = true;
            start_ = clock_;
            Raise(onClosing_, PR_ONCLOSING);
            anim_ = kCloseRun;
            break;
        case kCloseRun:
            quiet_ = true;
            if (t < delay_) {
                TVeskControl::SetHeight(HeightAt(t, false));
            } else {
                TVeskControl::SetHeight(0);
                Raise(onClosed_, PR_ONCLOSED);
                anim_ = kRemove;
            }
            break;
        case kChosen:
            // A choice skips the roll-up: both closing events are raised at once, and removal
            // follows after one waiting update.
            quiet_ = true;
            Raise(onClosing_, PR_ONCLOSING);
            Raise(onClosed_, PR_ONCLOSED);
            anim_ = kChosenWait;
            break;
        case kChosenWait: anim_ = kRemove; break;
        // Removal waits until the closing and closed events this menu raised are no longer pending
        // with the owner.
        case kRemove:
            // The closing pages run before the menu goes.
            if (Owner() && !Owner()->IsWaiting(*this, PR_ONCLOSING) && !Owner()->IsWaiting(*this, PR_ONCLOSED))
                return true;
            break;
        default: break;
    }
    return TVeskCustomListBox::Update(elapsedMs);
}

void TVeskMenu::Select() {
    TVeskCustomListBox::Select();
    // With autoScrap_ the menu closes after a choice without animating, and quiet_ blocks a second
    // choice meanwhile.
    if (autoScrap_) {
        quiet_ = true;
        anim_ = kChosen;
    }
}

void TVeskMenu::MouseRightDown() {
    TVeskBase* base = OwnerBase();
    // Without rclickScrap_, while paused or with no base, the press goes to the normal control
    // handling; otherwise the menu rolls up and consumes the press.
    if (!rclickScrap_ || GetPaused() || !base) {
        TVeskControl::MouseRightDown();
        return;
    }
    if (Owner()) Owner()->SetSelection({}, -1);
    SetPlayState(kClosing);
    base->ConsumeRightPress();
}

bool TVeskMenu::RClickDestroy() {
    // Returns false once a close has begun, so a second right click does not close again.
    // Otherwise the close happens on the next update, after layout.
    if (quiet_) return false;
    // Closed by a right click, the menu leaves no choice behind.
    if (Owner()) Owner()->SetSelection({}, -1);
    quiet_ = true;
    anim_ = kCloseSoon;
    return true;
}

void TVeskMenu::KeyRepeat() {
    const TInputState* in = Owner() ? Owner()->Input() : nullptr;
    // Keys act only while open or opening; Enter or Space also need a hovered item and no close in
    // progress.
    if (in && playState_ != kClosed && playState_ != kClosing) {
        const std::vector<int>& down = in->WentDown();
        if ((Has(down, kEnter) || Has(down, kSpace)) && HoverItem() >= 0 && !quiet_) {
            Select();
        } else if (Has(down, kEscape) && rclickScrap_) {
            // As a right click: no choice.
            if (Owner()) Owner()->SetSelection({}, -1);
            quiet_ = true;
            anim_ = kCloseSoon;
        }
    }
    TVeskCustomListBox::KeyRepeat();
}

void TVeskMenu::SaveOwnState(TStream& s) const {
    // The write order here must match the read order in LoadOwnState.
    TVeskCustomListBox::SaveOwnState(s);
    WriteInt32(s, delay_);
    WriteInt32(s, hoverColor_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, rclickScrap_);
    WriteByte(s, static_cast<std::uint8_t>(playState_));
    for (const std::string* e : {&onOpening_, &onOpened_, &onClosing_, &onClosed_}) WriteString(s, *e);
}

void TVeskMenu::LoadOwnState(TStream& s, int version) {
    TVeskCustomListBox::LoadOwnState(s, version);
    delay_ = ReadInt32(s);
    hoverColor_ = ReadInt32(s);
    autoScrap_ = ReadFlag(s);
    rclickScrap_ = ReadFlag(s);
    // A stored byte beyond kClosing is clamped to kClosing.
    playState_ = std::min<int>(ReadByte(s), kClosing);
    for (std::string* e : {&onOpening_, &onOpened_, &onClosing_, &onClosed_}) *e = ReadString(s);
    RequestLayout();
    // Restarting the clock at the current time lets a resumed animation measure from zero.
    fullHeight_ = GetHeight();
    start_ = clock_;
}

}  // namespace vesk
