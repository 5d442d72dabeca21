/*
 * Loads and runs one game project and owns its save file. The constructor sets default texts,
 * hooks the message text cache and history into the component registry, and runs Load. Load keeps
 * the quit flag set until the data, project file, save file and globals are in place, then builds
 * the interpreter and starts the start page. Loads and saves requested during a frame run in
 * PerformPending, and each save rewrites the whole save archive. The destructor runs the exit page
 * and writes the status data only when the interpreter exists, then unhooks the registry.
 */
#include "script/project.h"

#include <algorithm>
#include <cstring>

#include "archive/pathnames.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/quit.h"
#include "common/sjis.h"
#include "common/stream_io.h"
#include "components/registry/vbaselist.h"
#include "platform/files.h"
#include "script/save_file.h"
#include "script/savepath.h"
#include "values/param_collection.h"

namespace vesk {

TProject::TProject(TScriptHost& host, TComponentPort& components, TParamCollection& vars, TVrFileManager& files,
                   Options options)
    : host_(host), components_(components), vars_(vars), files_(files), options_(std::move(options)) {
    // These defaults serve the disc prompt before the project file is read, and they fill any
    // fixed text the file leaves empty.
    settings_.MediaExtensions = "wav.wma.ogg";
    settings_.DiscText = Sj("ディスク%dを入れてから[OK]をクリックしてください");
    settings_.QuitText = Sj("終了します");
    settings_.Title = Sj("情報");
    histories_.SetTextSource(&mesText_);
    if (TVeskBaseList* registry = components_.Registry()) {
        registry->SetMesTextSource(&mesText_);
        registry->SetHistoryFeed(&histories_);
    }
    Load();
}

TProject::~TProject() {
    // Only a loaded project runs the exit page and writes status data, so a failed load leaves the
    // save file untouched.
    if (callMan_) {
        RunExitPage();
        WriteStatus();
    }
    if (TVeskBaseList* registry = components_.Registry()) {
        registry->SetMesTextSource(nullptr);
        registry->SetHistoryFeed(nullptr);
    }
}

void TProject::RunExitPage() {
    if (settings_.ExitPage.empty()) return;
    try {
        if (!PageExists(settings_.ExitPage)) return;
        callMan_->Start(settings_.ExitPage);
        // The flag is cleared so the loop can run; it is set again afterwards, whatever happened.
        host_.SetQuitRequested(false);
        // The loop stops when no page is current and the call state is back at CS_MAIN, when the
        // script asks to quit, or after kExitStepLimit steps.
        for (int n = 0; n < kExitStepLimit && !host_.QuitRequested() &&
                        (callMan_->CurrentPage || callMan_->State != CS_MAIN);
             ++n)
            callMan_->Step();
    } catch (const std::exception&) {
        // The program ends either way.
    }
    host_.SetQuitRequested(true);
}

TVrDiscPrompt TProject::DiscPrompt() {
    TVrDiscPrompt p;
    p.Title = settings_.Title;
    p.InsertDisk = settings_.DiscText;
    p.Quit = settings_.QuitText;
    // The callback captures this, so the prompt must not be used after the project is gone.
    p.OnQuit = [this] {
        host_.SetQuitRequested(true);
        host_.PostClose();
    };
    return p;
}

void TProject::Load() {
    // Setting the flag first makes every early return below leave the program quitting; it is
    // cleared only after the project file, save file and globals are handled.
    host_.SetQuitRequested(true);
    // A first argument of "/config" skips locating the data.
    const bool config = !options_.Args.empty() && options_.Args[0] == "/config";
    if (!config && !files_.LocateData(options_.ExeFolder, DiscPrompt())) return;

    TMemoryStream file;
    try {
        files_.Read("vesk.vkp", file);
    } catch (const std::exception&) {
        return;
    }
    if (file.Size() == 0) {
        host_.ShowWarning(Sj("プロジェクトがありません"));
        return;
    }
    TProjectSettings read;
    try {
        if (!read.LoadFromStream(file)) return;
    } catch (const std::exception& e) {
        // A damaged project file: say what is wrong instead of ending
        // without a word.
        host_.ShowWarning(Sj("プロジェクトがありません") + "\r\n" + e.what());
        return;
    }
    // An empty fixed text would leave the disc prompt blank.
    if (read.DiscText.empty()) read.DiscText = settings_.DiscText;
    if (read.QuitText.empty()) read.QuitText = settings_.QuitText;
    settings_ = std::move(read);
    files_.FolderDisks() = settings_.FolderDisks;

    // The status data is restored before globals are declared, and DeclareGlobals skips names that
    // already exist, so restored values win over the project's initial values.
    OpenSaveFile();
    DeclareGlobals();
    host_.SetQuitRequested(false);

    TMemoryStream original;
    try {
        // A readable original project file overrides the folder disks; any failure keeps those
        // from vesk.vkp.
        if (files_.Exists("/original_vesk.vkp")) {
            files_.Read("/original_vesk.vkp", original);
            TProjectSettings o;
            if (o.LoadFromStream(original)) files_.FolderDisks() = o.FolderDisks;
        }
    } catch (const std::exception&) {
    }

    // From here Loaded() is true even if the start page then fails; the quit flag carries that
    // failure.
    callMan_ = std::make_unique<TCallMan>(host_, *this, components_, vars_);
    callMan_->Histories = &histories_;
    callMan_->Requests = &Pending;
    callMan_->ResetOthers = [this] { histories_.Reset(); };
    callMan_->Tables = &tables_;
    // The start page is tested with files_.Exists, not PageExists, so it never asks for a disc.
    if (files_.Exists(settings_.StartPage)) {
        try {
            callMan_->Start(settings_.StartPage);
        } catch (const std::exception& e) {
            host_.ShowWarning(settings_.StartPage + "\r\n" + e.what());
            host_.SetQuitRequested(true);
        }
    } else {
        host_.ShowWarning(Sj("スタートページがありません"));
        host_.SetQuitRequested(true);
    }
}

const std::string& TProject::SaveFilePath() {
    // The flag is needed because "" is the failure result: a failed computation warns once and is
    // not retried.
    if (!savePathKnown_) {
        savePathKnown_ = true;
        try {
            savePath_ = vesk::SaveFilePath(options_.Args, options_.ExeFolder, settings_.Title);
        } catch (const std::exception& e) {
            host_.ShowWarning(e.what());
            savePath_.clear();
        }
    }
    return savePath_;
}

bool TProject::OpenSaveArchive(TVrFileCollection& save) {
    const std::string& path = SaveFilePath();
    if (path.empty()) return false;
    const TSaveOpen opened = vesk::OpenSaveArchive(save, path);
    // The backup warning appears at most once per project.
    if (opened == TSaveOpen::Backup && !backupWarned_) {
        backupWarned_ = true;
        host_.ShowWarning(Sj("セーブデータが読めないため、バックアップを使用します") + "\r\n" + Utf8ToSjis(path));
    }
    return opened != TSaveOpen::Unreadable;
}

void TProject::OpenSaveFile() {
    TVrFileCollection save;
    if (!OpenSaveArchive(save) || save.EntryCount() == 0) return;
    RestoreStatus(save);
    // Save-named entries become memory files only when archives are loaded; an entry that fails to
    // copy has its partial memory file deleted.
    if (files_.ArchiveCount() > 0) {
        for (int i = 0; i < save.Count(); ++i) {
            const std::string name = save[i].Name();
            if (!TVrFileManager::IsSaveName(name)) continue;
            try {
                TMemoryStream& dest = files_.CreateMemFile(name);
                save.ReadEntry(save[i], dest);
            } catch (const std::exception&) {
                files_.DeleteMemFile(name);
            }
        }
    }
    saveList_ = ReadSaveList(save);
}

void TProject::RestoreStatus(TVrFileCollection& save) {
    if (!save.FindFile("STATUSSAVEDATA")) return;
    try {
        TMemoryStream s;
        save.ReadEntry("STATUSSAVEDATA", s);
        s.SetPosition(0);
        ReadStatusRecord(s, vars_, components_.ReadMarks(), tables_, statusTail_);
    } catch (const std::exception&) {
    }
}

void TProject::WriteStatus() {
    try {
        // A save file that cannot be read is left alone: writing over it
        // would lose the saved games it holds.
        TVrFileCollection save;
        if (!OpenSaveArchive(save)) return;
        PutStatus(save);
        // PutStatus changes only the in-memory archive; the file is rewritten only when the
        // project keeps status data and the save folder still exists.
        if (!settings_.SaveStatus || !platform::DirExists(platform::FolderOf(SaveFilePath()))) return;
        vesk::WriteSaveArchive(save, SaveFilePath());
    } catch (const std::exception&) {
    }
}

void TProject::PutStatus(TVrFileCollection& save) {
    TMemoryStream record;
    WriteStatusRecord(record, vars_, components_.ReadMarks(), tables_, statusTail_);
    // Deleting first makes the added entry a replacement rather than a second record of the same
    // name.
    save.DeleteEntry("STATUSSAVEDATA");
    save.AddMemoryEntry("STATUSSAVEDATA").Content->Bytes() = std::move(record.Bytes());
}

TGameParts TProject::Parts() {
    TVeskBaseList* registry = components_.Registry();
    // Callers catch this: SaveGame's throw reaches PerformPending's handler, and LoadGame turns it
    // into its warning.
    if (!registry) throw EVeskError("no component registry");
    return TGameParts{*registry, histories_, *callMan_, vars_, tables_};
}

bool TProject::PerformPending() {
    bool loaded = false;
    // A slot of -1 means nothing is pending. Each request is cleared before it runs, so one that
    // throws is not retried next frame. The load always runs before the save.
    if (Pending.Load >= 0) {
        const std::int32_t slot = Pending.Load;
        Pending.Load = -1;
        LoadGame(slot);
        loaded = true;
    }
    if (Pending.Save >= 0) {
        const std::int32_t slot = Pending.Save;
        Pending.Save = -1;
        // A load that failed left a half-restored game: never saved.
        if (host_.QuitRequested()) return loaded;
        try {
            SaveGame(slot, TResumePlace{Pending.SavePage, Pending.SaveIndex}, Pending.SaveTitle);
        } catch (const std::exception&) {
            // As a command's error: the game goes on without the save.
        }
    }
    return loaded;
}

void TProject::SaveGame(std::int32_t slot, const TResumePlace& resume, const std::string& title) {
    // A save without a title, or with no interpreter, returns quietly and writes nothing.
    if (title.empty() || !callMan_) return;
    TVrFileCollection save;
    if (!OpenSaveArchive(save)) throw EStreamError(Utf8ToSjis(SaveFilePath()));
    // Slot 3 gives the entry "GAMESAVEDATA3", the form ReadSaveList parses back into a slot
    // number.
    const std::string name = "GAMESAVEDATA" + std::to_string(slot);
    save.DeleteEntry(name);
    TGameParts parts = Parts();
    WriteGameRecord(*save.AddMemoryEntry(name).Content, parts, title, resume);
    // The status data goes with the game in the same write: one rewrite of
    // the file per save. A status record that cannot be made keeps the old.
    if (settings_.SaveStatus) {
        try {
            PutStatus(save);
        } catch (const std::exception&) {
        }
    }
    // A failed write throws before the list is touched, so saveList_ only shows saves that reached
    // the file.
    vesk::WriteSaveArchive(save, SaveFilePath());
    auto line = std::find_if(saveList_.begin(), saveList_.end(), [slot](const auto& l) { return l.second == slot; });
    if (line != saveList_.end()) line->first = title;
    else saveList_.emplace_back(title, slot);
}

void TProject::LoadGame(std::int32_t slot) {
    if (!callMan_) return;
    TVrFileCollection save;
    const std::string name = "GAMESAVEDATA" + std::to_string(slot);
    // A slot that holds no game does nothing and shows no warning.
    if (!OpenSaveArchive(save) || !save.FindFile(name)) return;
    try {
        TMemoryStream record;
        save.ReadEntry(name, record);
        record.SetPosition(0);
        TGameParts parts = Parts();
        ReadGameRecord(record, parts);
    } catch (const std::exception& e) {
        // Setting the quit flag first makes PerformPending skip any save pending in the same
        // frame.
        host_.SetQuitRequested(true);
        // The reason follows on a line of its own: a save of a later
        // player, or a damaged one.
        host_.ShowWarning(Sj("このセーブデータは使用できません") + "\r\n" + Sj("終了してください") + "\r\n" + e.what());
        host_.PostClose();
    }
}

void TProject::StoreSaveEntry(const std::string& name, const TMemoryStream& content) {
    TVrFileCollection save;
    if (!OpenSaveArchive(save)) throw EStreamError(Utf8ToSjis(SaveFilePath()));
    save.DeleteEntry(name);
    save.AddMemoryEntry(name).Content->Bytes() = content.Bytes();
    vesk::WriteSaveArchive(save, SaveFilePath());
}

std::string TProject::TitleOfSlot(int slot) const {
    for (const auto& [title, n] : saveList_)
        if (n == slot) return title;
    return {};
}

void TProject::DeclareGlobals() {
    for (const TProjectGlobal& g : settings_.Globals) {
        // A name that already exists, for instance one restored from the status data, keeps its
        // value.
        if (vars_.Find(g.Name)) continue;
        try {
            TParamCollectionItem& item = vars_.AddOfKind(g.Kind);
            try {
                item.SetVarName(g.Name);
            } catch (const std::exception&) {
                vars_.DeleteItem(item);  // an unnamed variable nobody can reach
                continue;
            }
            item.StatusFlag = 1;
            // Without an initial value the variable keeps its kind's default.
            if (!g.Value) continue;
            switch (g.Kind) {
            case PT_INT: item.Value().SetInt(g.Value->AsInt()); break;
            case PT_FLOAT: item.Value().SetFloat(g.Value->AsFloat()); break;
            case PT_BOOL: item.Value().SetBool(g.Value->AsBool()); break;
            case PT_STR: item.Value().SetStr(g.Value->AsStr()); break;
            default: break;
            }
        } catch (const std::exception&) {
            // A kind without values: nothing to declare.
        }
    }
}

bool TProject::PageExists(const std::string& name) {
    // A name not in the loaded data only leads to a disc request when it lies on a disk numbered
    // above zero and is not a media file.
    if (files_.Exists(name)) return true;
    if (name.empty()) return false;
    const std::int32_t disk = files_.DiskOf(name);
    if (disk <= 0) return false;
    // Both sides get a trailing dot so that only whole extensions match: "a.ogg" gives "ogg.",
    // found in "wav.wma.ogg.", while "wm." is not found. A name with no extension gives ".", which
    // is always found, so it never asks for a disc.
    const std::string ext = SjisLower(NameExtension(name)) + ".";
    const std::string media = SjisLower(settings_.MediaExtensions) + ".";
    if (media.find(ext) != std::string::npos) return false;
    return files_.RequestDisk(disk, DiscPrompt());
}

std::unique_ptr<TStream> TProject::OpenPage(const std::string& name) {
    // The stream is rewound so the page reader starts at its first byte.
    auto s = std::make_unique<TMemoryStream>();
    files_.Read(name, *s);
    s->SetPosition(0);
    return s;
}

void TProject::PageTooOld(const std::string& name) {
    // The flag is set before the warning and the close request, so nothing further runs as a
    // normal frame.
    host_.SetQuitRequested(true);
    host_.ShowWarning(name + "\r\n" + Sj("リビルドしてください"));
    host_.PostClose();
}

}  // namespace vesk
