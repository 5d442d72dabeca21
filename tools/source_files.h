#pragma once

#include <string>
#include <vector>

namespace vesk::tool {

// The file names of a game's text sources and the folder walks that the
// tool's verbs share.
inline constexpr const char* kProjectSource = "vesk.vkp.txt";
inline constexpr const char* kPageSuffix = ".vks.txt";
inline constexpr const char* kPrevMenuSuffix = ".vpm.txt";

bool EndsWith(const std::string& s, const std::string& tail);
std::string ReadFile(const std::string& path);
// Every file below folder, as relative paths with "/".
void ListFiles(const std::string& folder, const std::string& rel, std::vector<std::string>& out);
// The virtual (Shift-JIS, "\"-separated) name of a relative path.
std::string VirtualName(const std::string& rel);

// A line of a UTF-8 source that does not come through Shift-JIS whole:
// its number (from 1), its text, and whether it is UTF-8 at all.
struct TUnencodableLine {
    int Number = 0;
    std::string Text;
    bool Utf8 = true;
};
std::vector<TUnencodableLine> UnencodableLines(const std::string& utf8);

}  // namespace vesk::tool
