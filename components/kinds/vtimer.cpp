/*
 * Runs the timer's frame-driven ticking and persistence. Each update compares the owner's frame
 * clock with start_, advances start_ by one interval per tick, and queues the notify page unless
 * an entry is already waiting. Changing the page, interval or pause goes through Restart, which
 * drops waiting entries and restarts the interval. Loading also restarts the interval from the
 * current clock.
 */
#include "components/kinds/vtimer.h"

#include "common/stream_io.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"

namespace vesk {

// Without an owner the clock reads 0, so an unowned timer never sees time pass.
std::int64_t TVeskTimer::Now() const { return Owner() ? Owner()->FrameClock() : 0; }

void TVeskTimer::Restart() {
    // Waiting entries can only be found by the timer's id, so a timer without one only resets its
    // start.
    if (Owner() && Id() != kNoObject) Owner()->EventQueue().RemovePendingFrom(Id(), PR_ONNOTIFY);
    start_ = Now();
}

void TVeskTimer::SetOnNotify(const std::string& v) {
    onNotify_ = v;
    Restart();
}

void TVeskTimer::SetDelay(const std::int32_t& v) {
    interval_ = v;
    Restart();
}

void TVeskTimer::SetPaused(const bool& v) {
    if (v == paused_) return;
    paused_ = v;
    Restart();
}

bool TVeskTimer::Update(std::int32_t) {
    if (!Owner()) return false;
    const bool waiting = Owner()->IsWaiting(*this, PR_ONNOTIFY);
    // An auto-scrapping timer that has fired asks to be destroyed once its page is no longer
    // waiting, and it never ticks again.
    if (fired_ && autoScrap_) return !waiting;
    if (interval_ < 0 || paused_) return false;
    // With interval 100, start 0 and a clock of 250, it fires and start becomes 100. The next
    // update sees 150 and fires again, start 200; the one after sees 50 and waits.
    if (interval_ != 0 && Now() - start_ < interval_) return false;
    // Ticks missed while the frames were slow are caught up one per update.
    start_ += interval_;
    // The tick is still used up while an entry waits, so missed ticks are dropped, not stacked.
    if (!waiting) {
        RaiseEvent(onNotify_, PR_ONNOTIFY, {}, false);
        fired_ = true;
    }
    return false;
}

void TVeskTimer::SaveToStream(TStream& s) const {
    TVeskComponent::SaveToStream(s);
    WriteString(s, onNotify_);
    WriteInt32(s, interval_);
    WriteFlag(s, paused_);
    WriteFlag(s, autoScrap_);
    WriteFlag(s, fired_);
}

void TVeskTimer::LoadFromStream(TStream& s, int version) {
    TVeskComponent::LoadFromStream(s, version);
    onNotify_ = ReadString(s);
    interval_ = ReadInt32(s);
    paused_ = ReadFlag(s);
    if (version > 103) {
        autoScrap_ = ReadFlag(s);
        fired_ = ReadFlag(s);
    }
    // Ticking resumes from the moment of loading, not from the saved start.
    start_ = Now();
}

}  // namespace vesk
