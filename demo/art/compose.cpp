// Composes the demo game's sounds: a quiet looping tune for the title, the
// click of the buttons, the chime of the story's link, the birds of the
// forest and the rising sparkle of the light going home, synthesised
// sample by sample and written as WAV files, and the story's two pieces of
// music (the day's and the evening's) written note by note as MIDI files,
// so the repository holds no sound files.
// Usage: vesk_demo_compose OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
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

std::vector<float> Chime() {
    std::vector<float> out(static_cast<std::size_t>(1.2 * kRate));
    const int notes[3] = {15, 19, 22};
    for (int i = 0; i < 3; ++i) AddNote(out, i * 0.09, 1.0, NoteHz(notes[i]), 0.25);
    return out;
}

// A bird's chirp added into out at start (seconds): a sine whose pitch
// sweeps from one frequency to another, with a short swell and fall.
void AddChirp(std::vector<float>& out, double start, double length, double fromHz, double toHz, double level) {
    const auto first = static_cast<std::size_t>(start * kRate);
    const auto count = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(count);
        phase += 2 * std::numbers::pi * (fromHz + (toHz - fromHz) * t) / kRate;
        out[first + i] += static_cast<float>(level * std::sin(std::numbers::pi * t) * std::sin(phase));
    }
}

// Birds in the forest: two of them, one calling in quick rising chirps, the
// other answering lower, over three seconds.
std::vector<float> Birds() {
    std::vector<float> out(static_cast<std::size_t>(3.0 * kRate));
    for (int i = 0; i < 4; ++i) AddChirp(out, 0.1 + i * 0.11, 0.07, 3200, 4300, 0.3);
    AddChirp(out, 0.75, 0.25, 2600, 2100, 0.22);
    for (int i = 0; i < 3; ++i) AddChirp(out, 1.6 + i * 0.14, 0.09, 2900, 3900, 0.25);
    AddChirp(out, 2.2, 0.3, 3600, 2800, 0.3);
    return out;
}

// The light rising back into the sky: a quick run of bell notes climbing
// two octaves of the pentatonic scale, ringing on.
std::vector<float> Rise() {
    std::vector<float> out(static_cast<std::size_t>(2.4 * kRate));
    const int notes[10] = {3, 5, 7, 10, 12, 15, 17, 19, 22, 24};
    for (int i = 0; i < 10; ++i) AddNote(out, i * 0.07, 1.4, NoteHz(notes[i]), 0.12 + 0.01 * i);
    return out;
}

