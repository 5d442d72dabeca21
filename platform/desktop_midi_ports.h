#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/fluidsynth_port.h"
#include "platform/midi_port.h"

namespace vesk::platform {

// The MIDI ports a desktop player offers: the FluidSynth synthesiser, which
// is also the default port, and the null port, which plays nothing. When
// the synthesiser cannot start, the default port is the null port.
class TDesktopMidiPorts {
public:
    static constexpr const char* kNullPortName = "No MIDI output";

    std::vector<std::string> Names() const { return {TFluidSynthPorts::kPortName, kNullPortName}; }
    // index -1 (the default) or an entry of Names.
    std::unique_ptr<TMidiPort> Open(int index, std::string* error);

private:
    TFluidSynthPorts synth_;
};

}  // namespace vesk::platform
