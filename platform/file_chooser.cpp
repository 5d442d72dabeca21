/*
 * Runs a file chooser for a request. ChooseWithDesktop tries the desktop portal first and falls
 * back to a command-line tool only when the portal gave neither a choice nor a cancel.
 * ChooserCommand prefers zenity to kdialog, as found by FindProgram, and both command builders
 * turn the request's filter string into their tool's syntax through ParseChooserFilter.
 * ChooseWithDesktopTool runs that command and accepts its output only as a single absolute path.
 */
#include "platform/file_chooser.h"

#include "platform/portal_chooser.h"
#include "platform/process.h"

namespace vesk::platform {

namespace {

// Always returns at least one part: "" gives one empty part, "a||b" gives "a", "" and "b", and a
// trailing separator yields a final empty part.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

std::string Joined(const std::vector<std::string>& parts, const char* sep) {
    std::string out;
    // The separator goes only between parts: {"*.a", "*.b"} joined with " " gives "*.a *.b".
    for (const std::string& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// Adds a trailing slash so the path reads as a folder: "/srv/data" becomes "/srv/data/", and ""
// stays empty.
std::string Folder(const std::string& f) { return f.empty() || f.back() == '/' ? f : f + "/"; }

std::vector<std::string> Zenity(const std::string& tool, const TChooserRequest& r) {
    std::vector<std::string> argv{tool, "--file-selection"};
    if (r.Kind == TChooserKind::Save) {
        argv.push_back("--save");
        argv.push_back("--confirm-overwrite");
    }
    if (r.Kind == TChooserKind::Folder) argv.push_back("--directory");
    if (!r.StartFolder.empty()) argv.push_back("--filename=" + Folder(r.StartFolder));
    // Folder mode takes no filters; each parsed pair otherwise becomes one argument such as
    // "--file-filter=Scripts | *.a *.b".
    if (r.Kind != TChooserKind::Folder)
        for (const TChooserFilter& f : ParseChooserFilter(r.Filter))
            argv.push_back("--file-filter=" + f.Description + " | " + Joined(f.Patterns, " "));
    return argv;
}

std::vector<std::string> Kdialog(const std::string& tool, const TChooserRequest& r) {
    const char* mode = r.Kind == TChooserKind::Open   ? "--getopenfilename"
                       : r.Kind == TChooserKind::Save ? "--getsavefilename"
                                                      : "--getexistingdirectory";
    // kdialog takes its start folder as a positional argument that must come before the filter, so
    // "." (the current folder) fills it when none is given.
    std::vector<std::string> argv{tool, mode, r.StartFolder.empty() ? "." : r.StartFolder};
    if (r.Kind != TChooserKind::Folder) {
        std::vector<std::string> lines;
        for (const TChooserFilter& f : ParseChooserFilter(r.Filter))
            lines.push_back(Joined(f.Patterns, " ") + "|" + f.Description);
        // All pairs go into one argument, one per line, with the patterns before the description,
        // as in "*.a *.b|Scripts".
        if (!lines.empty()) argv.push_back(Joined(lines, "\n"));
    }
    return argv;
}

}  // namespace

std::vector<TChooserFilter> ParseChooserFilter(const std::string& filter) {
    std::vector<TChooserFilter> out;
    if (filter.empty()) return out;
    const std::vector<std::string> parts = Split(filter, '|');
    // Reads description and pattern-list pairs; an odd last part with no patterns after it is
    // ignored. "Text|*.txt; *.md|Odd" gives one filter with "*.txt" and "*.md".
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        TChooserFilter f;
        f.Description = parts[i];
        for (std::string p : Split(parts[i + 1], ';')) {
            while (!p.empty() && p.front() == ' ') p.erase(p.begin());
            while (!p.empty() && p.back() == ' ') p.pop_back();
            // Empty patterns, as from "*.a;;*.b" or a trailing ';', are dropped, and a pair left
            // with no patterns is dropped as a whole.
            if (!p.empty()) f.Patterns.push_back(p);
        }
        if (!f.Patterns.empty()) out.push_back(std::move(f));
    }
    return out;
}

std::vector<std::string> ChooserCommand(const TChooserRequest& request) {
    if (const std::string zenity = FindProgram("zenity"); !zenity.empty()) return Zenity(zenity, request);
    if (const std::string kdialog = FindProgram("kdialog"); !kdialog.empty()) return Kdialog(kdialog, request);
    return {};
}

std::optional<std::string> ChooseWithDesktopTool(const TChooserRequest& request) {
    const std::vector<std::string> argv = ChooserCommand(request);
    if (argv.empty()) return std::nullopt;
    const TProgramResult r = RunProgram(argv);
    // A failed start, a cancel and any other non-zero exit all give nullopt.
    if (!r.Started || r.ExitCode != 0) return std::nullopt;
    std::string path = r.Output;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    // One path is asked for: a multiple choice or nothing counts as none.
    if (path.empty() || path.find('\n') != std::string::npos || path.front() != '/') return std::nullopt;
    return path;
}

std::optional<std::string> ChooseWithDesktop(const TChooserRequest& request) {
    const TPortalResult portal = ChooseWithPortal(request);
    if (portal.Answer == TPortalAnswer::Chosen) return portal.Path;
    // A cancel in the portal ends the request; any other portal answer that is not a choice leads
    // to the tool.
    if (portal.Answer == TPortalAnswer::Cancelled) return std::nullopt;
    return ChooseWithDesktopTool(request);
}

}  // namespace vesk::platform
