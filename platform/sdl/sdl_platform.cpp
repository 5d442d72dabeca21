#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/error.h"
#include "platform/environment.h"
#include "platform/sdl/sdl_audio_device.h"
#include "platform/sdl/sdl_window.h"

namespace vesk::platform {

TSdlPlatform::TSdlPlatform(std::vector<THeadlessAnswer> fallbackAnswers)
    : fallback_(std::move(fallbackAnswers)),
      desktop_(GetEnv("DISPLAY").value_or("") != "" || GetEnv("WAYLAND_DISPLAY").value_or("") != "") {}

TSdlPlatform::~TSdlPlatform() {
    if (SDL_WasInit(0) != 0) SDL_Quit();
}

std::unique_ptr<TPlatformWindow> TSdlPlatform::CreateMainWindow(int gameWidth, int gameHeight) {
    try {
        return std::make_unique<TSdlWindow>(gameWidth, gameHeight);
    } catch (const EVeskError& e) {
        std::fprintf(stderr, "veskplay: no window can be opened (%s)\n", e.what());
        return nullptr;
    }
}

std::unique_ptr<TPlatformWindow> TSdlPlatform::CreateDialogWindow(int width, int height, const std::string& sjisTitle) {
    // Without a desktop SDL may still make a window on a driver that shows
    // nothing (offscreen, the console's): a dialog there would wait for a
    // user who cannot see it.
    if (!desktop_) return nullptr;
    try {
        auto window = std::make_unique<TSdlWindow>(width, height, true);
        window->SetTitle(sjisTitle);
        return window;
    } catch (const EVeskError& e) {
        std::fprintf(stderr, "veskplay: no window can be opened (%s)\n", e.what());
        return nullptr;
    }
}

int TSdlPlatform::DialogScale() {
    // The desktop's own whole-number scale, where the user set one, comes
    // first; else the display's density as SDL measures it.
    if (const std::optional<std::string> scale = GetEnv("GDK_SCALE")) {
        int n = 0;
        const auto [end, ec] = std::from_chars(scale->data(), scale->data() + scale->size(), n);
        if (ec == std::errc() && end == scale->data() + scale->size() && n >= 1) return std::min(n, 8);
    }
    if (!desktop_ || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 1;
    float dpi = 0;
    const bool known = SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi > 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known ? ScaleForDpi(dpi) : 1;
}

MsgResult TSdlPlatform::MessageBox(const std::string& text, const std::string& caption,
                                    MsgButtons buttons, MsgIcon icon) {
    // SDL knows three icons; a question is asked with the information one.
    Uint32 flags = 0;
    switch (icon) {
        case MsgIcon::Warning: flags = SDL_MESSAGEBOX_WARNING; break;
        case MsgIcon::Error: flags = SDL_MESSAGEBOX_ERROR; break;
        case MsgIcon::Information:
        case MsgIcon::Question: flags = SDL_MESSAGEBOX_INFORMATION; break;
        case MsgIcon::None: break;
    }

    // The buttons in order with their answers; Enter takes the first,
    // Escape the one that declines (or the only one).
    struct TButton {
        MsgResult result;
        const char* text;
    };
    std::vector<TButton> list;
    MsgResult escape = MsgResult::Ok;
    switch (buttons) {
        case MsgButtons::Ok: list = {{MsgResult::Ok, "OK"}}; break;
        case MsgButtons::OkCancel:
            list = {{MsgResult::Ok, "OK"}, {MsgResult::Cancel, "キャンセル"}};
            escape = MsgResult::Cancel;
            break;
        case MsgButtons::YesNo:
            list = {{MsgResult::Yes, "はい"}, {MsgResult::No, "いいえ"}};
            escape = MsgResult::No;
            break;
        case MsgButtons::YesNoAll:
            list = {{MsgResult::Yes, "はい"},
                    {MsgResult::No, "いいえ"},
                    {MsgResult::Cancel, "キャンセル"},
                    {MsgResult::YesToAll, "すべてはい"},
                    {MsgResult::NoToAll, "すべていいえ"}};
            escape = MsgResult::Cancel;
            break;
    }
    std::vector<SDL_MessageBoxButtonData> data(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        data[i].buttonid = static_cast<int>(list[i].result);
        data[i].text = list[i].text;
        if (i == 0) data[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (list[i].result == escape) data[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    }
    const int count = static_cast<int>(data.size());

    const std::string utf8Text = SjisToUtf8(text);
    const std::string utf8Caption = SjisToUtf8(caption);
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.title = utf8Caption.c_str();
    box.message = utf8Text.c_str();
    box.numbuttons = count;
    box.buttons = data.data();

    int chosen = -1;
    if (SDL_ShowMessageBox(&box, &chosen) != 0) {
        std::fprintf(stderr, "no desktop to show a message box (%s)\n", SDL_GetError());
        return fallback_.MessageBox(text, caption, buttons, icon);
    }
    // A box closed without a button (the window manager's close) answers like
    // Escape would.
    if (chosen < 0) return escape;
    return static_cast<MsgResult>(chosen);
}

std::unique_ptr<TAudioDevice> TSdlPlatform::OpenCheckedAudioDevice(const TAudioFormat& format, TAudioFill fill,
                                                                   std::string* error) {
    return OpenSdlAudioDevice(format, std::move(fill), error);
}

}  // namespace vesk::platform
