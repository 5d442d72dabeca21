#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "components/kinds/kinds.h"
#include "components/objects/vcontrol.h"
#include "components/registry/mesdata.h"
#include "text/wd_page.h"

namespace vesk {

class TFenkInlineSource;
class TQsWord;

// How a message box treats the pages it shows: not at all, as reading
// (recorded in the message history and the read marks), or as the history
// itself being shown (neither).
inline constexpr std::uint8_t kReadOff = 0, kReadTracking = 1, kReadShowingHistory = 2;

// The message box (kind MES, "メッセージボックス"): rich text laid out into
// pages by its text engine, one page shown at a time and typed out glyph
// by glyph. It reports a page's start, the text each frame revealed, the
// end of typing, clicked links and event tags to the scripts, which turn
// the pages; with read tracking on it records each shown page in the
// message history and marks it read once its typing has ended.
class TVeskMes : public TVeskControl {
public:
    explicit TVeskMes(TVeskBaseList* owner);
    ~TVeskMes() override;
    std::uint8_t CompoType() const override { return LT_MES; }

    // ---- Properties. ----
    std::string GetText() const override { return rawText_; }
    void SetText(const std::string& v) override;
    std::int32_t GetIndex() const override { return index_; }
    void SetIndex(const std::int32_t& v) override;
    std::int32_t GetCountProp() const override { return PageCount(); }
    std::int32_t GetScrollY() const override { return scroll_; }
    void SetScrollY(const std::int32_t& v) override;
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { SetPause(v, textPaused_); }
    bool GetTextPaused() const override { return textPaused_; }
    void SetTextPaused(const bool& v) override { SetPause(paused_, v); }
    std::int32_t GetTextDelay() const override;
    void SetTextDelay(const std::int32_t& v) override;
    bool GetPlaying() const override;
    bool GetCaptureLink() const override { return captureLink_; }
    void SetCaptureLink(const bool& v) override { captureLink_ = v; }
    std::pair<std::int32_t, std::int32_t> GetCaretPos() const override;
    std::int32_t GetCaretHeight() const override;
    void SetWidth(const std::int32_t& v) override;
    void SetHeight(const std::int32_t& v) override;

    std::string GetFontName() const override;
    void SetFontName(const std::string& v) override;
    std::int32_t GetFontHeight() const override;
    void SetFontHeight(const std::int32_t& v) override;
    std::int32_t GetLineSpace() const override;
    void SetLineSpace(const std::int32_t& v) override;
    std::int32_t GetFontColor() const override;
    void SetFontColor(const std::int32_t& v) override;
    std::int32_t GetFontLinkColor() const override;
    void SetFontLinkColor(const std::int32_t& v) override;
    std::int32_t GetFontHoverColor() const override;
    void SetFontHoverColor(const std::int32_t& v) override;
    std::int32_t GetFontBorderColor() const override;
    void SetFontBorderColor(const std::int32_t& v) override;
    std::int32_t GetFontBorder() const override;
    void SetFontBorder(const std::int32_t& v) override;
    std::int32_t GetFontShadow() const override;
    void SetFontShadow(const std::int32_t& v) override;
    std::int32_t GetFontShadowColor() const override;
    void SetFontShadowColor(const std::int32_t& v) override;
    std::int32_t GetAlpha() const override;
    void SetAlpha(const std::int32_t& v) override;
    std::int32_t GetDelay() const override;
    void SetDelay(const std::int32_t& v) override;
    bool GetAntiAlias() const override;
    void SetAntiAlias(const bool& v) override;

#define VESK_MES_EVENT(Name, field)                                   \
    std::string Get##Name() const override { return field; }          \
    void Set##Name(const std::string& v) override { field = v; }
    VESK_MES_EVENT(OnPlaying, onPlaying_)
    VESK_MES_EVENT(OnPlayStart, onPlayStart_)
    VESK_MES_EVENT(OnPlayEnd, onPlayEnd_)
    VESK_MES_EVENT(OnLink, onLink_)
    VESK_MES_EVENT(OnIdle, onIdle_)
#undef VESK_MES_EVENT
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override;

    // ---- What text insertion and the history use. ----
    TVeskNewMesData& MesData() { return data_; }
    std::uint8_t ReadTracking() const { return readTracking_; }
    // Tracking off forgets the read key.
    void SetReadTracking(std::uint8_t state, const std::string& key = {}, std::int32_t command = 0);
    const std::string& ReadKey() const { return readKey_; }
    std::int32_t ReadCommand() const { return readCommand_; }
    void SetLayoutParams(std::uint8_t packed, std::int32_t y0) {
        layoutPacked_ = packed;
        layoutY0_ = y0;
    }
    std::uint8_t LayoutPacked() const { return layoutPacked_; }
    std::int32_t LayoutY0() const { return layoutY0_; }
    // Lays the pages out anew from the message data; the first page is
    // announced only when startEvent is set (text insertion sets page 0
    // itself, which announces it).
    void RebuildFromMesData(bool startEvent);
    int PageCount() const { return static_cast<int>(pages_.size()); }
    TQsWord& Engine() { return *engine_; }
    TWdPage* CurrentPage() const;

    // ---- The control's behaviour. ----
    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;
    TVeskControl* HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) override;
    void MouseMoved() override;
    void MouseOut() override;
    void MouseLeftDown() override;
    void ReleaseSurfaces() override;
    void ReloadSurfaces() override;
    void AfterLoad() override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    void FreePages();
    // Lays the markup out into pages, at page 0 with no scroll; answers the
    // parser's error when the markup was shown only up to a fault.
    std::exception_ptr ParseText(const std::string& v);
    void LayoutMesData();
    void SetPause(bool paused, bool textPaused);
    // The engine draws at the box's place on the screen.
    void PlaceEngine() const;
    // Hands the engine's dirty rectangles to the base.
    void PassDirty();
    void RaisePageStart();
    // Self-voicing: the current page's text, while the box shows.
    void SpeakPage() const;
    // Records the current page in the history and arms its read mark.
    void RecordPage();
    void CommitHistory();
    // The page's look changed: prepare it again and redraw.
    void MarkRelayout(bool fromStart);
    std::string LinkTargetAt(std::int32_t x, std::int32_t y) const;

    // The engine before the pages: they hold its glyphs.
    std::unique_ptr<TFenkInlineSource> pictures_;
    std::unique_ptr<TQsWord> engine_;
    TWdPageList pages_;
    std::int32_t index_ = -1;
    std::int32_t scroll_ = 0;
    TVeskNewMesData data_;
    std::string rawText_;
    bool paused_ = false, textPaused_ = false;
    std::int32_t textDelay_ = 0;
    std::uint8_t readTracking_ = kReadOff;
    std::string readKey_;
    std::int32_t readCommand_ = 0;
    int startCountdown_ = 0;
    std::string onPlaying_, onPlayStart_, onPlayEnd_, onLink_, onNotify_, onIdle_;
    bool captureLink_ = false;
    std::uint8_t layoutPacked_ = 0;
    std::int32_t layoutY0_ = 0;
    bool relayout_ = false, relayoutFromStart_ = false;
    // The pages' display states of a loaded game, until the box is restored.
    std::vector<std::uint8_t> savedStates_;
};

}  // namespace vesk
