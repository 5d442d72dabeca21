#include "components/kinds/vpropmotion.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

#include "common/error.h"
#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"

namespace vesk {

Extended TVeskPropMotion::ValueAt(std::uint8_t mode, Extended start, Extended target, std::int32_t e,
                                  std::int32_t l, bool& finished) {
    finished = false;
    if (e == 0) return start;
    const std::int64_t last = std::int64_t{l} - 1;
    // l > 0 holds whenever 0 < e < l - 1; a negative elapsed time from a
    // damaged save must not divide by a duration of 0.
    if (e < last && l > 0) {
        constexpr Extended pi = std::numbers::pi_v<Extended>;
        const Extended span = target - start;
        switch (mode) {
            case MT_INC: return target - std::sin(static_cast<Extended>(last - e) * pi / 2 / l) * span;
            case MT_DEC: return start + std::sin(static_cast<Extended>(e) * pi / 2 / l) * span;
            default: return start + span * e / l;
        }
    }
    finished = true;
    return target;
}

TVeskObject* TVeskPropMotion::Target() {
    TVeskBaseList* owner = Owner();
    if (found_) return owner->FindById(targetId_);
    // Looked up as scripts look components up: no bases, no system names.
    TVeskObject* target = IsSystemName(targetName_) || targetName_.empty() ? nullptr : owner->FindByName(targetName_);
    if (!target || propId_ >= kPropertyCount) return nullptr;
    found_ = true;
    targetId_ = target->Id();
    if (!startKnown_) {
        GetProp(value_, *target, propId_);
        start_ = value_.AsFloat();
        startKnown_ = true;
    }
    return target;
}

bool TVeskPropMotion::Update(std::int32_t elapsedMs) {
    if (paused_ || !Owner()) return false;
    TVeskObject* target = Target();
    if (!target) return true;
    bool finished = false;
    value_.SetFloat(ValueAt(mode_, start_, target_, elapsed_, duration_, finished));
    try {
        SetProp(*target, propId_, value_);
    } catch (const EVeskError&) {
        // A property no script may write (PR_APPEARX, PR_APPEARY).
        return true;
    }
    // Saturating: a damaged save may start it near the top of the range.
    elapsed_ = static_cast<std::int32_t>(
        std::min<std::int64_t>(std::int64_t{elapsed_} + std::max(0, elapsedMs), INT32_MAX));
    return finished;
}

void TVeskPropMotion::SaveToStream(TStream& s) const {
    TVeskComponent::SaveToStream(s);
    std::string name = targetName_;
    if (found_) {
        const TVeskObject* target = Owner() ? Owner()->FindById(targetId_) : nullptr;
        name = target ? target->Name() : std::string();
    }
    WriteString(s, name);
    WriteInt32(s, propId_);
    WriteExtended(s, target_);
    WriteInt32(s, duration_);
    WriteInt32(s, mode_);
    WriteExtended(s, start_);
    WriteInt32(s, elapsed_);
    WriteFlag(s, paused_);
}

void TVeskPropMotion::LoadFromStream(TStream& s, int version) {
    TVeskComponent::LoadFromStream(s, version);
    targetName_ = ReadString(s);
    propId_ = static_cast<std::uint8_t>(ReadInt32(s));
    target_ = ReadExtended(s);
    duration_ = ReadInt32(s);
    mode_ = static_cast<std::uint8_t>(ReadInt32(s));
    start_ = ReadExtended(s);
    elapsed_ = ReadInt32(s);
    paused_ = version > 125 && ReadFlag(s);
    found_ = false;
    // A motion that has written its start value goes on from the saved one;
    // one that never ran reads it from its target as a new motion does.
    startKnown_ = elapsed_ != 0;
}

}  // namespace vesk
