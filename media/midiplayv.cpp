#include "media/midiplayv.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "common/sjis.h"
#include "platform/platform.h"

namespace vesk {

namespace {

constexpr std::uint8_t kMasterVolume[] = {0xF0, 0x7F, 0x7F, 0x04, 0x01, 0x00, 0x7F, 0xF7};

// A device name as the list keeps it: at most 31 bytes, whole characters.
std::string DeviceName(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size()) {
        const std::size_t next = end + SjisCharLen(name, end);
        if (next > 31) break;
        end = next;
    }
    return name.substr(0, end);
}

}  // namespace

TMidiOutputs PlatformMidiOutputs() {
    return {[] { return platform::Platform().MidiPorts(); },
            [](int index, std::string* error) { return platform::Platform().OpenMidiPort(index, error); }};
}

TMidiPlayV::TMidiPlayV(TOptions options)
    : options_(std::move(options)), timer_([this] { Tick(); }, options_.Threaded) {
    for (auto& channel : percent_) std::ranges::fill(channel, 100);
    if (options_.Outputs.List)
        for (const std::string& name : options_.Outputs.List()) devices_.push_back({DeviceName(name)});
    timer_.SetInterval(kInterval);
}

TMidiPlayV::~TMidiPlayV() { CloseOutput(); }

void TMidiPlayV::LoadSequence(TStream& stream) {
    TTimerHold hold(timer_);
    StopSequence();
    ReadSequence(stream);
    next_ = 0;
    position_ = 0;
    for (auto& channel : values_) channel[7] = 127;
}

void TMidiPlayV::LoadSequence(std::span<const std::uint8_t> bytes) {
    TTimerHold hold(timer_);
    StopSequence();
    ReadSequence(bytes);
    next_ = 0;
    position_ = 0;
    for (auto& channel : values_) channel[7] = 127;
}

bool TMidiPlayV::OpenOutput(int deviceId) {
    TTimerHold hold(timer_);
    CloseOutput();
    outputError_.clear();
    if (options_.Outputs.Open) port_ = options_.Outputs.Open(deviceId, &outputError_);
    else outputError_ = "no MIDI outputs";
    if (!port_) return false;
    if (options_.Bus && port_->Renders()) {
        platform::TMidiPort* port = port_.get();
        options_.Bus->Add(this, [port](std::int16_t* samples, int frames) {
            port->Render(std::span(samples, static_cast<std::size_t>(frames) * 2));
        });
    }
    return true;
}

void TMidiPlayV::CloseOutput() {
    if (!port_) return;
    TTimerHold hold(timer_);
    timer_.SetEnabled(false);
    port_->Reset();
    // The bus lets the port's sound go before the port goes: once Remove
    // returns no render is under way.
    if (options_.Bus) options_.Bus->Remove(this);
    port_->Close();
    port_.reset();
}

std::size_t TMidiPlayV::TargetIndex(std::int32_t ms) const {
    const TMidiMsgEvents& events = Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].Time == ms) return i;
        if (events[i].Time > ms) return i == 0 ? 0 : i - 1;
    }
    return 0;
}

