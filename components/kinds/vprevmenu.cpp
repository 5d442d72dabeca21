/*
 * Builds a menu of image buttons from a menu data file and drives them. SetSource reads the file,
 * creates one TVeskPrevImages per button as a child held in the owner's list, and keeps every .fnk
 * picture acquired in pictures_. Pointer moves and arrow keys go through SetHover, which swaps the
 * old and new buttons' pictures and previews and raises the map-out and map-in events; a release
 * or Enter/Space on the hovered button goes to Choose. Choose may start pending previews; while
 * pending_ is above zero hover changes and pointer or key choices are refused, and Update,
 * EndPending or a left press end them and call Finish. Button flags are saved as three arrays and
 * reapplied after the source is rebuilt.
 */
#include "components/kinds/vprevmenu.h"

#include <algorithm>

#include "archive/pathnames.h"
#include "archive/vrfiles.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"

namespace vesk {

namespace {

// Key codes compared against the input state's repeated and newly pressed key lists.
constexpr int kEnter = 13, kSpace = 32, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
// Save versions from which the flag arrays are in the record.
constexpr int kEnabledVersion = 127, kVisibleVersion = 132, kSelectedVersion = 136;

bool Has(const std::vector<int>& keys, int k) { return std::find(keys.begin(), keys.end(), k) != keys.end(); }
// Returns a reference to one of its arguments, so the result is only good while that argument
// lives; a temporary argument is fine only within the same full expression.
const std::string& Or(const std::string& a, const std::string& b) { return a.empty() ? b : a; }

}  // namespace

// The same source returns early, so re-setting it keeps the alpha, turn, zoom, flips and clip a
// script gave; a new one resets them, with the four clip properties set to a default TParamInt
// through the property dispatch, before the base class loads it.
void TVeskPrevImages::SetSource(const std::string& v) {
    if (v == GetSource()) return;
    SetAlpha(255);
    SetAngle(0);
    SetZoomX(256);
    SetZoomY(256);
    SetFlipH(false);
    SetFlipV(false);
    for (int prop : {PR_CLIPLEFT, PR_CLIPTOP, PR_CLIPWIDTH, PR_CLIPHEIGHT}) {
        TParamInt zero;
        vesk::SetProp(*this, prop, zero);
    }
    TVeskImages::SetSource(v);
}

// Registers the menu with its owner for right-click handling.
TVeskPrevMenu::TVeskPrevMenu(TVeskBaseList* owner) : TVeskControl(owner) {
    if (owner) owner->AddRClick(this);
}

// Undoes the constructor's registration so the owner keeps no pointer to a destroyed menu.
TVeskPrevMenu::~TVeskPrevMenu() {
    if (Owner()) Owner()->RemoveRClick(this);
}

// ---- Loading. ----

TVeskPrevImages* TVeskPrevMenu::MakeImage(const std::string& stem) {
    // Without an owner list no image can be adopted, and callers then go on without one.
    TVeskBaseList* r = Owner();
    if (!r) return nullptr;
    auto& image = static_cast<TVeskPrevImages&>(r->Adopt(std::make_unique<TVeskPrevImages>(r)));
    std::string name;
    // The empty name forces the first pass; the loop tries stem0, stem1 and so on, keeping the
    // first name FindByName does not find.
    for (int n = 0; name.empty() || r->FindByName(name); ++n) name = stem + std::to_string(n);
    image.SetName(name);
    // As a child of the menu the image is among the children HitTest walks.
    image.SetParent(this);
    return &image;
}

// Destroys each button image and preview the owner still finds by id, then resets the data, held
// pictures, indexes and pending count.
void TVeskPrevMenu::Clear() {
    if (TVeskBaseList* r = Owner())
        for (const TButton& b : buttons_)
            for (TObjectId id : {b.Image, b.Preview})
                if (TVeskObject* o = r->FindById(id)) r->Destroy(*o);
    buttons_.clear();
    data_ = {};
    pictures_.clear();
    hover_ = pressed_ = chosen_ = -1;
    pending_ = 0;
}

void TVeskPrevMenu::SetSource(const std::string& v) {
    // An unchanged path keeps the current buttons and their flags; LoadOwnState clears source_ to
    // get past this.
    if (v == source_) return;
    source_ = v;
    Clear();
    Invalidate();
    // A missing or empty path leaves an empty, zero-size menu, the old buttons having been cleared
    // above.
    if (v.empty() || !VrFileManager().Exists(v)) {
        SetWidth(0);
        SetHeight(0);
        return;
    }
    TMemoryStream file;
    VrFileManager().Read(v, file);
    file.SetPosition(0);
    const std::string folder = NameFolder(v);
    // ReadPrevMenu gets the file's folder with a trailing backslash, or an empty folder when the
    // path has none.
    data_ = ReadPrevMenu(file, folder.empty() ? folder : WithBackslash(folder));
    SetWidth(data_.Width);
    SetHeight(data_.Height);
    const std::string stem = std::string(1, kSystemNameMark) + Name() + std::string(1, kSystemNameMark);
    for (const TPrevMenuButton& d : data_.Buttons) {
        TButton b;
        // The button entry is pushed even when no image could be made, so buttons_ and
        // data_.Buttons keep the same indexes.
        if (TVeskPrevImages* image = MakeImage(stem)) {
            image->SetLeft(d.X);
            image->SetTop(d.Y);
            image->SetSource(d.Normal);
            // Button pictures loop; only previews may play once.
            image->SetRepeat(true);
            image->SetCaptureMask(d.CaptureMask);
            image->SetCursor(d.Cursor);
            b.Image = image->Id();
        }
        buttons_.push_back(b);
        // Every picture the menu may show is decoded once, now.
        for (const std::string* f :
             {&d.Normal, &d.Hover, &d.Leave, &d.Click, &d.Disabled, &d.DisabledHover, &d.DisabledLeave,
              &d.HoverPreview, &d.LeavePreview, &d.ClickPreview, &d.DisabledHoverPreview, &d.DisabledLeavePreview,
              &d.Selected, &d.SelectedHover, &d.SelectedLeave, &d.SelectPreview, &d.SelectedLeavePreview,
              &d.SelectedHoverPreview, &d.DeselectPreview})
            if (LowerExtension(*f) == ".fnk" && Owner()) pictures_.push_back(Owner()->Images().Acquire(*f));
    }
    // Buttons in a positive group are redrawn through ShowResting, which picks the selected,
    // normal or disabled picture from the flags.
    for (int i = 0; i < Count(); ++i)
        if (Data(i).Group > 0) ShowResting(i);
}

std::string TVeskPrevMenu::GetText() const {
    std::string out;
    // Names are joined with CRLF and none follows the last: names A and B give "A\r\nB".
    for (std::size_t i = 0; i < data_.Buttons.size(); ++i) out += (i ? "\r\n" : "") + data_.Buttons[i].Name;
    return out;
}

// Buttons hold object ids, not pointers, resolved through the owner on each call; the cast yields
// nullptr if the id names no TVeskPrevImages.
TVeskPrevImages* TVeskPrevMenu::ButtonImage(int i) const {
    return Valid(i) && Owner() ? dynamic_cast<TVeskPrevImages*>(Owner()->FindById(buttons_[std::size_t(i)].Image))
                               : nullptr;
}

TVeskPrevImages* TVeskPrevMenu::Preview(int i) const {
    return Valid(i) && Owner() ? dynamic_cast<TVeskPrevImages*>(Owner()->FindById(buttons_[std::size_t(i)].Preview))
                               : nullptr;
}

// ---- Pictures and previews. ----

void TVeskPrevMenu::Show(int i, const std::string& file) {
    TVeskPrevImages* image = ButtonImage(i);
    // A hidden button keeps its empty source until SetButtonVisible shows it again.
    if (!image || !buttons_[std::size_t(i)].Visible) return;
    image->SetSource(file);
}

std::string TVeskPrevMenu::RestingImage(int i) const {
    const TPrevMenuButton& d = Data(i);
    const TButton& b = buttons_[std::size_t(i)];
    // A selected button rests on its selected picture if the file gives one; otherwise a disabled
    // button uses Disabled, falling back to Normal when that is empty.
    if (b.Selected && !d.Selected.empty()) return d.Selected;
    return b.Enabled || d.Disabled.empty() ? d.Normal : d.Disabled;
}

void TVeskPrevMenu::ShowResting(int i) { Show(i, RestingImage(i)); }

void TVeskPrevMenu::SetPreview(int i, const std::string& file, bool repeat, std::int32_t priority, bool pending) {
    TButton& b = buttons_[std::size_t(i)];
    // Any earlier pending mark on this button is dropped first, so pending_ counts each button at
    // most once.
    if (b.PreviewPending) {
        b.PreviewPending = false;
        --pending_;
    }
    TVeskPrevImages* preview = Preview(i);
    // An empty file destroys the preview object and forgets its id.
    if (file.empty()) {
        if (preview && Owner()) Owner()->Destroy(*preview);
        b.Preview = kNoObject;
        return;
    }
    // A new preview is made on demand and placed at the button's preview position from the file.
    if (!preview) {
        preview = MakeImage(std::string(1, kSystemNameMark) + Name() + std::string(1, kSystemNameMark));
        if (!preview) return;
        preview->SetLeft(Data(i).PreviewX);
        preview->SetTop(Data(i).PreviewY);
        b.Preview = preview->Id();
    }
    preview->SetRepeat(repeat);
    preview->SetPriority(priority);
    preview->SetSource(file);
    // A play-once preview is rewound to frame 0 and has repeat set off again after the new source,
    // so Update can see it end through Ended().
    if (!repeat) {
        preview->SetIndex(0);
        preview->SetRepeat(false);
    }
    // A pending preview blocks hovering and pointer or key choices until Update removes it when it
    // ends or EndPending cuts it short.
    if (pending) {
        b.PreviewPending = true;
        ++pending_;
    }
}

// ---- Hover and choice. ----

void TVeskPrevMenu::SetHover(int n) {
    // Ignored while a pending preview plays, and when the hovered button does not change.
    if (pending_ > 0 || n == hover_) return;
    // The old button falls to its leave picture for its state, each defaulting through Or, and
    // plays its leave preview once at priority 0, not pending.
    if (const int old = hover_; Valid(old)) {
        const TPrevMenuButton& d = Data(old);
        const TButton& b = buttons_[std::size_t(old)];
        if (b.Selected) Show(old, Or(d.SelectedLeave, RestingImage(old)));
        else if (b.Enabled) Show(old, Or(d.Leave, d.Normal));
        else Show(old, Or(d.DisabledLeave, d.Disabled));
        const std::string& preview =
            b.Selected ? Or(d.SelectedLeavePreview, d.LeavePreview) : b.Enabled ? d.LeavePreview : d.DisabledLeavePreview;
        SetPreview(old, preview, false, 0, false);
        if (!onMapOut_.empty()) RaiseEvent(onMapOut_, PR_ONMAPOUT, {d.Name, std::to_string(old)}, false);
    }
    // Any out-of-range n, such as -1 from ButtonAtPointer, just clears the hover.
    hover_ = Valid(n) ? n : -1;
    if (hover_ < 0) return;
    const TPrevMenuButton& d = Data(hover_);
    const TButton& b = buttons_[std::size_t(hover_)];
    if (b.Selected) Show(hover_, Or(d.SelectedHover, RestingImage(hover_)));
    else if (b.Enabled) Show(hover_, Or(d.Hover, d.Normal));
    else Show(hover_, Or(d.DisabledHover, d.Disabled));
    const std::string& preview =
        b.Selected ? Or(d.SelectedHoverPreview, d.HoverPreview) : b.Enabled ? d.HoverPreview : d.DisabledHoverPreview;
    // Hover previews loop at priority 1 and are never pending, so they do not hold up a choice.
    SetPreview(hover_, preview, true, 1, false);
    if (!onMapIn_.empty()) RaiseEvent(onMapIn_, PR_ONMAPIN, {d.Name, std::to_string(hover_)}, false);
}

void TVeskPrevMenu::Choose(int i) {
    if (!Valid(i)) return;
    const TPrevMenuButton& d = Data(i);
    TButton& b = buttons_[std::size_t(i)];
    // Group 0 buttons are plain clicks; a nonzero group toggles. In a positive group a selected
    // button stays selected when chosen again, while in a negative group it toggles off; selecting
    // clears every other selected member of the same group.
    if (d.Group != 0) {
        if (b.Selected && d.Group > 0) return;
        b.Selected = !b.Selected;
        if (b.Selected)
            for (int j = 0; j < Count(); ++j)
                if (j != i && Data(j).Group == d.Group && buttons_[std::size_t(j)].Selected) {
                    buttons_[std::size_t(j)].Selected = false;
                    ShowResting(j);
                }
        ShowResting(i);
        // The select or deselect preview is pending, so the choice finishes when it ends.
        SetPreview(i, b.Selected ? d.SelectPreview : d.DeselectPreview, false, 1, true);
    } else {
        if (!d.Click.empty()) Show(i, d.Click);
        SetPreview(i, d.ClickPreview, false, 1, true);
    }
    // Remembered for the Finish that a later Update or EndPending may call.
    chosen_ = i;
    if (Owner()) Owner()->SetSelection(d.Name, i);
    if (!onSelect_.empty()) RaiseEvent(onSelect_, PR_ONSELECT, {d.Name, std::to_string(i)});
    // With no pending preview, for example when the file gives an empty preview path, the choice
    // finishes at once.
    if (pending_ == 0) Finish(i);
}

void TVeskPrevMenu::Finish(int i) {
    // With auto-destroy on, the menu is only marked for destruction and no play-end event is
    // raised.
    if (autoScrap_) {
        if (Owner()) Owner()->MarkForDestruction(*this);
        return;
    }
    if (!onPlayEnd_.empty() && Valid(i)) RaiseEvent(onPlayEnd_, PR_ONPLAYEND, {Data(i).Name, std::to_string(i)}, false);
}

void TVeskPrevMenu::EndPending() {
    // Removing each pending preview brings pending_ to 0 before the last choice is finished.
    for (int i = 0; i < Count(); ++i)
        if (buttons_[std::size_t(i)].PreviewPending) SetPreview(i, {}, false, 0, false);
    Finish(chosen_);
}

bool TVeskPrevMenu::Update(std::int32_t elapsedMs) {
    // Previews that played once go; the last pending one ends the choice.
    for (int i = 0; i < Count(); ++i) {
        TVeskPrevImages* preview = Preview(i);
        if (!preview || !preview->Ended()) continue;
        const bool wasPending = buttons_[std::size_t(i)].PreviewPending;
        SetPreview(i, {}, false, 0, false);
        // Only the preview whose removal brings pending_ to 0 finishes the choice; ended previews
        // that were not pending are just removed.
        if (wasPending && pending_ == 0) Finish(chosen_);
    }
    return TVeskControl::Update(elapsedMs);
}

// ---- Flags. ----

bool TVeskPrevMenu::ButtonEnabled(int i) const { return Valid(i) && buttons_[std::size_t(i)].Enabled; }

void TVeskPrevMenu::SetButtonEnabled(int i, bool v) {
    if (!Valid(i)) return;
    buttons_[std::size_t(i)].Enabled = v;
    // The resting picture replaces whatever picture the button showed, hover included.
    ShowResting(i);
}

bool TVeskPrevMenu::ButtonVisible(int i) const { return Valid(i) && buttons_[std::size_t(i)].Visible; }

// Needs an existing image; hiding empties its source. The other buttons of the same nonzero group
// are redrawn as well.
void TVeskPrevMenu::SetButtonVisible(int i, bool v) {
    TVeskPrevImages* image = ButtonImage(i);
    if (!image) return;
    buttons_[std::size_t(i)].Visible = v;
    if (!v) image->SetSource({});
    else ShowResting(i);
    if (const std::int32_t g = Data(i).Group; g != 0)
        for (int j = 0; j < Count(); ++j)
            if (j != i && Data(j).Group == g) ShowResting(j);
}

bool TVeskPrevMenu::ButtonSelected(int i) const {
    if (!Valid(i)) return false;
    const std::int32_t g = Data(i).Group;
    if (g == 0) return buttons_[std::size_t(i)].Selected;
    // Group 2 with visible buttons 3 and 5, neither selected: first falls back to firstVisible 3,
    // so button 3 reads selected and 5 does not; in a negative group none would.
    int first = -1, firstVisible = -1;
    for (int j = 0; j < Count(); ++j) {
        if (Data(j).Group != g || !buttons_[std::size_t(j)].Visible) continue;
        if (firstVisible < 0) firstVisible = j;
        if (first < 0 && buttons_[std::size_t(j)].Selected) first = j;
    }
    if (first < 0 && g > 0) first = firstVisible;
    return first == i;
}

void TVeskPrevMenu::SetButtonSelected(int i, bool v) {
    if (!Valid(i)) return;
    buttons_[std::size_t(i)].Selected = v;
    ShowResting(i);
}

// ---- Pointer and keys. ----

TVeskControl* TVeskPrevMenu::HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) {
    if (!Showing()) return nullptr;
    // Children are tried from last to first. A child that is not a button image is hit-tested
    // normally; an enabled button image that is itself hit makes the menu the hit, but only when
    // bit GetIgnoreMouse() of modes is set, and a shift of 32 or more never matches.
    for (int c = ChildCount() - 1; c >= 0; --c) {
        TVeskControl* child = Child(c);
        const auto it = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.Image == child->Id(); });
        if (it == buttons_.end()) {
            if (TVeskControl* hit = child->HitTest(x, y, modes)) return hit;
        } else if (it->Enabled && child->HitTest(x, y, modes) == child) {
            return GetIgnoreMouse() < 32 && (modes >> GetIgnoreMouse() & 1) ? this : nullptr;
        }
    }
    return nullptr;
}

