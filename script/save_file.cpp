#include "script/save_file.h"

#include "archive/vrcollection.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "platform/files.h"
#include "platform/safe_write.h"
#include "script/game_record.h"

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
    // Entries come from the archive itself, never from loose files of the
    // save file's folder that happen to share a name.
    save.SetFolder({});
    // Room for the whole image at once: a save file of many slots would
    // otherwise be copied over and over while it grows.
    std::int64_t size = 1 << 16;
    for (int i = 0; i < save.EntryCount(); ++i) size += save[i].Content ? save[i].Content->Size() : save[i].Length;
    TMemoryStream image;
    image.Bytes().reserve(static_cast<std::size_t>(size));
    if (!save.Write(image)) throw EStreamError(Utf8ToSjis(path));
    // A file that could not be read (the archive came from the backup) must
    // not become the backup.
    const bool keepBackup = save.Path() == path;
    platform::ReplaceFileSafely(path, image.Data(), static_cast<std::size_t>(image.Size()), keepBackup);
}

std::vector<std::pair<std::string, int>> ReadSaveList(TVrFileCollection& save) {
    std::vector<std::pair<std::string, int>> list;
    static const std::string prefix = "GAMESAVEDATA";
    for (int i = 0; i < save.Count(); ++i) {
        const std::string& name = save[i].Name();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
        try {
            TMemoryStream s;
            save.ReadEntry(save[i], s);
            s.SetPosition(0);
            std::string title;
            ReadGameRecordHead(s, title);
            list.emplace_back(std::move(title), std::stoi(digits));
        } catch (const std::exception&) {
        }
    }
    return list;
}

}  // namespace vesk
