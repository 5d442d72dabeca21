#pragma once

#include "values/func_sources.h"

namespace vesk {

class TProject;
class TVrFileManager;

// The built-in functions' view of the running game: the saved games'
// captions, the message histories and the virtual files, with the copying
// of files out of them (ExtractFile), which asks for a folder through the
// desktop source when none is given.
class TProjectFuncSource final : public TFuncGameSource, public TFuncFileSource {
public:
    TProjectFuncSource(TVrFileManager& files, TFuncSources& sources) : files_(files), sources_(sources) {}
    void SetProject(TProject* project) { project_ = project; }

    std::string SaveCaption(std::int32_t slot) override;
    std::vector<TSavedGame> SavedGames() override;
    std::optional<std::int32_t> HistoryCount(const std::string& name) override;
    std::optional<std::int32_t> HistoryMaxCount(const std::string& name) override;
    bool SetHistoryMaxCount(const std::string& name, std::int32_t n) override;

    bool FileExists(const std::string& path) override;
    bool ReadFile(const std::string& path, std::string& bytes) override;
    bool ExtractFiles(const std::vector<std::string>& names, bool confirm,
                      const std::optional<std::string>& folder) override;

private:
    TVrFileManager& files_;
    TFuncSources& sources_;
    TProject* project_ = nullptr;
};

}  // namespace vesk