int TVeskPrevMenu::ButtonAtPointer() const {
    const TVeskBase* base = OwnerBase();
    if (!base) return -1;
    for (int i = 0; i < Count(); ++i)
        if (TVeskPrevImages* image = ButtonImage(i); image && image->HitTest(base->Mouse.X, base->Mouse.Y, kHitNoPress) == image)
            return i;
    return -1;
}

void TVeskPrevMenu::MouseMoved() {
    SetHover(ButtonAtPointer());
    TVeskControl::MouseMoved();
}

void TVeskPrevMenu::MouseOut() {
    SetHover(-1);
    TVeskControl::MouseOut();
}

void TVeskPrevMenu::MouseLeftDown() {
    // With auto-destroy on, ending the previews would mark the menu for destruction, so they are
    // left alone. Otherwise hover_ is cleared so SetHover does not skip re-applying the same
    // button.
    if (pending_ > 0 && !autoScrap_) {
        const int hovered = hover_;
        EndPending();
        hover_ = -1;
        SetHover(hovered);
    }
    // A press that comes with a move is handled before the move.
    SetHover(ButtonAtPointer());
    // The release in MouseLeftUp chooses only if it is over this same button.
    pressed_ = hover_;
    TVeskControl::MouseLeftDown();
}

void TVeskPrevMenu::MouseLeftUp() {
    TVeskControl::MouseLeftUp();
    // A choice needs press and release on the same enabled button, events not suppressed and no
    // pending preview.
    if (pressed_ >= 0 && pressed_ == hover_ && ButtonEnabled(hover_) && !SuppressesEvents() && pending_ == 0) Choose(hover_);
    pressed_ = -1;
}

