/*
 * Builds and owns the sequencer that every MIDI item plays through, and chooses its output device.
 * Device indices count the mapper as 0 and the sequencer's ports from 1. A device change while a
 * song plays reopens the output and replays the song's settings before going on from the same
 * place.
 */
#include <algorithm>

#include "media/media_managers.h"
#include "media/midi_item.h"
#include "platform/clock.h"

namespace vesk {

namespace {

constexpr const char* kMapperName = "MIDI\x83\x7D\x83\x62\x83\x70\x81\x5B";  // "MIDIマッパー"

}  // namespace

TMidiManager::TMidiManager(TMediaContext& context) : TMediaManager(context) {
    TMidiPlayV::TOptions options;
    // Without a clock from the context, the platform's millisecond timer paces the sequence.
    options.Clock = context.MidiClock ? context.MidiClock : std::function<std::uint32_t()>(platform::MilliTimer);
    // Pumped means the frame steps drive the timer through Pump, not a thread.
    options.Threaded = !context.MidiPumped;
    options.Bus = context.Bus;
    options.Outputs = context.MidiOutputs;
    sequencer_ = std::make_unique<TMidiPlayV>(std::move(options));
}

// The items go before the sequencer they play through.
TMidiManager::~TMidiManager() { FreeItems(); }

TDMediaItem& TMidiManager::AddItem(const std::string& name) { return Append(std::make_unique<TMidiItem>(*this, name)); }

std::string TMidiManager::DeviceName(int index) const {
    const TMidiDevices& devices = sequencer_->Devices();
    // With two ports, index 1 names the first port and 0, 3 or -1 give the mapper.
    if (index < 1 || index > static_cast<int>(devices.size())) return kMapperName;
    return devices[static_cast<std::size_t>(index - 1)].Name;
}

void TMidiManager::SetDeviceIndex(int index) {
    // With three ports DeviceCount is 4, so 9 becomes 3 and -2 becomes 0.
    index = std::clamp(index, 0, DeviceCount() - 1);
    if (index == deviceIndex_) return;
    deviceIndex_ = index;
    TMidiPlayV& sequencer = *sequencer_;
    // Nothing playing: the output is closed, and the next Play opens it on the new device.
    if (!current_ || !sequencer.IsSequencing()) {
        if (sequencer.IsOutputOpen()) sequencer.CloseOutput();
        return;
    }
    const std::int32_t position = sequencer.Position();
    sequencer.StopSequence();
    sequencer.CloseOutput();
    sequencer.OpenOutput(deviceIndex_ - 1);
    sequencer.SendMasterVolume();
    // Rewinding makes PlayFrom chase from the start, so the new device gets every program and
    // controller up to the position.
    sequencer.Rewind();
    sequencer.PlayFrom(position);
    // The new device hears the volume scale again.
    for (int channel = 0; channel < 16; ++channel)
        sequencer.SetControllerPercent(channel, 7, sequencer.ControllerPercent(channel, 7));
}

void TMidiManager::SetDeviceName(const std::string& name) {
    // The loop starts at 1, so the mapper's name is matched only by falling through to index 0.
    for (int i = 1; i < DeviceCount(); ++i)
        if (DeviceName(i) == name) return SetDeviceIndex(i);
    SetDeviceIndex(0);
}

}  // namespace vesk
