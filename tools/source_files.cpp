/*
 * Shared file helpers for the tool: reading whole files, walking a folder tree into relative "/"
 * paths, turning those into Shift-JIS "\"-separated virtual names, and finding source lines that
 * Shift-JIS cannot carry.
 */
#include "tools/source_files.h"

#include "common/cp932.h"
#include "platform/files.h"

namespace vesk::tool {

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string ReadFile(const std::string& path) {
    auto s = platform::OpenFile(path, platform::FileMode::Read);
    std::string bytes(static_cast<std::size_t>(s->Size()), '\0');
    // Skips the read for an empty file.
    if (!bytes.empty()) s->ReadBuffer(bytes.data(), s->Size());
    return bytes;
}

void ListFiles(const std::string& folder, const std::string& rel, std::vector<std::string>& out) {
    for (const platform::DirEntry& e : platform::ListDir(folder + rel)) {
        // rel grows by one folder name plus "/" at each level, so results read like
        // "sub/a.vks.txt".
        if (e.isDir) ListFiles(folder, rel + e.name + "/", out);
        else out.push_back(rel + e.name);
    }
}

std::string VirtualName(const std::string& rel) {
    std::string v = Utf8ToSjis(rel);
    // Done after conversion; "/" never occurs as a Shift-JIS trail byte, so only real separators
    // change.
    for (char& c : v)
        if (c == '/') c = '\\';
    return v;
}

std::vector<TUnencodableLine> UnencodableLines(const std::string& utf8) {
    std::vector<TUnencodableLine> out;
    int number = 0;
    // Splits on "\n" only, so a "\r" stays in the line; a text ending in "\n" yields a final empty
    // line, which passes. A line is reported when it is not UTF-8 or when converting it to
    // Shift-JIS and back changes it.
    for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string::npos) end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        ++number;
        const bool valid = IsValidUtf8(line);
        if (!valid || SjisToUtf8(Utf8ToSjis(line)) != line) out.push_back({number, std::move(line), valid});
        start = end + 1;
    }
    return out;
}

}  // namespace vesk::tool
