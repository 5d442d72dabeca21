#pragma once

#include <string>

#include "media/media_item.h"
#include "media/media_managers.h"

namespace vesk {

// A MIDI file played through its manager's sequencer. Only the current item
// controls the sequencer: Play makes an item current, loading its file;
// another item's Play takes the sequencer over. The item remembers its
// position, loop flag and volume for the time it is not current.
class TMidiItem final : public TDMediaItem {
public:
    TMidiItem(TMidiManager& manager, std::string name);
    // A current item stops the sequencer and closes its output.
    ~TMidiItem() override;

    bool GetAutoRepeat() override { return repeat_; }
    void SetAutoRepeat(bool on) override;
    std::int32_t GetVolume() override { return volume_; }
    // Controller 7 of every channel is scaled to v / 100 + 100 percent.
    void SetVolume(std::int32_t v) override;
    std::int32_t GetPosition() override;
    void SetPosition(std::int32_t ms) override;
    // The file's length, measured once with a sequence of its own.
    std::int32_t GetLength() override;
    bool IsEnded() override;
    bool IsPlaying() override;
    void Play() override;
    void Pause() override;
    bool IsMidi() const override { return true; }

    // The volume controller's percentage for a volume.
    static int VolumePercent(std::int32_t volume);

private:
    bool IsCurrent() const { return manager_.Current() == this; }
    bool ReadFile(std::vector<std::uint8_t>& bytes) const;

    TMidiManager& manager_;
    std::string name_;
    bool repeat_ = false;
    std::int32_t volume_ = 0;
    std::int32_t position_ = 0;  // where Play starts
    std::int32_t length_ = -1;   // not measured yet
};

}  // namespace vesk
