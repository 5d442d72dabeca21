#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/audio_bus.h"
#include "media/midiv.h"
#include "media/mmtimer.h"
#include "platform/midi_port.h"

namespace vesk {

// The MIDI outputs a sequencer can open: the names of the ports in the
// platform's order, and the opening of one of them (-1: the platform's
// default port). By default the platform's own.
struct TMidiOutputs {
    std::function<std::vector<std::string>()> List;
    std::function<std::unique_ptr<platform::TMidiPort>(int index, std::string* error)> Open;
};
TMidiOutputs PlatformMidiOutputs();

// An output device as the sequencer lists it: its name, cut to 31 bytes
// (never inside a double-byte character).
struct TMidiDevice {
    std::string Name;
};
using TMidiDevices = std::vector<TMidiDevice>;

// The sequencer: a loaded sequence sent from the timer thread to a MIDI
// output, every event when it is due. Every operation below belongs to the
// main thread and holds the timer while it touches the sequence; the timer
// thread only runs Tick.
class TMidiPlayV : public TMidiV {
public:
    struct TOptions {
        // The millisecond clock the sequence is timed on.
        std::function<std::uint32_t()> Clock;
        // False: no thread; the owner calls Pump every time the clock moves.
        bool Threaded = true;
        // Where a port that renders its own sound (a synthesiser) is heard;
        // nullptr: nowhere.
        TAudioBus* Bus = nullptr;
        TMidiOutputs Outputs = PlatformMidiOutputs();
    };

    static constexpr int kInterval = 10;
    // A chase waits 10 ms after each GS reset, after this many at most.
    static constexpr int kMaxResetWaits = 10;

    explicit TMidiPlayV(TOptions options);
    ~TMidiPlayV();
    TMidiPlayV(const TMidiPlayV&) = delete;
    TMidiPlayV& operator=(const TMidiPlayV&) = delete;

    // Stops playback and reads a file from the start of the stream; every
    // channel's volume controller then stands at 127.
    void LoadSequence(TStream& stream);
    void LoadSequence(std::span<const std::uint8_t> bytes);

    // Opens output index of the device list, -1 the default. False, with
    // the reason in OutputError, when it cannot be opened; the sequencer
    // then stays closed (and plays to nowhere).
    bool OpenOutput(int deviceId);
    bool IsOutputOpen() const { return port_ != nullptr; }
    const std::string& OutputError() const { return outputError_; }
    // Stops the timer, silences and lets the output go.
    void CloseOutput();

    void PlayFrom(std::int32_t ms);
    // Back to the start without sending anything, so the next PlayFrom
    // chases from the first event (a new device has heard nothing yet).
    void Rewind();
    // Stops the timer and releases every sounding note.
    void StopSequence();
    bool IsSequencing() const { return timer_.Enabled(); }
    // Not looping and at (or beyond) the last event, which is never sent.
    bool IsFinished() const;
    bool LoopEnabled() const { return loop_; }
    void SetLoopEnabled(bool on) { loop_ = on; }
    std::int32_t Position() const { return static_cast<std::int32_t>(position_.load()); }

    // The scale (percent) of a controller's value when it is sent; sent again
    // at once while sequencing.
    void SetControllerPercent(int channel, int controller, int percent);
    void SetAllChannelsPercent(int controller, int percent);
    int ControllerPercent(int channel, int controller) const { return percent_[channel][controller]; }
    void SendMasterVolume();
    // Control change 123 on every channel, when the output is open.
    void AllNotesOff();

    const TMidiDevices& Devices() const { return devices_; }

    // Without a thread: runs the timer's callback when it is due.
    void Pump() { timer_.Pump(); }

private:
    void Tick();
    // Asks the timer to wake when the next event is due, if that comes
    // before its next tick.
    void WakeForNext();
    void Dispatch(const TMidiMsgEvent& e);
    void SendController(int channel, int controller);
    std::size_t TargetIndex(std::int32_t ms) const;

    TOptions options_;
    std::unique_ptr<platform::TMidiPort> port_;
    std::string outputError_;
    std::atomic<std::size_t> next_{0};
    std::atomic<std::int64_t> position_{0};
    std::uint32_t lastTick_ = 0;
    std::atomic<bool> loop_{false};
    std::int32_t values_[16][128] = {};
    int percent_[16][128];
    TMidiDevices devices_;
    TMMTimer timer_;
};

}  // namespace vesk
