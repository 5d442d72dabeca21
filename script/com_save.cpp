/*
 * Each command steps past itself before anything else, so the flow moves on even without a request
 * record. A missing slot operand gives slot 0, and a missing title gives an empty one.
 */
#include "script/com_save.h"

#include "script/callman.h"

namespace vesk {

void TComGameSave::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    TGameRequests* r = cm.Requests;
    if (!r) return;
    const TCustomParam* slot = EvalOp(Slot);
    r->Save = slot ? slot->AsInt() : 0;
    r->SavePage = ResumePage;
    r->SaveIndex = ResumeIndex;
    const TCustomParam* title = EvalOp(Title);
    r->SaveTitle = title ? title->AsStr() : std::string();
}

void TComGameLoad::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    if (!cm.Requests) return;
    const TCustomParam* slot = EvalOp(Slot);
    cm.Requests->Load = slot ? slot->AsInt() : 0;
}

}  // namespace vesk
