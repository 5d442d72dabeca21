#include "script/save_file.h"

#include "archive/vrcollection.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace vesk {

namespace {

bool TryOpen(TVrFileCollection& save, const std::string& path) {
    try {
        save.OpenFile(path);
        return true;
    } catch (const std::exception&) {
        save.Close();
        return false;
    }
}

}  // namespace

TSaveOpen OpenSaveArchive(TVrFileCollection& save, const std::string& path) {
    const bool exists = platform::FileExists(path);
    if (exists && TryOpen(save, path)) return TSaveOpen::Opened;
    const std::string backup = platform::BackupPath(path);
    if (platform::FileExists(backup)) {
        if (TryOpen(save, backup)) return TSaveOpen::Backup;
    } else if (!exists) {
        save.OpenFile(path);  // none yet: an empty archive of that path
        return TSaveOpen::Opened;
    }
    return TSaveOpen::Unreadable;
}

void WriteSaveArchive(TVrFileCollection& save, const std::string& path) {
    TMemoryStream image;
    if (!save.Write(image)) throw EStreamError(Utf8ToSjis(path));
    // A file that could not be read (the archive came from the backup) must
    // not become the backup.
    const bool keepBackup = save.Path() == path;
    platform::ReplaceFileSafely(path, image.Data(), static_cast<std::size_t>(image.Size()), keepBackup);
}

}  // namespace vesk
