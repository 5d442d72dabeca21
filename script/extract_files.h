#pragma once

#include <string>
#include <vector>

namespace vesk {

class TVrFileManager;

// Copies files out of the virtual files into a disk folder (ExtractFile).
// folder is in the game's form (Shift-JIS, "\" or "/" separators) and is
// created. Each name is one file, or with "*" or "?" in its file-name part
// a pattern over the files of its folder. Every file is written under its
// own file name directly in folder, never elsewhere: folder parts, "..",
// drive and absolute names from inside the data are not followed. With
// confirm, overwriting an existing file is asked first; with several names
// the question also offers Cancel (skips the rest of that name's files),
// Yes to all and No to all. True when at least
// one file was written.
bool ExtractVirtualFiles(TVrFileManager& files, const std::vector<std::string>& names, bool confirm,
                         const std::string& folder);

// Whether name matches pattern: "*" any run of characters, "?" one
// character, letters without regard to case.
bool MatchesFilePattern(std::string_view name, std::string_view pattern);

}  // namespace vesk
