#pragma once

#include <string>
#include <vector>

#include "components/kinds/kinds.h"
#include "components/kinds/prevmenu_file.h"
#include "components/kinds/vimages.h"
#include "components/registry/fenkcollection.h"

namespace vesk {

class TVeskPrevMenu;

// A button image or a preview of a preview menu (an image kind the menu
// makes and names itself): a new picture starts plain, without the alpha,
// turn, zoom, flips or clip a script may have given the old one.
class TVeskPrevImages : public TVeskImages {
public:
    using TVeskImages::TVeskImages;
    bool WantsAutoName() const override { return false; }
    void SetSource(const std::string& v) override;
    // A picture that plays once has played.
    bool Ended() const { return !GetRepeat() && !GetPlaying() && !GetPaused() && !GetAniPaused(); }
};

// The preview menu (kind PREVMENU, "プレビューメニュー"): image buttons laid
// out by a menu data file, each with pictures for its states and preview
// animations played beside it while it is pointed at, left or chosen.
// Buttons can form radio and toggle groups, and can be disabled or hidden.
class TVeskPrevMenu : public TVeskControl {
public:
    explicit TVeskPrevMenu(TVeskBaseList* owner);
    ~TVeskPrevMenu() override;
    std::uint8_t CompoType() const override { return LT_PREVMENU; }

    std::string GetSource() const override { return source_; }
    // Reads the menu data file and makes the buttons; raises the file's
    // errors. A file the project does not list leaves an empty menu.
    void SetSource(const std::string& v) override;
    std::string GetText() const override;
    std::int32_t GetCountProp() const override { return Count(); }
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }
    bool GetRClickScrap() const override { return rclickScrap_; }
    void SetRClickScrap(const bool& v) override { rclickScrap_ = v; }
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }
#define VESK_PREVMENU_EVENT(Name, field)                              \
    std::string Get##Name() const override { return field; }          \
    void Set##Name(const std::string& v) override { field = v; }
    VESK_PREVMENU_EVENT(OnSelect, onSelect_)
    VESK_PREVMENU_EVENT(OnMapIn, onMapIn_)
    VESK_PREVMENU_EVENT(OnMapOut, onMapOut_)
    VESK_PREVMENU_EVENT(OnPlayEnd, onPlayEnd_)
    VESK_PREVMENU_EVENT(OnIdle, onIdle_)
#undef VESK_PREVMENU_EVENT

    int Count() const { return static_cast<int>(buttons_.size()); }
    int Hover() const { return hover_; }
    int Pending() const { return pending_; }
    const TPrevMenuButton& Data(int i) const { return data_.Buttons.at(static_cast<std::size_t>(i)); }
    TVeskPrevImages* ButtonImage(int i) const;
    TVeskPrevImages* Preview(int i) const;

    // The flags scripts read and set through the built-in functions.
    bool ButtonEnabled(int i) const;
    void SetButtonEnabled(int i, bool v);
    bool ButtonVisible(int i) const;
    void SetButtonVisible(int i, bool v);
    // Among the visible buttons of a group only the first selected one
    // reads as selected; a radio group with none reads its first visible
    // button as selected.
    bool ButtonSelected(int i) const;
    void SetButtonSelected(int i, bool v);
    std::int32_t GroupIndex(int i) const { return Valid(i) ? Data(i).Group : 0; }

    void SetHover(int n);
    // The choice of button i, with its picture, its preview and the events.
    void Choose(int i);

    bool Update(std::int32_t elapsedMs) override;
    TVeskControl* HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) override;
    void MouseMoved() override;
    void MouseOut() override;
    void MouseLeftDown() override;
    void MouseLeftUp() override;
    void MouseRightDown() override;
    bool RClickDestroy() override;
    void KeyRepeat() override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    struct TButton {
        TObjectId Image = kNoObject;
        TObjectId Preview = kNoObject;
        bool Enabled = true, Visible = true, Selected = false;
        bool PreviewPending = false;
    };
    bool Valid(int i) const { return i >= 0 && i < Count(); }
    void Clear();
    TVeskPrevImages* MakeImage(const std::string& stem);
    void Show(int i, const std::string& file);
    // The picture a button rests on: selected, normal or disabled.
    std::string RestingImage(int i) const;
    void ShowResting(int i);
    // Sets the button's preview; an empty file removes it.
    void SetPreview(int i, const std::string& file, bool repeat, std::int32_t priority, bool pending);
    void EndPending();
    void Finish(int i);
    int NextVisible(int from, int step) const;
    // The first button, in file order, whose picture is under the pointer.
    int ButtonAtPointer() const;

    std::string source_;
    TPrevMenuData data_;
    std::vector<TButton> buttons_;
    std::vector<TFenkRef> pictures_;
    int hover_ = -1, pressed_ = -1, chosen_ = -1;
    int pending_ = 0;
    bool autoScrap_ = false, rclickScrap_ = false, paused_ = false;
    std::string onSelect_, onMapIn_, onMapOut_, onPlayEnd_, onIdle_;
};

}  // namespace vesk
