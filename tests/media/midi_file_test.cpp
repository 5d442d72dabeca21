// The MIDI file reader: one merged list in time order with a millisecond
// stamp on every event, from files the tests write, and what damaged files
// leave of it.

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>

#include "media/midiv.h"
#include "tests/media/midi_maker.h"

namespace vesk {
namespace {

using test::MidiFile;
using test::TBytes;
using test::TTrack;

// "time:bytes" for every event, bytes in hexadecimal.
std::vector<std::string> Listing(const TMidiV& midi) {
    // Each line is an event's Time in milliseconds, a colon, then its stored bytes as two hex
    // digits each, such as 500:803C00 for a note off at 500 ms.
    std::vector<std::string> out;
    for (const TMidiMsgEvent& e : midi.Events()) {
        std::string line = std::to_string(e.Time) + ":";
        for (std::uint8_t b : midi.Bytes(e)) {
            char hex[4];
            // Two hex digits and the terminator fit the four-byte buffer.
            std::snprintf(hex, sizeof hex, "%02X", b);
            line += hex;
        }
        out.push_back(line);
    }
    return out;
}

TMidiV Read(const TBytes& bytes) {
    // A fresh reader for each file. Nothing is checked for failure, so damage shows only in which
    // events are left.
    TMidiV midi;
    midi.ReadSequence(bytes);
    return midi;
}

TEST(MidiFile, MergedListsAreInTimeOrderWithTheirMilliseconds) {
    // Written without its length, 199 bytes of 0x11 and the closing F7, and listed whole with F0
    // before it.
    const TBytes longSysEx = [] {
        TBytes b(200, 0x11);
        b.back() = 0xF7;
        return b;
    }();
    // Tempo (microseconds per quarter) over ticks per quarter gives the time, with 500000 until a
    // tempo event. At 96 ticks, tick 106 is 552.08 ms, so 552. At 8 ticks, each tick is 62.5 ms
    // and rounds to 62; an interval of 3 ticks, 187.5 ms, rounds to 188, so 124 + 188 = 312. At 3
    // ticks, each 166.67 ms becomes 167, so three ticks give 501. Division 0xE728 means 25 frames
    // of 40 ticks, 1000 ticks a second, and tempo events leave that unchanged.
    struct Case {
        const char* what;
        TBytes file;
        std::vector<std::string> expected;
    } cases[] = {
        {"no tempo event: 500000 us per quarter, 480 ticks",
         MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x05}).Event(0, {0x90, 0x3C, 0x64}).Event(480, {0x80, 0x3C, 0x00}).End(480)}),
         {"0:C005", "0:903C64", "500:803C00", "1000:FF2F"}},
        {"two tracks: equal ticks in track order, the rest by tick",
         MidiFile(1, 96,
                  {TTrack().Event(0, {0x90, 0x30, 0x40}).Event(96, {0x80, 0x30, 0x00}).End(),
                   TTrack().Event(0, {0x91, 0x40, 0x40}).Event(48, {0x81, 0x40, 0x00}).Event(48, {0xB1, 0x07, 0x50}).End(10)}),
         {"0:903040", "0:914040", "250:814000", "500:803000", "500:FF2F", "500:B10750", "552:FF2F"}},
        {"a tempo event changes only the intervals after it",
         MidiFile(0, 96, {TTrack().Event(0, {0x90, 0x3C, 0x40}).Tempo(96, 250000).Event(96, {0x80, 0x3C, 0x00})
                              .Tempo(0, 1000000).End(96)}),
         {"0:903C40", "500:FF5103D090", "750:803C00", "750:FF510F4240", "1750:FF2F"}},
        {"a tempo in another track governs every track after its tick",
         MidiFile(1, 96, {TTrack().Tempo(48, 1000000).End(), TTrack().Event(96, {0x90, 0x3C, 0x40}).End(96)}),
         {"250:FF510F4240", "250:FF2F", "750:903C40", "1750:FF2F"}},
        {"each interval is rounded by itself, halves to even",
         MidiFile(0, 8, {TTrack().Event(1, {0xC0, 0x01}).Event(1, {0xC0, 0x02}).Event(3, {0xC0, 0x03}).End(1)}),
         {"62:C001", "124:C002", "312:C003", "374:FF2F"}},
        {"thirds of a millisecond add up share by share",
         MidiFile(0, 3, {TTrack().Event(1, {0xC0, 0x01}).Event(1, {0xC0, 0x02}).Event(1, {0xC0, 0x03})}),
         {"167:C001", "334:C002", "501:C003"}},
        {"running status is expanded, also after a meta event",
         MidiFile(0, 480, {TTrack().Event(0, {0x90, 0x3C, 0x40}).Event(0, {0x3E, 0x40}).Event(0, {0xFF, 0x01, 0x01, 'x'})
                               .Event(480, {0x3C, 0x00}).End()}),
         {"0:903C40", "0:903E40", "0:FF0178", "500:903C00", "500:FF2F"}},
        {"system exclusive without its length, a long one whole",
         MidiFile(0, 480, {TTrack().SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).SysEx(0, longSysEx).End()}),
         {"0:F07E7F0901F7", "0:F0" + std::string(199 * 2, '1') + "F7", "0:FF2F"}},
        {"SMPTE division: 25 frames of 40 ticks, a millisecond a tick",
         MidiFile(0, 0xE728, {TTrack().Tempo(0, 100000).Event(1000, {0x90, 0x3C, 0x40}).End(500)}),
         {"0:FF5101" "86A0", "1000:903C40", "1500:FF2F"}},
        {"chunks of other kinds between the tracks are skipped",
         [] {
             // A one-track file; a foreign XYZW chunk with two data bytes and the track of a
             // second file are appended after it.
             TBytes f = MidiFile(1, 480, {TTrack().Event(0, {0xC0, 0x01}).End()});
             f.insert(f.end(), {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 0xAA, 0xBB});
             const TBytes second = MidiFile(1, 480, {TTrack().Event(480, {0xC1, 0x02}).End()});
             // Skips the second file's 14-byte header chunk: the MThd tag, its length, then six
             // bytes of format, track count and division.
             f.insert(f.end(), second.begin() + 14, second.end());
             // Byte 11 is the low byte of the header's track count.
             f[11] = 2;  // two tracks
             return f;
         }(),
         {"0:C001", "0:FF2F", "500:C102", "500:FF2F"}},
    };
    for (const Case& c : cases) {
        const TMidiV midi = Read(c.file);
        EXPECT_EQ(Listing(midi), c.expected) << c.what;
        // TotalTime is the time of the last event, or 0 for a file that gives none.
        EXPECT_EQ(midi.TotalTime(), c.expected.empty() ? 0 : midi.Events().back().Time) << c.what;
    }
}

