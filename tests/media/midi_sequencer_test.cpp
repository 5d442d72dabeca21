// The sequencer sends a loaded file's events to its port when they are due:
// timed on a clock the test moves and pumped by hand, except where its own
// timer thread is what is tested.

#include <gtest/gtest.h>

#include <time.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "media/midiplayv.h"
#include "platform/fluidsynth_port.h"
#include "tests/media/midi_log_port.h"
#include "tests/media/midi_maker.h"

namespace vesk {
namespace {

using test::AllNotesOffAt;
using test::MidiFile;
using test::TBytes;
using test::TTrack;

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Sequencer : public ::testing::Test {
protected:
    void SetUp() override {
        log_.now = [this] { return now_; };
        TMidiPlayV::TOptions options;
        options.Clock = [this] { return now_; };
        options.Threaded = false;
        options.Outputs = test::LogOutputs(log_);
        seq_ = std::make_unique<TMidiPlayV>(std::move(options));
    }
    void Load(const TBytes& file) {
        seq_->LoadSequence(file);
        ASSERT_TRUE(seq_->OpenOutput(-1));
        start_ = log_.Size();
    }
    // Timer ticks every 10 ms up to ms.
    void RunTo(std::uint32_t ms) {
        while (now_ < ms) {
            now_ += TMidiPlayV::kInterval;
            seq_->Pump();
        }
    }
    std::vector<std::string> Sent() { return log_.Since(start_); }

    std::uint32_t now_ = 0;
    test::TMidiLog log_;
    std::unique_ptr<TMidiPlayV> seq_;
    std::size_t start_ = 0;
};

TEST_F(Sequencer, EventsGoOutAtTheFirstTickPastTheirTimeAndTheLastIsNeverSent) {
    Load(MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x05}).Event(0, {0x90, 0x3C, 0x64}).Event(0, {0xFF, 0x01, 0x01, 'x'})
                               .Event(480, {0x80, 0x3C, 0x00}).SysEx(0, {0x7E, 0x7F, 0x09, 0x01, 0xF7}).End(480)}));
    now_ = 1000;
    seq_->PlayFrom(0);
    EXPECT_TRUE(seq_->IsSequencing());
    RunTo(1500);
    EXPECT_EQ(seq_->Position(), 500);
    EXPECT_FALSE(seq_->IsFinished());
    RunTo(2200);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"1010:C005", "1010:903C64", "1510:803C00", "1510:F07E7F0901F7"}));
    // Past the end the timer stays on and the sequence reports its end.
    EXPECT_TRUE(seq_->IsFinished());
    EXPECT_TRUE(seq_->IsSequencing());
    EXPECT_EQ(seq_->TotalTime(), 1000);
    seq_->StopSequence();
    EXPECT_FALSE(seq_->IsSequencing());
    EXPECT_EQ(log_.Since(start_ + 4), AllNotesOffAt(2200));
}

TEST_F(Sequencer, AStallCountsAsOneSecondAtMost) {
    Load(MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x01}).Event(2400, {0xC0, 0x02}).End(480)}));
    seq_->PlayFrom(0);
    RunTo(10);
    now_ = 5000;  // five seconds without a tick
    seq_->Pump();
    EXPECT_EQ(seq_->Position(), 1010);
    // The event at 2500 ms is due 1490 ms later, not at once.
    RunTo(6490);
    EXPECT_EQ(Sent(), std::vector<std::string>{"10:C001"});
    RunTo(6500);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10:C001", "6500:C002"}));
}

TEST_F(Sequencer, ALoopRestartsAtTheFirstEventOnceThePositionPassesTheLast) {
    // A note from 250 to 500 ms; the end of the track at 1000 ms.
    Load(MidiFile(0, 480, {TTrack().Event(240, {0x90, 0x3C, 0x64}).Event(240, {0x80, 0x3C, 0x00}).End(480)}));
    seq_->SetLoopEnabled(true);
    seq_->PlayFrom(0);
    RunTo(1800);
    EXPECT_FALSE(seq_->IsFinished());
    std::vector<std::string> expected = {"260:903C64", "510:803C00"};
    // Past 1000 ms: the notes are released and the position goes back to
    // 250 ms, so the note sounds again 10 ms later.
    expected = Concat(expected, AllNotesOffAt(1010));
    expected = Concat(expected, {"1020:903C64", "1270:803C00"});
    expected = Concat(expected, AllNotesOffAt(1770));
    expected = Concat(expected, {"1780:903C64"});
    EXPECT_EQ(Sent(), expected);
    // Without the loop it ends at the next pass.
    seq_->SetLoopEnabled(false);
    RunTo(3000);
    EXPECT_TRUE(seq_->IsFinished());
    EXPECT_EQ(Sent().back(), "2030:803C00");
}

