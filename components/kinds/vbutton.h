#pragma once

#include <array>
#include <string>

#include "components/kinds/vimages.h"
#include "text/qslabel.h"

namespace vesk {

// The image button (kind BUTTON): an image with a picture for each of four
// states (normal, hover, pressed, clicked), a caption drawn over its
// centre, and radio groups among the buttons of one parent that share a
// group index. A click queues PR_ONNOTIFY; outside a group it plays the
// clicked picture once, inside one it selects the button.
class TVeskButton : public TVeskImages {
public:
    static constexpr int kNormal = 0, kHover = 1, kPressed = 2, kClicked = 3;

    explicit TVeskButton(TVeskBaseList* owner);
    std::uint8_t CompoType() const override { return LT_BUTTON; }

    void SetSource(const std::string& v) override;
    std::string GetHoverSource() const override { return sources_[kHover]; }
    void SetHoverSource(const std::string& v) override { SetStateSource(kHover, v); }
    std::string GetPressedSource() const override { return sources_[kPressed]; }
    void SetPressedSource(const std::string& v) override { SetStateSource(kPressed, v); }
    std::string GetClickedSource() const override { return sources_[kClicked]; }
    void SetClickedSource(const std::string& v) override { SetStateSource(kClicked, v); }
    // The clicked picture plays once; the others loop.
    bool GetRepeat() const override { return state_ != kClicked; }
    void SetPaused(const bool& v) override;

    std::int32_t GetGroupIndex() const override { return group_; }
    void SetGroupIndex(const std::int32_t& v) override;
    bool GetSelected() const override { return selected_; }
    void SetSelected(const bool& v) override;
    bool GetAllowAllUp() const override { return allowAllUp_; }
    void SetAllowAllUp(const bool& v) override;
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override { onNotify_ = v; }

    std::string GetText() const override { return text_; }
    void SetText(const std::string& v) override;
    std::string GetFontName() const override { return caption_.Look().FontName; }
    void SetFontName(const std::string& v) override;
    std::int32_t GetFontHeight() const override { return caption_.Look().FontHeight; }
    void SetFontHeight(const std::int32_t& v) override;
    std::int32_t GetFontStyle() const override { return caption_.Look().Style; }
    void SetFontStyle(const std::int32_t& v) override;
    std::int32_t GetFontColor() const override { return caption_.Look().TextColor; }
    void SetFontColor(const std::int32_t& v) override;
    bool GetAntiAlias() const override { return caption_.Look().Quality != 0; }
    void SetAntiAlias(const bool& v) override;

    int State() const { return state_; }
    // Shows state n's picture; while the clicked picture plays the request
    // waits until it has ended.
    void SetState(int n);

    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;
    // Drawn its own way, not as one plain picture.
    bool OpaqueOver(const TRect&) const override { return false; }
    void MouseMoved() override;
    void MouseIn() override;
    void MouseOut() override;
    // What self-voicing says when the pointer comes over the button: its
    // caption, else the name its author gave it, else nothing.
    std::string SpokenLabel() const;
    void MouseLeftDown() override;
    void MouseLeftUp() override;
    void KeyRepeat() override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    const std::string& SourceOf(int state) const;
    void SetStateSource(int state, const std::string& v);
    // Keeps the cached picture of a state's source while it is the source,
    // so that moving between states never decodes a picture again.
    void HoldPicture(int state);
    bool HasPicture(int state) const;
    void ShowState(int n);
    void Click();
    // Whether the pointer still presses on this button.
    bool UnderPointer() const;
    // The buttons of this button's group, in child order, this one among them.
    std::vector<TVeskButton*> Group() const;
    // Leaves exactly one button of the group selected, this one when it is,
    // unless the group allows none.
    void ResolveGroup();
    void ApplySelected(bool v);
    template <class F>
    void ChangeLook(F&& f);

    // The hover, pressed and clicked pictures; the normal one is the source.
    std::array<std::string, 4> sources_;
    std::array<TFenkRef, 4> pictures_;
    int state_ = kNormal;
    int deferred_ = kNormal;
    int phase_ = 0;  // 0 idle, 1 pressed, -1 destroyed at the next update
    std::int32_t group_ = 0;
    bool selected_ = false, allowAllUp_ = false;
    std::string onNotify_;
    std::string text_;
    TQsLabelList caption_;
};

}  // namespace vesk