TEST(MidiFile, EveryEventHasItsClassKindAndReadingOrder) {
    // All events are at tick 0, so reading order is track one's meta events, then track two's
    // events in file order.
    const TMidiV midi = Read(MidiFile(
        1, 96,
        {TTrack().Event(0, {0xFF, 0x03, 0x02, 'A', 'B'}).Event(0, {0xFF, 0x58, 0x04, 4, 2, 24, 8})
             .Event(0, {0xFF, 0x59, 0x02, 0, 0}).Event(0, {0xFF, 0x52, 0x00}).Event(0, {0xFF, 0x00, 0x02, 0, 1})
             .Event(0, {0xFF, 0x07, 0x01, 'c'}).Event(0, {0xFF, 0x7F, 0x01, 0x00}).End(),
         TTrack().SysEx(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7})
             .SysEx(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x01, 0x41, 0xF7})
             .Event(0, {0x90, 0x3C, 0x40}).Event(0, {0x90, 0x3C, 0x00}).Event(0, {0x80, 0x3C, 0x40})
             .Event(0, {0xA0, 0x3C, 0x10}).Event(0, {0xB0, 0x07, 0x64}).Event(0, {0xC0, 0x05})
             .Event(0, {0xD0, 0x20}).Event(0, {0xE0, 0x00, 0x40}).Tempo(0, 400000).End()}));
    // Meta events, tempo and end of track among them, have class 2; system exclusive has 1;
    // channel messages have 0. A note on of velocity 0 gets the same kind, 2, as a note off.
    struct Expect {
        int cls, kind;
    } expected[] = {{2, 13}, {2, 20}, {2, 21}, {2, 19}, {2, 10}, {2, 17}, {2, 0}, {2, 18},
                    {1, 8},  {1, 0},  {0, 1},  {0, 2},  {0, 2},  {0, 3},  {0, 4}, {0, 5},
                    {0, 6},  {0, 7},  {2, 9},  {2, 18}};
    ASSERT_EQ(midi.Events().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TMidiMsgEvent& e = midi.Events()[i];
        EXPECT_EQ(e.Class, expected[i].cls) << i;
        EXPECT_EQ(e.Kind, expected[i].kind) << i;
        // Order numbers the events 0 to 19 as they were read, across both tracks.
        EXPECT_EQ(e.Order, static_cast<std::int32_t>(i)) << i;
    }
    EXPECT_EQ(midi.Format(), 1);
    EXPECT_EQ(midi.TrackCount(), 2);
    EXPECT_EQ(midi.Division(), 96);
    // Tempo() gives the file's one tempo event, not the 500000 used without one.
    EXPECT_EQ(midi.Tempo(), 400000);
}

