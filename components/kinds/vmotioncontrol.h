#pragma once

#include <string>

#include "components/objects/vcontrol.h"

namespace vesk {

// A control whose PR_SOURCE may be a motion file that moves it (boxes and
// captions), with the pages and flags that go with playing it.
class TVeskMotionControl : public TVeskControl {
public:
    using TVeskControl::TVeskControl;

    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }
    std::string GetSource() const override { return source_; }
    // A motion file (".vkm") starts a motion; any source drops the old one.
    void SetSource(const std::string& v) override;
    bool GetRepeat() const override { return repeat_; }
    // Switched on, plays an ended motion again.
    void SetRepeat(const bool& v) override;
    bool GetAutoScrap() const override { return autoScrap_; }
    void SetAutoScrap(const bool& v) override { autoScrap_ = v; }
    std::string GetOnPlayEnd() const override { return onPlayEnd_; }
    void SetOnPlayEnd(const std::string& v) override { onPlayEnd_ = v; }
    bool GetPaused() const override { return paused_; }
    void SetPaused(const bool& v) override { paused_ = v; }

protected:
    // PR_ONIDLE, source, repeat, auto-destroy (bytes), PR_ONPLAYEND,
    // paused (byte): the run both kinds store in this order.
    void SaveMotionFields(TStream& s) const;
    // Reads the run; the source takes effect through ApplySource.
    void LoadMotionFields(TStream& s);
    // Sets the source and starts its motion afresh (loading plays a motion
    // again from its start).
    void ApplySource(const std::string& v);

private:
    std::string onIdle_, source_;
    bool repeat_ = false, autoScrap_ = false;
    std::string onPlayEnd_;
    bool paused_ = false;
};

}  // namespace vesk
