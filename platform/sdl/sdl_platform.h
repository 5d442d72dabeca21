#pragma once

#include <vector>

#include "platform/desktop_midi_ports.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace vesk::platform {

// The desktop backend on SDL2. Message boxes are SDL's own; when SDL cannot
// show one (no display, no video driver) the box falls back to the headless
// form on standard error, answered by the fallback answers, so a player
// started without a desktop still reports why it ends.
class TSdlPlatform : public TPlatform {
public:
    explicit TSdlPlatform(std::vector<THeadlessAnswer> fallbackAnswers = {});
    ~TSdlPlatform() override;

    const char* Name() const override { return "sdl"; }
    // A person answers when a desktop is there to show the boxes.
    bool Interactive() const override { return desktop_ || fallback_.Interactive(); }
    MsgResult MessageBox(const std::string& text, const std::string& caption, MsgButtons buttons,
                          MsgIcon icon) override;
    // The SDL window; nullptr when SDL's video cannot start (no display).
    std::unique_ptr<TPlatformWindow> CreateMainWindow(int gameWidth, int gameHeight) override;
    // The FluidSynth synthesiser (the default) and the null port.
    std::vector<std::string> MidiPorts() override { return midi_.Names(); }
    // nullptr without a desktop (no DISPLAY or WAYLAND_DISPLAY) as well.
    std::unique_ptr<TPlatformWindow> CreateDialogWindow(int width, int height, const std::string& sjisTitle) override;
    // The desktop's scale (GDK_SCALE, a whole number) when the user set
    // one, else from the horizontal dots per inch SDL reports for the
    // first display.
    int DialogScale() override;

protected:
    // SDL's default audio output.
    std::unique_ptr<TAudioDevice> OpenCheckedAudioDevice(const TAudioFormat& format, TAudioFill fill,
                                                         std::string* error) override;
    std::unique_ptr<TMidiPort> OpenCheckedMidiPort(int index, std::string* error) override {
        return midi_.Open(index, error);
    }

private:
    TDesktopMidiPorts midi_;
    THeadlessPlatform fallback_;
    bool desktop_;
};

}  // namespace vesk::platform
