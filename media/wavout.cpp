/*
 * Mixes PCM sources in software into fixed-length blocks of 16-bit stereo 44.1 kHz and hands them
 * to the audio bus. TWavOut owns every TWavBuffer and a pool of sample blocks. Pump, run on its
 * own thread or by the caller, mixes each started buffer into a fresh block while at most one
 * block waits. OutputFill, called by the bus, copies the waiting blocks out in order and marks
 * them done, so the next Pump returns them to the pool. One mutex, lock_, guards the buffers, the
 * block lists and every buffer's state, so MixInto and TakeMemory run only with it held.
 */
#include "media/wavout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vesk {

namespace {

// Rounds to the nearest integer, halves to even.
std::int64_t RoundEven(double v) { return static_cast<std::int64_t>(std::nearbyint(v)); }

// A match needs format tag 1 (PCM) and the exact bit width, channel count and rate.
bool Is(const TVeskWaveFormat& f, int bits, int channels, std::uint32_t rate) {
    return f.formatTag == 1 && f.bitsPerSample == bits && f.channels == channels && f.samplesPerSec == rate;
}

}  // namespace

// Worked values: 16-bit stereo 44100 gives 1, and 16-bit mono 22050 gives 4 (half the channels,
// half the rate). 8-bit mono 22050 gives 8, since one source byte becomes two output frames of
// four bytes.
int ExpansionFactor(const TVeskWaveFormat& f) {
    for (const int bits : {16, 8}) {
        // 8-bit samples become 16-bit ones: twice the bytes, on top of the
        // channel and rate expansion.
        const int widen = bits == 8 ? 2 : 1;
        if (Is(f, bits, 2, 44100)) return 1 * widen;
        if (Is(f, bits, 1, 44100)) return 2 * widen;
        if (Is(f, bits, 2, 22050)) return 2 * widen;
        if (Is(f, bits, 1, 22050)) return 4 * widen;
    }
    // Any other tag, width, channel count or rate is not mixed.
    return 0;
}

// mix_ is one output block in bytes: it receives the raw source bytes and is then rewritten in
// place as 16-bit output, which never needs more room than that.
TWavBuffer::TWavBuffer(TWavOut& engine, const TVeskWaveFormat& format, std::unique_ptr<TStream> stream)
    : engine_(engine), format_(format), stream_(std::move(stream)), mix_(engine.BlockBytes()) {}

void TWavBuffer::Start() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    started_ = true;
    paused_ = false;
    finished_ = false;
    // The search keeps a buffer from entering active_ twice, so restarting one that is playing
    // does not mix it twice per block; the read position is kept.
    if (std::find(engine_.active_.begin(), engine_.active_.end(), this) == engine_.active_.end())
        engine_.active_.push_back(this);
}

void TWavBuffer::PauseBuffer() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    paused_ = true;
    std::erase(engine_.active_, this);
}

bool TWavBuffer::IsDone() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    // Example with DelayTime 100: the buffer counts as done only once more than 210 ms have passed
    // since the mix that reached the end.
    return finished_ && engine_.Now() - lastMix_ > 2 * engine_.DelayTime() + 10;
}

void TWavBuffer::SetReadPosition(std::int64_t bytes) {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    readPosition_ = std::max<std::int64_t>(bytes, 0);
}

void TWavBuffer::SetLevel(int level) {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    // Levels 255 and 256 both leave samples unscaled in MixInto.
    level_ = std::clamp(level, 0, 256);
}

void TWavBuffer::SetLoop(bool loop) {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    loop_ = loop;
}

bool TWavBuffer::Loop() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    return loop_;
}

void TWavBuffer::SetRepeatPosition(std::int64_t bytes) {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    repeatPosition_ = std::max<std::int64_t>(bytes, 0);
}

bool TWavBuffer::Started() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    return started_;
}

bool TWavBuffer::Paused() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    return paused_;
}

bool TWavBuffer::Finished() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    return finished_;
}

std::int64_t TWavBuffer::PlayedPosition() {
    std::lock_guard<std::mutex> guard(engine_.lock_);
    const std::int64_t e = std::max<std::int64_t>(0, engine_.Now() - lastMix_);
    const std::int32_t delay = engine_.DelayTime();
    // Once two block lengths have passed since the last mix, everything read has sounded, so the
    // read position is the answer.
    if (e > 2 * delay) return readPosition_;
    const double perMs = static_cast<double>(format_.bitsPerSample) * format_.channels * format_.samplesPerSec / 8000.0;
    // The last mix read up to readPosition_, but its block sounds about one DelayTime later, so
    // the estimate steps back one block of source bytes and forward by the time elapsed. Example,
    // 16-bit stereo 44100 (176.4 bytes per ms), DelayTime 100, 40 ms after the mix: readPosition_
    // - 17640 + 7056.
    const std::int64_t p = readPosition_ - RoundEven(perMs * delay) + RoundEven(perMs * static_cast<double>(e));
    return std::clamp<std::int64_t>(p, 0, stream_->Size());
}

