/*
 * Runs a screen flip over several calls. Enter moves components off the active base by a name
 * list, snapshots the screen and switches the active base with a wipe; Execute then drives the
 * wipe's position from the play clock. phase_ steps 0 → 1 → 2 across the calls, stays at 2 until
 * the wipe's duration has passed, and then Finish forces the switch, removes the snapshot,
 * optionally clears the left base and steps the index on. Enter sets phase_ to 3 when the flip
 * does not yield, so the first call finishes at once. The snapshot and wipe are not saved, so the
 * first Execute after LoadState builds them again from the saved settings and shownMs_.
 */
#include <algorithm>

#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/kinds/kinds.h"
#include "components/registry/vbaselist.h"
#include "script/callman.h"
#include "script/com_flip.h"
#include "script/com_wait.h"
#include "transitions/wipe.h"
#include "transitions/wipe_kinds.h"

namespace vesk {

namespace {

// The state layout that adds the phase and the transition to hold-events
// and Clear.
constexpr int kStateWithTransition = 101;

// Yields nullopt when the op evaluates to nothing, which keeps "not given" apart from zero.
std::optional<std::int32_t> OptionalInt(const TOpList& op) {
    const TCustomParam* v = EvalOp(op);
    return v ? std::optional(v->AsInt()) : std::nullopt;
}

void WriteOptionalInt(TStream& s, const std::optional<std::int32_t>& v) {
    // The flag and the integer are both written in every case (0 when absent), so the record
    // layout does not depend on the value.
    WriteFlag(s, v.has_value());
    WriteInt32(s, v.value_or(0));
}

std::optional<std::int32_t> ReadOptionalInt(TStream& s) {
    const bool present = ReadFlag(s);
    // The integer is read even when absent, to stay in step with WriteOptionalInt.
    const std::int32_t v = ReadInt32(s);
    return present ? std::optional(v) : std::nullopt;
}

}  // namespace

void TComFlip::Enter(TCallMan& cm) {
    phase_ = 0;
    wipeMade_ = false;
    shownMs_ = 0;
    resume_ = false;
    // The value is first cut to a byte (258 becomes 2, for example), and any kind past
    // WP_BLOCKRANDOM then falls back to WP_NONE.
    const std::int32_t kind = static_cast<std::uint8_t>(OpInt(WipeKind, 0));
    wipeKind_ = static_cast<std::uint8_t>(kind > WP_BLOCKRANDOM ? WP_NONE : kind);
    const TCustomParam* duration = EvalOp(Duration);
    // A missing duration gives 1 ms and no yield. A duration of 0 or less also gives no yield,
    // with durationMs_ raised to 1.
    const std::int32_t ms = duration ? duration->AsInt() : 1;
    durationMs_ = std::max(ms, 1);
    yields_ = duration && ms > 0;
    wipeFlag_ = OpBool(Transition, false);
    holdEvents_ = OpBool(Hold, false);
    clear_ = OpBool(Clear, false);
    const TCustomParam* mode = EvalOp(SelectMode);
    const int m = mode ? mode->AsInt() : -1;
    std::vector<std::string> listed;
    for (const TOpList& op : Names)
        if (const TCustomParam* v = EvalOp(op)) AppendTextLines(v->AsStr(), listed);

    TVeskBaseList* registry = cm.Components().Registry();
    // Without a select mode or a registry nothing moves. phase_ stays 0, so Execute still takes
    // its three steps before finishing.
    if (!mode || !registry) return;
    // Only a yielding flip makes a snapshot. A non-yielding one jumps to phase 3 and just moves
    // components.
    if (!yields_) phase_ = 3;
    else registry->MakeSnapshot();
    TVeskBase& active = registry->ActiveBase();
    // The loop runs from last to first because SetParent takes the child out of this base.
    for (int i = active.ChildCount() - 1; i >= 0; --i) {
        TVeskControl* child = active.Child(i);
        if (child->Name() == TVeskBaseList::kSnapshotName) continue;
        // A component pending destruction has no name and is never listed.
        const bool named = !child->Name().empty() &&
                           std::find(listed.begin(), listed.end(), child->Name()) != listed.end();
        // Mode 1 moves the listed components and mode 0 the unlisted ones; any other mode moves
        // none.
        if ((m == 1 && named) || (m == 0 && !named)) child->SetParent(&registry->InactiveBase());
    }
    if (phase_ == 3) return;
    // The parameters and the mask are evaluated only for a transition that
    // takes them.
    TCustomWipe* made = registry->SwitchActive(registry->ActiveIndex(), wipeKind_, wipeFlag_, durationMs_, true);
    // When no wipe is made, wipeMade_ stays false, so Resume after a load rebuilds nothing and
    // phase 2 falls through to Finish.
    if (!made) return;
    param1_ = OptionalInt(Param1);
    param2_ = OptionalInt(Param2);
    const TCustomParam* maskName = EvalOp(MaskSource);
    mask_ = maskName ? std::optional(maskName->AsStr()) : std::nullopt;
    wipeMade_ = true;
    StartWipe(*registry, *made, 0);
}

void TComFlip::StartWipe(TVeskBaseList& registry, TCustomWipe& wipe, std::int32_t position) {
    if (param1_) wipe.SetParam(0, *param1_);
    if (param2_) wipe.SetParam(1, *param2_);
    if (mask_) wipe.SetMaskName(*mask_);
    registry.StartTransition();
    // The position is set on the transition the registry now holds, not on the wipe passed in.
    if (TCustomWipe* started = registry.Transition()) started->Position = position;
}

void TComFlip::Resume(TCallMan& cm, TVeskBaseList& registry) {
    resume_ = false;
    // Rebuilds only when Enter had made a wipe and none is running, which is the case right after
    // LoadState.
    if (!wipeMade_ || registry.Transition()) return;
    registry.MakeSnapshot();
    if (TCustomWipe* w = registry.SwitchActive(registry.ActiveIndex(), wipeKind_, wipeFlag_, durationMs_, true))
        StartWipe(registry, *w, shownMs_);
    // start_ is moved back by the time already shown, so the clock carries on. For example, at
    // clock 10000 with shownMs_ 400, start_ becomes 9600.
    start_ = cm.Host().PlayClock() - static_cast<std::uint32_t>(shownMs_);
}

void TComFlip::Execute(TCallMan& cm) {
    TVeskBaseList* registry = cm.Components().Registry();
    if (resume_ && registry) Resume(cm, *registry);
    switch (phase_) {
    case 0:
        phase_ = 1;
        return;
    case 1:
        start_ = cm.Host().PlayClock();
        phase_ = 2;
        return;
    case 2:
        if (TCustomWipe* w = registry ? registry->Transition() : nullptr) {
            // The unsigned difference stays correct across a wrap of the clock.
            const std::uint32_t elapsed = cm.Host().PlayClock() - start_;
            // A negative Duration counts as 0 and finishes at once.
            if (elapsed < static_cast<std::uint32_t>(std::max(w->Duration, 0))) {
                // Kept so that a save made now resumes the wipe at this point.
                shownMs_ = static_cast<std::int32_t>(elapsed);
                w->Position = shownMs_;
                return;
            }
        }
        [[fallthrough]];
    default:
        Finish(cm, false);
        ++cm.CommandIndex;
        return;
    }
}

// An abort also destroys cabinets left on the inactive base, which a normal finish keeps.
void TComFlip::Abort(TCallMan& cm) {
    resume_ = false;
    Finish(cm, true);
}

void TComFlip::Finish(TCallMan& cm, bool withCabinets) {
    TVeskBaseList* registry = cm.Components().Registry();
    if (!registry) return;
    // Forced: the transition, whatever it reached, ends with the switch.
    registry->SwitchActive(registry->ActiveIndex() ^ 1, WP_NONE, false, 0, true);
    if (TVeskObject* snapshot = registry->FindByName(TVeskBaseList::kSnapshotName)) registry->Destroy(*snapshot);
    if (!clear_) return;
    TVeskBase& left = registry->InactiveBase();
    // Runs from last to first because Destroy takes the children out of the base.
    for (int i = left.ChildCount() - 1; i >= 0; --i) {
        TVeskControl* child = left.Child(i);
        if (withCabinets || child->CompoType() != LT_CABINET) registry->Destroy(*child);
    }
}

void TComFlip::SaveState(TStream& s) {
    // The field order here must match LoadState exactly.
    WriteStateVersion(s, kStateWithTransition);
    WriteFlag(s, holdEvents_);
    WriteFlag(s, clear_);
    WriteInt32(s, phase_);
    WriteFlag(s, yields_);
    WriteFlag(s, wipeMade_);
    WriteByte(s, wipeKind_);
    WriteFlag(s, wipeFlag_);
    WriteInt32(s, durationMs_);
    WriteOptionalInt(s, param1_);
    WriteOptionalInt(s, param2_);
    WriteFlag(s, mask_.has_value());
    WriteString(s, mask_.value_or(std::string()));
    WriteInt32(s, shownMs_);
}

void TComFlip::LoadState(TStream& s) {
    const int version = ReadStateVersion(s);
    // Records older than 100 carry none of these fields, and those before kStateWithTransition
    // carry only the two flags. The other members then keep their current values.
    if (version < 100) return;
    holdEvents_ = ReadFlag(s);
    clear_ = ReadFlag(s);
    if (version < kStateWithTransition) return;
    const std::int32_t phase = ReadInt32(s);
    // An out-of-range phase becomes 3, so the next Execute finishes the flip.
    phase_ = phase >= 0 && phase <= 3 ? phase : 3;
    yields_ = ReadFlag(s);
    wipeMade_ = ReadFlag(s);
    const std::uint8_t kind = ReadByte(s);
    wipeKind_ = kind > WP_BLOCKRANDOM ? std::uint8_t(WP_NONE) : kind;
    wipeFlag_ = ReadFlag(s);
    durationMs_ = std::max(ReadInt32(s), 1);
    param1_ = ReadOptionalInt(s);
    param2_ = ReadOptionalInt(s);
    const bool hasMask = ReadFlag(s);
    std::string mask = ReadString(s);
    mask_ = hasMask ? std::optional(std::move(mask)) : std::nullopt;
    // Clamped to the duration read just above, so the resumed position never passes the wipe's
    // end.
    shownMs_ = std::clamp(ReadInt32(s), 0, durationMs_);
    // The next Execute rebuilds the snapshot and the wipe through Resume.
    resume_ = true;
}

}  // namespace vesk
