/*
 * Wraps a FluidSynth synthesiser as a MIDI port that mixes its rendered audio into the player's
 * own buffer. TFluidSynthPorts keeps the first engine it starts in kept_ and hands it to a later
 * Open whenever its InUse flag shows it free. When that engine is busy, Open starts another one
 * that serves only that port and is freed with it. TFluidSynthPort holds its engine through a
 * shared_ptr and turns channel messages into FluidSynth calls. On close it resets the synthesiser
 * and clears InUse, so the kept engine can be reused.
 */
#include "platform/fluidsynth_port.h"

#include <fluidsynth.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>
#include <filesystem>

namespace vesk::platform {

// One synthesiser with its sound font loaded. FluidSynth guards its own
// state (its thread-safe interface is on by default), so the sequencer's
// sends and the audio thread's renders may meet.
class TFluidEngine {
public:
    // Returns nullptr at the first step that fails; the half-made engine is then released with its
    // shared_ptr, and the destructor frees whatever was created.
    static std::shared_ptr<TFluidEngine> Start(std::string* error) {
        const std::string font = TFluidSynthPorts::SoundFont();
        if (font.empty()) {
            if (error) *error = "no General MIDI sound font found (install fluid-soundfont-gm)";
            return nullptr;
        }
        auto engine = std::make_shared<TFluidEngine>();
        engine->settings_ = new_fluid_settings();
        if (!engine->settings_) {
            if (error) *error = "FluidSynth could not make its settings";
            return nullptr;
        }
        // The rate matches the player's 44100 Hz output, so Render's frames need no conversion.
        fluid_settings_setnum(engine->settings_, "synth.sample-rate", 44100.0);
        fluid_settings_setint(engine->settings_, "synth.threadsafe-api", 1);
        engine->synth_ = new_fluid_synth(engine->settings_);
        // The final 1 makes FluidSynth assign the font's presets to the channels right away.
        if (!engine->synth_ || fluid_synth_sfload(engine->synth_, font.c_str(), 1) == FLUID_FAILED) {
            if (error) *error = "FluidSynth could not load the sound font " + font;
            return nullptr;
        }
        return engine;
    }

    TFluidEngine() = default;
    ~TFluidEngine() {
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }
    TFluidEngine(const TFluidEngine&) = delete;
    TFluidEngine& operator=(const TFluidEngine&) = delete;

    fluid_synth_t* Synth() const { return synth_; }
    // Claimed with an atomic exchange in Open and released in OutClose, so at most one port drives
    // an engine at a time.
    std::atomic<bool> InUse{false};

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

namespace {

class TFluidSynthPort final : public TMidiPort {
public:
    explicit TFluidSynthPort(std::shared_ptr<TFluidEngine> engine) : engine_(std::move(engine)) {}
    ~TFluidSynthPort() override { Close(); }

    bool Renders() const override { return true; }
    // Through floats, without the dither of FluidSynth's own 16-bit output,
    // so a synthesiser with nothing to play adds true silence.
    void Render(std::span<std::int16_t> samples) override {
        if (!IsOpen()) return;
        const int frames = static_cast<int>(samples.size() / 2);
        buffer_.resize(samples.size());
        // Left and right go to alternate slots of the one buffer (offsets 0 and 1, stride 2),
        // matching the interleaved layout of samples.
        fluid_synth_write_float(engine_->Synth(), frames, buffer_.data(), 0, 2, buffer_.data(), 1, 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // The synthesiser is added to what samples already holds and the sum is clamped: 0.5
            // becomes 16384, and on top of 20000 the sum saturates at 32767.
            const long v = std::lround(std::clamp(buffer_[i], -1.0f, 1.0f) * 32767.0f);
            samples[i] = static_cast<std::int16_t>(std::clamp<long>(samples[i] + v, -32768, 32767));
        }
    }

protected:
    void OutShort(std::span<const std::uint8_t> m) override {
        fluid_synth_t* s = engine_->Synth();
        const int channel = m[0] & 0x0F;
        switch (m[0] & 0xF0) {
            case 0x80: fluid_synth_noteoff(s, channel, m[1]); break;
            case 0x90: fluid_synth_noteon(s, channel, m[1], m[2]); break;
            case 0xA0: fluid_synth_key_pressure(s, channel, m[1], m[2]); break;
            case 0xB0: fluid_synth_cc(s, channel, m[1], m[2]); break;
            case 0xC0: fluid_synth_program_change(s, channel, m[1]); break;
            case 0xD0: fluid_synth_channel_pressure(s, channel, m[1]); break;
            // FluidSynth takes the raw 14-bit value, with 8192 as centre, so no re-centring is
            // done: 0x00, 0x40 gives 8192.
            case 0xE0: fluid_synth_pitch_bend(s, channel, m[1] | m[2] << 7); break;
            default: break;
        }
    }
    void OutSysEx(std::span<const std::uint8_t> m) override {
        // The synthesiser takes a whole message without its framing bytes;
        // a continuation packet (0xF7 first) has no meaning on its own here.
        if (m.size() < 2 || m[0] != 0xF0 || m.back() != 0xF7) return;
        // Drops the 0xF0 and the 0xF7, so a 6-byte message passes its 4 inner bytes; no response
        // buffer is asked for.
        fluid_synth_sysex(engine_->Synth(), reinterpret_cast<const char*>(m.data() + 1),
                          static_cast<int>(m.size() - 2), nullptr, nullptr, nullptr, 0);
    }
    void OutReset() override {
        fluid_synth_t* s = engine_->Synth();
        // Sustain goes off on all 16 channels, then every sounding voice is cut at once, since
        // channel -1 means all channels.
        for (int channel = 0; channel < 16; ++channel) fluid_synth_cc(s, channel, 64, 0);
        fluid_synth_all_sounds_off(s, -1);
    }
    void OutClose() override {
        // The next port that takes this synthesiser finds it as it started.
        fluid_synth_system_reset(engine_->Synth());
        // InUse clears only after the reset, so a port that takes the engine next finds it already
        // reset.
        engine_->InUse = false;
    }

private:
    std::shared_ptr<TFluidEngine> engine_;
    std::vector<float> buffer_;  // used by Render alone
};

}  // namespace

TFluidSynthPorts::TFluidSynthPorts() = default;
TFluidSynthPorts::~TFluidSynthPorts() = default;

std::string TFluidSynthPorts::SoundFont() {
    // The paths are tried in this order and the first regular file wins; an error from the check
    // counts as absent.
    for (const char* path : {"/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
                             "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

std::unique_ptr<TMidiPort> TFluidSynthPorts::Open(std::string* error) {
    std::shared_ptr<TFluidEngine> engine;
    // The exchange claims the kept engine and reports whether it was already claimed, in one step.
    if (kept_ && !kept_->InUse.exchange(true)) {
        engine = kept_;
    } else {
        engine = TFluidEngine::Start(error);
        if (!engine) return nullptr;
        engine->InUse = true;
        // Only the first engine started is kept; one started because the kept one was busy lives
        // only as long as its port.
        if (!kept_) kept_ = engine;
    }
    return std::make_unique<TFluidSynthPort>(std::move(engine));
}

}  // namespace vesk::platform
