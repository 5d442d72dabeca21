/*
 * Game resets: Reset clears the components, variables and game tables and restarts at a page,
 * while PCReset, with All set, unwinds every call frame and restarts; without it, it redirects
 * only the non-event frame beneath the first event frame. Both start the flow at PageName and then
 * set CommandIndex to Target.
 */
#include "script/com_reset.h"

#include "db/db_manager.h"
#include "script/callman.h"
#include "values/param_collection.h"

namespace vesk {

void TComReset::Execute(TCallMan& cm) {
    cm.Components().DeleteAll();
    cm.Vars().ResetVariables();
    if (cm.Tables) cm.Tables->ResetGame();
    if (cm.ResetOthers) cm.ResetOthers();
    // Target is set after Start so that it is the index the restarted flow runs from.
    cm.Start(PageName);
    cm.CommandIndex = Target;
}

void TComPCReset::Execute(TCallMan& cm) {
    if (All) ResetAll(cm);
    else Redirect(cm);
}

void TComPCReset::ResetAll(TCallMan& cm) {
    TParamCollection& vars = cm.Vars();
    // The depth equal to the stack's count is the running flow's own level, which sits above every
    // stored frame.
    vars.DeleteOwnedBy(cm.Stack.Count());
    for (int d = cm.Stack.Count() - 1; d >= 0; --d) {
        vars.DeleteOwnedBy(d);
        TStack& frame = cm.Stack.At(d);
        // Frames sent by an event, and frames whose flow never entered its command, have nothing
        // to abort.
        if (frame.Sender != kNoObject || !frame.Entered) continue;
        // The command the frame's flow was in the middle of is abandoned.
        try {
            TPage* page = cm.GetPage(frame.PageName, false);
            // A page that cannot be found raises, and that frame is passed over so the remaining
            // frames still unwind.
            if (page->Inside(frame.ReturnIndex)) page->Command(frame.ReturnIndex).Abort(cm);
        } catch (const std::exception&) {
        }
    }
    cm.Start(PageName);
    cm.CommandIndex = Target;
    cm.Components().EventQueue().Clear();
}

void TComPCReset::Redirect(TCallMan& cm) {
    TParamCollection& vars = cm.Vars();
    vars.DeleteOwnedBy(cm.Stack.Count());
    int e = -1;
    for (int d = 0; d < cm.Stack.Count(); ++d)
        if (cm.Stack.At(d).Sender != kNoObject) {
            e = d;
            break;
        }
    // With no event frame stored, the running flow counts as the event when it has a sender name,
    // and e becomes the stack's count.
    if (e < 0 && !cm.SenderName().empty()) e = cm.Stack.Count();
    TStack* main = nullptr;
    // This searches below the event frame for the nearest frame not sent by an event. For example,
    // with three frames where frame 1 has a sender and frame 0 has none, frame 0 is redirected.
    for (int d = e - 1; d >= 0; --d)
        if (cm.Stack.At(d).Sender == kNoObject) {
            main = &cm.Stack.At(d);
            vars.DeleteOwnedBy(d);
            break;
        }
    if (main) {
        main->PageName = PageName;
        main->ReturnIndex = Target;
        main->Entered = false;
        main->ResultName.clear();
        main->Args.clear();
        main->State.reset();
        // The current flow steps past this command, and the redirected frame takes PageName at
        // Target when it is returned to.
        ++cm.CommandIndex;
    } else {
        cm.CurrentPage = cm.GetPage(PageName, true);
        cm.CommandIndex = Target;
    }
    TTimerList& queue = cm.Components().EventQueue();
    queue.RemoveRunning();
}

}  // namespace vesk
