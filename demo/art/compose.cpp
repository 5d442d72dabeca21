// Composes the demo game's sounds: a quiet looping tune for the title and
// the field, and the click of the orb buttons, synthesised sample by sample
// and written as WAV files, so the repository holds no sound files.
// Usage: vesk_demo_compose OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

// Mono 16-bit PCM in a RIFF WAVE file.
bool WriteWav(const std::string& path, const std::vector<float>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [f](std::uint32_t v) {
        const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [f](std::uint16_t v) {
        const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(bytes);
    for (float s : samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767)));
    return std::fclose(f) == 0;
}

double NoteHz(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// A soft bell-like note added into out at start (seconds): a sine with a
// quieter octave, a quick attack and an exponential decay.
void AddNote(std::vector<float>& out, double start, double length, double hz, double level) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-3.0 * t / length);
        const double phase = 2 * std::numbers::pi * hz * t;
        out[first + i] += static_cast<float>(level * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
    }
}

// Eight bars of a pentatonic tune over a slow bass, as long as it loops.
std::vector<float> Tune() {
    const double beat = 0.5;
    std::vector<float> out(static_cast<std::size_t>(32 * beat * kRate));
    // Semitones from A4 (C major pentatonic around C5); -99 rests.
    const int melody[32] = {3, 5, 7, 10, 7, 5, 3, -99, 0, 3, 5, 7, 5, 3, 0, -99,
                            3, 5, 7, 10, 12, 10, 7, -99, 5, 3, 0, -2, 0, 3, 0, -99};
    for (int i = 0; i < 32; ++i)
        if (melody[i] != -99) AddNote(out, i * beat, beat * 1.8, NoteHz(melody[i]), 0.22);
    const int bass[8] = {-21, -16, -19, -14, -21, -16, -14, -21};
    for (int bar = 0; bar < 8; ++bar) AddNote(out, bar * 4 * beat, 4 * beat, NoteHz(bass[bar]), 0.18);
    // The loop's seam: the tails that run past the end come in at the start.
    for (std::size_t i = 0; i < out.size() / 64; ++i) out[i] *= static_cast<float>(i) / static_cast<float>(out.size() / 64);
    return out;
}

std::vector<float> Click() {
    std::vector<float> out(static_cast<std::size_t>(0.08 * kRate));
    AddNote(out, 0, 0.08, 1200, 0.5);
    AddNote(out, 0, 0.05, 2400, 0.2);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_demo_compose OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteWav(folder + "/tune.wav", Tune()) || !WriteWav(folder + "/click.wav", Click())) {
        std::fprintf(stderr, "vesk_demo_compose: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