TEST_F(Sequencer, PlayingFromAnEarlierPointChasesEverythingButTheNotes) {
    Load(MidiFile(0, 480, {TTrack().Event(0, {0xC0, 0x05}).Event(0, {0x90, 0x3C, 0x64}).Event(240, {0xB0, 0x0A, 0x20})
                               .Event(0, {0xE0, 0x00, 0x50}).SysEx(0, {0x43, 0x10, 0x4C, 0xF7})
                               .Event(240, {0xC0, 0x07}).Event(0, {0x90, 0x40, 0x64}).Event(240, {0x80, 0x3C, 0x00})
                               .End(240)}));
    seq_->PlayFrom(0);
    RunTo(800);
    std::size_t mark = log_.Size();
    // 600 ms lies between the events at 500 and 750: play from the one before.
    seq_->PlayFrom(600);
    EXPECT_EQ(seq_->Position(), 500);
    RunTo(1100);
    EXPECT_EQ(log_.Since(mark), Concat(AllNotesOffAt(800), {"800:C005", "800:B00A20", "800:E00050", "800:F043104CF7",
                                                            "800:C007", "810:904064", "1060:803C00"}));

    // Beyond the last event: from the beginning, nothing to chase.
    mark = log_.Size();
    seq_->PlayFrom(5000);
    EXPECT_EQ(seq_->Position(), 0);
    RunTo(1110);
    EXPECT_EQ(log_.Since(mark), Concat(AllNotesOffAt(1100), {"1110:C005", "1110:903C64"}));
    // At the event that comes next: nothing is sent again, the position stays.
    mark = log_.Size();
    seq_->PlayFrom(250);
    EXPECT_TRUE(log_.Since(mark).empty());
    EXPECT_EQ(seq_->Position(), 10);
}

// A chase waits after a GS reset so the device can come back, but a file
// full of resets keeps the player waiting a tenth of a second at most.
TEST_F(Sequencer, ChasingThroughManyResetsWaitsBoundedTime) {
    TTrack track;
    for (int i = 0; i < 1000; ++i) track.SysEx(0, {0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7});
    Load(MidiFile(0, 480, {track.Event(480, {0xC0, 0x01}).Event(480, {0xC0, 0x02}).End()}));
    const auto start = std::chrono::steady_clock::now();
    seq_->PlayFrom(1000);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(10 * TMidiPlayV::kMaxResetWaits));
    EXPECT_LT(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(Sent().size(), 16u + 1001u);  // the notes released, every reset, the program change
    EXPECT_EQ(Sent().back(), "0:C001");
}

TEST_F(Sequencer, ControllerPercentagesScaleTheValuesTheFileSets) {
    Load(MidiFile(0, 480, {TTrack().Event(0, {0xB0, 0x07, 0x64}).Event(480, {0xB1, 0x0B, 0x50}).End(480)}));
    // Before playing only the percentage is kept.
    seq_->SetAllChannelsPercent(7, 50);
    EXPECT_TRUE(Sent().empty());
    seq_->PlayFrom(0);
    RunTo(10);
    EXPECT_EQ(Sent(), std::vector<std::string>{"10:B00732"});  // 100 at 50 %
    std::size_t mark = log_.Size();
    // While playing it is sent at once: 100 on channel 0, 127 (the value
    // after loading) on the others.
    seq_->SetAllChannelsPercent(7, 50);
    std::vector<std::string> expected = {"10:B00732"};
    for (int c = 1; c < 16; ++c) expected.push_back("10:B" + std::string(1, "0123456789ABCDEF"[c]) + "073F");
    EXPECT_EQ(log_.Since(mark), expected);
    mark = log_.Size();
    seq_->SetControllerPercent(1, 11, 25);
    seq_->SetControllerPercent(16, 7, 0);  // no such channel
    RunTo(600);
    EXPECT_EQ(log_.Since(mark), (std::vector<std::string>{"10:B10B00", "510:B10B14"}));
    EXPECT_EQ(seq_->ControllerPercent(1, 11), 25);
}

