#pragma once

#include <string>

namespace vesk::tool {

// A preview menu data file from its text description (UTF-8): "size: W H",
// then one "button" line per button followed by its "key: value" lines.
// Picture paths are relative to the data file's folder. Raises TSourceError
// naming the file and line of a mistake.
std::string BuildPrevMenu(const std::string& fileName, const std::string& text);

}  // namespace vesk::tool
