#include "media/midiv.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace vesk {

namespace {

constexpr std::uint8_t kGsReset[] = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7};

// Reads big-endian numbers and variable-length quantities from a byte range;
// every read says whether the bytes were there, so a truncated file ends
// where its data ends.
class TMidiCursor {
public:
    explicit TMidiCursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t Left() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ >= bytes_.size(); }
    std::uint8_t Peek() const { return bytes_[pos_]; }

    bool Byte(std::uint8_t& v) {
        if (AtEnd()) return false;
        v = bytes_[pos_++];
        return true;
    }
    bool BigEndian(int size, std::uint32_t& v) {
        if (Left() < static_cast<std::size_t>(size)) return false;
        v = 0;
        for (int i = 0; i < size; ++i) v = v << 8 | bytes_[pos_++];
        return true;
    }
    bool Signature(const char (&sig)[5]) {
        if (Left() < 4 || std::memcmp(bytes_.data() + pos_, sig, 4) != 0) return false;
        pos_ += 4;
        return true;
    }
    // At most four bytes, as the standard allows: a fourth byte with its top
    // bit set still ends the number, so no damaged run of bytes can make one
    // longer than 28 bits.
    bool Quantity(std::uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint8_t b;
            if (!Byte(b)) return false;
            v = v << 7 | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return true;
    }
    bool Take(std::uint32_t count, std::span<const std::uint8_t>& out) {
        if (Left() < count) return false;
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Data bytes that follow a channel status.
int DataBytes(std::uint8_t status) {
    const int kind = status & 0xF0;
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

std::int32_t ClampToInt32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::uint8_t MidiKindOf(std::uint8_t cls, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return kMkOther;
    if (cls == kMidiSysEx)
        return std::ranges::equal(bytes, std::span(kGsReset)) ? kMkGsReset : kMkOther;
    if (cls == kMidiMeta) {
        if (bytes.size() < 2) return kMkOther;
        const std::uint8_t type = bytes[1];
        if (type <= 0x07) return static_cast<std::uint8_t>(kMkSequenceNumber + type);
        switch (type) {
            case 0x51: return kMkTempo;
            case 0x2F: return kMkEndOfTrack;
            case 0x52: return kMkMeta52;
            case 0x58: return kMkTimeSignature;
            case 0x59: return kMkKeySignature;
            default: return kMkOther;
        }
    }
    switch (bytes[0] & 0xF0) {
        case 0x80: return kMkNoteOff;
        case 0x90: return bytes.size() > 2 && bytes[2] > 0 ? kMkNoteOn : kMkNoteOff;
        case 0xA0: return kMkKeyPressure;
        case 0xB0: return kMkControl;
        case 0xC0: return kMkProgram;
        case 0xD0: return kMkChannelPressure;
        case 0xE0: return kMkPitchBend;
        default: return kMkOther;
    }
}

void TMidiV::Clear() {
    format_ = trackCount_ = division_ = 0;
    tempo_ = kDefaultTempo;
    events_.clear();
    events_.shrink_to_fit();
    pool_.clear();
    pool_.shrink_to_fit();
}

void TMidiV::ReadSequence(TStream& stream) {
    std::vector<std::uint8_t> bytes;
    stream.SetPosition(0);
    std::uint8_t block[65536];
    while (static_cast<std::int64_t>(bytes.size()) < kMaxFileBytes) {
        const std::int64_t want =
            std::min<std::int64_t>(sizeof block, kMaxFileBytes - static_cast<std::int64_t>(bytes.size()));
        const std::int64_t got = stream.Read(block, want);
        if (got <= 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    ReadSequence(bytes);
}

void TMidiV::ReadSequence(std::span<const std::uint8_t> bytes) {
    Clear();
    TMidiCursor in(bytes);
    std::uint32_t headerSize, format, tracks, division;
    if (!in.Signature("MThd") || !in.BigEndian(4, headerSize) || headerSize < 6 || !in.BigEndian(2, format) ||
        !in.BigEndian(2, tracks) || !in.BigEndian(2, division))
        return;
    // Nothing can be timed on a division of 0 ticks.
    if ((division & 0x7FFF) == 0 || ((division & 0x8000) && (division & 0xFF) == 0)) return;
    std::span<const std::uint8_t> rest;
    if (!in.Take(headerSize - 6, rest)) return;
    format_ = static_cast<int>(format);
    trackCount_ = static_cast<int>(tracks);
    division_ = static_cast<int>(division);
    // An event takes two bytes of the file at least; the stored bytes are
    // no more than the file's plus the statuses that running status left out.
    events_.reserve(std::min(bytes.size() / 2, kMaxEvents));
    pool_.reserve(bytes.size() + std::min(bytes.size() / 2, kMaxEvents));

    int read = 0;
    while (read < trackCount_ && !in.AtEnd() && events_.size() < kMaxEvents) {
        const bool track = in.Signature("MTrk");
        if (!track && in.Left() >= 4) in.Take(4, rest);  // another chunk, skipped whole
        std::uint32_t size;
        if (!in.BigEndian(4, size)) break;
        std::span<const std::uint8_t> chunk;
        // A chunk claiming more than is left holds what is left.
        if (!in.Take(std::min<std::uint32_t>(size, static_cast<std::uint32_t>(std::min<std::size_t>(
                                                         in.Left(), std::numeric_limits<std::uint32_t>::max()))),
                     chunk))
            break;
        if (!track) continue;
        ReadTrack(chunk);
        ++read;
    }
    // One list in time order; at equal ticks the reading order (an earlier
    // track first) decides.
    const auto byTick = [](const TMidiMsgEvent& a, const TMidiMsgEvent& b) { return a.Tick < b.Tick; };
    if (!std::is_sorted(events_.begin(), events_.end(), byTick))
        std::stable_sort(events_.begin(), events_.end(), byTick);
    StampTimes();
}

void TMidiV::ReadTrack(std::span<const std::uint8_t> chunk) {
    TMidiCursor in(chunk);
    std::int64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.AtEnd() && events_.size() < kMaxEvents) {
        std::uint32_t delta;
        if (!in.Quantity(delta) || in.AtEnd()) return;
        tick += delta;
        std::uint8_t status = in.Peek();
        if (status & 0x80) in.Byte(status);
        else if (running) status = running;
        else return;  // running status with no status before it

        std::span<const std::uint8_t> data;
        if (status < 0xF0) {
            if (!in.Take(static_cast<std::uint32_t>(DataBytes(status)), data)) return;
            for (std::uint8_t b : data)
                if (b & 0x80) return;  // the track has lost its step
            running = status;
            AddEvent(tick, status, data);
        } else if (status == 0xFF) {
            std::uint8_t type;
            std::uint32_t length;
            if (!in.Byte(type) || !in.Quantity(length) || !in.Take(length, data)) return;
            const std::uint8_t lead[] = {type};
            AddEvent(tick, status, data, lead);
            if (type == 0x2F) return;
        } else if (status == 0xF0 || status == 0xF7) {
            std::uint32_t length;
            if (!in.Quantity(length) || !in.Take(length, data)) return;
            AddEvent(tick, status, data);
        } else {
            return;  // a system common or real-time byte has no place in a file
        }
    }
}

void TMidiV::AddEvent(std::int64_t tick, std::uint8_t status, std::span<const std::uint8_t> data,
                      std::span<const std::uint8_t> lead) {
    TMidiMsgEvent e;
    e.Tick = ClampToInt32(tick);
    e.Order = static_cast<std::int32_t>(events_.size());
    e.Offset = static_cast<std::uint32_t>(pool_.size());
    pool_.push_back(status);
    pool_.insert(pool_.end(), lead.begin(), lead.end());
    pool_.insert(pool_.end(), data.begin(), data.end());
    e.Length = static_cast<std::uint32_t>(pool_.size()) - e.Offset;
    e.Class = status == 0xFF ? kMidiMeta : status >= 0xF0 ? kMidiSysEx : kMidiChannel;
    e.Kind = MidiKindOf(e.Class, Bytes(e));
    events_.push_back(e);
}

void TMidiV::StampTimes() {
    // SMPTE division: frames per second (29 stands for 29.97) times ticks
    // per frame, whatever the tempo.
    const bool smpte = division_ & 0x8000;
    long double smpteMs = 0;
    if (smpte) {
        const int fps = -static_cast<std::int8_t>(division_ >> 8);
        const long double rate = fps == 29 ? 29.97L : fps;
        smpteMs = 1000.0L / (rate * (division_ & 0xFF));
        if (!(smpteMs > 0) || !std::isfinite(smpteMs)) smpteMs = 0;
    }
    std::int64_t time = 0;
    std::int32_t previous = 0;
    std::int32_t tempo = kDefaultTempo;
    for (TMidiMsgEvent& e : events_) {
        // Each interval is rounded by itself, at the tempo in force before
        // the event: a tempo event governs only what follows it.
        const float perTick =
            static_cast<float>(smpte ? smpteMs : 1.0L / division_ * tempo / 1000.0L);
        const long double share = std::min<long double>(static_cast<long double>(perTick) * (e.Tick - previous),
                                                        std::numeric_limits<std::int32_t>::max());
        time = std::min<std::int64_t>(time + std::llrint(share), std::numeric_limits<std::int32_t>::max());
        e.Time = static_cast<std::int32_t>(time);
        previous = e.Tick;
        if (e.Kind == kMkTempo && e.Length == 5) {
            const std::uint8_t* b = pool_.data() + e.Offset + 2;
            tempo = b[0] << 16 | b[1] << 8 | b[2];
        }
    }
    tempo_ = tempo;
}

}  // namespace vesk
