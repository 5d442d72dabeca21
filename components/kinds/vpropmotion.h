#pragma once

#include <cstdint>
#include <string>

#include "components/kinds/kinds.h"
#include "components/objects/vcomponent.h"
#include "values/params.h"

namespace vesk {

// Easing of a property motion.
inline constexpr std::uint8_t MT_NORMAL = 0;  // "通常": even steps
inline constexpr std::uint8_t MT_INC = 1;     // "加速": slow start, fast end
inline constexpr std::uint8_t MT_DEC = 2;     // "減速": fast start, slow end

// The property motion (kind PROPMOTION, "プロパティモーション"): drives one
// numeric property of another component, found by name, from its value at
// the motion's first update to a target value over a duration, writing it
// through the property dispatch in every update, and goes once the target
// is reached, or when its target goes, or when the property id names no
// property. Only PR_PAUSED is a property of the motion itself; the rest is
// set by the PropMotion command.
class TVeskPropMotion : public TVeskComponent {
public:
    using TVeskComponent::TVeskComponent;
    std::uint8_t CompoType() const override { return LT_PROPMOTION; }

    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }

    const std::string& TargetName() const { return targetName_; }
    void SetTargetName(const std::string& name) { targetName_ = name; }
    std::uint8_t PropertyId() const { return propId_; }
    void SetPropertyId(std::uint8_t id) { propId_ = id; }
    Extended TargetValue() const { return target_; }
    void SetTargetValue(Extended v) { target_ = v; }
    std::int32_t MotionTime() const { return duration_; }
    void SetMotionTime(std::int32_t ms) { duration_ = ms; }
    std::uint8_t Mode() const { return mode_; }
    void SetMode(std::uint8_t mode) { mode_ = mode; }
    Extended StartValue() const { return start_; }
    std::int32_t Elapsed() const { return elapsed_; }

    // The value at elapsed time e of a motion from start to target over l
    // milliseconds, and whether e ends it.
    static Extended ValueAt(std::uint8_t mode, Extended start, Extended target, std::int32_t e, std::int32_t l,
                            bool& finished);

    bool Update(std::int32_t elapsedMs) override;
    void SaveToStream(TStream& s) const override;
    void LoadFromStream(TStream& s, int version) override;

private:
    // The target, found by name at the first update; nullptr when it went
    // or cannot be driven (the motion then goes).
    TVeskObject* Target();

    std::string targetName_;
    TObjectId targetId_ = kNoObject;
    bool found_ = false;
    // The start value is read from the target when it is found, unless a
    // saved game brought one along.
    bool startKnown_ = false;
    std::uint8_t propId_ = 255;
    Extended target_ = 0, start_ = 0;
    std::int32_t duration_ = 0;
    std::uint8_t mode_ = MT_NORMAL;
    std::int32_t elapsed_ = 0;
    bool paused_ = false;
    // Hands the values to the property dispatch, which converts them to the
    // property's type.
    TParamFloat value_;
};

}  // namespace vesk