TEST_F(Sequencer, ClosingTheOutputResetsItAndPlaysToNowhere) {
    Load(MidiFile(0, 480, {TTrack().Event(0, {0x90, 0x3C, 0x64}).Event(480, {0x80, 0x3C, 0x00}).End(480)}));
    seq_->PlayFrom(0);
    RunTo(100);
    seq_->CloseOutput();
    EXPECT_FALSE(seq_->IsOutputOpen());
    EXPECT_FALSE(seq_->IsSequencing());
    EXPECT_EQ(Sent(), (std::vector<std::string>{"10:903C64", "100:reset", "100:close"}));
    // Without an output the sequence still runs.
    seq_->PlayFrom(0);
    RunTo(700);
    EXPECT_EQ(Sent().size(), 3u);
    EXPECT_TRUE(seq_->IsFinished());
}

TEST_F(Sequencer, AnEmptySequenceSendsNothingAndIsFinished) {
    Load({'n', 'o', 't', ' ', 'M', 'I', 'D', 'I'});
    seq_->SetLoopEnabled(true);
    seq_->PlayFrom(100);
    RunTo(500);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(seq_->TotalTime(), 0);
    seq_->SetLoopEnabled(false);
    EXPECT_TRUE(seq_->IsFinished());
}

double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The real timer thread: the notes come out about when they are due, and
// the thread sleeps between its ticks and when it is off.
TEST(SequencerThread, SendsOnItsOwnClockAndNeverSpins) {
    test::TMidiLog log;
    const auto start = std::chrono::steady_clock::now();
    auto now = [start] {
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    };
    log.now = now;
    TMidiPlayV::TOptions options;
    options.Clock = now;
    options.Outputs = test::LogOutputs(log);
    TMidiPlayV seq(std::move(options));
    seq.LoadSequence(MidiFile(0, 480, {TTrack().Event(0, {0x90, 0x3C, 0x64}).Event(96, {0x80, 0x3C, 0x00}).End(96)}));
    ASSERT_TRUE(seq.OpenOutput(0));
    const int began = static_cast<int>(now());
    seq.PlayFrom(0);
    for (int i = 0; i < 300 && !seq.IsFinished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(seq.IsFinished());
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 3u);
    const int on = std::stoi(lines[1]), off = std::stoi(lines[2]);
    EXPECT_EQ(lines[1].substr(lines[1].find(':')), ":903C64");
    EXPECT_EQ(lines[2].substr(lines[2].find(':')), ":803C00");
    // Never early; late by a tick and what the machine's load adds (a late
    // tick sends everything due, so one late event does not delay the next).
    EXPECT_GE(on, began);
    EXPECT_GE(off, began + 100);
    EXPECT_LE(on, began + 250);
    EXPECT_LE(off, began + 350);

    // Finished but on: a tick every 10 ms that finds nothing to do.
    double cpu = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(ProcessCpuMs() - cpu, 60);
    // Off: the thread sleeps until it is needed again.
    seq.StopSequence();
    EXPECT_EQ(log.Lines().size(), 19u);  // the notes released
    cpu = ProcessCpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(ProcessCpuMs() - cpu, 20);
}

