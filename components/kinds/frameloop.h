#pragma once

#include <cstdint>

namespace vesk {

class TFenkItem;

// The frames of a cached picture shown in a loop, as selection images and
// image captions play them: the current frame and the milliseconds it has
// left.
struct TFrameLoop {
    std::int32_t Index = -1;  // -1: no frame (no picture, or one without frames)
    std::int32_t Remain = 0;

    // Frame 0 with its full display time, or none when there is no frame.
    void Start(const TFenkItem* frames);
    // Takes elapsedMs off the frame's time (only while it is positive) and
    // steps on while the time is used up, back to frame 0 after the last (a
    // wrap drops the leftover time). True when the frame changed.
    bool Advance(const TFenkItem* frames, std::int32_t elapsedMs);
};

}  // namespace vesk
