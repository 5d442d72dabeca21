/*
 * Plays a MIDI file through the manager's shared sequencer, which only the current item drives. A
 * non-current item keeps its position, loop flag and volume, and Play makes it current by loading
 * its file and pushing those settings in. Length is measured apart from playback so the playing
 * sequence is left alone.
 */
#include "media/midi_item.h"

#include <algorithm>
#include <exception>

#include "media/media_source.h"

namespace vesk {

TMidiItem::TMidiItem(TMidiManager& manager, std::string name) : manager_(manager), name_(std::move(name)) {}

TMidiItem::~TMidiItem() {
    // A non-current item never touched the sequencer, so it leaves it to the current one.
    if (!IsCurrent()) return;
    TMidiPlayV& sequencer = manager_.Sequencer();
    sequencer.StopSequence();
    sequencer.CloseOutput();
    manager_.SetCurrent(nullptr);
}

// -2500 gives 75 percent, 0 gives 100, and anything at or below -10000 gives 0.
int TMidiItem::VolumePercent(std::int32_t volume) { return std::clamp(volume, -10000, 0) / 100 + 100; }

bool TMidiItem::ReadFile(std::vector<std::uint8_t>& bytes) const {
    if (!manager_.Context().Files) return false;
    try {
        auto stream = OpenMediaSource(*manager_.Context().Files, name_);
        const std::int64_t size = std::min(stream->Size(), TMidiV::kMaxFileBytes);
        if (size <= 0) return false;
        bytes.resize(static_cast<std::size_t>(size));
        stream->SetPosition(0);
        // Shrinks to what was actually read; a negative read leaves the buffer empty, which counts
        // as failure.
        bytes.resize(static_cast<std::size_t>(std::max<std::int64_t>(0, stream->Read(bytes.data(), size))));
        return !bytes.empty();
    } catch (const std::exception&) {
        return false;
    }
}

void TMidiItem::SetAutoRepeat(bool on) {
    repeat_ = on;
    if (IsCurrent()) manager_.Sequencer().SetLoopEnabled(on);
}

void TMidiItem::SetVolume(std::int32_t v) {
    volume_ = v;
    if (IsCurrent()) manager_.Sequencer().SetAllChannelsPercent(7, VolumePercent(v));
}

std::int32_t TMidiItem::GetPosition() {
    if (IsCurrent() && manager_.Sequencer().IsSequencing()) return manager_.Sequencer().Position();
    return position_;
}

void TMidiItem::SetPosition(std::int32_t ms) {
    position_ = std::max(ms, 0);
    if (IsCurrent() && manager_.Sequencer().IsSequencing()) manager_.Sequencer().PlayFrom(position_);
}

std::int32_t TMidiItem::GetLength() {
    // A measuring sequence of its own, so this does not disturb the sequencer's loaded song.
    if (length_ < 0) {
        TMidiV measure;
        std::vector<std::uint8_t> bytes;
        if (ReadFile(bytes)) measure.ReadSequence(bytes);
        length_ = measure.TotalTime();
    }
    return length_;
}

bool TMidiItem::IsEnded() { return IsCurrent() && manager_.Sequencer().IsFinished(); }

bool TMidiItem::IsPlaying() { return IsCurrent() && manager_.Sequencer().IsSequencing(); }

void TMidiItem::Play() {
    // A disabled manager's Resume plays marked items when it is enabled again, so this Play takes
    // effect then.
    if (!manager_.Enabled()) {
        ResumeMark = true;
        return;
    }
    TMidiPlayV& sequencer = manager_.Sequencer();
    // Taking over stops the previous current item's song; that item simply stops being current and
    // keeps its own settings.
    if (!IsCurrent()) {
        // A missing or empty file never plays.
        std::vector<std::uint8_t> bytes;
        if (!ReadFile(bytes)) return;
        sequencer.StopSequence();
        sequencer.LoadSequence(bytes);
        manager_.SetCurrent(this);
    } else if (sequencer.IsSequencing() && !sequencer.IsFinished()) {
        sequencer.SetAllChannelsPercent(7, VolumePercent(volume_));
        return;  // already playing
    }
    // Index 0 is the mapper, so the port opened is DeviceIndex minus one, -1 for the mapper.
    if (!sequencer.IsOutputOpen()) sequencer.OpenOutput(manager_.DeviceIndex() - 1);
    sequencer.SetLoopEnabled(repeat_);
    sequencer.SendMasterVolume();
    sequencer.PlayFrom(position_);
    // Set after PlayFrom because the percentage reaches the port only while the sequencer's timer
    // runs, which PlayFrom turns on.
    sequencer.SetAllChannelsPercent(7, VolumePercent(volume_));
}

void TMidiItem::Pause() {
    if (!IsCurrent()) return;
    TMidiPlayV& sequencer = manager_.Sequencer();
    // Only a running sequence updates the stored position, so pausing twice keeps the first one.
    if (sequencer.IsSequencing()) position_ = sequencer.Position();
    sequencer.StopSequence();
}

}  // namespace vesk
