#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/alsa_seq_ports.h"
#include "platform/fluidsynth_port.h"
#include "platform/midi_port.h"

namespace vesk::platform {

// The MIDI ports a desktop player offers: the FluidSynth synthesiser, which
// is also the default port, the system's ALSA sequencer ports, and last the
// null port, which plays nothing. When the synthesiser cannot start, the
// default port is the null port.
class TDesktopMidiPorts {
public:
    static constexpr const char* kNullPortName = "No MIDI output";

    std::vector<std::string> Names() const;
    // index -1 (the default) or an entry of Names.
    std::unique_ptr<TMidiPort> Open(int index, std::string* error);

private:
    TFluidSynthPorts synth_;
    TAlsaSeqPorts alsa_;
};

}  // namespace vesk::platform
