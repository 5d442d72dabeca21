#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "media/media_item.h"

namespace vesk {

class TCddaManager;

// A track of the audio CD ("CD_" and its number), read digitally from the
// drive by a thread of its own and played through the audio bus. Only the
// manager's current item plays; becoming current stops the one before.
// Positions and lengths go by whole seconds, as a drive's do. Without a
// drive holding the track the item is silent and its positions read 0.
class TCddaItem final : public TDMediaItem {
public:
    TCddaItem(TCddaManager& manager, int track);
    ~TCddaItem() override;

    bool GetAutoRepeat() override { return repeat_; }
    void SetAutoRepeat(bool on) override;
    std::int32_t GetVolume() override { return volume_; }
    void SetVolume(std::int32_t v) override;
    std::int32_t GetPosition() override;
    void SetPosition(std::int32_t ms) override;
    std::int32_t GetLength() override;
    bool IsEnded() override;
    bool IsPlaying() override;
    void Play() override;
    void Pause() override;

    // Gives up the drive: playing stops and the reading thread ends.
    void Release();

    TCddaItem(const TCddaItem&) = delete;
    TCddaItem& operator=(const TCddaItem&) = delete;

private:
    bool Current() const;
    bool Open();
    void Read(std::int64_t firstSector, std::int64_t sectors);
    // On the device's thread: the track's samples from the play position.
    void Mix(std::int16_t* out, int frames);

    TCddaManager& manager_;
    const int track_;
    std::int32_t volume_ = 0;
    std::int64_t lengthFrames_ = -1;  // -1 until the drive was asked

    std::mutex lock_;  // the fields below; the mix takes it on the device's thread
    std::vector<std::int16_t> samples_;  // the track as far as it has been read
    std::int64_t playFrame_ = 0;
    bool playing_ = false, ended_ = false, repeat_ = false;
    double level_ = 1.0;

    std::thread reader_;
    std::atomic<bool> stopReading_{false};
};

}  // namespace vesk
