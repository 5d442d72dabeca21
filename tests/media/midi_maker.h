/*
 * Builds Standard MIDI File bytes in memory for tests. TTrack appends events to its body, each
 * prefixed by a delta time encoded with PutQuantity. MidiFile wraps the given track bodies in an
 * MThd header and MTrk chunks whose sizes PutBig writes big-endian. The optional lengths and
 * trackCount arguments let a test write header and chunk sizes that differ from the real ones.
 */
#pragma once

// Standard MIDI Files written by the tests themselves.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace vesk::test {

using TBytes = std::vector<std::uint8_t>;

// Writes v as a variable-length quantity: seven bits per byte, most significant group first, with
// the high bit set on every byte but the last. For 480 the groups are 0x60 and 0x03, giving 0x83
// 0x60, and zero gives the single byte 0x00.
inline void PutQuantity(TBytes& out, std::uint32_t v) {
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = v & 0x7F;
        v >>= 7;
    } while (v && n < 5);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

// Writes the low size bytes of v most significant first, so 6 with size 4 gives 00 00 00 06.
inline void PutBig(TBytes& out, std::uint32_t v, int size) {
    for (int i = size - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A track's events, each a delta time and the bytes as the file has them.
class TTrack {
public:
    TTrack& Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        PutQuantity(body_, delta);
        body_.insert(body_.end(), bytes);
        return *this;
    }
    TTrack& Raw(std::initializer_list<std::uint8_t> bytes) {
        body_.insert(body_.end(), bytes);
        return *this;
    }
    TTrack& Tempo(std::uint32_t delta, std::uint32_t microseconds) {
        return Event(delta, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microseconds >> 16),
                             static_cast<std::uint8_t>(microseconds >> 8), static_cast<std::uint8_t>(microseconds)});
    }
    TTrack& SysEx(std::uint32_t delta, const TBytes& bytes) {  // bytes after 0xF0, with the closing 0xF7
        PutQuantity(body_, delta);
        body_.push_back(0xF0);
        // The length counts every byte in bytes, including the closing 0xF7.
        PutQuantity(body_, static_cast<std::uint32_t>(bytes.size()));
        body_.insert(body_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    TTrack& End(std::uint32_t delta = 0) { return Event(delta, {0xFF, 0x2F, 0x00}); }
    const TBytes& Body() const { return body_; }

private:
    TBytes body_;
};

// The header and the tracks, each chunk with its true length unless
// lengths gives another one.
inline TBytes MidiFile(int format, int division, const std::vector<TTrack>& tracks,
                       std::vector<std::uint32_t> lengths = {}, int trackCount = -1) {
    TBytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6};
    PutBig(out, static_cast<std::uint32_t>(format), 2);
    PutBig(out, static_cast<std::uint32_t>(trackCount < 0 ? static_cast<int>(tracks.size()) : trackCount), 2);
    PutBig(out, static_cast<std::uint32_t>(division), 2);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const TBytes& body = tracks[i].Body();
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBig(out, i < lengths.size() ? lengths[i] : static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

}  // namespace vesk::test