// Damaged and hostile files give what could be read, or nothing.
TEST(MidiFile, DamagedFilesPlayWhatCanBeRead) {
    // The good file has a note from 0 to 500 ms and its end at 1000 ms; several damaged cases are
    // cut or patched from it.
    const TTrack notes = TTrack().Event(0, {0x90, 0x3C, 0x40}).Event(480, {0x80, 0x3C, 0x00}).End(480);
    const TBytes good = MidiFile(0, 480, {notes});
    // Header faults, whether absent, short, with a length below 6 or division 0, give an empty
    // list. A fault inside a track ends that track but keeps the events before it, and the next
    // track is still read from its own chunk. After tempo 0, later ticks take no time, so 480000
    // more ticks stay at 500 ms. With division 1 and tempo 0xFFFFFF, times beyond 2147483647 ms
    // stay at that value.
    struct Case {
        const char* what;
        TBytes file;
        std::vector<std::string> expected;
    } cases[] = {
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 4, 'W', 'A', 'V', 'E'}, {}},
        {"empty", {}, {}},
        {"a header cut short", TBytes(good.begin(), good.begin() + 12), {}},
        {"a header length below 6", [&] { TBytes f = good; f[7] = 4; return f; }(), {}},
        {"division 0", MidiFile(0, 0, {notes}), {}},
        {"a track longer than the file", MidiFile(0, 480, {notes}, {100000}), {"0:903C40", "500:803C00", "1000:FF2F"}},
        {"a track cut inside an event", TBytes(good.begin(), good.end() - 4), {"0:903C40", "500:803C00"}},
        {"a track of length 0, then one more",
         MidiFile(1, 480, {TTrack(), TTrack().Event(0, {0xC0, 0x01}).End()}), {"0:C001", "0:FF2F"}},
        {"a track without its end, shorter than its chunk claims is not read into the next",
         MidiFile(1, 480, {TTrack().Event(0, {0xC0, 0x01}), TTrack().Event(480, {0xC1, 0x02}).End()}),
         {"0:C001", "500:C102", "500:FF2F"}},
        {"running status at a track's start: that track is empty",
         MidiFile(1, 480, {TTrack().Event(0, {0x3C, 0x40}).End(), TTrack().Event(0, {0xC1, 0x02}).End()}),
         {"0:C102", "0:FF2F"}},
        {"a status byte where a data byte belongs ends the track",
         MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x01}).Event(0, {0x90, 0x3C, 0x90, 0x40}).End()}), {"0:C001"}},
        {"a system common byte ends the track",
         MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x01}).Event(0, {0xF2, 0x00, 0x00}).End()}), {"0:C001"}},
        {"a meta length beyond the chunk",
         MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x01}).Event(0, {0xFF, 0x01, 0x8F, 0xFF, 0xFF, 0x7F, 'x'})}),
         {"0:C001"}},
        {"more tracks claimed than there are", MidiFile(0, 480, {notes}, {}, 60000),
         {"0:903C40", "500:803C00", "1000:FF2F"}},
        {"tempo 0: everything after it at once",
         MidiFile(0, 480, {TTrack().Event(480, {0xC0, 0x01}).Tempo(0, 0).Event(480000, {0xC0, 0x02}).End(480)}),
         {"500:C001", "500:FF510000" "00", "500:C002", "500:FF2F"}},
        {"enormous delta times stop at the largest time",
         MidiFile(0, 1, {TTrack().Tempo(0, 0xFFFFFF).Event(0x0FFFFFFF, {0xC0, 0x01}).Event(0x0FFFFFFF, {0xC0, 0x02})
                              .Event(0x0FFFFFFF, {0xC0, 0x03}).End(0x0FFFFFFF)}),
         {"0:FF51FFFFFF", "2147483647:C001", "2147483647:C002", "2147483647:C003", "2147483647:FF2F"}},
        {"a five-byte delta stops after four bytes",
         MidiFile(0, 480, {TTrack().Raw({0x80, 0x80, 0x80, 0x80}).Raw({0x00, 0xC0, 0x01}).Event(0, {0xC0, 0x02})}),
         {}},
    };
    // Every damaged file still gives a listing; any exception would fail the case.
    for (const Case& c : cases) EXPECT_EQ(Listing(Read(c.file)), c.expected) << c.what;
    // Ticks beyond 31 bits stay at the largest tick.
    TTrack far;
    // Nine deltas of 0x0FFFFFFF: eight add up to 0x7FFFFFF8, and the ninth would pass 2³¹ − 1, so
    // it stays at that value.
    for (int i = 0; i < 9; ++i) far.Event(0x0FFFFFFF, {0xC0, 0x01});
    const TMidiV farMidi = Read(MidiFile(0, 480, {far}));
    ASSERT_EQ(farMidi.Events().size(), 9u);
    EXPECT_EQ(farMidi.Events()[7].Tick, 0x7FFFFFF8);
    EXPECT_EQ(farMidi.Events()[8].Tick, std::numeric_limits<std::int32_t>::max());
}

