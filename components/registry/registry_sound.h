#pragma once

#include "components/registry/vbaselist.h"
#include "values/sysvar_sources.h"

namespace vesk {

// @SoundON: the registry's sound-on flag, which reaches every media manager.
// @MidiPort and @MidiPorts: the MIDI manager's devices (the mapper first,
// then the platform's ports); none without a MIDI manager.
class TRegistrySoundSource final : public TSysSoundSource {
public:
    explicit TRegistrySoundSource(TVeskBaseList& registry) : registry_(registry) {}
    bool SoundOn() override { return registry_.SoundOn(); }
    void SetSoundOn(bool on) override { registry_.SetSoundOn(on); }
    std::string MidiPort() override {
        TMidiManager* midi = registry_.Media().Midi;
        return midi ? midi->DeviceName(midi->DeviceIndex()) : std::string();
    }
    void SetMidiPort(const std::string& name) override {
        if (TMidiManager* midi = registry_.Media().Midi) midi->SetDeviceName(name);
    }
    int MidiPortCount() override {
        TMidiManager* midi = registry_.Media().Midi;
        return midi ? midi->DeviceCount() : 0;
    }
    std::string MidiPortName(int i) override {
        TMidiManager* midi = registry_.Media().Midi;
        return midi ? midi->DeviceName(i) : std::string();
    }

private:
    TVeskBaseList& registry_;
};

}  // namespace vesk
