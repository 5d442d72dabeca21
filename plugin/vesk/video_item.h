#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "plugin/vesk/av_input.h"
#include "plugin/vesk/sound_item.h"
#include "plugin/vesk/vesk_api.h"

struct SwsContext;

namespace vesk::plugin {

// The largest picture a film may have; larger ones are taken for a damaged
// header.
inline constexpr int kMaxVideoSide = 4096;

// One film: its pictures decoded in time with a clock (the player's, through
// the sound output) and handed out as frames at the destination size.
// Everything runs on the caller's thread under the item's lock.
class TVideoItem {
public:
    // soundtrack (may be null) is the film's sound, already in the mixer:
    // it plays, pauses, moves and loops with the pictures and takes the
    // film's volume and pan; the item takes it out of the mixer when it goes.
    static std::unique_ptr<TVideoItem> Open(std::unique_ptr<TAvInput> input, bool grabFrames,
                                            std::shared_ptr<TSoundItem> soundtrack = nullptr);
    ~TVideoItem();

    void Play();
    void Pause();
    bool IsPlaying();
    bool IsPaused();
    bool IsEnd();
    std::int32_t LengthMs();
    std::int32_t PositionMs();
    void SetPositionMs(std::int32_t ms);
    std::int32_t Volume();
    void SetVolume(std::int32_t v);
    std::int32_t Pan();
    void SetPan(std::int32_t p);
    bool AutoRepeat();
    void SetAutoRepeat(bool on);
    std::int32_t SourceWidth() const { return width_; }
    std::int32_t SourceHeight() const { return height_; }
    bool Visible();
    void SetVisible(bool on);
    void SetRect(const TVeskRect* source, const TVeskRect* destination);
    // Decodes up to the clock; true when a picture newer than the last one
    // handed out is ready.
    bool NeedPaint();
    // The current picture (nullptr before the first), which counts as taken.
    const TVeskFrame* Frame();
    // Stops the clock of a playing film and starts it again (around display
    // switches).
    void Suspend();
    void Resume();

    TVideoItem(const TVideoItem&) = delete;
    TVideoItem& operator=(const TVideoItem&) = delete;

private:
    TVideoItem() = default;
    std::int64_t ClockMs() const;
    std::int64_t Now() const;
    void Advance();
    bool DecodeNext();
    std::int64_t StampMs(const AVFrame& f) const;
    void Seek(std::int64_t ms);

    std::mutex lock_;
    std::unique_ptr<TAvInput> input_;
    TAvCodecPtr codec_;
    int stream_ = -1;
    TAvPacketPtr packet_;
    TAvFramePtr current_, next_;
    bool haveCurrent_ = false, haveNext_ = false, decoderDone_ = false, draining_ = false;
    std::int64_t currentMs_ = 0, nextMs_ = 0, frameMs_ = 40;
    int width_ = 0, height_ = 0;
    std::int64_t lengthMs_ = 0;
    // The clock: running, the position is Now() − startMs_; stopped, heldMs_.
    bool playing_ = false, paused_ = false, ended_ = false, suspended_ = false;
    std::int64_t startMs_ = 0, heldMs_ = 0;
    bool repeat_ = false, visible_ = true, grab_ = false;
    std::int32_t volume_ = 0, pan_ = 0;
    bool fresh_ = false, converted_ = false;
    TVeskRect source_{}, destination_{};
    SwsContext* sws_ = nullptr;
    std::shared_ptr<TSoundItem> sound_;
    std::vector<std::uint8_t> pixels_;
    TVeskFrame frame_{};
};

}  // namespace vesk::plugin
