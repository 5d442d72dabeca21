#include "media/mmtimer.h"

#include <algorithm>
#include <chrono>

#include "platform/thread_priority.h"

namespace vesk {

TMMTimer::TMMTimer(TCallback callback, bool threaded) : callback_(std::move(callback)) {
    if (threaded) thread_ = std::thread([this] { Run(); });
}

TMMTimer::~TMMTimer() {
    {
        std::lock_guard guard(lock_);
        terminate_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void TMMTimer::SetInterval(int ms) {
    std::lock_guard guard(lock_);
    interval_ = std::max(1, ms);
}

void TMMTimer::SetEnabled(bool enabled) {
    {
        std::lock_guard guard(lock_);
        enabled_ = enabled;
        if (!enabled) early_.reset();
    }
    wake_.notify_all();
}

void TMMTimer::WakeWithin(int ms) {
    const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(1, ms));
    {
        std::lock_guard guard(lock_);
        if (early_ && *early_ <= at) return;
        early_ = at;
    }
    wake_.notify_all();
}

bool TMMTimer::Enabled() const {
    std::lock_guard guard(lock_);
    return enabled_;
}

void TMMTimer::Hold() {
    std::unique_lock guard(lock_);
    ++holds_;
    idle_.wait(guard, [this] { return !running_; });
}

void TMMTimer::Release() {
    {
        std::lock_guard guard(lock_);
        if (holds_ > 0) --holds_;
    }
    wake_.notify_all();
}

void TMMTimer::Pump() {
    {
        std::lock_guard guard(lock_);
        if (!enabled_ || holds_ > 0 || thread_.joinable()) return;
    }
    callback_();
}

void TMMTimer::Run() {
    using Clock = std::chrono::steady_clock;
    // Ticks that wait behind busy threads come late: ask to run at once.
    platform::RunThreadPromptly();
    std::unique_lock guard(lock_);
    // Ticks keep to a grid of the interval, so a late wake-up does not push
    // every later tick back; after the timer was off the grid starts anew.
    Clock::time_point due{};
    bool restart = true;
    while (!terminate_) {
        if (!enabled_) {
            wake_.wait(guard);
            restart = true;
            continue;
        }
        const auto interval = std::chrono::milliseconds(interval_);
        if (restart || due + interval < Clock::now()) due = Clock::now() + interval;
        restart = false;
        // Disabling, ending or an earlier wake cuts the wait short; a hold
        // does not move the grid: a tick that falls in it runs when the
        // hold is released.
        const Clock::time_point wakeAt = early_ && *early_ < due ? *early_ : due;
        if (wake_.wait_until(guard, wakeAt,
                             [&] { return terminate_ || !enabled_ || (early_ && *early_ < wakeAt); }))
            continue;
        if (wakeAt == due) due += interval;
        early_.reset();
        wake_.wait(guard, [this] { return terminate_ || !enabled_ || holds_ == 0; });
        if (terminate_ || !enabled_) continue;
        running_ = true;
        guard.unlock();
        callback_();
        guard.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace vesk
