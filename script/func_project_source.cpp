/*
 * Answers the built-in functions' questions about the running game. Save captions and histories
 * come from the project set through SetProject and read as empty, nullopt or false while none is
 * set. Files are read from the virtual files, and file extraction asks the desktop source for a
 * folder when none is given.
 */
#include "script/func_project_source.h"

#include "archive/vrfiles.h"
#include "common/stream.h"
#include "history/histories.h"
#include "script/extract_files.h"
#include "script/project.h"
#include "values/func_text.h"

namespace vesk {

std::string TProjectFuncSource::SaveCaption(std::int32_t slot) {
    if (!project_) return {};
    // The first save-list entry with this slot gives the caption; an unknown slot gives an empty
    // string.
    for (const auto& [title, n] : project_->SaveList())
        if (n == slot) return title;
    return {};
}

std::vector<TSavedGame> TProjectFuncSource::SavedGames() {
    std::vector<TSavedGame> saves;
    if (!project_) return saves;
    for (const auto& [title, n] : project_->SaveList()) saves.push_back({title, n});
    return saves;
}

std::optional<std::int32_t> TProjectFuncSource::HistoryCount(const std::string& name) {
    // Without a project, or without a format of that name, the result is nullopt.
    TVeskHistoryFormat* format = project_ ? project_->Histories().Find(name) : nullptr;
    if (!format) return std::nullopt;
    return format->History().Size();
}

std::optional<std::int32_t> TProjectFuncSource::HistoryMaxCount(const std::string& name) {
    TVeskHistoryFormat* format = project_ ? project_->Histories().Find(name) : nullptr;
    if (!format) return std::nullopt;
    return format->History().MaxCount;
}

bool TProjectFuncSource::SetHistoryMaxCount(const std::string& name, std::int32_t n) {
    TVeskHistoryFormat* format = project_ ? project_->Histories().Find(name) : nullptr;
    if (!format) return false;
    // The count is stored as given.
    format->History().MaxCount = n;
    return true;
}

bool TProjectFuncSource::FileExists(const std::string& path) { return files_.Exists(path); }

bool TProjectFuncSource::ReadFile(const std::string& path, std::string& bytes) {
    if (!files_.Exists(path)) return false;
    // The size is known before anything is read: a file too large for a
    // text is refused rather than loaded.
    std::unique_ptr<TRangeStream> range = files_.OpenRange(path);
    // A range that cannot be opened is refused, just like an oversized file.
    if (!range || range->Size() > static_cast<std::int64_t>(kMaxFuncText)) return false;
    // Only once the size has passed the limit is the whole file read into bytes.
    bytes = files_.ReadString(path);
    return true;
}

bool TProjectFuncSource::ExtractFiles(const std::vector<std::string>& names, bool confirm,
                                      const std::optional<std::string>& folder) {
    std::optional<std::string> target = folder;
    // A cancelled folder choice gives false, and nothing is copied.
    if (!target) target = sources_.Desktop().SelectDirectory();
    if (!target) return false;
    return ExtractVirtualFiles(files_, names, confirm, *target);
}

}  // namespace vesk
