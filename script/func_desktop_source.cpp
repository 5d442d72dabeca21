/*
 * Bridges the built-in desktop functions to this platform. Links and folders open through
 * xdg-open, and the open, save and folder choosers start in the user's Desktop folder, falling
 * back to home. Every chosen path returns converted from native UTF-8 with "/" to Shift-JIS with
 * "\".
 */
#include "script/func_desktop_source.h"

#include <algorithm>

#include "common/cp932.h"
#include "platform/environment.h"
#include "platform/file_chooser.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "platform/process.h"

namespace vesk {

namespace {

// The desktop folder the choosers start in, else the home folder.
std::string DesktopFolder() {
    const std::string home = platform::HomeFolder();
    const std::string desktop = home + "/Desktop";
    // A home folder without a Desktop folder is used directly.
    return platform::DirExists(desktop) ? desktop : home;
}

std::string GameForm(const std::string& native) {
    std::string s = Utf8ToSjis(native);
    // Replacing after the conversion is safe because "/" is a one-byte character in both
    // encodings.
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

std::optional<std::string> Choose(platform::TChooserKind kind, const std::string& filter) {
    platform::TChooserRequest r;
    r.Kind = kind;
    r.Filter = SjisToUtf8(filter);
    r.StartFolder = DesktopFolder();
    const std::optional<std::string> path = platform::Platform().ChooseFile(r);
    // A cancelled or empty choice gives nullopt.
    if (!path || path->empty()) return std::nullopt;
    return GameForm(*path);
}

}  // namespace

bool OpenableUrl(const std::string& url, std::string* folder) {
    // Links are accepted by their prefix alone, before the empty check and without any further
    // test.
    if (url.rfind("http", 0) == 0 || url.rfind("ftp", 0) == 0) return true;
    if (url.empty()) return false;
    // Anything else must name an existing folder, resolved from the game's form to an absolute
    // native path.
    const std::string native = platform::AbsolutePath(platform::SjisToNativePath(url));
    if (!platform::DirExists(native)) return false;
    if (folder) *folder = native;
    return true;
}

void TDesktopFuncSource::OpenUrl(const std::string& url) {
    std::string folder;
    if (!OpenableUrl(url, &folder)) return;
    const std::string opener = platform::FindProgram("xdg-open");
    // Without xdg-open on the path, nothing opens and nothing is reported.
    if (opener.empty()) return;
    // A folder goes to xdg-open as its native path, and a link as the UTF-8 form of its Shift-JIS
    // text.
    platform::StartProgram({opener, folder.empty() ? SjisToUtf8(url) : folder});
}

std::optional<std::string> TDesktopFuncSource::SelectOpenFile(const std::string& filter) {
    return Choose(platform::TChooserKind::Open, filter);
}

std::optional<std::string> TDesktopFuncSource::SelectSaveFile(const std::string& filter) {
    return Choose(platform::TChooserKind::Save, filter);
}

// The folder chooser takes no filter.
std::optional<std::string> TDesktopFuncSource::SelectDirectory() { return Choose(platform::TChooserKind::Folder, ""); }

}  // namespace vesk
