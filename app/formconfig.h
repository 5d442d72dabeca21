#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "components/registry/input_state.h"
#include "components/registry/vbaselist.h"

namespace vesk {

class TVeskBox;
class TVeskButton;
class TVeskControl;
class TVeskLabel;
class TVeskSlider;

// The settings dialog ("動作設定"): whether sound goes through the mixer
// device ("DirectSound") and, when it does not, the block length of the
// player's own wave output, 100 to 500 ms. Built from the player's own
// controls in a registry of its own, 270 x 179 dialog pixels drawn at a
// whole-number scale. The caller runs the frames (input pass, Step, update
// pass, draw) and ends the dialog once Running is false.
class TFormConfig {
public:
    static constexpr int kClientWidth = 270, kClientHeight = 179;
    // Tab order: CheckSound, btnOK, btnCancel, TrackBuff.
    static constexpr int kTabCount = 4;

    // FormCreate: the controls on the registry's active base (sized here to
    // the scaled client), the check box and the slider as the settings
    // file has them. save is what OK calls with the check box state and the
    // delay; it raises EVeskError (Shift-JIS) when the settings could not be
    // written, and the dialog then stays open.
    TFormConfig(TVeskBaseList& registry, int scale, bool directSound, std::int32_t delayTime,
                std::function<void(bool directSound, std::int32_t delayTime)> save);
    TFormConfig(const TFormConfig&) = delete;
    TFormConfig& operator=(const TFormConfig&) = delete;

    int Scale() const { return scale_; }
    // The running flag: set at creation, cleared by FormClose.
    bool Running() const { return running_; }
    // Whether the dialog closed through OK with the settings written.
    bool Saved() const { return saved_; }

    // The dialog's keys before the registry's input pass sees them: Enter
    // (OK, or the focused button), Esc (cancel), Tab and Shift+Tab (the
    // focus in tab order) and the accelerators S and D (with or without
    // Alt). Keys it takes do not reach the focused control.
    void Keys(TInputState& input);
    // After the registry's update pass: the events the controls queued
    // (the check box's and the slider's changes, the buttons' clicks).
    void Step();

    // The handlers.
    void CheckSoundClick();
    void TrackBuffChange();
    // Writes the settings and closes; when writing fails, says so in a
    // message box and stays open. False then.
    bool btnOKClick();
    void btnCancelClick();
    // The window's close box closes as cancel does.
    void CloseBox() { btnCancelClick(); }

    // ---- What the dialog shows (for its headless form and for tests). ----
    bool Checked() const;
    std::int32_t Position() const;
    std::string DelayText() const;  // LabelBuffInfo's caption
    bool DelayEnabled() const { return delayEnabled_; }
    // A few words on the state, Shift-JIS, as a headless run reports it.
    std::string Summary() const;
    TVeskControl* FocusedControl() const;

    // The controls, by their names.
    TVeskButton& CheckSound() const { return *checkSound_; }
    TVeskLabel& LabelBuff() const { return *labelBuff_; }
    TVeskLabel& LabelBuffInfo() const { return *labelBuffInfo_; }
    TVeskSlider& TrackBuff() const { return *trackBuff_; }
    TVeskButton& btnOK() const { return *btnOK_; }
    TVeskButton& btnCancel() const { return *btnCancel_; }

private:
    template <class T>
    T& Make(const std::string& name);
    // A box at dialog pixels (x, y), w x h, that lets the pointer through.
    TVeskBox& MakeBox(const std::string& name, int x, int y, int w, int h, std::int32_t layer);
    TVeskLabel& MakeLabel(const std::string& name, const std::string& sjisText, int x, int y);
    void MakeCheckBox();
    void MakeSlider();
    // A push button at (x, 140) with its three pictures.
    TVeskButton& MakeButton(const std::string& name, const std::string (&art)[3], const std::string& sjisCaption,
                            int x);
    // A caption with an accelerator ("(&S)"): the text without the "&",
    // and a line under the accelerator's letter.
    TVeskLabel& MakeAccelLabel(const std::string& name, const std::string& sjisText, int x, int y,
                               TVeskBox*& underline);
    void PlaceInfoLabel();
    // The control of that place in the tab order (taken round).
    TVeskControl* TabStop(int index) const;
    // The focused control's place; -1 when none has the focus.
    int FocusedTab() const;
    // The focus to the tab stop at index, or the next one in direction that
    // takes keys.
    void FocusTab(int index, int direction = 1);
    void ShowFocus();
    void FormClose();

    TVeskBaseList& registry_;
    const int scale_;
    std::function<void(bool, std::int32_t)> save_;
    bool running_ = true;
    bool saved_ = false;
    bool delayEnabled_ = true;
    TVeskButton* checkSound_ = nullptr;
    TVeskLabel* checkCaption_ = nullptr;
    TVeskLabel* labelBuff_ = nullptr;
    TVeskLabel* labelBuffInfo_ = nullptr;
    TVeskSlider* trackBuff_ = nullptr;
    TVeskButton* btnOK_ = nullptr;
    TVeskButton* btnCancel_ = nullptr;
    TVeskBox* checkUnderline_ = nullptr;
    TVeskBox* buffUnderline_ = nullptr;
    std::vector<TVeskBox*> ticks_;
    TVeskBox* focusFrame_ = nullptr;
    TVeskControl* shownFocus_ = nullptr;
};

}  // namespace vesk
