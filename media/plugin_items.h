#pragma once

#include <string>

#include "media/media_item.h"
#include "media/media_managers.h"

namespace vesk {

// The parts that the plug-in's sound kinds share: a handle (0 when the
// source could not be opened; the library answers 0 for it) and the memory
// of an end already reported.
class TPluginSoundItem : public TDMediaItem {
public:
    // IsEnded: true on the first call after the end, then false.
    bool IsEnded() override;

protected:
    TPluginSoundItem(TMediaManager& manager) : manager_(manager) {}
    const TVeskApi& Api() const { return manager_.Context().Dll->Api(); }
    virtual bool LibraryEnded() = 0;

    TMediaManager& manager_;
    TVeskHandle handle_ = 0;
    bool endReported_ = false;
};

// An Ogg or WAV sound played by the plug-in.
class TOggItem final : public TPluginSoundItem {
public:
    TOggItem(TMediaManager& manager, const std::string& name);
    ~TOggItem() override;

    bool GetAutoRepeat() override { return Api().veskOggGetAutoRepeat(handle_) != 0; }
    void SetAutoRepeat(bool on) override { Api().veskOggSetAutoRepeat(handle_, on ? -1 : 0); }
    std::int32_t GetRepeatPos() override { return Api().veskOggGetRepeatPos(handle_); }
    void SetRepeatPos(std::int32_t ms) override { Api().veskOggSetRepeatPos(handle_, ms); }
    std::int32_t GetPan() override { return Api().veskOggGetPan(handle_); }
    std::int32_t GetVolume() override { return Api().veskOggGetVol(handle_); }
    void SetPan(std::int32_t v) override { Api().veskOggSetPan(handle_, v); }
    void SetVolume(std::int32_t v) override { Api().veskOggSetVol(handle_, v); }
    std::int32_t GetPosition() override { return Api().veskOggGetPosition(handle_); }
    // Negative positions are 0; the memory of a reported end stays.
    void SetPosition(std::int32_t ms) override { Api().veskOggSetPosition(handle_, std::max(ms, 0)); }
    std::int32_t GetLength() override { return Api().veskOggGetLen(handle_); }
    bool IsPlaying() override { return Api().veskOggIsPlaying(handle_) != 0; }
    bool IsPaused() override { return Api().veskOggIsPaused(handle_) != 0; }
    void Play() override;
    void Pause() override { Api().veskOggPause(handle_); }

private:
    bool LibraryEnded() override { return Api().veskOggIsEnd(handle_) != 0; }
};

// Windows Media audio played by the plug-in from a copy in memory.
class TWmpItem final : public TPluginSoundItem {
public:
    TWmpItem(TMediaManager& manager, const std::string& name);
    ~TWmpItem() override;

    bool GetAutoRepeat() override { return Api().veskWmpGetAutoRepeat(handle_) != 0; }
    void SetAutoRepeat(bool on) override { Api().veskWmpSetAutoRepeat(handle_, on ? -1 : 0); }
    std::int32_t GetPan() override { return Api().veskWmpGetPan(handle_); }
    std::int32_t GetVolume() override { return Api().veskWmpGetVol(handle_); }
    void SetPan(std::int32_t v) override { Api().veskWmpSetPan(handle_, v); }
    void SetVolume(std::int32_t v) override { Api().veskWmpSetVol(handle_, v); }
    std::int32_t GetPosition() override { return Api().veskWmpGetPosition(handle_); }
    // Negative positions are 0, and the next end is reported again.
    void SetPosition(std::int32_t ms) override;
    std::int32_t GetLength() override { return Api().veskWmpGetLen(handle_); }
    bool IsPlaying() override { return Api().veskWmpIsPlaying(handle_) != 0; }
    bool IsPaused() override { return Api().veskWmpIsPaused(handle_) != 0; }
    void Play() override;
    void Pause() override { Api().veskWmpPause(handle_); }

private:
    bool LibraryEnded() override { return Api().veskWmpIsEnd(handle_) != 0; }
};

// A film: the item interface plus its pictures.
class TVideoItem : public TDMediaItem {
public:
    virtual std::int32_t GetSourceHeight() = 0;
    virtual std::int32_t GetSourceWidth() = 0;
    virtual bool GetVisible() = 0;
    virtual void SetVisible(bool visible) = 0;
    // A picture newer than the last one drawn is ready.
    virtual bool NeedPaint() = 0;
    virtual void SetRect(const TVeskRect& source, const TVeskRect& destination) = 0;
    // The current picture at the destination size, or nullptr before the
    // first (where the original hands a device context).
    virtual const TVeskFrame* GetFrame() = 0;
    virtual void FrameTaken() = 0;
};

// A film played by the plug-in.
class TDsVideoItem final : public TVideoItem {
public:
    TDsVideoItem(TMediaManager& manager, const std::string& name, bool grabFrames);
    ~TDsVideoItem() override;

    bool GetAutoRepeat() override { return Api().veskVideoGetAutoRepeat(handle_) != 0; }
    void SetAutoRepeat(bool on) override { Api().veskVideoSetAutoRepeat(handle_, on ? -1 : 0); }
    std::int32_t GetPan() override { return Api().veskVideoGetPan(handle_); }
    std::int32_t GetVolume() override { return Api().veskVideoGetVol(handle_); }
    void SetPan(std::int32_t v) override { Api().veskVideoSetPan(handle_, v); }
    void SetVolume(std::int32_t v) override { Api().veskVideoSetVol(handle_, v); }
    std::int32_t GetPosition() override { return Api().veskVideoGetPosition(handle_); }
    void SetPosition(std::int32_t ms) override { Api().veskVideoSetPosition(handle_, std::max(ms, 0)); }
    std::int32_t GetLength() override { return Api().veskVideoGetLen(handle_); }
    bool IsEnded() override { return Api().veskVideoIsEnd(handle_) != 0; }
    bool IsPlaying() override { return Api().veskVideoIsPlaying(handle_) != 0; }
    bool IsPaused() override { return Api().veskVideoIsPaused(handle_) != 0; }
    void Play() override { Api().veskVideoPlay(handle_); }
    void Pause() override { Api().veskVideoPause(handle_); }
    std::int32_t GetSourceHeight() override { return Api().veskVideoGetSourceHeight(handle_); }
    std::int32_t GetSourceWidth() override { return Api().veskVideoGetSourceWidth(handle_); }
    bool GetVisible() override { return Api().veskVideoGetVisible(handle_) != 0; }
    void SetVisible(bool on) override { Api().veskVideoSetVisible(handle_, on ? -1 : 0); }
    bool NeedPaint() override { return Api().veskVideoNeedPaint(handle_) != 0; }
    void SetRect(const TVeskRect& source, const TVeskRect& destination) override {
        Api().veskVideoSetRect(handle_, &source, &destination);
    }
    const TVeskFrame* GetFrame() override { return Api().veskVideoGetDC(handle_); }
    void FrameTaken() override;

private:
    const TVeskApi& Api() const { return manager_.Context().Dll->Api(); }

    TMediaManager& manager_;
    TVeskHandle handle_ = 0;
};

}  // namespace vesk
