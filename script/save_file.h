#pragma once

#include <string>
#include <utility>
#include <vector>

namespace vesk {

class TVrFileCollection;

// How the save file could be opened.
enum class TSaveOpen {
    Opened,      // the file, or none when neither it nor a backup exists
    Backup,      // the file was missing or damaged; its backup was read
    Unreadable,  // neither could be read: nothing may be written over them
};

// Opens "save.dat" at path as an archive, falling back to the backup the
// writer keeps. A missing file gives an empty archive.
TSaveOpen OpenSaveArchive(TVrFileCollection& save, const std::string& path);

// Writes the whole archive as the new save file at path, so that a crash
// or a full disk leaves either the old file or the new one, never a part;
// the old one becomes the backup unless the archive was read from the
// backup (the old file being damaged). Raises EStreamError when it cannot be
// written (the old file then stays as it was).
void WriteSaveArchive(TVrFileCollection& save, const std::string& path);

// The titles of the games saved in the archive with their slots: every
// entry "GAMESAVEDATA" + a decimal slot whose record head can be read.
std::vector<std::pair<std::string, int>> ReadSaveList(TVrFileCollection& save);

}  // namespace vesk
