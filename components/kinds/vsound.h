/*
 * Declares the sound component's properties on top of TVeskComponent. Each getter returns its
 * stored field. The setters for source, volume, balance, repeat, repeat position and index are out
 * of line. The page, delay, scrap and load flags are plain stores. Both pause flags are changed
 * through one SetPause helper, and the play state starts at 2.
 */
#pragma once

#include <memory>
#include <string>

#include "components/kinds/kinds.h"
#include "components/kinds/vmixer.h"
#include "components/objects/vcomponent.h"
#include "components/kinds/sound_items.h"

namespace vesk {

// The sound (kind SOUND, "サウンド"): one media item played with volume,
// balance, loops from a repeat position, pauses and fades. Fading out
// renames it to a system name, so a new sound of the same name can start
// while the old one fades away.
class TVeskSound : public TVeskComponent {
public:
    using TVeskComponent::TVeskComponent;
    ~TVeskSound() override;
    std::uint8_t CompoType() const override { return LT_SOUND; }

    // Getters hand back the fields as stored, so any range rule for a property is kept by its
    // setter alone.
    std::string GetSource() const override { return source_; }
    void SetSource(const std::string& v) override;
    std::int32_t GetVolume() const override { return volume_; }
    void SetVolume(const std::int32_t& v) override;
    std::int32_t GetBalance() const override { return balance_; }
    void SetBalance(const std::int32_t& v) override;
    bool GetRepeat() const override { return repeat_; }
    void SetRepeat(const bool& v) override;
    std::int32_t GetRepeatPos() const override { return repeatPos_; }
    void SetRepeatPos(const std::int32_t& v) override;
    bool GetPaused() const override { return paused_; }
    // Both pause setters share SetPause and pass it the field to change by reference, so one code
    // path handles the paused and the animation-paused flag.
    void SetPaused(const bool& v) override { SetPause(paused_, v); }
    bool GetAniPaused() const override { return aniPaused_; }
    void SetAniPaused(const bool& v) override { SetPause(aniPaused_, v); }
    std::int32_t GetDelay() const override { return delay_; }
    // Only stored here; setting it has no immediate effect on playback.
    void SetDelay(const std::int32_t& v) override { delay_ = v; }
    std::int32_t GetIndex() const override;
    void SetIndex(const std::int32_t& v) override;
    std::int32_t GetCountProp() const override;
    bool GetPlaying() const override;
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }
    std::string GetOnPlayEnd() const override { return onPlayEnd_; }
    void SetOnPlayEnd(const std::string& v) override { onPlayEnd_ = v; }
    bool GetRewindOnLoad() const override { return rewindOnLoad_; }
    void SetRewindOnLoad(const bool& v) override { rewindOnLoad_ = v; }
    bool GetMuteOnLoad() const override { return muteOnLoad_; }
    void SetMuteOnLoad(const bool& v) override { muteOnLoad_ = v; }

    int PlayState() const override { return state_; }
    void SetPlayState(int request) override;
    void Replay() override;
    bool Update(std::int32_t elapsedMs) override;

    // The item while the sound has one (tests look at it).
    TDMediaItem* Item() const { return item_.Item; }

    void SaveToStream(TStream& s) const override;
    void LoadFromStream(TStream& s, int version) override;

private:
    std::int32_t Mapped() const;
    void SetPause(bool& flag, bool v);
    void FadeIn();
    std::int64_t Now() const;
    const TMediaManagerSet& Media() const;
    bool FileExists() const;

    std::string source_;
    // Starts at 2, stopped in TVeskComponent's play-state numbering (0 running, 1 starting, 3
    // ending).
    int state_ = 2;
    // A reference wrapper: Item() returns its Item member, so it reports an item only while the
    // wrapper holds one.
    TMediaItemRef item_;
    bool repeat_ = false;
    std::int32_t repeatPos_ = 0;
    bool paused_ = false, aniPaused_ = false;
    // A new sound starts at volume 1000 and balance 0.
    std::int32_t volume_ = 1000;
    std::int32_t balance_ = 0;
    std::unique_ptr<TVeskMixer> fade_;
    std::int32_t delay_ = 0;
    std::int32_t savedPos_ = 0;
    bool autoScrap_ = false;
    std::string onPlayEnd_;
    bool ended_ = false;
    bool rewindOnLoad_ = false;
    bool muteOnLoad_ = false;
};

}  // namespace vesk
