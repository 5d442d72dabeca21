#pragma once

#include <functional>

#include "values/func_sources.h"

namespace vesk {

// The built-in functions' desktop on this platform: links and folders open
// with xdg-open, files and folders are chosen through the platform's
// chooser (the desktop's tool, or the headless answers). Paths reach the
// game in its own form: Shift-JIS with "\" separators.
class TDesktopFuncSource : public TFuncDesktopSource {
public:
    // What SaveScreen does; the game session supplies it (false without).
    std::function<bool(const TSaveScreenRequest&)> ScreenSaver;
    bool SaveScreen(const TSaveScreenRequest& request) override { return ScreenSaver && ScreenSaver(request); }
    // What SetWallPaper does; likewise.
    std::function<bool(const std::string& image, std::int32_t style)> WallPaperSetter;
    bool SetWallPaper(const std::string& image, std::int32_t style) override {
        return WallPaperSetter && WallPaperSetter(image, style);
    }
    void OpenUrl(const std::string& url) override;
    std::optional<std::string> SelectOpenFile(const std::string& filter) override;
    std::optional<std::string> SelectSaveFile(const std::string& filter) override;
    std::optional<std::string> SelectDirectory() override;
};

// Whether OpenUrl may hand url to the desktop: a link beginning with "http"
// or "ftp", or an existing folder (its native path in *folder).
bool OpenableUrl(const std::string& url, std::string* folder);

}  // namespace vesk
