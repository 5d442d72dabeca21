#pragma once

#include <memory>
#include <string>

#include "components/kinds/kinds.h"
#include "components/kinds/vcustomimage.h"
#include "components/kinds/vmixer.h"
#include "components/kinds/vsound.h"
#include "media/plugin_items.h"

namespace vesk {

// The video (kind VIDEO, "ムービー"): a film played by the video manager,
// its pictures copied into a surface of the film's size and drawn as an
// image, zoomed like one. This platform has no overlay plane: a video in
// overlay mode draws in its place among the controls like one in copy
// mode, and the overlay's visibility follows whether the video is shown
// and not clipped away.
class TVeskVideo : public TVeskCustomImage {
public:
    using TVeskCustomImage::TVeskCustomImage;
    ~TVeskVideo() override;
    std::uint8_t CompoType() const override { return LT_VIDEO; }

    TCustomDIBX* Shown() const override { return frame_.get(); }

    std::string GetSource() const override { return source_; }
    void SetSource(const std::string& v) override;
    std::int32_t GetVolume() const override { return volume_; }
    void SetVolume(const std::int32_t& v) override;
    std::int32_t GetBalance() const override { return balance_; }
    void SetBalance(const std::int32_t& v) override;
    bool GetRepeat() const override { return repeat_; }
    void SetRepeat(const bool& v) override;
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override;
    void SetAniPaused(const bool& v) override;
    std::int32_t GetDelay() const override { return delay_; }
    void SetDelay(const std::int32_t& v) override { delay_ = v; }
    std::int32_t GetIndex() const override;
    void SetIndex(const std::int32_t& v) override;
    std::int32_t GetCountProp() const override;
    bool GetPlaying() const override;
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }
    std::string GetOnPlayEnd() const override { return onPlayEnd_; }
    void SetOnPlayEnd(const std::string& v) override { onPlayEnd_ = v; }
    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }
    bool GetRewindOnLoad() const override { return rewindOnLoad_; }
    void SetRewindOnLoad(const bool& v) override { rewindOnLoad_ = v; }
    bool GetMuteOnLoad() const override { return muteOnLoad_; }
    void SetMuteOnLoad(const bool& v) override { muteOnLoad_ = v; }
    bool GetOverlay() const override { return overlay_; }
    void SetOverlay(const bool& v) override;

    int PlayState() const override { return state_; }
    void SetPlayState(int request) override;
    void Replay() override;
    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;
    // Drawn its own way, not as one plain picture.
    bool OpaqueOver(const TRect&) const override { return false; }
    void ReleaseSurfaces() override { frame_.reset(); }
    void ReloadSurfaces() override;

    TVideoItem* Item() const { return item_; }

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;

private:
    std::int32_t Mapped() const { return MappedVolume(volume_, false); }
    bool Running() const { return !paused_ && !GetAniPaused(); }
    // After a pause flag changed: the item follows the running state.
    void PauseChanged(bool wasRunning);
    void FadeIn();
    // Fading out, the picture is no longer drawn or placed.
    bool FadingOut() const { return fade_ && fade_->FadesOut(); }
    void ReleaseItem();
    void MakeFrameSurface();
    // Shows or hides the overlay by whether the video is shown now.
    void PlaceOverlay();
    std::int64_t Now() const;

    std::string source_;
    int state_ = 2;
    TVideoItem* item_ = nullptr;  // owned by the video manager
    std::unique_ptr<TDIBX> frame_;
    bool repeat_ = false;
    bool paused_ = false;
    std::int32_t volume_ = 1000;
    std::int32_t balance_ = 0;
    std::unique_ptr<TVeskMixer> fade_;
    std::int32_t delay_ = 0;
    std::int32_t savedPos_ = 0;
    bool autoScrap_ = false;
    std::string onPlayEnd_, onIdle_;
    std::int64_t lastPaintCheckMs_ = 0;
    bool rewindOnLoad_ = false;
    bool muteOnLoad_ = false;
    bool overlay_ = true;
};

}  // namespace vesk
