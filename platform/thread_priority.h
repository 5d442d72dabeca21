#pragma once

namespace vesk::platform {

// Asks the system to run the calling thread as soon as it wakes: a low
// real-time priority, for a thread that sleeps until events are due and
// must not wait behind busy ones. Only where the user may have it (root,
// or a real-time limit above 0); otherwise the thread keeps its ordinary
// priority and the answer is false. Threads and programs started from the
// thread do not inherit it. The thread must never spin.
bool RunThreadPromptly();

}  // namespace vesk::platform