void TVeskPrevMenu::MouseRightDown() {
    // With right-click destroy set and an owner, the menu is marked for destruction instead of the
    // base handling.
    if (!rclickScrap_ || !Owner()) {
        TVeskControl::MouseRightDown();
        return;
    }
    Owner()->MarkForDestruction(*this);
}

bool TVeskPrevMenu::RClickDestroy() {
    if (!Owner()) return false;
    // The owner's selection is cleared (empty name, index -1) before the menu is marked; without
    // an owner nothing happens and false is returned.
    Owner()->SetSelection({}, -1);
    Owner()->MarkForDestruction(*this);
    return true;
}

int TVeskPrevMenu::NextVisible(int from, int step) const {
    for (int n = 1; n <= Count(); ++n) {
        // The double modulo wraps both ways: Count 4, from 0, step -1 gives ((-1 % 4) + 4) % 4 =
        // 3. Each index is tried once, from itself last, and -1 means none is visible; callers
        // check Count() > 0 first.
        const int i = ((from + step * n) % Count() + Count()) % Count();
        if (buttons_[std::size_t(i)].Visible) return i;
    }
    return -1;
}

void TVeskPrevMenu::KeyRepeat() {
    const TInputState* in = Owner() ? Owner()->Input() : nullptr;
    // A paused menu ignores keys, but the base KeyRepeat still runs.
    if (in && Count() > 0 && !paused_) {
        for (int key : in->Repeated()) {
            // Left or Up with no hover or on button 0 both start from 0, landing on the last
            // visible button; Right or Down with no hover starts from -1, landing on the first.
            if (key == kLeft || key == kUp) SetHover(NextVisible(hover_ <= 0 ? 0 : hover_, -1));
            else if (key == kRight || key == kDown) SetHover(NextVisible(hover_ < 0 ? -1 : hover_, 1));
        }
        const std::vector<int>& down = in->WentDown();
        if ((Has(down, kEnter) || Has(down, kSpace)) && ButtonEnabled(hover_) && !SuppressesEvents() && pending_ == 0)
            Choose(hover_);
    }
    TVeskControl::KeyRepeat();
}

