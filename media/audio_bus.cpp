/*
 * Mixes the registered sources into the audio device's buffer under one lock. Fill lets the first
 * source write straight into the buffer and adds each other source through a scratch buffer with
 * saturation. With no sources the buffer is left as it is. Sources are keyed by pointer, so Add
 * with a key already present replaces that source and moves it to the end. The static plug-in
 * entry points wrap the plug-in's C callback as a source keyed by its user pointer.
 */
#include "media/audio_bus.h"

#include <algorithm>

namespace vesk {

// The sum is taken in int before clamping, so 30000 + 10000 gives 32767 rather than wrapping.
void AddSaturating(std::int16_t* out, const std::int16_t* source, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(out[i] + source[i], -32768, 32767));
}

void TAudioBus::Fill(std::span<std::int16_t> samples) {
    std::lock_guard<std::mutex> guard(lock_);
    // Samples are interleaved stereo, so a frame is two samples.
    const int frames = static_cast<int>(samples.size() / 2);
    // The first source writes into the cleared buffer itself; the others are
    // mixed through a cleared scratch buffer so each saturates once.
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (i == 0) {
            sources_[i].source(samples.data(), frames);
            continue;
        }
        scratch_.assign(samples.size(), 0);
        sources_[i].source(scratch_.data(), frames);
        AddSaturating(samples.data(), scratch_.data(), samples.size());
    }
}

void TAudioBus::Add(const void* key, TSource source) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(sources_, [&](const TEntry& e) { return e.key == key; });
    sources_.push_back({key, std::move(source)});
}

void TAudioBus::Remove(const void* key) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(sources_, [&](const TEntry& e) { return e.key == key; });
}

void TAudioBus::ConnectPlugin(void* context, TVeskAudioFill fill, void* user) {
    if (!fill) return;
    static_cast<TAudioBus*>(context)->Add(user, [fill, user](std::int16_t* samples, int frames) {
        fill(user, samples, frames);
    });
}

void TAudioBus::DisconnectPlugin(void* context, void* user) { static_cast<TAudioBus*>(context)->Remove(user); }

std::int64_t TAudioBus::PluginClock(void* context) { return static_cast<TAudioBus*>(context)->clock_(); }

}  // namespace vesk
