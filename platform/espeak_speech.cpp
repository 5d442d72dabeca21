// espeak-ng as a speech port: the utterances are synthesised on a thread of
// the port's own and played through the player's sound.
#include <espeak-ng/espeak_ng.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/speech.h"

namespace vesk::platform {

namespace {

constexpr int kPlayerRate = 44100;

// The library keeps one synthesiser per process, and a synthesiser that
// was terminated cannot be started again reliably (the library's own thread
// deadlocks the second termination): it is started with the first port and
// kept until the process ends; one port at a time uses it.
std::atomic<bool> espeakTaken{false};

struct TEspeakLibrary {
    std::mutex lock;
    bool started = false;
    std::string failure;  // why it could not start; it is not tried again
};

TEspeakLibrary& Library() {
    static TEspeakLibrary library;
    return library;
}

// espeak-ng's mono samples at its own rate into the player's stereo at
// 44100 Hz, interpolated linearly across the chunks the library hands over.
class TUpsampler {
public:
    explicit TUpsampler(int fromRate) : step_(static_cast<double>(fromRate) / kPlayerRate) {}

    void Push(const short* in, int count, std::vector<std::int16_t>& out) {
        if (count <= 0) return;
        auto at = [&](int i) { return i < 0 ? previous_ : in[i]; };
        while (position_ < count - 1) {
            const int i = static_cast<int>(std::floor(position_));
            const double f = position_ - i;
            const auto v = static_cast<std::int16_t>(std::lround(at(i) + (at(i + 1) - at(i)) * f));
            out.push_back(v);
            out.push_back(v);
            position_ += step_;
        }
        position_ -= count;
        previous_ = in[count - 1];
    }

private:
    double step_;
    // Where the next output frame lies, in input samples from the chunk's
    // first; -1 is the last sample of the chunk before.
    double position_ = -1;
    short previous_ = 0;
};

class TEspeakSpeech final : public TSpeech {
public:
    explicit TEspeakSpeech(bool paced)
        : paced_(paced), rate_(espeak_ng_GetSampleRate() > 0 ? espeak_ng_GetSampleRate() : 22050) {
        espeak_SetSynthCallback(&TEspeakSpeech::Synthesised);
        worker_ = std::thread([this] { Work(); });
    }

    ~TEspeakSpeech() override {
        {
            std::lock_guard<std::mutex> guard(lock_);
            quit_ = true;
            ++generation_;
        }
        wake_.notify_all();
        worker_.join();
        espeakTaken = false;
    }

    const char* Name() const override { return "espeak-ng"; }

    void Say(const TUtterance& utterance) override {
        std::unique_lock<std::mutex> guard(lock_);
        const std::uint64_t generation = ++generation_;
        request_ = utterance;
        pending_ = true;
        pcm_.clear();
        read_ = 0;
        wake_.notify_all();
        if (paced_) done_.wait(guard, [&] { return quit_ || finished_ >= generation; });
    }

    void Stop() override {
        std::lock_guard<std::mutex> guard(lock_);
        ++generation_;
        pending_ = false;
        pcm_.clear();
        read_ = 0;
    }

    bool MixesIntoPlayer() const override { return true; }

    void Mix(std::int16_t* samples, int frames) override {
        std::lock_guard<std::mutex> guard(lock_);
        const std::size_t n = std::min(static_cast<std::size_t>(frames) * 2, pcm_.size() - read_);
        std::copy_n(pcm_.begin() + static_cast<std::ptrdiff_t>(read_), n, samples);
        read_ += n;
        if (read_ == pcm_.size()) {
            pcm_.clear();
            read_ = 0;
        }
    }

private:
    void Work() {
        std::string language;
        for (;;) {
            TUtterance u;
            std::uint64_t generation = 0;
            {
                std::unique_lock<std::mutex> guard(lock_);
                wake_.wait(guard, [&] { return quit_ || pending_; });
                if (quit_) return;
                u = std::move(request_);
                pending_ = false;
                generation = generation_;
                synthesising_ = generation;
            }
            if (u.Language != language) {
                // A language the data lacks keeps the voice there was.
                if (espeak_ng_SetVoiceByName(u.Language.c_str()) == ENS_OK) language = u.Language;
            }
            upsampler_ = TUpsampler(rate_);
            espeak_ng_Synthesize(u.Text.c_str(), u.Text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr,
                                 this);
            {
                std::lock_guard<std::mutex> guard(lock_);
                finished_ = generation;
            }
            done_.notify_all();
        }
    }

    // The library's callback, on the worker thread: a chunk of samples
    // (none at the end). Answers 1 to stop a synthesis that was cut off.
    static int Synthesised(short* wav, int count, espeak_EVENT* events) {
        auto* self = events ? static_cast<TEspeakSpeech*>(events->user_data) : nullptr;
        if (!self) return 0;
        std::vector<std::int16_t> frames;
        if (wav) self->upsampler_.Push(wav, count, frames);
        std::lock_guard<std::mutex> guard(self->lock_);
        if (self->quit_ || self->generation_ != self->synthesising_) return 1;
        self->pcm_.insert(self->pcm_.end(), frames.begin(), frames.end());
        return 0;
    }

    const bool paced_;
    const int rate_;
    std::mutex lock_;
    std::condition_variable wake_, done_;
    bool quit_ = false;
    bool pending_ = false;
    TUtterance request_;
    // Each Say and Stop starts a new generation; the worker's synthesis
    // belongs to one, and its samples are dropped once another began.
    std::uint64_t generation_ = 0, synthesising_ = 0, finished_ = 0;
    std::vector<std::int16_t> pcm_;  // 44100 Hz stereo, from read_ on still to play
    std::size_t read_ = 0;
    TUpsampler upsampler_{22050};    // the worker's only
    std::thread worker_;
};

}  // namespace

std::unique_ptr<TSpeech> OpenEspeak(bool paced, std::string* error) {
    if (espeakTaken.exchange(true)) {
        if (error) *error = "espeak-ng is already speaking for this process";
        return nullptr;
    }
    TEspeakLibrary& library = Library();
    {
        std::lock_guard<std::mutex> guard(library.lock);
        if (!library.started && library.failure.empty()) {
            espeak_ng_InitializePath(nullptr);
            espeak_ng_ERROR_CONTEXT context = nullptr;
            espeak_ng_STATUS status = espeak_ng_Initialize(&context);
            if (status == ENS_OK) status = espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr);
            if (status == ENS_OK) {
                library.started = true;
            } else {
                char message[512] = {};
                espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
                library.failure = std::string("espeak-ng: ") + message;
            }
            espeak_ng_ClearErrorContext(&context);
        }
    }
    if (!library.started) {
        if (error) *error = library.failure;
        espeakTaken = false;
        return nullptr;
    }
    return std::make_unique<TEspeakSpeech>(paced);
}

}  // namespace vesk::platform
