/*
 * Stops or replays sound and video components. The stop command either destroys the component at
 * once or starts a fade-out and remembers its id, and Execute can then hold the flow on its index
 * until that component is gone. Ids are not saved: SaveState writes the component's name, and the
 * first Execute after LoadState looks it up again. The replay command just restarts a named
 * component.
 */
#include "script/com_media.h"

#include <utility>

#include "common/stream_io.h"
#include "components/kinds/sound_items.h"
#include "components/registry/vbaselist.h"
#include "script/callman.h"
#include "script/com_wait.h"

namespace vesk {

namespace {

// Whether the media component's file can still be read (CD tracks always).
bool SourceHeld(const TVeskBaseList& registry, const TVeskObject& media) {
    // A CD track name counts as held without any file check. Without a file manager, other sources
    // count as unreadable.
    const std::string source = media.GetSource();
    if (IsCdName(source)) return true;
    const TVrFileManager* files = registry.Media().Files;
    return files && files->Exists(source);
}

}  // namespace

void TComMovieStop::Enter(TCallMan& cm) {
    HoldEvents = OpBool(Hold, false);
    Waiting = false;
    target_ = kNoObject;
    loadedName_.clear();
    registry_ = cm.Components().Registry();
    const std::string name = OpStr(Component);
    if (name.empty() || !registry_) return;
    auto* media = dynamic_cast<TVeskComponent*>(registry_->FindComponent(name));
    if (!media) return;
    const std::int32_t fade = OpInt(Fade, 0);
    if (fade > 0) {
        // A fade starts only for a readable source in play state 0 or 1. Otherwise target_ stays
        // kNoObject, so the command does not wait.
        if (SourceHeld(*registry_, *media) && (media->PlayState() == 0 || media->PlayState() == 1)) {
            media->SetDelay(fade);
            media->SetPlayState(3);
            target_ = media->Id();
        }
    } else {
        // A fade of 0 or less stops the component and destroys it straight away.
        media->SetPlayState(2);
        registry_->Destroy(*media);
    }
    // Defaults to the false set above when the wait op yields nothing.
    Waiting = OpBool(WaitOp, Waiting);
}

void TComMovieStop::Execute(TCallMan& cm) {
    registry_ = cm.Components().Registry();
    if (!loadedName_.empty() && registry_) {
        // The exchange empties loadedName_, so the loaded name is resolved only once.
        const TVeskObject* obj = registry_->FindComponent(std::exchange(loadedName_, {}));
        target_ = obj ? obj->Id() : kNoObject;
    }
    // Waits only while a fade target is known, Waiting is set and the target still exists in the
    // registry.
    if (target_ != kNoObject && Waiting && registry_ && registry_->FindById(target_)) return;
    ++cm.CommandIndex;
}

void TComMovieStop::SaveState(TStream& s) {
    WriteStateVersion(s);
    // The pending loaded name is kept when no live target is known, so saving before the first
    // Execute does not lose it.
    std::string name = loadedName_;
    if (registry_ && target_ != kNoObject)
        if (const TVeskObject* obj = registry_->FindById(target_)) name = obj->Name();
    WriteString(s, name);
    WriteFlag(s, Waiting);
    WriteFlag(s, HoldEvents);
}

void TComMovieStop::LoadState(TStream& s) {
    const int version = ReadStateVersion(s);
    target_ = kNoObject;
    loadedName_ = ReadString(s);
    Waiting = ReadFlag(s);
    // Records older than 100 have no hold flag, so HoldEvents keeps its value.
    if (version >= 100) HoldEvents = ReadFlag(s);
}

void TComMediaPlay::Execute(TCallMan& cm) {
    ++cm.CommandIndex;
    TVeskBaseList* registry = cm.Components().Registry();
    const std::string name = OpStr(Component);
    if (!registry || name.empty()) return;
    if (auto* media = dynamic_cast<TVeskComponent*>(registry->FindComponent(name))) media->Replay();
}

}  // namespace vesk
