#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/gameini.h"
#include "archive/vrfiles.h"
#include "media/audio_bus.h"
#include "media/media_managers.h"
#include "media/veskdll.h"
#include "platform/audio_device.h"
#include "platform/speech.h"

namespace vesk {

// The player's media: the one audio device (SDL's output in a window, the
// recording device headless) fed by the audio bus, and the managers in
// their creation order. Made after the plug-in's start; its end frees the
// managers in their freeing order and then finalises the plug-in.
class TMediaSystem {
public:
    // framePaced: a run without a window, whose sound the frame steps pull
    // (Step), on a clock that advances with them.
    TMediaSystem(TVeskDll& dll, TVrFileManager& files, const TGameSettings& settings, bool framePaced);
    ~TMediaSystem();

    TVideoManager& Video() { return *video_; }
    TWmpManager& Wmp() { return *wmp_; }
    TOggManager& Ogg() { return *ogg_; }
    TCddaManager& Cdda() { return *cdda_; }
    TMidiManager& Midi() { return *midi_; }
    // The managers for a registry's media components.
    TMediaManagerSet Managers();

    // Plays stepMs milliseconds of sound in a frame-paced run: the wave-out
    // engine is pumped, then the device is pulled for exactly the frames
    // that make the run's time so far.
    void Step(int stepMs);
    // The media clock in milliseconds.
    std::int64_t NowMs() const;
    bool HasDevice() const { return device_ != nullptr; }
    // A speech port that speaks through the player's sound is mixed in
    // until it is detached (nullptr); other ports are left alone.
    void AttachSpeech(platform::TSpeech* speech);

    TMediaSystem(const TMediaSystem&) = delete;
    TMediaSystem& operator=(const TMediaSystem&) = delete;

private:
    const bool framePaced_;
    std::int64_t clockMs_ = 0;
    std::int64_t framesPlayed_ = 0;
    TAudioBus bus_;
    std::unique_ptr<platform::TAudioDevice> device_;
    TMediaContext context_;
    std::unique_ptr<TVideoManager> video_;
    std::unique_ptr<TWmpManager> wmp_;
    std::unique_ptr<TOggManager> ogg_;
    std::unique_ptr<TCddaManager> cdda_;
    std::unique_ptr<TMidiManager> midi_;
    platform::TSpeech* speech_ = nullptr;  // mixed into the bus, not owned
};

}  // namespace vesk
