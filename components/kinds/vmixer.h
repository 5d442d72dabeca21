#pragma once

#include <cstdint>

#include "media/media_item.h"

namespace vesk {

// The level a media item receives for a component's PR_VOLUME (0 … 1000),
// in hundredths of a decibel: MIDI items scale linearly over the whole
// range, every other item over its upper half, with silence at 0.
std::int32_t MappedVolume(std::int32_t volume, bool midi);

inline constexpr std::int32_t kSilentVolume = -10000;

// One volume fade of a media item over a duration on the frame clock. The
// first step starts it; later steps move the level until the duration has
// passed. Outside MIDI a fade covers only the upper half of the
// attenuation range: a fade-out ends at -5000 (the component then goes,
// and with it the sound), a fade-in starts there.
class TVeskMixer {
public:
    TVeskMixer(TDMediaItem& item, std::int32_t endVolume, std::int32_t durationMs)
        : item_(item), endVolume_(endVolume), durationMs_(durationMs) {}
    virtual ~TVeskMixer() = default;
    TVeskMixer(const TVeskMixer&) = delete;
    TVeskMixer& operator=(const TVeskMixer&) = delete;

    // One step at the frame clock's time now; true once the fade is over.
    bool Step(std::int64_t nowMs);
    // A fade-in's target follows the component's volume.
    void SetEndVolume(std::int32_t v) { endVolume_ = v; }
    virtual bool FadesOut() const = 0;

protected:
    // The first step: the level the fade starts from.
    virtual std::int32_t Start() = 0;
    // Once the duration has passed.
    virtual void Finish() = 0;
    std::int32_t Current(std::int64_t elapsedMs) const;

    TDMediaItem& item_;
    std::int32_t startVolume_ = 0;
    std::int32_t endVolume_;

private:
    std::int32_t durationMs_;
    std::int64_t startMs_ = 0;
    bool started_ = false;
};

// From silence to the end volume, starting the item.
class TVeskMixerFadein final : public TVeskMixer {
public:
    using TVeskMixer::TVeskMixer;
    bool FadesOut() const override { return false; }

protected:
    std::int32_t Start() override;
    void Finish() override { item_.SetVolume(endVolume_); }
};

// From the item's level down towards silence; the last level stays.
class TVeskMixerFadeout final : public TVeskMixer {
public:
    TVeskMixerFadeout(TDMediaItem& item, std::int32_t durationMs) : TVeskMixer(item, kSilentVolume, durationMs) {}
    bool FadesOut() const override { return true; }

protected:
    std::int32_t Start() override { return item_.GetVolume(); }
    void Finish() override {}
};

}  // namespace vesk
