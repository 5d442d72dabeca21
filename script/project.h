#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "archive/vrfiles.h"
#include "components/registry/scriptport.h"
#include "db/db_functions.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "script/callman.h"
#include "script/game_record.h"
#include "script/game_requests.h"
#include "script/mes_text_cache.h"
#include "script/project_settings.h"
#include "script/script_host.h"
#include "script/status_record.h"

namespace vesk {

class TParamCollection;

// The loaded game: its settings, the interpreter and the save-file place.
// Creating it runs the loading sequence; on any failure the process's quit
// flag stays set and CallMan() is null.
class TProject : public TPageSource {
public:
    struct Options {
        std::vector<std::string> Args;  // command-line arguments
        std::string ExeFolder;          // native path of the executable's folder
    };

    TProject(TScriptHost& host, TComponentPort& components, TParamCollection& vars, TVrFileManager& files,
             Options options);
    // Runs the exit page to its end, then writes the status data.
    ~TProject() override;

    bool PageExists(const std::string& name) override;
    std::unique_ptr<TStream> OpenPage(const std::string& name) override;
    void PageTooOld(const std::string& name) override;

    TCallMan* CallMan() const { return callMan_.get(); }
    TVeskHistoryFormatManager& Histories() { return histories_; }
    const TProjectSettings& Settings() const { return settings_; }
    // The scripts' tables, for the whole time the project lives: the game
    // tables go with each saved game, the status tables with the status
    // data.
    TDBManager& Tables() { return tables_; }
    // The table functions over them, loading text files through the
    // project's file test.
    TFuncTableSource& TableFunctions() { return tableFunctions_; }
    bool Loaded() const { return callMan_ != nullptr; }

    // Computed once and remembered; "" when it cannot be determined.
    const std::string& SaveFilePath();
    // Titles of the saved games with their slot numbers.
    const std::vector<std::pair<std::string, int>>& SaveList() const { return saveList_; }
    std::string TitleOfSlot(int slot) const;

    // Replaces the status record of the save file with the current status
    // data; written only when the project asks for it and the save file's
    // folder exists. Failures are ignored: the game goes on without it.
    void WriteStatus();

    // The most frame steps the exit page may take before the player gives
    // up on it: an exit page that waits for input would otherwise keep the
    // program from ever ending.
    static constexpr int kExitStepLimit = 100000;

    // Requests recorded by GameSave and GameLoad for the end of the frame.
    TGameRequests Pending;
    // Carries out the pending load, then the pending save; true when a
    // game was loaded.
    bool PerformPending();
    // Stores the game in the slot, with the status data when the project
    // keeps it, in one write of the save file. Nothing is
    // saved without a title. A save file that cannot be written raises
    // EStreamError and keeps its old content.
    void SaveGame(std::int32_t slot, const TResumePlace& resume, const std::string& title);
    // Restores the game of the slot when the save file holds one. A record
    // that cannot be used ends the program after a warning.
    void LoadGame(std::int32_t slot);
    // Writes a "save:" file into the save file, replacing one of that name.
    // Raises EStreamError when the save file cannot be written.
    void StoreSaveEntry(const std::string& name, const TMemoryStream& content);

private:
    void Load();
    void RunExitPage();
    void OpenSaveFile();
    // Opens the save file, or its backup when the file is missing or
    // damaged; false when neither can be read (save is then empty).
    bool OpenSaveArchive(TVrFileCollection& save);
    TGameParts Parts();
    // Replaces the archive's status record with the current status data;
    // one that cannot be made raises and leaves the old.
    void PutStatus(TVrFileCollection& save);
    void RestoreStatus(TVrFileCollection& save);
    void DeclareGlobals();
    TVrDiscPrompt DiscPrompt();

    TScriptHost& host_;
    TComponentPort& components_;
    TParamCollection& vars_;
    TVrFileManager& files_;
    Options options_;
    TProjectSettings settings_;
    std::unique_ptr<TCallMan> callMan_;
    std::string savePath_;
    bool savePathKnown_ = false;
    bool backupWarned_ = false;
    std::vector<std::pair<std::string, int>> saveList_;
    TStatusTail statusTail_;
    TDBManager tables_;
    TDBFunctions tableFunctions_{tables_, files_, [this](const std::string& name) { return PageExists(name); }};
    // What message boxes read inserted text from, the whole time the
    // project lives.
    TMesDataCacheList mesText_{*this};
    // The message history, fed by the message boxes and read back from
    // the script through the text cache.
    TVeskHistoryFormatManager histories_;
};

}  // namespace vesk