// ---- Saved games. ----

void TVeskPrevMenu::SaveOwnState(TStream& s) const {
    WriteString(s, source_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, rclickScrap_);
    WriteFlag(s, paused_);
    for (const std::string* e : {&onMapIn_, &onMapOut_, &onIdle_, &onSelect_, &onPlayEnd_}) WriteString(s, *e);
    // Each array is written with its own count, in the enabled, visible, selected order
    // LoadOwnState reads.
    for (bool TButton::*flag : {&TButton::Enabled, &TButton::Visible, &TButton::Selected}) {
        WriteInt32(s, Count());
        for (const TButton& b : buttons_) WriteFlag(s, b.*flag);
    }
}

void TVeskPrevMenu::LoadOwnState(TStream& s, int version) {
    const std::string source = ReadString(s);
    autoScrap_ = ReadFlag(s);
    rclickScrap_ = ReadFlag(s);
    paused_ = ReadFlag(s);
    for (std::string* e : {&onMapIn_, &onMapOut_, &onIdle_, &onSelect_, &onPlayEnd_}) *e = ReadString(s);
    std::vector<std::vector<bool>> flags;
    // Arrays newer than the save stay empty, so those flags keep their defaults: version 130 reads
    // the enabled flags only.
    for (int since : {kEnabledVersion, kVisibleVersion, kSelectedVersion}) {
        std::vector<bool>& f = flags.emplace_back();
        if (version < since) continue;
        const std::int32_t n = ReadInt32(s);
        CheckCount(s, n, 1);
        for (std::int32_t i = 0; i < n; ++i) f.push_back(ReadFlag(s));
    }
    // Clearing source_ gets past SetSource's unchanged-path check, so the buttons are rebuilt from
    // the file.
    source_.clear();
    SetSource(source);
    for (int i = 0; i < Count(); ++i) {
        // Flags reach only buttons the reloaded file still has; extra buttons keep their defaults.
        if (std::size_t(i) < flags[0].size()) SetButtonEnabled(i, flags[0][std::size_t(i)]);
        if (std::size_t(i) < flags[1].size()) SetButtonVisible(i, flags[1][std::size_t(i)]);
        if (std::size_t(i) < flags[2].size()) SetButtonSelected(i, flags[2][std::size_t(i)]);
    }
}

}  // namespace vesk
