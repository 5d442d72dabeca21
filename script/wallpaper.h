#pragma once

#include <string>
#include <vector>

namespace vesk {

class TVeskBaseList;
class TVrFileManager;

// SetWallPaper on this platform. The picture (image, through the virtual
// files, its first frame; "" the drawn current input screen) is written as
// the 24-bit bitmap "veskwall.bmp" in the player's per-user data folder and
// handed to the desktop: GNOME-like desktops through gsettings (style 0
// centred, 1 tiled, any other stretched), KDE Plasma through
// plasma-apply-wallpaperimage. False when the picture is missing or cannot
// be read, the bitmap cannot be written, there is no such desktop, or it
// refused.
bool SetWallPaperImage(TVeskBaseList& registry, TVrFileManager& files, const std::string& image, int style);

// The commands that hand path to the desktop named desktop
// ($XDG_CURRENT_DESKTOP) with that style; empty when it has no way known
// here. The first command's success is the result.
std::vector<std::vector<std::string>> WallPaperCommands(const std::string& desktop, const std::string& path,
                                                        int style);

}  // namespace vesk
