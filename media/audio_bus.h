#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <span>
#include <vector>

#include "plugin/vesk/vesk_api.h"

namespace vesk {

// Where every sound of the player meets before the one audio device: the
// wave-out engine's blocks and the plug-in library's mix each add their
// samples (44100 Hz, 16-bit stereo) into the device's buffer, saturating.
// Fill runs on the device's thread; the rest on the main thread.
class TAudioBus {
public:
    using TSource = std::function<void(std::int16_t* samples, int frames)>;

    explicit TAudioBus(std::function<std::int64_t()> clock) : clock_(std::move(clock)) {}

    // The device's fill: the sum of every source.
    void Fill(std::span<std::int16_t> samples);
    void Add(const void* key, TSource source);
    void Remove(const void* key);

    // The record the plug-in library mixes into this bus through.
    TVeskSoundOutput* PluginOutput() { return &pluginOutput_; }

private:
    struct TEntry {
        const void* key;
        TSource source;
    };
    std::function<std::int64_t()> clock_;
    std::mutex lock_;
    std::vector<TEntry> sources_;
    std::vector<std::int16_t> scratch_;
    TVeskSoundOutput pluginOutput_{this, &ConnectPlugin, &DisconnectPlugin, &PluginClock};

    static void ConnectPlugin(void* context, TVeskAudioFill fill, void* user);
    static void DisconnectPlugin(void* context, void* user);
    static std::int64_t PluginClock(void* context);
};

// Adds source into out, saturating at the 16-bit limits.
void AddSaturating(std::int16_t* out, const std::int16_t* source, std::size_t count);

}  // namespace vesk
