#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "plugin/vesk/audio_decoder.h"

namespace vesk::plugin {

// The output every played sound is mixed into.
inline constexpr int kOutputRate = 44100;
inline constexpr int kOutputChannels = 2;

// Left and right gains of a volume and a pan in hundredths of a decibel, as
// the sound device of the original platform applies them: the volume
// attenuates both sides, a positive pan the left side, a negative pan the
// right; -10000 and below is silence.
struct TGains {
    // In 1/32768 of full: 32768 leaves a sample as it is.
    std::int32_t left = 32768, right = 32768;
};
TGains GainsOf(std::int32_t volume, std::int32_t pan);

// One sound played by the library (Ogg, WAV or Windows Media audio). The
// main thread drives it; the sound output's thread mixes it. Both go through
// its lock.
class TSoundItem {
public:
    explicit TSoundItem(std::unique_ptr<TAudioDecoder> decoder);

    void Play();
    void Pause();
    bool IsPlaying();
    bool IsPaused();
    bool IsEnd();
    std::int32_t LengthMs();
    std::int32_t PositionMs();
    void SetPositionMs(std::int32_t ms);
    std::int32_t Volume();
    void SetVolume(std::int32_t volume);
    std::int32_t Pan();
    void SetPan(std::int32_t pan);
    bool AutoRepeat();
    void SetAutoRepeat(bool on);
    std::int32_t RepeatPosMs();
    void SetRepeatPosMs(std::int32_t ms);

    // Adds frames frames of this sound, when it plays, into out (stereo),
    // saturating. At the end it loops to the repeat position when repeating
    // is on, else it stops and reports its end.
    void MixInto(std::int16_t* out, int frames);

private:
    std::mutex lock_;
    std::unique_ptr<TAudioDecoder> decoder_;
    std::vector<std::int16_t> scratch_;
    bool playing_ = false, paused_ = false, ended_ = false, repeat_ = false;
    std::int32_t volume_ = 0, pan_ = 0, repeatMs_ = 0;
    TGains gains_;
};

// Adds count samples of source, scaled by the gains of their sides, into
// out with saturation at the 16-bit limits.
void AddScaled(std::int16_t* out, const std::int16_t* source, int frames, TGains gains);

}  // namespace vesk::plugin
