/*
 * Puts SDL's default audio output behind TAudioDevice: OpenSdlAudioDevice builds the device and
 * Open starts SDL's audio subsystem and opens the output in 16-bit samples of the system's byte
 * order. SDL then calls Callback on its own thread, which passes the buffer to the fill function.
 * Pause and Resume nest through a counter that starts at one, so sound starts only after the first
 * Resume. Close, run also by the destructor and by a failed Open, releases the device and the
 * subsystem.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <algorithm>

namespace vesk::platform {

namespace {

class TSdlAudioDevice final : public TAudioDevice {
public:
    TSdlAudioDevice(const TAudioFormat& format, TAudioFill fill) : format_(format), fill_(std::move(fill)) {}
    ~TSdlAudioDevice() override { Close(); }

    bool Open(std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Fail(error);
        subsystem_ = true;
        SDL_AudioSpec want{}, have{};
        want.freq = format_.SampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = static_cast<Uint8>(format_.Channels);
        want.samples = static_cast<Uint16>(format_.FramesPerBuffer);
        want.callback = &Callback;
        want.userdata = this;
        // Only the buffer size may differ from what was asked.
        id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (id_ == 0) return Fail(error);
        // have.samples is a Uint16, so the clamp only raises a zero to 1; callers see the size SDL
        // chose through Format.
        format_.FramesPerBuffer = std::clamp<int>(have.samples, 1, 65535);
        return true;
    }

    const TAudioFormat& Format() const override { return format_; }
    void Pause() override {
        if (id_ && ++pauses_ == 1) SDL_PauseAudioDevice(id_, 1);
    }
    void Resume() override {
        if (!id_ || pauses_ == 0) return;
        if (--pauses_ == 0) SDL_PauseAudioDevice(id_, 0);
    }
    bool Paused() const override { return pauses_ > 0; }
    void Lock() override {
        if (id_) SDL_LockAudioDevice(id_);
    }
    void Unlock() override {
        if (id_) SDL_UnlockAudioDevice(id_);
    }
    void Close() override {
        if (id_) SDL_CloseAudioDevice(id_);  // waits for a running callback
        id_ = 0;
        if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }

private:
    static void SDLCALL Callback(void* user, Uint8* stream, int bytes) {
        auto& self = *static_cast<TSdlAudioDevice*>(user);
        // The buffer is cleared first, so samples the fill leaves untouched play as silence; the
        // span counts samples, so 4096 bytes give 2048.
        std::fill_n(stream, bytes, Uint8{0});
        auto* samples = reinterpret_cast<std::int16_t*>(stream);
        self.fill_(std::span(samples, static_cast<std::size_t>(bytes) / sizeof(std::int16_t)));
    }
    bool Fail(std::string* error) {
        if (error) *error = SDL_GetError();
        Close();
        return false;
    }

    TAudioFormat format_;
    TAudioFill fill_;
    SDL_AudioDeviceID id_ = 0;
    bool subsystem_ = false;
    int pauses_ = 1;  // a device opens paused
};

}  // namespace

std::unique_ptr<TAudioDevice> OpenSdlAudioDevice(const TAudioFormat& format, TAudioFill fill, std::string* error) {
    auto device = std::make_unique<TSdlAudioDevice>(format, std::move(fill));
    if (!device->Open(error)) return nullptr;
    return device;
}

}  // namespace vesk::platform
