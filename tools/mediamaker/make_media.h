#pragma once

// Sound and film files written by FFmpeg's encoders: the tests make the
// media they play with it, and the demo its film.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vesk::maker {

// A sine tone written by FFmpeg's encoders, for tests that need sound files.
struct TTone {
    int rate = 44100;
    int channels = 2;
    double seconds = 1.0;
    double frequency = 441.0;
    double amplitude = 0.5;  // of full scale
};

std::vector<std::uint8_t> MakeWav(const TTone& tone);
std::vector<std::uint8_t> MakeWav8(const TTone& tone);  // unsigned 8-bit samples
std::vector<std::uint8_t> MakeOgg(const TTone& tone);   // Vorbis
std::vector<std::uint8_t> MakeWma(const TTone& tone);   // Windows Media audio in ASF

// The colour 0xRRGGBB of pixel (x, y) of picture n of a film.
using TFilmPainter = std::function<std::uint32_t(int n, int x, int y)>;

// A film in ASF with Windows Media video, its pictures drawn by paint.
// Without a painter picture n is one flat grey of luma TestPatternLuma(n)
// (so a decoded frame tells its own number).
struct TFilm {
    int width = 160;
    int height = 120;
    int fps = 25;
    int frames = 25;
    std::optional<TTone> sound;  // a soundtrack in Windows Media audio
};

int TestPatternLuma(int frame);
std::vector<std::uint8_t> MakeWmv(const TFilm& film, const TFilmPainter& paint = {});

}  // namespace vesk::maker