void TWavBuffer::MixInto(std::int16_t* block, std::size_t blockSamples, std::int64_t now) {
    const std::int64_t size = stream_->Size();
    const int factor = ExpansionFactor(format_);
    if (factor == 0) return;  // never mixed: silent, never finishes
    // 1. Read one block's worth of source bytes, wrapping to the repeat
    //    position when looping.
    const std::size_t want = engine_.BlockBytes() / static_cast<std::size_t>(factor);
    // Example: DelayTime 100 gives 17640 block bytes, so 16-bit mono 22050 (factor 4) reads 4410
    // source bytes, which is 100 ms of that source.
    std::size_t got = 0;
    stream_->SetPosition(readPosition_);
    int emptyWraps = 0;
    while (got < want) {
        if (stream_->Position() >= size) {
            // A repeat position at or past the end yields nothing: stop
            // rather than spin.
            if (!loop_ || ++emptyWraps > 1) break;
            stream_->SetPosition(repeatPosition_);
        }
        const std::int64_t n = stream_->Read(mix_.data() + got, static_cast<std::int64_t>(want - got));
        if (n <= 0) break;
        if (n > 0) emptyWraps = 0;
        got += static_cast<std::size_t>(n);
    }
    // The next mix starts from here, which may lie after a wrap.
    readPosition_ = stream_->Position();
    // A looping buffer that wrapped stands before the end, so only a buffer that is not looping
    // finishes; Pump then skips it but leaves it in active_.
    finished_ = size <= readPosition_;
    lastMix_ = now;
    // 2. Convert to 16-bit stereo 44.1 kHz, from the end backwards, in place.
    auto* out = reinterpret_cast<std::int16_t*>(mix_.data());
    // Counts 16-bit output samples, capped at the block. Example, 16-bit mono 22050 with 4410
    // bytes read: 4410 × 4 / 2 = 8820 samples, and sourceFrames = 8820 / 2 / 2 = 2205.
    const std::size_t outSamples = std::min(got * static_cast<std::size_t>(factor) / 2, blockSamples);
    const int repeat = format_.samplesPerSec == 22050 ? 2 : 1;  // output frames per source frame
    const bool eightBit = format_.bitsPerSample == 8;
    const int channels = format_.channels;
    const std::size_t sourceFrames = outSamples / 2 / static_cast<std::size_t>(repeat);
    // Going backwards makes the in-place conversion work: each output frame lies at or above its
    // source frame's bytes, so writing from the top never overwrites a source frame not yet read.
    for (std::size_t f = sourceFrames; f-- > 0;) {
        std::int16_t l, r;
        auto sample = [&](std::size_t i) -> std::int16_t {
            // 8-bit samples are unsigned around 128, so 0 becomes -32768 and 255 becomes 32512;
            // memcpy reads 16-bit samples without relying on alignment.
            if (eightBit) return static_cast<std::int16_t>((static_cast<int>(mix_[i]) - 128) * 256);
            std::int16_t v;
            std::memcpy(&v, mix_.data() + i * 2, 2);
            return v;
        };
        l = sample(f * static_cast<std::size_t>(channels));
        r = channels == 2 ? sample(f * 2 + 1) : l;
        // At 22050 each source frame fills two output frames, without interpolation.
        for (int k = repeat; k-- > 0;) {
            out[(f * static_cast<std::size_t>(repeat) + static_cast<std::size_t>(k)) * 2] = l;
            out[(f * static_cast<std::size_t>(repeat) + static_cast<std::size_t>(k)) * 2 + 1] = r;
        }
    }
    const std::size_t n = sourceFrames * static_cast<std::size_t>(repeat) * 2;
    // 3. The level, below 255.
    if (level_ < 255)
        for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::int16_t>((out[i] * level_) >> 8);
    // 4. Into the block, saturating.
    AddSaturating(block, out, n);
}

// 176400 bytes per second is 44100 frames of four bytes; DelayTime 100 gives 17640 bytes, 8820
// samples per block.
TWavOut::TWavOut(std::int32_t delayTime, std::function<std::int64_t()> clock, TAudioBus* bus, bool threaded)
    : delayTime_(delayTime),
      blockBytes_(static_cast<std::size_t>(delayTime) * kBytesPerSecond / 1000),
      clock_(std::move(clock)),
      bus_(bus),
      threaded_(threaded) {}

TWavOut::~TWavOut() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        // The flag is set under the lock so Run, waiting with that lock, cannot miss it; the pump
        // thread is joined before anything it touches is cleared.
        stop_ = true;
    }
    stopSignal_.notify_all();
    if (pump_.joinable()) pump_.join();
    // The output lets the blocks go before the buffers and blocks do.
    if (bus_ && open_) bus_->Remove(this);
    std::lock_guard<std::mutex> guard(lock_);
    active_.clear();
    buffers_.clear();
    inFlight_.clear();
}