void TMidiPlayV::PlayFrom(std::int32_t ms) {
    TTimerHold hold(timer_);
    timer_.SetEnabled(false);
    const std::size_t target = TargetIndex(ms);
    std::size_t next = next_;
    if (target < next) {
        AllNotesOff();
        next = 0;
        position_ = 0;
    } else if (target > next) {
        AllNotesOff();
    }
    // Chasing: everything up to the target but the notes, so programs,
    // controllers, bends and system-exclusive settings are as they would be.
    const TMidiMsgEvents& events = Events();
    int resetWaits = 0;
    for (; next < target; ++next) {
        const TMidiMsgEvent& e = events[next];
        position_ = e.Time;
        if (e.Kind != kMkNoteOn && e.Kind != kMkNoteOff) Dispatch(e);
        // A device needs time to come back from a reset. A file holds one;
        // a damaged one full of them must not keep the player waiting.
        if (e.Kind == kMkGsReset && resetWaits < kMaxResetWaits) {
            ++resetWaits;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    next_ = next;
    lastTick_ = options_.Clock();
    timer_.SetEnabled(true);
    WakeForNext();
}

void TMidiPlayV::Rewind() {
    TTimerHold hold(timer_);
    next_ = 0;
    position_ = 0;
}

void TMidiPlayV::StopSequence() {
    if (!timer_.Enabled()) return;
    TTimerHold hold(timer_);
    timer_.SetEnabled(false);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    AllNotesOff();
}

bool TMidiPlayV::IsFinished() const {
    return !loop_ && static_cast<std::int64_t>(next_) >= static_cast<std::int64_t>(Events().size()) - 1;
}

void TMidiPlayV::Tick() {
    const TMidiMsgEvents& events = Events();
    if (events.empty()) return;
    const std::size_t last = events.size() - 1;
    std::size_t next = next_;
    if (next >= last && !loop_) return;
    // A stall counts as one second at most: the music falls behind instead
    // of rushing to catch up.
    const std::uint32_t now = options_.Clock();
    std::int64_t position = position_ + std::min<std::uint32_t>(1000, now - lastTick_);
    lastTick_ = now;
    while (events[next].Time < position) {
        if (next < last) {
            Dispatch(events[next]);
            ++next;
        } else if (loop_) {
            AllNotesOff();
            next = 0;
            position = events[0].Time;
        } else {
            break;
        }
    }
    next_ = next;
    position_ = position;
    WakeForNext();
}

void TMidiPlayV::WakeForNext() {
    // An event due before the next tick of the grid is sent when it is due,
    // not up to a whole interval late (an event goes once its time is
    // passed, hence the millisecond more).
    const TMidiMsgEvents& events = Events();
    if (events.empty() || (next_ >= events.size() - 1 && !loop_)) return;
    const std::int64_t wait = events[next_].Time - position_ + 1;
    if (wait < kInterval) timer_.WakeWithin(static_cast<int>(std::max<std::int64_t>(1, wait)));
}

void TMidiPlayV::Dispatch(const TMidiMsgEvent& e) {
    const std::span<const std::uint8_t> bytes = Bytes(e);
    switch (e.Class) {
        case kMidiChannel:
            if ((bytes[0] & 0xF0) == 0xB0) {
                values_[bytes[0] & 0x0F][bytes[1]] = bytes[2];
                SendController(bytes[0] & 0x0F, bytes[1]);
            } else if (port_) {
                port_->SendShort(bytes[0], bytes[1], bytes.size() > 2 ? bytes[2] : 0);
            }
            break;
        case kMidiSysEx:
            if (port_) port_->SendSysEx(bytes);
            break;
        default:  // meta events: their effect is in the times already
            break;
    }
}

void TMidiPlayV::SendController(int channel, int controller) {
    if (!port_) return;
    const int value = values_[channel][controller] * percent_[channel][controller] / 100;
    port_->SendShort(static_cast<std::uint8_t>(0xB0 + channel), static_cast<std::uint8_t>(controller),
                     static_cast<std::uint8_t>(std::clamp(value, 0, 127)));
}

void TMidiPlayV::SetControllerPercent(int channel, int controller, int percent) {
    if (channel < 0 || channel > 15 || controller < 0 || controller > 127) return;
    TTimerHold hold(timer_);
    percent_[channel][controller] = percent;
    if (timer_.Enabled()) SendController(channel, controller);
}

void TMidiPlayV::SetAllChannelsPercent(int controller, int percent) {
    TTimerHold hold(timer_);
    for (int channel = 0; channel < 16; ++channel) SetControllerPercent(channel, controller, percent);
}

void TMidiPlayV::SendMasterVolume() {
    TTimerHold hold(timer_);
    if (port_) port_->SendSysEx(kMasterVolume);
}

void TMidiPlayV::AllNotesOff() {
    if (!port_) return;
    for (int channel = 0; channel < 16; ++channel)
        port_->SendShort(static_cast<std::uint8_t>(0xB0 + channel), 123, 0);
}

}  // namespace vesk
