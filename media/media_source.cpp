/*
 * Resolves where a medium's bytes come from: a file path opens a platform file, anything else goes
 * to the virtual file manager. MediaExtension gives the lower-cased extension that picks a
 * medium's kind.
 */
#include "media/media_source.h"

#include <cctype>

#include "archive/rangestream.h"
#include "platform/files.h"

namespace vesk {

bool IsFilePath(const std::string& name) {
    // "C:\a.mid" and "/a.mid" are paths; "bgm.mid" is a content entry.
    return (!name.empty() && (name[0] == '\\' || name[0] == '/')) || (name.size() > 1 && name[1] == ':');
}

std::unique_ptr<TStream> OpenMediaSource(TVrFileManager& files, const std::string& name) {
    if (IsFilePath(name))
        return std::make_unique<TRangeStream>(platform::OpenFile(name, platform::FileMode::Read), 0, 0);
    return files.OpenRange(name);
}

std::string MediaExtension(const std::string& name) {
    const auto dot = name.find_last_of('.');
    const auto slash = name.find_last_of("\\/");
    // A dot before the last delimiter belongs to a directory: "a.b\c" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && slash > dot)) return "";
    std::string ext = name.substr(dot);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace vesk
