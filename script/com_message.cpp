/*
 * Runs the message-box, history and read-mark commands. The text insert fills a named message box
 * from its mes data with a single piece keyed by the page name and this command's index. It may
 * then hold the flow until the box has no pages left. Like the media stop, it keeps the box's id
 * while running, saves the box's name and looks the name up again on the first Execute after a
 * load. The other commands step the index on first, then clear a box, show a range of a history
 * format, clear all histories, copy a component's font and size properties into a history format,
 * or clear the read marks.
 */
#include "script/com_message.h"

#include <algorithm>
#include <utility>

#include "common/stream_io.h"
#include "components/kinds/vmes.h"
#include "components/registry/readlist.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "history/histories.h"
#include "script/callman.h"
#include "script/com_wait.h"
#include "script/page.h"

namespace vesk {

namespace {

// The message box a command's operand names, through the registry's
// control lookup; nullptr for anything else.
TVeskMes* FindMes(TCallMan& cm, const std::string& name) {
    TVeskBaseList* registry = cm.Components().Registry();
    return registry ? dynamic_cast<TVeskMes*>(registry->FindControl(name)) : nullptr;
}

}  // namespace

// Resolves a name read by LoadState once, then finds the box by id. It returns nullptr when the
// box is gone or is no longer a message box.
TVeskMes* TComTextIns::TargetBox(TCallMan& cm) {
    registry_ = cm.Components().Registry();
    if (!registry_) return nullptr;
    if (!loadedName_.empty()) {
        TVeskMes* box = dynamic_cast<TVeskMes*>(registry_->FindControl(std::exchange(loadedName_, {})));
        target_ = box ? box->Id() : kNoObject;
    }
    return target_ != kNoObject ? dynamic_cast<TVeskMes*>(registry_->FindById(target_)) : nullptr;
}

void TComTextIns::Enter(TCallMan& cm) {
    target_ = kNoObject;
    loadedName_.clear();
    registry_ = cm.Components().Registry();
    HoldEvents = OpBool(Hold, false);
    Waiting = false;
    // Empty text leaves target_ unset and Waiting false, so Execute steps on at once.
    if (Text.empty()) return;
    const TCustomParam* boxName = EvalOp(Box);
    TVeskMes* box = boxName ? FindMes(cm, boxName->AsStr()) : nullptr;
    if (!box) return;
    target_ = box->Id();
    const std::string page = Page() ? Page()->Name : std::string();
    // Read tracking is switched off first and switched back on, with this page and index, only
    // when the op asks for it.
    box->SetReadTracking(kReadOff);
    box->SetLayoutParams(0, 0);
    if (OpBool(ReadTracking, false)) box->SetReadTracking(kReadTracking, page, cm.CommandIndex);
    // Entries and pieces are cleared before the single piece is added, so the box shows only this
    // command's text after the rebuild.
    box->MesData().Entries().clear();
    box->MesData().ResetPieces();
    box->MesData().AddPiece(page, cm.CommandIndex);
    box->RebuildFromMesData(false);
    if (box->PageCount() > 0) box->SetIndex(0);
    // Waiting is set only after a box has been found, so a missing box never holds the flow.
    Waiting = OpBool(WaitOp, false);
}

void TComTextIns::Execute(TCallMan& cm) {
    const TVeskMes* box = TargetBox(cm);
    // Holds while the box exists and still has pages, and moves on once they reach zero or the box
    // is gone.
    if (box && Waiting && box->PageCount() > 0) return;
    ++cm.CommandIndex;
}

void TComTextIns::SaveState(TStream& s) {
    WriteStateVersion(s);
    std::string name = loadedName_;
    if (registry_ && target_ != kNoObject)
        if (const TVeskObject* box = registry_->FindById(target_)) name = box->Name();
    WriteString(s, name);
    WriteFlag(s, Waiting);
    WriteFlag(s, HoldEvents);
}

void TComTextIns::LoadState(TStream& s) {
    const int version = ReadStateVersion(s);
    target_ = kNoObject;
    loadedName_ = ReadString(s);
    Waiting = ReadFlag(s);
    // Records older than 100 have no hold flag, so HoldEvents keeps its value.
    if (version >= 100) HoldEvents = ReadFlag(s);
}

void TComTextClr::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    const TCustomParam* boxName = EvalOp(Box);
    TVeskMes* box = boxName ? FindMes(cm, boxName->AsStr()) : nullptr;
    if (!box) return;
    box->SetReadTracking(kReadOff);
    box->SetText({});
}

void TComCallHist::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    const TCustomParam* boxName = EvalOp(Box);
    TVeskMes* box = boxName ? FindMes(cm, boxName->AsStr()) : nullptr;
    const TCustomParam* first = EvalOp(First);
    // Needs a message box, a first index and the history store; without any of them the command
    // shows nothing.
    if (!box || !first || !cm.Histories) return;
    std::int64_t start = first->AsInt();
    std::int64_t count = OpInt(EntryCount, 1);
    TVeskHistoryFormat* format = cm.Histories->Find(OpStr(Format));
    if (!format) return;
    const bool flag = OpBool(Flag, false);
    TVeskNewHistory& history = format->History();
    // A negative start becomes 0, and count is cut to what remains. For example, with Size 10,
    // start 8 and count 5, count becomes 2; with start 12, count comes to -2 and nothing is shown.
    start = std::max<std::int64_t>(start, 0);
    if (start + count > history.Size()) count = history.Size() - start;
    if (count <= 0) return;
    // Only the first layout parameter follows the flag; the box's current Y parameter is kept.
    box->SetLayoutParams(flag ? 1 : 0, box->LayoutY0());
    history.Show(static_cast<std::int32_t>(start), static_cast<std::int32_t>(count), *box);
}

void TComClrHist::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    if (cm.Histories) cm.Histories->ClearAll();
}

void TComEntryHist::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    if (!cm.Histories) return;
    // The format is made if it is missing, even when no component is found.
    TVeskHistoryFormat& format = cm.Histories->GetOrCreate(OpStr(this->Format));
    const TObjectId id = cm.Components().FindComponent(OpStr(Component));
    // Without the component, the format is reset rather than left with its old settings.
    if (id == kNoObject) {
        format.ResetSettings();
        return;
    }
    TParamInt v;
    // Reuses one TParamInt for every property read.
    auto read = [&](int prop) {
        cm.Components().GetProp(v, id, prop);
        return v.AsInt();
    };
    format.FontHeight = read(PR_FONTHEIGHT);
    format.BorderWidth = read(PR_FONTBORDER);
    format.ShadowWidth = read(PR_FONTSHADOW);
    format.Width = read(PR_WIDTH);
    format.Height = read(PR_HEIGHT);
    format.LineSpacing = read(PR_LINESPACE);
}

void TComClrRead::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    cm.Components().ReadMarks().Clear();
}

}  // namespace vesk
