#pragma once

#include <cstdint>
#include <string>

#include "components/kinds/kinds.h"
#include "components/objects/vcomponent.h"

namespace vesk {

// The timer (kind TIMER, "タイマー"): queues its PR_ONNOTIFY page once per
// PR_DELAY milliseconds of the frame clock, but never a second entry while
// one is still waiting to run. A negative interval stops it; 0 ticks in
// every update. With PR_AUTOSCRAP it fires once and goes as soon as its
// page has started.
class TVeskTimer : public TVeskComponent {
public:
    using TVeskComponent::TVeskComponent;
    std::uint8_t CompoType() const override { return LT_TIMER; }

    // Setting the page or the interval, or changing the pause, drops the
    // timer's waiting entries and starts the interval anew.
    std::string GetOnNotify() const override { return onNotify_; }
    void SetOnNotify(const std::string& v) override;
    std::int32_t GetDelay() const override { return interval_; }
    void SetDelay(const std::int32_t& v) override;
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override;
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }

    // Whether it has queued its page at least once.
    bool Fired() const { return fired_; }

    bool Update(std::int32_t elapsedMs) override;
    void SaveToStream(TStream& s) const override;
    void LoadFromStream(TStream& s, int version) override;

private:
    std::int64_t Now() const;
    void Restart();

    std::string onNotify_;
    std::int32_t interval_ = 0;
    bool paused_ = false, autoScrap_ = false, fired_ = false;
    std::int64_t start_ = 0;  // on the registry's frame clock
};

}  // namespace vesk
