/*
 * Turns a line-oriented UTF-8 menu description into the binary preview menu file. Each significant
 * line either sets the menu size, opens a new button, or sets one field of the button opened last.
 * The filled TPrevMenuData is then written by WritePrevMenu into a memory stream, whose bytes are
 * returned. Parsing stops at the first mistake with a TSourceError that carries the 1-based line
 * number.
 */
#include "tools/prevmenutext.h"

#include <map>
#include <sstream>

#include "common/cp932.h"
#include "common/stream.h"
#include "components/kinds/prevmenu_file.h"
#include "tools/source_error.h"

namespace vesk::tool {

namespace {

// Strips spaces, tabs and carriage returns from both ends, so CRLF sources parse like LF ones; an
// all-blank line becomes empty.
std::string Trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Maps each text-valued key to the TPrevMenuButton string it fills; the map is built once on first
// use, and keys match case-sensitively.
const std::map<std::string, std::string TPrevMenuButton::*>& TextKeys() {
    static const std::map<std::string, std::string TPrevMenuButton::*> keys{
        {"name", &TPrevMenuButton::Name},
        {"normal", &TPrevMenuButton::Normal},
        {"hover", &TPrevMenuButton::Hover},
        {"leave", &TPrevMenuButton::Leave},
        {"click", &TPrevMenuButton::Click},
        {"disabled", &TPrevMenuButton::Disabled},
        {"disabledhover", &TPrevMenuButton::DisabledHover},
        {"disabledleave", &TPrevMenuButton::DisabledLeave},
        {"hoverpreview", &TPrevMenuButton::HoverPreview},
        {"leavepreview", &TPrevMenuButton::LeavePreview},
        {"clickpreview", &TPrevMenuButton::ClickPreview},
        {"disabledhoverpreview", &TPrevMenuButton::DisabledHoverPreview},
        {"disabledleavepreview", &TPrevMenuButton::DisabledLeavePreview},
        {"cursor", &TPrevMenuButton::Cursor},
        {"selected", &TPrevMenuButton::Selected},
        {"selectedhover", &TPrevMenuButton::SelectedHover},
        {"selectedleave", &TPrevMenuButton::SelectedLeave},
        {"selectpreview", &TPrevMenuButton::SelectPreview},
        {"selectedleavepreview", &TPrevMenuButton::SelectedLeavePreview},
        {"selectedhoverpreview", &TPrevMenuButton::SelectedHoverPreview},
        {"deselectpreview", &TPrevMenuButton::DeselectPreview},
    };
    return keys;
}

}  // namespace

std::string BuildPrevMenu(const std::string& fileName, const std::string& text) {
    TPrevMenuData menu;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    bool sized = false;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        // Captures lineNo by reference, so every error names the line being parsed, blank and
        // comment lines included in the count.
        auto fail = [&](const std::string& m) { throw TSourceError(fileName, lineNo, m); };
        if (line == "button") {
            menu.Buttons.emplace_back();
            continue;
        }
        // Only the first colon splits, so a value such as a path may itself contain colons.
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) fail("expected 'key: value' or 'button'");
        const std::string key = Trimmed(line.substr(0, colon)), value = Trimmed(line.substr(colon + 1));
        // Reads exactly n integers and rejects leftovers: "pos: 10 20" gives {10, 20}, while "pos:
        // 10" and "pos: 10 20 30" fail, and "10.5" reads 10 and then fails on ".5".
        auto ints = [&](int n) {
            std::istringstream v(value);
            std::vector<std::int32_t> out(static_cast<std::size_t>(n));
            for (std::int32_t& x : out)
                if (!(v >> x)) fail("'" + key + "' takes " + std::to_string(n) + " whole number(s)");
            std::string extra;
            if (v >> extra) fail("'" + key + "' takes " + std::to_string(n) + " whole number(s)");
            return out;
        };
        // Size may appear before or after buttons; a repeated size overwrites the earlier one.
        if (key == "size") {
            const auto v = ints(2);
            menu.Width = v[0];
            menu.Height = v[1];
            sized = true;
            continue;
        }
        // Every key other than size writes into the last button opened, so one must exist.
        if (menu.Buttons.empty()) fail("'" + key + "' belongs to a button: start one with 'button'");
        TPrevMenuButton& b = menu.Buttons.back();
        if (key == "pos") {
            const auto v = ints(2);
            b.X = v[0];
            b.Y = v[1];
        } else if (key == "preview") {
            const auto v = ints(2);
            b.PreviewX = v[0];
            b.PreviewY = v[1];
        } else if (key == "group") {
            b.Group = ints(1)[0];
        } else if (key == "capturemask") {
            // Any nonzero number counts as set.
            b.CaptureMask = ints(1)[0] != 0;
        } else if (auto it = TextKeys().find(key); it != TextKeys().end()) {
            // Text values are stored in Shift-JIS, the encoding of the written file.
            b.*(it->second) = Utf8ToSjis(value);
        } else {
            fail("unknown key '" + key + "'");
        }
    }
    // Reported at the last line read, since no single line is at fault.
    if (!sized) throw TSourceError(fileName, lineNo, "a menu needs its 'size: W H'");
    TMemoryStream out;
    WritePrevMenu(out, menu);
    return out.AsString();
}

}  // namespace vesk::tool
