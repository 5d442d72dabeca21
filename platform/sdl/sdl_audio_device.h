#pragma once

#include <memory>
#include <string>

#include "platform/audio_device.h"

namespace vesk::platform {

// Opens SDL's default audio output (its audio subsystem started for it) for
// format, pulled by fill on SDL's audio thread. nullptr, with SDL's reason in
// *error, when no output can be opened or SDL will not play the format
// exactly as asked (the player mixes at a fixed rate and layout).
std::unique_ptr<TAudioDevice> OpenSdlAudioDevice(const TAudioFormat& format, TAudioFill fill, std::string* error);

}  // namespace vesk::platform
