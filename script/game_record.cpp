/*
 * Writes and reads a saved game. The head holds the version and title, followed by the resume
 * place and the sections of the components, histories, interpreter, variables and game tables.
 * Reading must consume them in exactly the order WriteGameRecord writes them, and it passes the
 * record's version to each section so older layouts are read.
 */
#include "script/game_record.h"

#include "common/error.h"
#include "common/stream_io.h"
#include "components/registry/vbaselist.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "script/callman.h"
#include "values/param_collection.h"

namespace vesk {

void WriteGameRecord(TStream& s, TGameParts& parts, const std::string& title, const TResumePlace& resume) {
    // The newest version is always written, so every section below is saved in its current layout.
    WriteInt32(s, kGameRecordVersion);
    WriteString(s, title);
    WriteString(s, resume.Page);
    WriteInt32(s, resume.Index);
    parts.Registry.SaveToStream(s);
    parts.Histories.Save(s);
    parts.CallMan.SaveState(s);
    parts.Vars.SaveGameSection(s);
    parts.Tables.SaveScope(s, DB_SCOPE_GAME);
}

std::int32_t ReadGameRecordHead(TStream& s, std::string& title) {
    const std::int32_t version = ReadInt32(s);
    title = ReadString(s);
    return version;
}

void ReadGameRecord(TStream& s, TGameParts& parts) {
    std::string title;
    const std::int32_t version = ReadGameRecordHead(s, title);
    // Both version checks run before any part is touched.
    if (version < kOldestGameRecord) throw EStreamError("save version " + std::to_string(version) + " too old");
    if (version > kGameRecordVersion)
        throw EStreamError("save version " + std::to_string(version) + " is newer than this player's " +
                           std::to_string(kGameRecordVersion));
    TResumePlace resume;
    resume.Page = ReadString(s);
    resume.Index = ReadInt32(s);
    parts.Registry.LoadFromStream(s, version);
    parts.Histories.Load(s, version);
    TCallMan& cm = parts.CallMan;
    cm.LoadState(s, version);
    if (!resume.Page.empty()) {
        // A flow already running after the interpreter's state is loaded is pushed as a frame, so
        // the resume page runs first and then returns to it.
        if (cm.CurrentPage) cm.PushCurrent({});
        cm.CurrentPage = cm.GetPage(resume.Page, true);
        // A negative index starts at 0, and Entered false makes the first command begin anew.
        cm.CommandIndex = resume.Index > 0 ? resume.Index : 0;
        cm.Entered = false;
    }
    // When the variable section holds history defaults, its six values go in order into the
    // history format of the empty name, which is created if absent.
    if (const auto defaults = parts.Vars.LoadGameSection(s, version)) {
        TVeskHistoryFormat& f = parts.Histories.GetOrCreate("");
        const auto& d = *defaults;
        f.FontHeight = d[0];
        f.BorderWidth = d[1];
        f.ShadowWidth = d[2];
        f.Width = d[3];
        f.Height = d[4];
        f.LineSpacing = d[5];
    }
    // A game saved before there were tables had none: those of the game
    // left behind go.
    if (version >= kGameRecordTables) parts.Tables.LoadScope(s, DB_SCOPE_GAME);
    else parts.Tables.ResetGame();
}

}  // namespace vesk
