#pragma once

#include <optional>
#include <string>

#include "platform/file_chooser.h"

// The file chooser of xdg-desktop-portal, asked over the session bus: the
// desktop's own dialog, also for sandboxed players.
namespace vesk::platform {

enum class TPortalAnswer {
    Chosen,       // Path holds the chosen file or folder
    Cancelled,    // the user closed the dialog, or chose nothing usable
    Unavailable,  // no session bus, no portal, or the portal went away
};

struct TPortalResult {
    TPortalAnswer Answer = TPortalAnswer::Unavailable;
    std::string Path;  // native
};

// Asks the portal's FileChooser (OpenFile, SaveFile, or OpenFile for a
// folder) and waits for its answer. The bus is the one
// DBUS_SESSION_BUS_ADDRESS names, else the user's.
TPortalResult ChooseWithPortal(const TChooserRequest& request);

// The native path of a "file:" URI (no host, or "localhost"), its escapes
// decoded; nullopt for any other URI or an escape that is no byte.
std::optional<std::string> PathOfFileUri(const std::string& uri);

}  // namespace vesk::platform
