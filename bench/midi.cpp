// The MIDI sequencer: loading and merging a file of 100,000 events (four
// tracks), the timer's own CPU per second of dense music (pumped on a clock
// of the benchmark's, the port dropping every message), and the lateness
// of events sent by the real timer thread against a logging port's clock.
// Goals: BM_LoadMerge100k ≤ 20 ms; BM_TimerCpuPerSecond ≤ 10 ms (1 % of a
// core); BM_DispatchJitter's jitter_ms (the
// latest event's lateness less the earliest's) ≤ 2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "media/midiplayv.h"
#include "platform/null/null_midi_port.h"
#include "tests/media/midi_maker.h"

namespace {

using namespace vesk;
using test::MidiFile;
using test::TBytes;
using test::TTrack;

// Four tracks of notes, each event 5 ticks (about 5 ms) after the one before.
TBytes Dense(int eventsPerTrack) {
    std::vector<TTrack> tracks(4);
    for (int t = 0; t < 4; ++t) {
        tracks[t].Event(0, {static_cast<std::uint8_t>(0xC0 + t), static_cast<std::uint8_t>(t * 8)});
        for (int i = 1; i < eventsPerTrack; ++i)
            tracks[t].Event(5, {static_cast<std::uint8_t>(0x90 + t), static_cast<std::uint8_t>(40 + i % 40),
                                static_cast<std::uint8_t>(i % 2 ? 90 : 0)});
        tracks[t].End();
    }
    return MidiFile(1, 480, tracks);
}

void BM_LoadMerge100k(benchmark::State& state) {
    const TBytes file = Dense(25000);
    for (auto _ : state) {
        TMidiV midi;
        midi.ReadSequence(file);
        benchmark::DoNotOptimize(midi.TotalTime());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LoadMerge100k)->Unit(benchmark::kMillisecond);

void BM_TimerCpuPerSecond(benchmark::State& state) {
    const TBytes file = Dense(5000);
    std::uint32_t now = 0;
    TMidiPlayV::TOptions options;
    options.Clock = [&now] { return now; };
    options.Threaded = false;
    options.Outputs.Open = [](int, std::string*) { return std::make_unique<platform::TNullMidiPort>(); };
    TMidiPlayV seq(std::move(options));
    seq.LoadSequence(file);
    seq.OpenOutput(-1);
    seq.SetLoopEnabled(true);
    seq.PlayFrom(0);
    for (auto _ : state) {  // one second of music: 100 ticks
        for (int tick = 0; tick < 100; ++tick) {
            now += TMidiPlayV::kInterval;
            seq.Pump();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TimerCpuPerSecond)->Unit(benchmark::kMillisecond);

// The port keeps when each message came, on the steady clock.
class TTimedPort final : public platform::TMidiPort {
public:
    std::mutex lock;
    std::vector<std::chrono::steady_clock::time_point> times;

protected:
    void OutShort(std::span<const std::uint8_t>) override {
        std::lock_guard guard(lock);
        times.push_back(std::chrono::steady_clock::now());
    }
    void OutSysEx(std::span<const std::uint8_t>) override {}
    void OutReset() override {}
};

void BM_DispatchJitter(benchmark::State& state) {
    // One note every 50 ms for two seconds.
    TTrack track;
    for (int i = 0; i < 40; ++i) track.Event(i ? 48 : 0, {0x90, 60, 100});
    const TBytes file = MidiFile(0, 480, {track.End(48)});
    double maxLate = 0, minLate = 1e9, sumLate = 0;
    int count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TMidiPlayV::TOptions options;
        options.Clock = [start] {
            return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                  std::chrono::steady_clock::now() - start).count());
        };
        TTimedPort* port = nullptr;
        options.Outputs.Open = [&port](int, std::string*) {
            auto p = std::make_unique<TTimedPort>();
            port = p.get();
            return p;
        };
        TMidiPlayV seq(std::move(options));
        seq.LoadSequence(file);
        seq.OpenOutput(-1);
        // The sequence's clock starts here, not when the benchmark's did.
        const double began = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        seq.PlayFrom(0);
        while (!seq.IsFinished()) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::lock_guard guard(port->lock);
        for (std::size_t i = 0; i < port->times.size(); ++i) {
            const double at = std::chrono::duration<double, std::milli>(port->times[i] - start).count();
            const double late = at - began - static_cast<double>(seq.Events()[i].Time);
            maxLate = std::max(maxLate, late);
            minLate = std::min(minLate, late);
            sumLate += late;
            ++count;
        }
    }
    state.counters["max_late_ms"] = maxLate;
    state.counters["mean_late_ms"] = count ? sumLate / count : 0;
    state.counters["jitter_ms"] = count ? maxLate - minLate : 0;
}
BENCHMARK(BM_DispatchJitter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
