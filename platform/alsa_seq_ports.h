#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/midi_port.h"

namespace vesk::platform {

// The ports of the system's ALSA sequencer that take MIDI events: hardware
// outputs and soft synthesisers that run (the sequencer's own system
// client aside). Listed once, when made; none where the system has no
// sequencer. Names are Shift-JIS, as the engine keeps text.
class TAlsaSeqPorts {
public:
    TAlsaSeqPorts();

    const std::vector<std::string>& Names() const { return names_; }
    // Connects a port of the player's own to entry index of Names. nullptr,
    // with the reason in *error when given, when that cannot be done.
    std::unique_ptr<TMidiPort> Open(std::size_t index, std::string* error) const;

private:
    struct TAddress {
        int client = 0, port = 0;
    };
    std::vector<std::string> names_;
    std::vector<TAddress> addresses_;
};

}  // namespace vesk::platform
