/*
 * Implements the platform base: it checks arguments before the backends' open hooks and supplies
 * null devices as defaults. It also computes the dialog scale from dpi and holds the process-wide
 * backend, created on first use as a headless one. Installing a backend points the message-box
 * handler at it, so ShowMessageBox reaches the backend Platform() returns.
 */
#include "platform/platform.h"

#include <utility>

#include "platform/headless/headless_platform.h"
#include "platform/null/null_audio_device.h"
#include "platform/null/null_midi_port.h"

namespace vesk::platform {

namespace {

std::unique_ptr<TPlatform>& Installed() {
    static std::unique_ptr<TPlatform> platform;
    return platform;
}

}  // namespace

std::unique_ptr<TAudioDevice> TPlatform::OpenAudioDevice(const TAudioFormat& format, TAudioFill fill,
                                                        std::string* error) {
    CheckAudioArguments(format, fill);
    return OpenCheckedAudioDevice(format, std::move(fill), error);
}

std::unique_ptr<TMidiPort> TPlatform::OpenMidiPort(int index, std::string* error) {
    const std::size_t count = MidiPorts().size();
    // -1 asks for the default port and is always passed on. With no ports listed only -1 passes;
    // index 0 with count 0 reports "MIDI port 0 does not exist: there are 0 ports".
    if (index < -1 || (index >= 0 && static_cast<std::size_t>(index) >= count)) {
        if (error) *error = "MIDI port " + std::to_string(index) + " does not exist: there are " +
                            std::to_string(count) + " ports";
        return nullptr;
    }
    return OpenCheckedMidiPort(index, error);
}

std::unique_ptr<TAudioDevice> TPlatform::OpenCheckedAudioDevice(const TAudioFormat& format, TAudioFill,
                                                                std::string*) {
    return std::make_unique<TNullAudioDevice>(format);
}

std::unique_ptr<TMidiPort> TPlatform::OpenCheckedMidiPort(int, std::string*) {
    return std::make_unique<TNullMidiPort>();
}

int ScaleForDpi(double dpi) {
    if (!(dpi > 0)) return 1;  // also NaN
    // Adding 0.5 before truncation rounds to nearest: 144 dpi gives 1.5 + 0.5 = 2, while 143 dpi
    // gives about 1.99, which truncates to 1.
    const double scale = dpi / 96.0 + 0.5;
    return scale >= 8 ? 8 : scale < 1 ? 1 : static_cast<int>(scale);
}

TPlatform& Platform() {
    auto& p = Installed();
    if (!p) p = std::make_unique<THeadlessPlatform>();
    return *p;
}

std::unique_ptr<TPlatform> InstallPlatform(std::unique_ptr<TPlatform> platform) {
    if (platform) {
        SetMessageBoxHandler([](const std::string& text, const std::string& caption,
                                MsgButtons buttons, MsgIcon icon) {
            // Calls Platform() for each box instead of capturing platform, so boxes follow
            // whichever backend is installed when they are shown.
            return Platform().MessageBox(text, caption, buttons, icon);
        }, platform->Interactive());
    } else {
        SetMessageBoxHandler({});
    }
    // std::exchange returns the previous backend to the caller, who then decides when it is
    // destroyed.
    return std::exchange(Installed(), std::move(platform));
}

}  // namespace vesk::platform