bool TWavOut::OpenDevice() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        if (open_ || !bus_) return false;
        open_ = true;
        while (pool_.size() < 4) pool_.push_back(std::make_unique<TMemData>());
        // At least four blocks of blockBytes_ / 2 samples are made up front; TakeMemory adds more
        // only when all are in use.
        for (auto& m : pool_) m->data.resize(blockBytes_ / 2);
    }
    // The bus is joined after lock_ is released, since OutputFill takes lock_ and std::mutex is
    // not recursive.
    bus_->Add(this, [this](std::int16_t* samples, int frames) { OutputFill(samples, frames); });
    if (threaded_) pump_ = std::thread([this] { Run(); });
    return true;
}

bool TWavOut::DeviceOpen() {
    std::lock_guard<std::mutex> guard(lock_);
    return open_;
}

TWavBuffer& TWavOut::AddBuffer(const TVeskWaveFormat& format, std::unique_ptr<TStream> stream) {
    // The returned reference stays valid until RemoveBuffer, because the unique_ptr keeps the
    // buffer's address as buffers_ grows.
    auto buffer = std::make_unique<TWavBuffer>(*this, format, std::move(stream));
    std::lock_guard<std::mutex> guard(lock_);
    buffers_.push_back(std::move(buffer));
    return *buffers_.back();
}

void TWavOut::RemoveBuffer(TWavBuffer& buffer) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase(active_, &buffer);
    // This destroys the buffer and its stream; any reference to it is dead afterwards.
    std::erase_if(buffers_, [&](const auto& b) { return b.get() == &buffer; });
}

int TWavOut::BlocksInFlight() {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<int>(inFlight_.size());
}

// The pool only grows, and holding blocks by unique_ptr keeps the addresses in inFlight_ valid
// when it does.
TWavOut::TMemData& TWavOut::TakeMemory() {
    for (auto& m : pool_)
        if (!m->inUse) {
            m->inUse = true;
            return *m;
        }
    pool_.push_back(std::make_unique<TMemData>());
    pool_.back()->data.resize(blockBytes_ / 2);
    pool_.back()->inUse = true;
    return *pool_.back();
}

void TWavOut::Pump() {
    std::lock_guard<std::mutex> guard(lock_);
    // 1. Blocks the output has played (all, without an output) go back to
    //    the pool.
    for (std::size_t i = inFlight_.size(); i-- > 0;)
        if (inFlight_[i].done || !open_) {
            // Walking backwards lets erase run without skipping an entry.
            inFlight_[i].memory->inUse = false;
            inFlight_.erase(inFlight_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // 2. Twice: with at most one block waiting, mix a new one.
    for (int turn = 0; turn < 2; ++turn) {
        // With one block waiting a second is mixed, so one Pump can fill both slots, and at most
        // two blocks are in flight.
        if (inFlight_.size() > 1 || active_.empty() || !open_) continue;
        TMemData& memory = TakeMemory();
        // Zeroed because every buffer adds into it.
        std::fill(memory.data.begin(), memory.data.end(), 0);
        bool mixed = false;
        const std::int64_t now = Now();
        for (TWavBuffer* b : active_) {
            if (!b->started_ || b->paused_ || b->finished_ || b->stream_->Size() == 0) continue;
            b->MixInto(memory.data.data(), memory.data.size(), now);
            mixed = true;
        }
        if (!mixed) {
            // A block no buffer wrote to goes straight back to the pool.
            memory.inUse = false;
            continue;
        }
        // Submitted at once, so OutputFill may read it on its next call.
        inFlight_.push_back({&memory, 0, true, false});
    }
}

void TWavOut::OutputFill(std::int16_t* samples, int frames) {
    std::lock_guard<std::mutex> guard(lock_);
    // When the blocks run short, the rest of samples is left as the bus passed it.
    std::size_t at = 0;
    // A request can span the end of one block and the start of the next.
    const std::size_t wanted = static_cast<std::size_t>(frames) * 2;
    for (auto& block : inFlight_) {
        if (at == wanted) break;
        // A done block stays listed until the next Pump releases it.
        if (block.done || !block.submitted) continue;
        const auto& data = block.memory->data;
        const std::size_t n = std::min(wanted - at, data.size() - block.played);
        std::memcpy(samples + at, data.data() + block.played, n * sizeof(std::int16_t));
        block.played += n;
        at += n;
        block.done = block.played == data.size();
    }
}

void TWavOut::Run() {
    std::unique_lock<std::mutex> guard(lock_);
    while (!stop_) {
        // Example: DelayTime 100 wakes the pump every 25 ms, four times per block; the predicate
        // lets the destructor's notify end the wait at once.
        stopSignal_.wait_for(guard, std::chrono::milliseconds(delayTime_ / 4), [&] { return stop_; });
        if (stop_) break;
        // Released around Pump because Pump takes lock_ itself.
        guard.unlock();
        Pump();
        guard.lock();
    }
}

}  // namespace vesk
