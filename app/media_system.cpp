#include "app/media_system.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "media/wavout.h"
#include "platform/headless/headless_platform.h"
#include "platform/cd_drive.h"
#include "platform/platform.h"

namespace vesk {

TMediaSystem::TMediaSystem(TVeskDll& dll, TVrFileManager& files, const TGameSettings& settings, bool framePaced)
    : framePaced_(framePaced), bus_([this] { return NowMs(); }) {
    std::string error;
    device_ = platform::Platform().OpenAudioDevice(platform::TAudioFormat{},
                                                   [this](std::span<std::int16_t> s) { bus_.Fill(s); }, &error);
    if (device_) device_->Resume();
    else std::fprintf(stderr, "veskplay: no sound: %s\n", error.c_str());
    context_.Dll = &dll;
    context_.Files = &files;
    context_.DirectSound = settings.DirectSound;
    // Without a device the library's slot stays empty and its items silent.
    context_.OpenSoundOutput = [this] {
        if (device_) context_.Dll->SoundDevice() = bus_.PluginOutput();
    };
    context_.MakeWavOut = [this, delay = settings.DelayTime] {
        return std::make_unique<TWavOut>(delay, [this] { return NowMs(); }, device_ ? &bus_ : nullptr,
                                         !framePaced_);
    };
    // The MIDI sequencer sends on the media clock; a frame-paced run drives
    // it from its frame steps, so its notes land where the recorded sound
    // has them.
    context_.Bus = device_ ? &bus_ : nullptr;
    context_.MidiClock = [this] { return static_cast<std::uint32_t>(NowMs()); };
    context_.MidiPumped = framePaced_;
    context_.OpenCdDrive = [] { return platform::OpenCdDrive(); };
    video_ = std::make_unique<TVideoManager>(context_);
    wmp_ = std::make_unique<TWmpManager>(context_);
    ogg_ = std::make_unique<TOggManager>(context_);
    cdda_ = std::make_unique<TCddaManager>(context_);
    midi_ = std::make_unique<TMidiManager>(context_);
}

TMediaSystem::~TMediaSystem() {
    video_.reset();
    wmp_.reset();
    ogg_.reset();
    cdda_.reset();
    midi_.reset();
    AttachSpeech(nullptr);
    // The media finalisation ends with the library's, which lets its mix go
    // from the bus; only then may the device and the bus go.
    context_.Dll->Final();
    context_.Dll->SoundDevice() = nullptr;
    if (device_) device_->Close();
}

void TMediaSystem::AttachSpeech(platform::TSpeech* speech) {
    if (speech_) bus_.Remove(speech_);
    speech_ = speech && speech->MixesIntoPlayer() ? speech : nullptr;
    if (speech_) bus_.Add(speech_, [s = speech_](std::int16_t* samples, int frames) { s->Mix(samples, frames); });
}

TMediaManagerSet TMediaSystem::Managers() {
    return {.Files = context_.Files, .Video = video_.get(), .Wmp = wmp_.get(), .Ogg = ogg_.get(),
            .Cdda = cdda_.get(), .Midi = midi_.get()};
}

std::int64_t TMediaSystem::NowMs() const {
    if (framePaced_) return clockMs_;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TMediaSystem::Step(int stepMs) {
    if (!framePaced_) return;
    if (ogg_->HasWavOut()) ogg_->WavOut().Pump();
    auto* headless = dynamic_cast<platform::THeadlessPlatform*>(&platform::Platform());
    // While a MIDI sequence plays, its timer runs in steps of its interval
    // at most, each followed by the sound up to its time.
    const int most = midi_->Sequencer().IsSequencing() ? TMidiPlayV::kInterval : stepMs;
    for (int done = 0; done < stepMs;) {
        const int slice = std::min(stepMs - done, most);
        done += slice;
        clockMs_ += slice;
        midi_->Pump();
        const std::int64_t due = clockMs_ * platform::TAudioFormat{}.SampleRate / 1000;
        if (headless) headless->RenderAudio(due - framesPlayed_);
        framesPlayed_ = due;
    }
}

}  // namespace vesk
