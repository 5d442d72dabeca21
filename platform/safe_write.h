#pragma once

#include <cstddef>
#include <string>

// Writing a file that must survive a crash, a power loss or a full disk.
namespace vesk::platform {

// Replaces the file at path with size bytes of data so that at every moment
// path holds either its whole old content or the whole new one. The bytes go
// to path + ".new" in the same folder and reach the disk before that file is
// renamed over path; the folder is flushed last. With keepBackup the old
// file, when there was one, is kept as path + ".bak". Raises EStreamError
// (path and reason) when the new content cannot be written whole — a full
// disk, a folder without write permission — and the old file is then left
// as it was.
void ReplaceFileSafely(const std::string& path, const void* data, std::size_t size, bool keepBackup);

// The backup ReplaceFileSafely keeps of path.
std::string BackupPath(const std::string& path);

}  // namespace vesk::platform
