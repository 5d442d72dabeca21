/*
 * Turns SIGTERM, SIGHUP and SIGINT into a flag for CloseSignalled while a TCloseSignals lives. The
 * constructor blocks them on the calling thread and starts a watcher that collects them with
 * sigtimedwait. The first signal sets the flag, and a second ends the process at once with status
 * 128 plus its number. The destructor stops the watcher, then restores the old mask.
 */
#include "platform/close_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <thread>

namespace vesk::platform {

namespace {

std::atomic<bool> signalled{false};

sigset_t CloseSet() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    sigaddset(&set, SIGINT);
    return set;
}

}  // namespace

struct TCloseSignals::TWatch {
    sigset_t previous;
    std::atomic<bool> stop{false};
    std::thread thread;
};

TCloseSignals::TCloseSignals() : watch_(std::make_unique<TWatch>()) {
    const sigset_t set = CloseSet();
    // The signals are blocked before the thread starts, so the thread inherits the mask and the
    // signals wait to be collected instead of running their default actions.
    pthread_sigmask(SIG_BLOCK, &set, &watch_->previous);
    watch_->thread = std::thread([w = watch_.get(), set] {
        // Polled so that the destructor can end the wait.
        const timespec step{0, 50 * 1000 * 1000};
        while (!w->stop.load()) {
            const int sig = sigtimedwait(&set, nullptr, &step);
            if (sig <= 0) continue;
            if (signalled.exchange(true)) _exit(128 + sig);
        }
    });
}

TCloseSignals::~TCloseSignals() {
    watch_->stop = true;
    watch_->thread.join();
    pthread_sigmask(SIG_SETMASK, &watch_->previous, nullptr);
}

bool CloseSignalled() { return signalled.load(); }

}  // namespace vesk::platform
