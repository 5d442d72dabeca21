#include "platform/desktop_midi_ports.h"

#include "platform/null/null_midi_port.h"

namespace vesk::platform {

std::unique_ptr<TMidiPort> TDesktopMidiPorts::Open(int index, std::string* error) {
    if (index == 1) return std::make_unique<TNullMidiPort>();
    if (index == 0) return synth_.Open(error);
    if (auto synth = synth_.Open(nullptr)) return synth;
    return std::make_unique<TNullMidiPort>();
}

}  // namespace vesk::platform
