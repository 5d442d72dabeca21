#pragma once

#include <memory>
#include <string>

#include "archive/vrfiles.h"
#include "common/stream.h"

namespace vesk {

// A name whose first character is a path delimiter or whose second is ":"
// is a file path; any other is an entry of the content.
bool IsFilePath(const std::string& name);

// Opens a medium's bytes: a file path as a file range, any other name through
// the virtual file manager. Raises the manager's error when it is found
// nowhere.
std::unique_ptr<TStream> OpenMediaSource(TVrFileManager& files, const std::string& name);

// The lower-cased extension with its dot (".ogg"), or "".
std::string MediaExtension(const std::string& name);

}  // namespace vesk
