#include "media/mmtimer.h"

#include <algorithm>
#include <chrono>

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
    std::unique_lock guard(lock_);
    while (!terminate_) {
        if (!enabled_ || holds_ > 0) {
            wake_.wait(guard);
            continue;
        }
        // A change of state (disable, hold, end) cuts the wait short and is
        // looked at afresh; only a full interval runs the callback.
        const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(interval_);
        if (wake_.wait_until(guard, due, [this] { return terminate_ || !enabled_ || holds_ > 0; })) continue;
        running_ = true;
        guard.unlock();
        callback_();
        guard.lock();
        running_ = false;
        idle_.notify_all();
    }
}

}  // namespace vesk
