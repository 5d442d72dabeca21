#pragma once

#include <memory>
#include <string>

#include "platform/midi_port.h"

namespace vesk::platform {

class TFluidEngine;

// The FluidSynth synthesiser with the General MIDI sound font of the
// system, as a MIDI port that renders into the player's own audio output.
// Loading the sound font takes a while, so a synthesiser whose port was
// closed is kept and handed to the next port opened (reset to its start-up
// state); a second port open at the same time gets one of its own.
class TFluidSynthPorts {
public:
    static constexpr const char* kPortName = "FluidSynth";

    TFluidSynthPorts();
    ~TFluidSynthPorts();
    TFluidSynthPorts(const TFluidSynthPorts&) = delete;
    TFluidSynthPorts& operator=(const TFluidSynthPorts&) = delete;

    // nullptr, with the reason in *error when given, when no sound font can
    // be found or the synthesiser cannot start.
    std::unique_ptr<TMidiPort> Open(std::string* error);

    // The sound font the synthesiser plays: the first of the system's
    // General MIDI fonts that exists, "" when there is none.
    static std::string SoundFont();

private:
    std::shared_ptr<TFluidEngine> kept_;
};

}  // namespace vesk::platform
