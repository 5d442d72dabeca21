/*
 * Numbers the desktop's ports with FluidSynth at 0, the n ALSA ports at 1 to n and the null port
 * at n + 1, and Open uses that same numbering.
 */
#include "platform/desktop_midi_ports.h"

#include "platform/null/null_midi_port.h"

namespace vesk::platform {

std::vector<std::string> TDesktopMidiPorts::Names() const {
    std::vector<std::string> names = {TFluidSynthPorts::kPortName};
    names.insert(names.end(), alsa_.Names().begin(), alsa_.Names().end());
    names.push_back(kNullPortName);
    return names;
}

std::unique_ptr<TMidiPort> TDesktopMidiPorts::Open(int index, std::string* error) {
    const int alsa = static_cast<int>(alsa_.Names().size());
    if (index == 0) return synth_.Open(error);
    if (index >= 1 && index <= alsa) return alsa_.Open(static_cast<std::size_t>(index - 1), error);
    if (index == alsa + 1) return std::make_unique<TNullMidiPort>();
    // Any other index, such as -1, tries the synthesiser without reporting errors and falls back
    // to the null port, so the default always yields a port.
    if (auto synth = synth_.Open(nullptr)) return synth;
    return std::make_unique<TNullMidiPort>();
}

}  // namespace vesk::platform
