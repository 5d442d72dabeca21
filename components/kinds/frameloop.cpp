/*
 * Keeps a looping frame position over a TFenkItem's frames: Start selects frame 0, and Advance
 * spends elapsed milliseconds against each frame's Delay.
 */
#include "components/kinds/frameloop.h"

#include "components/registry/fenkcollection.h"

namespace vesk {

void TFrameLoop::Start(const TFenkItem* frames) {
    const bool any = frames && frames->FrameCount() > 0;
    Index = any ? 0 : -1;
    Remain = any ? frames->Frame(0).Delay : 0;
}

bool TFrameLoop::Advance(const TFenkItem* frames, std::int32_t elapsedMs) {
    if (!frames || Index < 0 || Index >= frames->FrameCount()) return false;
    const std::int32_t count = frames->FrameCount();
    const std::int32_t before = Index;
    if (Remain > 0) Remain -= elapsedMs;
    // Delays 100 and 50, Remain 30, 100 ms elapse: -70, frame 1 at -20, wrap to frame 0 at 100.
    while (Remain < 1) {
        Index = (Index + 1) % count;
        if (Index == 0) Remain = 0;
        Remain += frames->Frame(Index).Delay;
    }
    return Index != before;
}

}  // namespace vesk
