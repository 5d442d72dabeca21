#pragma once

#include <atomic>
#include <memory>

// Signals that ask the player to end: SIGTERM (a desktop logging out),
// SIGHUP (a terminal closing) and SIGINT (Ctrl+C).
namespace vesk::platform {

// While it exists, the three signals are blocked in the creating thread
// and every thread it starts afterwards (create it before any other
// thread), and a thread of its own waits for them. The first one sets
// CloseSignalled(), which the frame loop answers by closing as its close
// box does without asking; a second one ends the process at once with the
// status 128 + the signal's number.
class TCloseSignals {
public:
    TCloseSignals();
    ~TCloseSignals();
    TCloseSignals(const TCloseSignals&) = delete;
    TCloseSignals& operator=(const TCloseSignals&) = delete;

private:
    struct TWatch;
    std::unique_ptr<TWatch> watch_;
};

// Whether one of the signals arrived.
bool CloseSignalled();

}  // namespace vesk::platform
