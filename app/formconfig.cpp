/*
 * Builds the settings dialog out of registry controls whose positions and sizes are given in
 * dialog pixels and multiplied by the scale. It also keeps the dialog's own behaviour: the check
 * box enables or greys the delay slider, the slider sets the delay caption, Tab moves a drawn
 * focus frame, shortcut keys work, and OK and Cancel are handled. The buttons, check box and
 * slider post notify events named after themselves into the registry's event queue; Step drains
 * the queue and calls the matching handler. The constructor makes every control before running the
 * handlers that touch them. FormClose only clears the running flag; the caller ends the loop.
 */
#include "app/formconfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>

#include "app/config_art.h"
#include "common/cp932.h"
#include "common/error.h"
#include "components/kinds/vbox.h"
#include "components/kinds/vbutton.h"
#include "components/kinds/vlabel.h"
#include "components/kinds/vslider.h"
#include "platform/msgbox.h"

namespace vesk {

namespace {

// Platform colours (0x00BBGGRR).
constexpr std::int32_t kFaceColour = 0x00C8D0D4, kShadowColour = 0x00808080, kWhiteColour = 0x00FFFFFF,
                       kTextColour = 0x00000000, kGreyText = 0x00808080, kFocusColour = 0x00404040;
// Drawing order among the dialog's controls.
constexpr std::int32_t kBackLayer = 0, kBevelLayer = 1, kControlLayer = 2, kCaptionLayer = 3, kFocusLayer = 4;
// Caption height in dialog pixels, multiplied by the scale when set.
constexpr int kFontPixels = 12;
// The slider: its thumb's centre column and the track's length, in dialog
// pixels (the control is 221 wide: the track plus one thumb).
constexpr int kThumbCentre = 5, kTrackLength = 221 - TConfigArt::kThumbWidth;
// Virtual key codes.
constexpr int kVkReturn = 13, kVkEscape = 27, kVkTab = 9, kVkShift = 16;

const std::string& FontName() { return Sj("ＭＳ Ｐゴシック"); }

// "Text(&X)" → the text without "&", the part before the letter and the
// letter.
struct TAccel {
    std::string Text, Before, Letter;
};
// "Sound(&S)" gives Before "Sound(", Letter "S" and Text "Sound(S)". Only the first "&" counts.
// With no "&", or one at the very end, Text is the whole string and Before and Letter stay empty.
TAccel SplitAccel(const std::string& sjis) {
    TAccel a;
    const std::size_t amp = sjis.find('&');
    if (amp == std::string::npos || amp + 1 >= sjis.size()) {
        a.Text = sjis;
        return a;
    }
    a.Before = sjis.substr(0, amp);
    a.Letter = sjis.substr(amp + 1, 1);
    a.Text = a.Before + sjis.substr(amp + 1);
    return a;
}

}  // namespace

template <class T>
T& TFormConfig::Make(const std::string& name) {
    // The registry takes ownership and returns the adopted control, so the cast gives back the
    // type just made. Each control starts on the control layer; callers that need another layer
    // change it.
    T& c = static_cast<T&>(registry_.Adopt(std::make_unique<T>(&registry_)));
    c.SetName(name);
    c.SetPriority(kControlLayer);
    return c;
}

TVeskLabel& TFormConfig::MakeLabel(const std::string& name, const std::string& sjisText, int x, int y) {
    TVeskLabel& l = Make<TVeskLabel>(name);
    l.SetPriority(kCaptionLayer);
    l.SetFontName(FontName());
    l.SetFontHeight(kFontPixels * scale_);
    l.SetFontColor(kTextColour);
    l.SetAntiAlias(true);
    l.SetText(sjisText);
    l.SetLeft(x * scale_);
    l.SetTop(y * scale_);
    // Captions let the pointer through to what lies under them.
    l.SetIgnoreMouse(IM_ALL);
    return l;
}

TVeskLabel& TFormConfig::MakeAccelLabel(const std::string& name, const std::string& sjisText, int x, int y,
                                        TVeskBox*& underline) {
    const TAccel accel = SplitAccel(sjisText);
    TVeskLabel& l = MakeLabel(name, accel.Text, x, y);
    // The letter's place: the width of the text before it, measured as the
    // caption draws it.
    TVeskLabel& measure = MakeLabel(name + "_m", accel.Before, 0, 0);
    // An empty Before puts the line at the caption's left edge.
    const std::int32_t before = accel.Before.empty() ? 0 : measure.TextWidth();
    measure.SetText(accel.Letter);
    const std::int32_t letter = measure.TextWidth();
    registry_.Destroy(measure);
    underline = &Make<TVeskBox>(name + "_u");
    underline->SetPriority(kCaptionLayer);
    underline->SetLeft(l.GetLeft() + before);
    // The line sits on the caption's bottom row, one scaled pixel high and at least one scaled
    // pixel wide.
    underline->SetTop(l.GetTop() + l.GetHeight() - scale_);
    underline->SetWidth(std::max(letter, scale_));
    underline->SetHeight(scale_);
    underline->SetColor(kTextColour);
    underline->SetIgnoreMouse(IM_ALL);
    return l;
}

TVeskBox& TFormConfig::MakeBox(const std::string& name, int x, int y, int w, int h, std::int32_t layer) {
    TVeskBox& b = Make<TVeskBox>(name);
    b.SetPriority(layer);
    b.SetLeft(x * scale_);
    b.SetTop(y * scale_);
    b.SetWidth(w * scale_);
    b.SetHeight(h * scale_);
    b.SetIgnoreMouse(IM_ALL);
    return b;
}

TFormConfig::TFormConfig(TVeskBaseList& registry, int scale, bool directSound, std::int32_t delayTime,
                         std::function<void(bool, std::int32_t)> save)
    : registry_(registry), scale_(std::max(scale, 1)), save_(std::move(save)) {
    registry_.SetSize(kClientWidth * scale_, kClientHeight * scale_);
    MakeBox("Face", 0, 0, kClientWidth, kClientHeight, kBackLayer).SetColor(kFaceColour);
    // Bevel1: an etched frame, a shadow line over a white one.
    for (const auto& [name, offset, colour] :
         {std::tuple{"Bevel1_light", 1, kWhiteColour}, std::tuple{"Bevel1", 0, kShadowColour}}) {
        // The white frame is made first and lies one pixel down and right of the shadow frame, so
        // together they look etched.
        TVeskBox& b = MakeBox(name, 8 + offset, 8 + offset, 252, 112, kBevelLayer);
        b.SetColor(-1);
        b.SetBorderWidth(scale_);
        b.SetBorderColor(colour);
    }
    // Order matters: CheckSoundClick touches the delay captions, ticks, slider and buttons, so all
    // of them exist before it runs.
    MakeCheckBox();
    labelBuff_ = &MakeAccelLabel("LabelBuff", Sj("サウンドの遅延時間(&D)："), 28, 56, buffUnderline_);
    labelBuffInfo_ = &MakeLabel("LabelBuffInfo", "", 173, 56);
    MakeSlider();
    btnOK_ = &MakeButton("btnOK", TConfigArt::kDefaultButton, "OK", 100);
    btnCancel_ = &MakeButton("btnCancel", TConfigArt::kButton, Sj("キャンセル"), 180);
    // A 1 x 1 placeholder; ShowFocus gives it its place and size.
    focusFrame_ = &MakeBox("FocusFrame", 0, 0, 1, 1, kFocusLayer);
    focusFrame_->SetColor(-1);
    focusFrame_->SetBorderWidth(scale_);
    focusFrame_->SetBorderColor(kFocusColour);

    // FormCreate: the file's settings into the controls.
    checkSound_->SetSelected(directSound);
    // Runs the check box handler once so the slider's enabled state matches the loaded setting.
    CheckSoundClick();
    // Milliseconds to steps: 500 gives 5, 250 gives 2, 50 gives 0 and is raised to 1, 900 is cut
    // to 5.
    trackBuff_->SetValue(std::clamp(delayTime / 100, 1, 5));
    TrackBuffChange();
    // The first tab stop that takes keys, normally the check box.
    FocusTab(0);
}

// CheckSound: a button that toggles, alone in its group, its caption beside
// the box.
void TFormConfig::MakeCheckBox() {
    const int s = scale_;
    checkSound_ = &Make<TVeskButton>("CheckSound");
    checkSound_->SetSource(TConfigArt::kCheck[0]);
    checkSound_->SetHoverSource(TConfigArt::kCheck[1]);
    checkSound_->SetPressedSource(TConfigArt::kCheck[2]);
    checkSound_->SetLeft(28 * s);
    checkSound_->SetTop(24 * s);
    // Allow-all-up in a group of one makes the button toggle. Its pressed picture is the ticked
    // box.
    checkSound_->SetAllowAllUp(true);
    checkSound_->SetGroupIndex(1);
    checkSound_->SetOnNotify("CheckSound");
    checkSound_->SetHandleKey(true);
    checkCaption_ = &MakeAccelLabel("CheckSound_caption", Sj("DirectSoundを使用する(&S)"),
                                    28 + TConfigArt::kCaptionLeft, 0, checkUnderline_);
    // Centres the caption on the 17-pixel picture; e.g. at scale 1 with a 12-pixel caption, 24 +
    // 5/2 gives 26.
    const std::int32_t captionTop = 24 * s + (17 * s - checkCaption_->GetHeight()) / 2;
    // The caption was made at top 0, so its underline moves down by the same amount.
    checkUnderline_->SetTop(checkUnderline_->GetTop() - checkCaption_->GetTop() + captionTop);
    checkCaption_->SetTop(captionTop);
}

// TrackBuff: 1 to 5, a tick below the bar at every step, under the thumb's
// point.
void TFormConfig::MakeSlider() {
    const int s = scale_;
    trackBuff_ = &Make<TVeskSlider>("TrackBuff");
    trackBuff_->SetSource(TConfigArt::kTrack);
    trackBuff_->SetThumbSource(TConfigArt::kThumb);
    trackBuff_->SetBarSize(kTrackLength * s);
    trackBuff_->SetMin(1);
    trackBuff_->SetMax(5);
    trackBuff_->SetSmallChange(1);
    trackBuff_->SetAlpha(255);
    trackBuff_->SetLeft(28 * s);
    trackBuff_->SetTop(72 * s);
    trackBuff_->SetOnNotify("TrackBuff");
    trackBuff_->SetHandleKey(true);
    const std::int32_t tickTop = trackBuff_->GetTop() + trackBuff_->GetHeight() + s;
    for (int i = 0; i < 5; ++i) {
        // Ticks fall at quarter steps of the 210-pixel track: 0, 52.5, 105, 157.5 and 210 at scale
        // 1. They round to 0, 52, 105, 158 and 210, measured from the thumb's centre column.
        const double exact = static_cast<double>(i) * kTrackLength * s / 4;
        const auto off = static_cast<std::int32_t>(std::nearbyint(exact));  // halves to even, as the thumb
        TVeskBox& tick = MakeBox("TrackBuff_tick" + std::to_string(i), 0, 0, 1, 3, kCaptionLayer);
        tick.SetLeft(trackBuff_->GetLeft() + kThumbCentre * s + off);
        tick.SetTop(tickTop);
        tick.SetColor(kTextColour);
        ticks_.push_back(&tick);
    }
}

TVeskButton& TFormConfig::MakeButton(const std::string& name, const std::string (&art)[3],
                                     const std::string& sjisCaption, int x) {
    TVeskButton& b = Make<TVeskButton>(name);
    b.SetSource(art[0]);
    b.SetHoverSource(art[1]);
    b.SetPressedSource(art[2]);
    b.SetLeft(x * scale_);
    b.SetTop(140 * scale_);
    b.SetFontName(FontName());
    b.SetFontHeight(kFontPixels * scale_);
    b.SetFontColor(kTextColour);
    b.SetAntiAlias(true);
    b.SetText(sjisCaption);
    // The notify name is the button's name, which Step matches.
    b.SetOnNotify(name);
    b.SetHandleKey(true);
    return b;
}

bool TFormConfig::Checked() const { return checkSound_->GetSelected(); }

std::int32_t TFormConfig::Position() const { return trackBuff_->GetValue(); }

std::string TFormConfig::DelayText() const { return labelBuffInfo_->GetText(); }

TVeskControl* TFormConfig::FocusedControl() const { return registry_.Focused(); }

void TFormConfig::CheckSoundClick() {
    // The delay matters only without DirectSound.
    delayEnabled_ = !Checked();
    const std::int32_t colour = delayEnabled_ ? kTextColour : kGreyText;
    labelBuff_->SetFontColor(colour);
    labelBuffInfo_->SetFontColor(colour);
    buffUnderline_->SetColor(colour);
    for (TVeskBox* tick : ticks_) tick->SetColor(delayEnabled_ ? kTextColour : kShadowColour);
    // When disabled, the slider is paused, uses the grey thumb and takes no keys; the last also
    // drops it from the tab order.
    trackBuff_->SetPaused(!delayEnabled_);
    trackBuff_->SetThumbSource(delayEnabled_ ? TConfigArt::kThumb : TConfigArt::kThumbDisabled);
    trackBuff_->SetHandleKey(delayEnabled_);
    // A disabled slider gives the focus back to the check box.
    if (!delayEnabled_ && registry_.Focused() != checkSound_ && registry_.Focused() != btnOK_ &&
        registry_.Focused() != btnCancel_)
        FocusTab(0);
    // Redraws the slider with its new thumb picture.
    trackBuff_->Invalidate();
}

void TFormConfig::TrackBuffChange() {
    char text[32];
    // Steps to text: position 3 gives "300ms".
    std::snprintf(text, sizeof text, "%dms", Position() * 100);
    labelBuffInfo_->SetText(text);
    PlaceInfoLabel();
}

// Right-aligned in its box of 173, 56, 68, 12.
void TFormConfig::PlaceInfoLabel() {
    // Keeps the right edge at 241 scaled pixels; e.g. a 36-pixel caption at scale 1 starts at 205.
    labelBuffInfo_->SetLeft((173 + 68) * scale_ - labelBuffInfo_->GetWidth());
}

bool TFormConfig::btnOKClick() {
    try {
        // With no callback set, OK still counts as saved and closes.
        if (save_) save_(Checked(), Position() * 100);
    } catch (const EVeskError& e) {
        platform::ShowMessageBox(Sj("設定を保存できませんでした。") + "\r\n" + e.what(), Sj("動作設定"),
                                 platform::MsgButtons::Ok, platform::MsgIcon::Error);
        return false;
    }
    // Set only after a successful save, so Saved reports only OK with the settings written.
    saved_ = true;
    FormClose();
    return true;
}

void TFormConfig::btnCancelClick() { FormClose(); }

void TFormConfig::FormClose() { running_ = false; }

std::string TFormConfig::Summary() const {
    return Sj("DirectSoundを使用する: ") + (Checked() ? "1" : "0") + "\r\n" + Sj("サウンドの遅延時間: ") +
           DelayText() + (delayEnabled_ ? "" : Sj(" (無効)"));
}

TVeskControl* TFormConfig::TabStop(int index) const {
    TVeskControl* const order[kTabCount] = {checkSound_, btnOK_, btnCancel_, trackBuff_};
    // Indices wrap both ways: -1 gives 3, the slider, and 5 gives 1, OK.
    return order[(index % kTabCount + kTabCount) % kTabCount];
}

int TFormConfig::FocusedTab() const {
    for (int at = 0; at < kTabCount; ++at)
        if (TabStop(at) == registry_.Focused()) return at;
    return -1;
}

void TFormConfig::FocusTab(int index, int direction) {
    // A disabled slider is skipped, as the desktop skips disabled controls.
    for (int tries = 0; tries < kTabCount; ++tries, index += direction) {
        if (TVeskControl* c = TabStop(index); c->GetHandleKey()) {
            registry_.SetFocus(c);
            break;
        }
    }
    ShowFocus();
}

// The focus frame: around the check box's caption, inside a button, around
// the slider.
void TFormConfig::ShowFocus() {
    TVeskControl* f = registry_.Focused();
    // Recorded so Step can see when the registry has moved the focus itself.
    shownFocus_ = f;
    const int s = scale_;
    TRect r{};
    if (f == checkSound_) {
        const TRect c = checkCaption_->ScreenBounds();
        r = TRect{c.Left - s, c.Top - s, c.Right + s, c.Bottom + s};
    } else if (f == btnOK_ || f == btnCancel_) {
        const TRect b = f->ScreenBounds();
        r = TRect{b.Left + 4 * s, b.Top + 4 * s, b.Right - 4 * s, b.Bottom - 4 * s};
    } else if (f == trackBuff_) {
        // Around the bar and its ticks, just outside the thumb's travel.
        const TRect t = f->ScreenBounds();
        // The frame reaches 26 scaled pixels below the slider's top, enough to enclose the tick
        // row.
        r = TRect{t.Left - s, t.Top - s, t.Right + s, t.Top + 26 * s};
    }
    // Any other focus, or none, leaves the rectangle empty and hides the frame.
    focusFrame_->SetVisible(f != nullptr && !r.IsEmpty());
    focusFrame_->SetLeft(r.Left);
    focusFrame_->SetTop(r.Top);
    focusFrame_->SetWidth(r.Right - r.Left);
    focusFrame_->SetHeight(r.Bottom - r.Top);
}

void TFormConfig::Keys(TInputState& input) {
    // Shift counts while it is held; the other keys count once per press, and Tab also when it
    // repeats.
    const bool shift = input.KeyPush(kVkShift);
    bool taken = true;
    // Only one key is handled per frame, in this order.
    if (input.KeyClick(kVkReturn)) {
        // Enter presses the focused button, else the default one.
        if (registry_.Focused() == btnCancel_) btnCancelClick();
        else btnOKClick();
    } else if (input.KeyClick(kVkEscape)) {
        btnCancelClick();
    } else if (input.KeyRepeat(kVkTab)) {
        const int direction = shift ? -1 : 1, at = FocusedTab();
        // With no focus, Tab starts at the check box and Shift+Tab at the slider (stop -1). A
        // disabled slider is then skipped on to Cancel.
        FocusTab(at < 0 ? (shift ? -1 : 0) : at + direction, direction);
    } else if (input.KeyClick('S')) {
        // Calls the handler directly, because only the control's own notify goes through the
        // queue.
        checkSound_->SetSelected(!Checked());
        registry_.SetFocus(checkSound_);
        ShowFocus();
        CheckSoundClick();
    } else if (input.KeyClick('D')) {
        // The caption's accelerator focuses the slider, when it is enabled.
        if (trackBuff_->GetHandleKey()) {
            registry_.SetFocus(trackBuff_);
            ShowFocus();
        }
    } else {
        taken = false;
    }
    if (taken) input.ForgetKeys();
}

void TFormConfig::Step() {
    TTimerList& queue = registry_.EventQueue();
    // The controls' changes, in the order they happened.
    for (int i = 0; i < queue.Count() && running_; ++i) {
        const std::string page = queue.Item(i).Page;
        if (page == "CheckSound") CheckSoundClick();
        else if (page == "TrackBuff") TrackBuffChange();
        else if (page == "btnOK") btnOKClick();
        else if (page == "btnCancel") btnCancelClick();
    }
    queue.Clear();
    // The registry moves the focus itself: to a control pressed with the
    // mouse, or elsewhere when the focused one stops taking keys.
    if (registry_.Focused() != shownFocus_) ShowFocus();
}

}  // namespace vesk