// The synthesiser port is heard through the audio bus, pulled at the pace
// of a real device by a thread of the test's, while the timer thread sends.
TEST(SequencerThread, ASynthesiserSoundsThroughTheBusWhileTheTimerSends) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto ms = [start] {
        return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    TAudioBus bus([&] { return static_cast<std::int64_t>(ms()); });
    platform::TFluidSynthPorts synth;
    TMidiPlayV::TOptions options;
    options.Clock = ms;
    options.Bus = &bus;
    options.Outputs.Open = [&synth](int, std::string* error) { return synth.Open(error); };
    TMidiPlayV seq(std::move(options));
    // An organ note from 300 to 600 ms; the file ends at 700 ms.
    seq.LoadSequence(MidiFile(0, 480, {TTrack().Event(0, {0xC0, 16}).Event(288, {0x90, 60, 110})
                                           .Event(288, {0x80, 60, 0}).End(96)}));
    ASSERT_TRUE(seq.OpenOutput(-1)) << seq.OutputError();

    std::vector<std::int16_t> heard;
    std::atomic<bool> stop{false};
    std::thread device([&] {
        while (!stop) {
            const std::size_t due = static_cast<std::size_t>(ms()) * 441 / 10 * 2;
            if (due > heard.size()) {
                std::vector<std::int16_t> block(due - heard.size(), 0);
                bus.Fill(block);
                heard.insert(heard.end(), block.begin(), block.end());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    const std::uint32_t began = ms();
    seq.PlayFrom(0);
    while (ms() < began + 1200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    device.join();
    seq.CloseOutput();

    auto rms = [&](std::uint32_t from, std::uint32_t length) {
        double sum = 0;
        const std::size_t a = static_cast<std::size_t>(began + from) * 441 / 10 * 2;
        const std::size_t b = std::min(heard.size(), static_cast<std::size_t>(began + from + length) * 441 / 10 * 2);
        for (std::size_t i = a; i < b; ++i) sum += static_cast<double>(heard[i]) * heard[i];
        return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
    };
    // Scheduling on a busy machine blurs the edges by some milliseconds.
    EXPECT_LT(rms(0, 250), 1);
    EXPECT_GT(rms(350, 200), 300);
    EXPECT_LT(rms(1000, 200), rms(350, 200) / 20);
}

// A held timer runs no callback until it is released; holding waits for a
// callback under way to finish.
TEST(MMTimer, HoldKeepsTheCallbackOutAndReleaseLetsItIn) {
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};
    TMMTimer timer([&] {
        inside = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ++calls;
        inside = false;
    }, true);
    timer.SetInterval(1);
    timer.SetEnabled(true);
    for (int i = 0; i < 200 && calls < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GE(calls.load(), 3);
    for (int round = 0; round < 20; ++round) {
        TTimerHold hold(timer);
        EXPECT_FALSE(inside.load());
        const int held = calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        EXPECT_EQ(calls.load(), held);
    }
    const int released = calls;
    for (int i = 0; i < 200 && calls == released; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(calls.load(), released);
    timer.SetEnabled(false);
}

// The next callback may be asked for sooner than the interval's next tick,
// by the callback or by another thread while the timer sleeps: it comes
// then, and the ticks after it stay on the interval's grid.
TEST(MMTimer, AnEarlyWakeComesBeforeTheNextTickAndLeavesTheGrid) {
    using Clock = std::chrono::steady_clock;
    std::mutex lock;
    std::vector<Clock::time_point> calls;
    TMMTimer* self = nullptr;
    TMMTimer timer([&] {
        std::lock_guard guard(lock);
        calls.push_back(Clock::now());
        if (calls.size() == 1) self->WakeWithin(5);
    }, true);
    self = &timer;
    timer.SetInterval(300);
    const Clock::time_point enabled = Clock::now();
    timer.SetEnabled(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    timer.WakeWithin(5);
    auto count = [&] {
        std::lock_guard guard(lock);
        return calls.size();
    };
    for (int i = 0; i < 300 && count() < 3; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    timer.SetEnabled(false);
    std::lock_guard guard(lock);
    ASSERT_GE(calls.size(), 3u);
    auto ms = [&](std::size_t i) { return std::chrono::duration<double, std::milli>(calls[i] - enabled).count(); };
    EXPECT_GE(ms(0), 25);
    EXPECT_LT(ms(0), 150);
    EXPECT_GE(ms(1), ms(0) + 5);
    EXPECT_LT(ms(1), 200);
    EXPECT_GE(ms(2), 295);
    EXPECT_LT(ms(2), 450);
}

}  // namespace
}  // namespace vesk
