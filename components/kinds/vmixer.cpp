/*
 * Maps component volumes to item levels in hundredths of a decibel and steps volume fades. MIDI
 * volume 500 gives 10*500-10000 = -5000; other items give 5*500-5000 = -2500, with 1000 at 0 and 0
 * silent. Step's first call only starts the fade; a fade of duration 0 or less finishes on the
 * second call. A non-MIDI fade-in to 0 runs from -10000+5000 = -5000 upwards; a fade-out from 0
 * moves down by half the span, ending near -5000.
 */
#include "components/kinds/vmixer.h"

#include <algorithm>

namespace vesk {

std::int32_t MappedVolume(std::int32_t volume, bool midi) {
    if (midi) return std::clamp(10 * volume - 10000, kSilentVolume, 0);
    if (volume <= 0) return kSilentVolume;
    return std::min(0, 5 * std::min(volume, 1000) - 5000);
}

bool TVeskMixer::Step(std::int64_t nowMs) {
    if (!started_) {
        startVolume_ = Start();
        startMs_ = nowMs;
        started_ = true;
        return false;
    }
    const std::int64_t t = nowMs - startMs_;
    if (t < durationMs_ && durationMs_ > 0) {
        item_.SetVolume(Current(t));
        return false;
    }
    Finish();
    return true;
}

std::int32_t TVeskMixer::Current(std::int64_t t) const {
    // Only called while 0 <= t < duration, so the duration is positive.
    const bool midi = item_.IsMidi();
    const std::int64_t span = std::int64_t{endVolume_} - startVolume_;
    const std::int64_t d = midi ? span : span / 2;
    const std::int64_t moved = t * d / durationMs_;
    if (startVolume_ > endVolume_ || midi) return static_cast<std::int32_t>(startVolume_ + moved);
    return static_cast<std::int32_t>(startVolume_ + d + moved);
}

std::int32_t TVeskMixerFadein::Start() {
    item_.SetVolume(kSilentVolume);
    item_.Play();
    return kSilentVolume;
}

}  // namespace vesk
