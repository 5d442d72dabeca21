#pragma once

#include "components/kinds/kinds.h"
#include "components/kinds/vlistbox.h"

namespace vesk {

// The text menu (kind MENU) that the Menu command opens: a list that
// unrolls from height 0 over PR_DELAY milliseconds, reports its choice,
// and rolls up and removes itself once it is closed, by MenuClose, by a
// choice with PR_AUTOSCRAP, or by a right click or Escape with
// PR_RCLICKSCRAP.
class TVeskMenu : public TVeskCustomListBox {
public:
    // Play states: open, opening, closed (at creation), closing.
    static constexpr int kOpen = 0, kOpening = 1, kClosed = 2, kClosing = 3;

    explicit TVeskMenu(TVeskBaseList* owner);
    ~TVeskMenu() override;
    std::uint8_t CompoType() const override { return LT_MENU; }

    int PlayState() const override { return playState_; }
    // Opening counts as open and closing as closed: asking for the state the
    // menu is in, or is going to, does nothing.
    void SetPlayState(int request) override;

    std::int32_t GetDelay() const override { return delay_; }
    void SetDelay(const std::int32_t& v) override { delay_ = v; }
    std::int32_t GetHoverColor() const override { return hoverColor_; }
    void SetHoverColor(const std::int32_t& v) override { Change(hoverColor_, v); }
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }
    bool GetRClickScrap() const override { return rclickScrap_; }
    void SetRClickScrap(const bool& v) override { rclickScrap_ = v; }
    std::int32_t GetOrigHeight() const override;
#define VESK_MENU_EVENT(Name, field)                                  \
    std::string Get##Name() const override { return field; }          \
    void Set##Name(const std::string& v) override { field = v; }
    VESK_MENU_EVENT(OnOpening, onOpening_)
    VESK_MENU_EVENT(OnOpened, onOpened_)
    VESK_MENU_EVENT(OnClosing, onClosing_)
    VESK_MENU_EVENT(OnClosed, onClosed_)
#undef VESK_MENU_EVENT

    void Select() override;
    bool Update(std::int32_t elapsedMs) override;
    void MouseRightDown() override;
    bool RClickDestroy() override;
    bool SuppressesEvents() const override { return quiet_; }
    void KeyRepeat() override;

protected:
    void ApplyLayoutSize(std::int32_t width, std::int32_t height) override;
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    bool Animating() const { return anim_ >= 100; }
    void TakeFocus();
    void DropFocus();
    void Raise(const std::string& page, int code) { RaiseEvent(page, code, {}, false); }
    // The height while unrolling or rolling up after t milliseconds.
    std::int32_t HeightAt(std::int64_t t, bool opening) const;

    std::int32_t delay_ = 0, hoverColor_ = -1;
    bool autoScrap_ = false, rclickScrap_ = false;
    int playState_ = kClosed;
    int anim_ = 0;
    std::int32_t fullHeight_ = 0;
    std::int64_t clock_ = 0, start_ = 0;
    bool quiet_ = false;
    std::string onOpening_, onOpened_, onClosing_, onClosed_;
};

}  // namespace vesk
