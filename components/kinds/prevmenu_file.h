#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vesk {

class TStream;

// One button of a preview menu: where its image lies, the images it shows
// in each state, the previews it plays, its name and its group.
struct TPrevMenuButton {
    std::int32_t X = 0, Y = 0;
    std::string Normal;
    bool CaptureMask = false;
    std::string Name;
    std::string Hover, Leave, Click;
    std::string Disabled, DisabledHover, DisabledLeave;
    std::string HoverPreview, LeavePreview, ClickPreview;
    std::string DisabledHoverPreview, DisabledLeavePreview;
    std::int32_t PreviewX = 0, PreviewY = 0;
    std::string Cursor;
    std::string Selected, SelectedHover, SelectedLeave;
    std::string SelectPreview, SelectedLeavePreview;
    // 0 none; positive a radio group; negative a toggle group.
    std::int32_t Group = 0;
    std::string SelectedHoverPreview, DeselectPreview;
};

// A preview menu data file: the menu's size and its buttons.
struct TPrevMenuData {
    std::int32_t Width = 0, Height = 0;
    std::vector<TPrevMenuButton> Buttons;
};

inline constexpr int kPrevMenuVersionMin = 100, kPrevMenuVersionMax = 106;

// Reads a menu data file. The paths inside it are relative to the file's
// own folder and come back resolved against folder (the folder part of the
// file's name, with its backslash; "" for none). A wrong magic raises
// "VeskPreviewMenu:このファイル形式には対応していません", a version outside
// 100 … 106 "VeskPreviewMenu:このバージョンのファイル形式には対応していません";
// damage raises EStreamError.
TPrevMenuData ReadPrevMenu(TStream& s, const std::string& folder);
// Writes the newest version; the paths are written as they are.
void WritePrevMenu(TStream& s, const TPrevMenuData& data);

}  // namespace vesk
