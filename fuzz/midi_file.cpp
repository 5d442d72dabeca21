// MIDI files read from arbitrary bytes and played: the reader keeps to its
// bounds, every event it keeps has its bytes, and the sequencer plays the
// result (looping, chasing from the middle) on a clock of its own without
// a thread, into a port that checks and drops every message.
#include <cstddef>
#include <cstdint>

#include "common/stream.h"
#include "media/midiplayv.h"
#include "platform/null/null_midi_port.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    TConstMemoryStream in(data, static_cast<std::int64_t>(size));
    std::uint32_t now = 0;
    TMidiPlayV::TOptions options;
    options.Clock = [&now] { return now; };
    options.Threaded = false;
    options.Outputs.Open = [](int, std::string*) { return std::make_unique<platform::TNullMidiPort>(); };
    TMidiPlayV seq(std::move(options));
    seq.LoadSequence(in);
    if (seq.Events().size() > TMidiV::kMaxEvents) __builtin_trap();
    std::int32_t last = 0;
    for (const TMidiMsgEvent& e : seq.Events()) {
        if (e.Time < last || e.Length == 0 || seq.Bytes(e).size() != e.Length) __builtin_trap();
        last = e.Time;
    }
    seq.OpenOutput(-1);
    seq.SetLoopEnabled(true);
    seq.PlayFrom(seq.TotalTime() / 2);
    // A bounded number of ticks, each at most a second of the music.
    for (int tick = 0; tick < 64; ++tick) {
        now += 997;
        seq.Pump();
    }
    seq.SetAllChannelsPercent(7, 50);
    seq.StopSequence();
    return 0;
}
