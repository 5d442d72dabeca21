#include "platform/thread_priority.h"

#include <pthread.h>
#include <sched.h>

namespace vesk::platform {

bool RunThreadPromptly() {
    // Low among real-time priorities: above every ordinary thread, below
    // the sound servers'.
    sched_param param{};
    param.sched_priority = 10;
    return pthread_setschedparam(pthread_self(), SCHED_FIFO | SCHED_RESET_ON_FORK, &param) == 0;
}

}  // namespace vesk::platform
