#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vesk::test {

// The WAV file a headless run's --audio-out wrote: 44100 Hz 16-bit stereo
// after its 44-byte header.
struct TRecording {
    static constexpr double kFramesPerMs = 44.1;

    std::vector<std::int16_t> samples;  // interleaved stereo

    std::size_t Frames() const { return samples.size() / 2; }
    // Root mean square of one channel over [fromMs, fromMs + ms).
    double Rms(int channel, double fromMs, double ms) const {
        const auto from = static_cast<std::size_t>(fromMs * kFramesPerMs);
        const auto count = static_cast<std::size_t>(ms * kFramesPerMs);
        double sum = 0;
        for (std::size_t f = from; f < from + count && f < Frames(); ++f) {
            const double v = samples[f * 2 + static_cast<std::size_t>(channel)];
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(count));
    }
    // The first millisecond from fromMs on whose 5 ms are silent on both sides.
    double SilenceFrom(double fromMs) const {
        for (double t = fromMs; t * kFramesPerMs < static_cast<double>(Frames()); t += 1)
            if (Rms(0, t, 5) < 1 && Rms(1, t, 5) < 1) return t;
        return -1;
    }
    double SoundFrom(double fromMs) const {
        for (double t = fromMs; t * kFramesPerMs < static_cast<double>(Frames()); t += 1)
            if (Rms(0, t, 2) > 1) return t;
        return -1;
    }
};

inline TRecording ReadRecording(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    TRecording r;
    if (bytes.size() < 44) return r;
    r.samples.resize((bytes.size() - 44) / 2);
    std::memcpy(r.samples.data(), bytes.data() + 44, r.samples.size() * 2);
    return r;
}

}  // namespace vesk::test
