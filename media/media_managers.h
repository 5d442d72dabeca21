#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "archive/vrfiles.h"
#include "media/audio_bus.h"
#include "media/media_item.h"
#include "media/midiplayv.h"
#include "media/veskdll.h"
#include "media/wavout.h"
#include "platform/cd_drive.h"

namespace vesk {

// What the managers build their items on: the plug-in library, the virtual
// file manager, and the hook that opens the sound output the first time a
// plug-in item is made (it writes the output's record into the library's
// sound device slot; a failure leaves the items silent).
struct TMediaContext {
    TVeskDll* Dll = nullptr;
    TVrFileManager* Files = nullptr;
    std::function<void()> OpenSoundOutput;
    // The settings' DirectSound option: Ogg and WAV through the plug-in.
    bool DirectSound = true;
    // Makes the wave-out engine for the Ogg manager (DirectSound off).
    std::function<std::unique_ptr<TWavOut>()> MakeWavOut;
    // Where the player's own back ends (CD audio, a synthesiser port) add
    // their sound; none without a device.
    TAudioBus* Bus = nullptr;
    // The CD drive for CD audio, asked once; none by default.
    std::function<std::unique_ptr<platform::TCdDrive>()> OpenCdDrive;
    // The MIDI sequencer's millisecond clock (none: the platform's timer),
    // whether the frame steps drive its timer (TMidiManager::Pump) instead
    // of a thread of its own, and the outputs it may open.
    std::function<std::uint32_t()> MidiClock;
    bool MidiPumped = false;
    TMidiOutputs MidiOutputs = PlatformMidiOutputs();
};

// An ordered list of items it owns, with the enabled and suspended flags
// that focus changes drive.
class TMediaManager {
public:
    explicit TMediaManager(TMediaContext& context) : context_(context) {}
    virtual ~TMediaManager() = default;

    bool Enabled() const { return enabled_; }
    bool Suspended() const { return suspended_; }
    // Pauses every item that plays and marks it; Resume plays the marked
    // ones again. Only while enabled.
    virtual void Suspend();
    virtual void Resume();
    void SetEnabled(bool enabled);
    // Frees item when it is in the list.
    void RemoveItem(TDMediaItem* item);
    int Count() const { return static_cast<int>(items_.size()); }
    TDMediaItem& Item(int i) const { return *items_.at(static_cast<std::size_t>(i)); }
    TMediaContext& Context() const { return context_; }

protected:
    TDMediaItem& Append(std::unique_ptr<TDMediaItem> item);
    void FreeItems() { items_.clear(); }

private:
    TMediaContext& context_;
    std::vector<std::unique_ptr<TDMediaItem>> items_;
    bool enabled_ = true;
    bool suspended_ = false;
};

// Ogg and WAV sounds: through the plug-in when the DirectSound option is on,
// else decoded by the plug-in's streams into the player's wave-out engine.
class TOggManager : public TMediaManager {
public:
    explicit TOggManager(TMediaContext& context);
    ~TOggManager() override;
    TDMediaItem& AddItem(const std::string& name);
    void Restore();
    // The engine; only items of the wave-out path use it, and those exist
    // only when the context made one.
    TWavOut& WavOut() { return *wavOut_; }
    bool HasWavOut() const { return wavOut_ != nullptr; }

private:
    std::unique_ptr<TWavOut> wavOut_;
};

// Windows Media audio, read whole into memory for the plug-in.
class TWmpManager : public TMediaManager {
public:
    using TMediaManager::TMediaManager;
    TDMediaItem& AddItem(const std::string& name);
    void Restore();
};

// Films through the plug-in. The media-player option plays through the same
// path here.
class TVideoManager : public TMediaManager {
public:
    using TMediaManager::TMediaManager;
    class TVideoItem& AddItem(const std::string& name, bool grabFrames);
    void Suspend() override;
    void Resume() override;
    // After every drawn frame: frames shown so far count as taken.
    void EndFrame();
};

class TCddaItem;

// CD audio: the first drive that holds a disc with tracks, looked for once
// at first use, and the one item that controls it now. Without such a
// drive every item is silent.
class TCddaManager : public TMediaManager {
public:
    using TMediaManager::TMediaManager;
    ~TCddaManager() override;
    // The track is the name from its fourth character on; a name that is
    // no number gives an item that never plays.
    TDMediaItem& AddItem(const std::string& name);
    platform::TCdDrive* Drive();
    TCddaItem* Current() const { return current_; }
    void SetCurrent(TCddaItem* item) { current_ = item; }

private:
    std::unique_ptr<platform::TCdDrive> drive_;
    bool driveSought_ = false;
    TCddaItem* current_ = nullptr;
};

class TMidiItem;

// MIDI music: every item plays through the manager's one sequencer, which
// only the current item controls. The devices are the mapper (entry 0, the
// platform's default port) and then the platform's ports.
class TMidiManager : public TMediaManager {
public:
    explicit TMidiManager(TMediaContext& context);
    ~TMidiManager() override;
    TDMediaItem& AddItem(const std::string& name);

    int DeviceCount() const { return 1 + static_cast<int>(sequencer_->Devices().size()); }
    // "MIDIマッパー" for 0 and for any index outside the list.
    std::string DeviceName(int index) const;
    int DeviceIndex() const { return deviceIndex_; }
    // Clamped to the list; a sequence that plays goes on from where it was
    // on the new device.
    void SetDeviceIndex(int index);
    // By name; a name not in the list selects the mapper.
    void SetDeviceName(const std::string& name);

    TMidiPlayV& Sequencer() { return *sequencer_; }
    // The item that controls the sequencer, or nullptr.
    TMidiItem* Current() const { return current_; }
    void SetCurrent(TMidiItem* item) { current_ = item; }
    // A frame-paced run: lets the sequencer send what has come due.
    void Pump() { sequencer_->Pump(); }

private:
    std::unique_ptr<TMidiPlayV> sequencer_;
    int deviceIndex_ = 0;
    TMidiItem* current_ = nullptr;
};

// The managers a registry's sound and video components take their items
// from, with the files they are read from (none owned; any may be absent,
// and an absent manager makes no items).
struct TMediaManagerSet {
    TVrFileManager* Files = nullptr;
    TVideoManager* Video = nullptr;
    TWmpManager* Wmp = nullptr;
    TOggManager* Ogg = nullptr;
    TCddaManager* Cdda = nullptr;
    TMidiManager* Midi = nullptr;

    // Every manager present, for the sound-on flag.
    template <typename F>
    void ForEach(F&& f) const {
        for (TMediaManager* m : {static_cast<TMediaManager*>(Video), static_cast<TMediaManager*>(Wmp),
                                 static_cast<TMediaManager*>(Ogg), static_cast<TMediaManager*>(Cdda),
                                 static_cast<TMediaManager*>(Midi)})
            if (m) f(*m);
    }
};

// Which manager a sound component's file name goes to.
enum class TMediaKind { None, Midi, WindowsMedia, Ogg, Cdda };
// listed: the project lists the name among its files.
TMediaKind MediaKindOf(const std::string& name, bool listed);

}  // namespace vesk
