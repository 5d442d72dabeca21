#pragma once

#include <cstdint>

namespace vesk {

// The one interface through which sound, music and video components drive
// their media, whatever plays it. The base answers 0 or false and does
// nothing. Volume is in hundredths of a decibel (0 full, -10000 silence).
class TDMediaItem {
public:
    virtual ~TDMediaItem() = default;

    virtual bool GetAutoRepeat() { return false; }
    virtual void SetAutoRepeat(bool) {}
    virtual std::int32_t GetRepeatPos() { return 0; }
    virtual void SetRepeatPos(std::int32_t) {}
    virtual std::int32_t GetPan() { return 0; }
    virtual std::int32_t GetVolume() { return 0; }
    virtual void SetPan(std::int32_t) {}
    virtual void SetVolume(std::int32_t) {}
    virtual std::int32_t GetPosition() { return 0; }
    virtual void SetPosition(std::int32_t) {}
    virtual std::int32_t GetLength() { return 0; }
    // Playback has run out (the plug-in kinds report it once; see there).
    virtual bool IsEnded() { return false; }
    virtual bool IsPlaying() { return false; }
    virtual bool IsPaused() { return false; }
    virtual void Play() {}
    virtual void Pause() {}
    // MIDI items take volumes on their own scale (see the sound component's
    // level mapping and fades).
    virtual bool IsMidi() const { return false; }

    // Set by the item's manager on an item it paused when it suspended, so
    // that it plays again when the manager resumes.
    bool ResumeMark = false;
};

// The level of the player's own wave and CD back ends for a volume: linear
// from -5000 (silent) to 0 (full), as a fraction of full.
double LinearLevel(std::int32_t volume);

}  // namespace vesk
