#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace vesk {

// The sequencer's timer: a thread of its own that runs the callback every
// interval while it is enabled and not held. Holding is the handshake with
// the main thread: Hold waits until no callback runs and keeps the next one
// from starting until the matching Release, so the main thread can change
// what the callback reads. Holds nest.
//
// A timer made without a thread runs the callback only when Pump is called
// (a run whose clock advances with its frames drives it from its frame
// step). A disabled timer's thread sleeps until it is enabled, a held one's
// until it is released: it never wakes for nothing.
class TMMTimer {
public:
    using TCallback = std::function<void()>;

    TMMTimer(TCallback callback, bool threaded);
    // Terminates the thread, waking it, and waits for it.
    ~TMMTimer();
    TMMTimer(const TMMTimer&) = delete;
    TMMTimer& operator=(const TMMTimer&) = delete;

    // Milliseconds between callbacks (100 until set; at least 1).
    void SetInterval(int ms);
    // The next callback comes after `ms` (at least 1) when that is sooner
    // than the next tick of the interval, so work due between two ticks is
    // not left waiting for the later one; the grid of ticks stays where it
    // was. Disabling forgets it. A timer without a thread ignores it.
    void WakeWithin(int ms);
    void SetEnabled(bool enabled);
    bool Enabled() const;
    void Hold();
    void Release();
    // Without a thread: runs the callback once when enabled and not held.
    void Pump();

private:
    void Run();

    TCallback callback_;
    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    int interval_ = 100;
    std::optional<std::chrono::steady_clock::time_point> early_;
    bool enabled_ = false;
    int holds_ = 0;
    bool running_ = false;  // a callback is under way (the idle event is reset)
    bool terminate_ = false;
    std::thread thread_;
};

// Holds a timer for a scope.
class TTimerHold {
public:
    explicit TTimerHold(TMMTimer& timer) : timer_(timer) { timer_.Hold(); }
    ~TTimerHold() { timer_.Release(); }
    TTimerHold(const TTimerHold&) = delete;
    TTimerHold& operator=(const TTimerHold&) = delete;

private:
    TMMTimer& timer_;
};

}  // namespace vesk