// A standard MIDI file of one track (format 0) being written: events with
// their delta times in ticks.
class TMidiTrack {
public:
    void Event(std::uint32_t delta, std::initializer_list<std::uint8_t> bytes) {
        Delta(delta);
        track_.insert(track_.end(), bytes);
    }
    // The file: header (480 ticks a beat) and the track, ended.
    std::vector<std::uint8_t> File() {
        Event(0, {0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> out{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
        const auto size = static_cast<std::uint32_t>(track_.size());
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(size >> shift));
        out.insert(out.end(), track_.begin(), track_.end());
        return out;
    }

private:
    void Delta(std::uint32_t ticks) {
        std::uint8_t bytes[5];
        int n = 0;
        do bytes[n++] = ticks & 0x7F;
        while ((ticks >>= 7) != 0);
        while (n > 1) track_.push_back(bytes[--n] | 0x80);
        track_.push_back(bytes[0]);
    }
    std::vector<std::uint8_t> track_;
};

// The story's music: a slow waltz of sixteen bars, a celesta over soft
// strings, at 96 beats a minute.
std::vector<std::uint8_t> StoryMusic() {
    constexpr std::uint32_t kBeat = 480;
    TMidiTrack t;
    t.Event(0, {0xFF, 0x51, 0x03, 0x09, 0x89, 0x68});  // 625000 us a beat
    t.Event(0, {0xC0, 8});    // celesta
    t.Event(0, {0xC1, 49});   // slow strings
    t.Event(0, {0xB1, 7, 70});
    // Melody (MIDI notes, 0 rests), three beats a bar; chords, one a bar.
    const std::uint8_t melody[48] = {72, 76, 79, 77, 76, 74, 72, 0, 67, 69, 72, 74, 76, 74, 72, 71, 72, 74,
                                     76, 79, 81, 79, 77, 76, 74, 72, 74, 76, 0, 72, 69, 71, 72, 74, 72, 71,
                                     72, 76, 79, 81, 79, 76, 77, 74, 71, 72, 0, 0};
    const std::uint8_t roots[16] = {48, 45, 41, 43, 48, 45, 50, 43, 48, 45, 41, 43, 41, 43, 48, 48};
    std::uint32_t pending = 0;
    for (int bar = 0; bar < 16; ++bar) {
        const std::uint8_t r = roots[bar];
        t.Event(pending, {0x91, r, 60});
        t.Event(0, {0x91, static_cast<std::uint8_t>(r + 7), 50});
        pending = 0;
        for (int beat = 0; beat < 3; ++beat) {
            const std::uint8_t n = melody[bar * 3 + beat];
            if (n != 0) {
                t.Event(pending, {0x90, n, 80});
                t.Event(kBeat, {0x80, n, 0});
                pending = 0;
            } else {
                pending += kBeat;
            }
        }
        t.Event(pending, {0x81, r, 0});
        t.Event(0, {0x81, static_cast<std::uint8_t>(r + 7), 0});
        pending = 0;
    }
    return t.File();
}

// The evening's music, from the hill on: a slower piece of sixteen bars in
// A minor turning to C, a music box over a warm pad, at 72 beats a minute,
// four beats a bar, the melody in half notes.
std::vector<std::uint8_t> EveningMusic() {
    constexpr std::uint32_t kHalf = 960;
    TMidiTrack t;
    t.Event(0, {0xFF, 0x51, 0x03, 0x0C, 0xB7, 0x35});  // 833333 us a beat
    t.Event(0, {0xC0, 10});   // music box
    t.Event(0, {0xC1, 89});   // warm pad
    t.Event(0, {0xB1, 7, 64});
    // Melody (MIDI notes, 0 rests), two half notes a bar; chords, one a bar.
    const std::uint8_t melody[32] = {76, 72, 74, 71, 72, 69, 71, 0, 76, 79, 77, 76, 74, 72, 76, 0,
                                     81, 79, 77, 76, 74, 77, 76, 72, 74, 71, 72, 74, 72, 0, 0, 0};
    const std::uint8_t roots[16] = {45, 41, 43, 40, 45, 41, 43, 43, 41, 43, 48, 45, 41, 43, 48, 48};
    std::uint32_t pending = 0;
    for (int bar = 0; bar < 16; ++bar) {
        const std::uint8_t r = roots[bar];
        t.Event(pending, {0x91, r, 54});
        t.Event(0, {0x91, static_cast<std::uint8_t>(r + 7), 44});
        t.Event(0, {0x91, static_cast<std::uint8_t>(r + 12), 40});
        pending = 0;
        for (int half = 0; half < 2; ++half) {
            const std::uint8_t n = melody[bar * 2 + half];
            if (n != 0) {
                t.Event(pending, {0x90, n, 72});
                t.Event(kHalf, {0x80, n, 0});
                pending = 0;
            } else {
                pending += kHalf;
            }
        }
        t.Event(pending, {0x81, r, 0});
        t.Event(0, {0x81, static_cast<std::uint8_t>(r + 7), 0});
        t.Event(0, {0x81, static_cast<std::uint8_t>(r + 12), 0});
        pending = 0;
    }
    return t.File();
}

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_demo_compose OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (!WriteWav(folder + "/tune.wav", Tune()) || !WriteWav(folder + "/click.wav", Click()) ||
        !WriteWav(folder + "/chime.wav", Chime()) || !WriteWav(folder + "/birds.wav", Birds()) ||
        !WriteWav(folder + "/rise.wav", Rise()) || !WriteBytes(folder + "/story.mid", StoryMusic()) ||
        !WriteBytes(folder + "/evening.mid", EveningMusic())) {
        std::fprintf(stderr, "vesk_demo_compose: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
