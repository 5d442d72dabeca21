#pragma once

#include <optional>
#include <string>
#include <vector>

// The desktop's file choosers, for the scripts that ask the player for a
// file or a folder.
namespace vesk::platform {

enum class TChooserKind { Open, Save, Folder };

struct TChooserRequest {
    TChooserKind Kind = TChooserKind::Open;
    // "Description|*.a;*.b|Description|*.c" pairs; "" for every file.
    std::string Filter;  // UTF-8
    std::string StartFolder;  // native
};

// The filter's pairs: a description and its patterns.
struct TChooserFilter {
    std::string Description;
    std::vector<std::string> Patterns;
};
std::vector<TChooserFilter> ParseChooserFilter(const std::string& filter);

// The command line of the desktop's chooser tool (zenity, else kdialog,
// when either is on PATH) for a request; empty when there is none.
std::vector<std::string> ChooserCommand(const TChooserRequest& request);

// Asks through that tool: the chosen native path, nullopt when cancelled
// or when there is no tool.
std::optional<std::string> ChooseWithDesktopTool(const TChooserRequest& request);

// Asks the desktop: the portal's file chooser where a portal runs on the
// session bus, else the chooser tool. A dialog the user cancelled is not
// followed by another one.
std::optional<std::string> ChooseWithDesktop(const TChooserRequest& request);

}  // namespace vesk::platform
