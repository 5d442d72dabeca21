#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/stream.h"

namespace vesk {

// The time fields every event of a sequence carries.
struct TMidiStdData {
    std::int32_t Tick = 0;  // absolute position in ticks
    std::int32_t Time = 0;  // absolute position in milliseconds
};

// One event of the merged list. Its bytes live in the sequence's byte pool:
// a channel message is its status and data bytes (running status already
// expanded), a system-exclusive message its status (0xF0 or 0xF7) and the
// bytes of the event, a meta event 0xFF, its type and its data; lengths as
// the file wrote them are not kept.
struct TMidiMsgEvent : TMidiStdData {
    std::int32_t Order = 0;    // reading order over the whole file
    std::uint32_t Offset = 0;  // of the bytes in the pool
    std::uint32_t Length = 0;  // number of stored bytes
    std::uint8_t Class = 0;    // kMidiChannel, kMidiSysEx or kMidiMeta
    std::uint8_t Kind = 0;     // see TMidiKind
};

using TMidiMsgEvents = std::vector<TMidiMsgEvent>;

constexpr std::uint8_t kMidiChannel = 0;
constexpr std::uint8_t kMidiSysEx = 1;
constexpr std::uint8_t kMidiMeta = 2;

// What an event is, from its first byte (a meta event: from its type).
enum TMidiKind : std::uint8_t {
    kMkOther = 0,
    kMkNoteOn = 1,   // velocity above 0
    kMkNoteOff = 2,  // or note on with velocity 0
    kMkKeyPressure = 3,
    kMkControl = 4,
    kMkProgram = 5,
    kMkChannelPressure = 6,
    kMkPitchBend = 7,
    kMkGsReset = 8,
    kMkTempo = 9,
    kMkSequenceNumber = 10,  // meta 0x00; 0x01-0x07, the text events, are 11-17
    kMkTrackName = 13,
    kMkEndOfTrack = 18,
    kMkMeta52 = 19,
    kMkTimeSignature = 20,
    kMkKeySignature = 21,
};

// A Standard MIDI File read whole into one time-ordered event list with a
// millisecond stamp on every event. Damaged files give what could be read:
// a track ends at its end event, at the end of its chunk or of the data, or
// at the first byte that cannot start or continue an event; anything that is
// not a MIDI file gives an empty sequence.
class TMidiV {
public:
    // Reading stops at this many events (a file holds at most a few tens of
    // thousands) and at this many bytes, so a hostile file cannot take more
    // than a bounded amount of memory.
    static constexpr std::size_t kMaxEvents = std::size_t{1} << 20;
    static constexpr std::int64_t kMaxFileBytes = std::int64_t{64} << 20;
    static constexpr std::int32_t kDefaultTempo = 500000;

    // Reads the stream from its start (at most kMaxFileBytes of it).
    void ReadSequence(TStream& stream);
    void ReadSequence(std::span<const std::uint8_t> bytes);

    int Format() const { return format_; }
    int TrackCount() const { return trackCount_; }
    int Division() const { return division_; }
    // Microseconds per quarter note: the last tempo the file set.
    std::int32_t Tempo() const { return tempo_; }
    const TMidiMsgEvents& Events() const { return events_; }
    std::span<const std::uint8_t> Bytes(const TMidiMsgEvent& e) const {
        return std::span(pool_).subspan(e.Offset, e.Length);
    }
    // The time of the last event (0 when there is none).
    std::int32_t TotalTime() const { return events_.empty() ? 0 : events_.back().Time; }

private:
    void Clear();
    void ReadTrack(std::span<const std::uint8_t> chunk);
    void AddEvent(std::int64_t tick, std::uint8_t status, std::span<const std::uint8_t> data,
                  std::span<const std::uint8_t> lead = {});
    void StampTimes();

    int format_ = 0;
    int trackCount_ = 0;
    int division_ = 0;
    std::int32_t tempo_ = kDefaultTempo;
    TMidiMsgEvents events_;
    std::vector<std::uint8_t> pool_;
};

// The kind of a stored message (its class decides how the bytes are read).
std::uint8_t MidiKindOf(std::uint8_t cls, std::span<const std::uint8_t> bytes);

}  // namespace vesk