// A file of more than a million events loads up to the reader's bound
// (beyond it the events are dropped instead of growing without end).
TEST(MidiFile, AMillionEventsLoadAndMoreStopAtTheBound) {
    static_assert(TMidiV::kMaxEvents > 1000000);
    TTrack track;
    track.Event(0, {0xC0, 0x00});
    // Each later event uses running status with one data byte, i & 0x7F, so the event at index k
    // carries k & 0x7F and its place can be checked.
    for (std::size_t i = 1; i < TMidiV::kMaxEvents + 1000; ++i) track.Raw({0x00, static_cast<std::uint8_t>(i & 0x7F)});
    track.End(480);
    const TMidiV midi = Read(MidiFile(0, 480, {track}));
    // Exactly kMaxEvents events are kept; the extra thousand and the end of track are dropped.
    ASSERT_EQ(midi.Events().size(), TMidiV::kMaxEvents);
    const TMidiMsgEvent& last = midi.Events().back();
    // The last event kept is number kMaxEvents − 1, so the first events are kept and the later
    // ones dropped.
    EXPECT_EQ(TBytes(midi.Bytes(last).begin(), midi.Bytes(last).end()),
              (TBytes{0xC0, static_cast<std::uint8_t>((TMidiV::kMaxEvents - 1) & 0x7F)}));
}

}  // namespace
}  // namespace vesk
