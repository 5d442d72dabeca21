#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/stream.h"
#include "media/audio_bus.h"
#include "plugin/vesk/vesk_api.h"

namespace vesk {

class TWavOut;

// One source of the wave-out engine: a PCM stream that the engine reads and
// mixes block by block. Every operation takes the engine's lock.
class TWavBuffer {
public:
    TWavBuffer(TWavOut& engine, const TVeskWaveFormat& format, std::unique_ptr<TStream> stream);

    // Plays from the read position (a paused buffer resumes where it stood).
    void Start();
    void PauseBuffer();
    // The stream ran out at the last mix, and the block with its end has had
    // time to sound (2 × DelayTime + 10 ms).
    bool IsDone();
    void SetReadPosition(std::int64_t bytes);
    void SetLevel(int level);  // 0..256
    void SetLoop(bool loop);
    bool Loop();
    void SetRepeatPosition(std::int64_t bytes);
    // Where the sound is heard now, in bytes of the source.
    std::int64_t PlayedPosition();
    bool Started();
    bool Paused();
    bool Finished();
    const TVeskWaveFormat& Format() const { return format_; }

private:
    friend class TWavOut;
    // Mixes one block's worth into block (under the engine's lock).
    void MixInto(std::int16_t* block, std::size_t blockSamples, std::int64_t now);

    TWavOut& engine_;
    TVeskWaveFormat format_;
    std::unique_ptr<TStream> stream_;
    std::vector<std::uint8_t> mix_;
    bool finished_ = false;
    std::int64_t lastMix_ = 0;
    std::int64_t readPosition_ = 0;
    int level_ = 256;
    bool started_ = false, paused_ = false, loop_ = false;
    std::int64_t repeatPosition_ = 0;
};

// The player's own wave mixer: every started buffer is mixed into blocks of
// DelayTime milliseconds of 44.1 kHz 16-bit stereo, and at most two blocks
// wait at the output. A pump runs four times per block length: on a thread
// of its own, or, in a run that keeps time with frames, when the run calls
// Pump before it plays each step's sound.
class TWavOut {
public:
    static constexpr int kBytesPerSecond = 176400;

    // clock: the platform's millisecond clock. threaded: pump on a thread.
    TWavOut(std::int32_t delayTime, std::function<std::int64_t()> clock, TAudioBus* bus, bool threaded);
    ~TWavOut();

    // Opens the output (the audio bus) and starts the pump; false when it is
    // open already or there is no bus.
    bool OpenDevice();
    bool DeviceOpen();
    TWavBuffer& AddBuffer(const TVeskWaveFormat& format, std::unique_ptr<TStream> stream);
    void RemoveBuffer(TWavBuffer& buffer);
    void Pump();

    std::int32_t DelayTime() const { return delayTime_; }
    std::size_t BlockBytes() const { return blockBytes_; }
    std::int64_t Now() const { return clock_(); }
    // Blocks waiting at the output or playing.
    int BlocksInFlight();

    TWavOut(const TWavOut&) = delete;
    TWavOut& operator=(const TWavOut&) = delete;

private:
    friend class TWavBuffer;
    struct TMemData {
        std::vector<std::int16_t> data;
        bool inUse = false;
    };
    struct TWavPrimary {
        TMemData* memory;
        std::size_t played = 0;  // samples the output has taken
        bool submitted = false;
        bool done = false;
    };

    TMemData& TakeMemory();
    void OutputFill(std::int16_t* samples, int frames);
    void Run();

    const std::int32_t delayTime_;
    const std::size_t blockBytes_;
    std::function<std::int64_t()> clock_;
    TAudioBus* bus_;
    const bool threaded_;
    bool open_ = false;
    std::mutex lock_;
    std::vector<std::unique_ptr<TWavBuffer>> buffers_;
    std::vector<TWavBuffer*> active_;
    std::vector<TWavPrimary> inFlight_;
    std::vector<std::unique_ptr<TMemData>> pool_;
    std::thread pump_;
    std::condition_variable stopSignal_;
    bool stop_ = false;
};

// The bytes per sample frame of a source format after conversion to the
// output: how many output bytes one source byte becomes; 0 for a format the
// engine does not mix.
int ExpansionFactor(const TVeskWaveFormat& format);

}  // namespace vesk
