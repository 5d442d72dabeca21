#pragma once

#include <string>

#include "media/media_managers.h"
#include "media/wavout.h"

namespace vesk {

// A read-only stream over one of the plug-in's decoding streams.
class TOggStream final : public TStream {
public:
    TOggStream(const TVeskApi& api, TVeskHandle handle) : api_(api), handle_(handle) {}
    ~TOggStream() override { api_.veskOggStrmanDel(handle_); }

    std::int64_t Read(void* buffer, std::int64_t count) override;
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t offset, SeekOrigin origin) override;
    std::int64_t Size() override { return api_.veskOggStrGetSize(handle_); }

private:
    const TVeskApi& api_;
    TVeskHandle handle_;
};

// An Ogg or WAV sound decoded by the plug-in and played by the player's
// wave-out engine (DirectSound option off).
class TOggWaveItem final : public TDMediaItem {
public:
    // Raises "サウンドデータが不正です" when the decoder rejects the data.
    TOggWaveItem(TOggManager& manager, const std::string& name);
    ~TOggWaveItem() override;

    bool GetAutoRepeat() override { return buffer_ && buffer_->Loop(); }
    void SetAutoRepeat(bool on) override;
    std::int32_t GetRepeatPos() override { return repeatMs_; }
    void SetRepeatPos(std::int32_t ms) override;
    std::int32_t GetPan() override { return pan_; }
    std::int32_t GetVolume() override { return volume_; }
    // The engine has no balance: the pan is kept and reported only.
    void SetPan(std::int32_t v) override { pan_ = v; }
    void SetVolume(std::int32_t v) override;
    std::int32_t GetPosition() override;
    void SetPosition(std::int32_t ms) override;
    std::int32_t GetLength() override;
    bool IsEnded() override;
    bool IsPlaying() override;
    bool IsPaused() override { return buffer_ && buffer_->Paused(); }
    void Play() override;
    void Pause() override;

private:
    std::int64_t BytesOf(std::int32_t ms) const;

    TOggManager& manager_;
    TVeskHandle handle_ = 0;  // the decoding stream, owned by the buffer's stream
    TWavBuffer* buffer_ = nullptr;
    double bytesPerMs_ = 0;
    std::int32_t volume_ = 0, pan_ = 0, repeatMs_ = 0;
};

}  // namespace vesk
