// Films the demo game's opening: three seconds of a star falling across the
// night sky into the field, drawn picture by picture and encoded by FFmpeg's
// Windows Media encoder through the media maker the tests use, so the
// repository holds no film. Usage: vesk_demo_film OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>

#include "tools/mediamaker/make_media.h"

namespace {

constexpr int kWidth = 640, kHeight = 480, kFps = 16, kFrames = 48;

double Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y) * 40503u;
    h = (h ^ (h >> 15)) * 2246822519u;
    return static_cast<double>((h ^ (h >> 13)) & 0xFFFF) / 65535.0;
}

std::uint32_t Rgb(double r, double g, double b) {
    auto c = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// Picture n: the sky brightens towards the end; the star moves from the
// top right to the hills on a straight path with a fading tail.
std::uint32_t Picture(int n, int x, int y) {
    const double t = static_cast<double>(n) / (kFrames - 1);
    const double sky = static_cast<double>(y) / kHeight;
    double r = 8 + 30 * sky, g = 10 + 20 * sky, b = 40 + 60 * sky;
    if (Hash(x / 2, y / 2) > 0.995) r = g = b = 220;
    const double hx = 600 - 480 * t, hy = 40 + 330 * t;  // the star's head
    const double dx = x - hx, dy = y - hy;
    const double along = -(dx * 480 + dy * -330) / std::hypot(480, 330);  // behind the head
    const double across = std::abs(dx * 330 + dy * 480) / std::hypot(480, 330);
    const double tail = along > 0 ? std::exp(-along / 90) * std::exp(-across * across / 8) : 0;
    const double head = std::exp(-(dx * dx + dy * dy) / 30);
    const double glow = std::min(1.0, tail + head);
    r += (255 - r) * glow;
    g += (240 - g) * glow;
    b += (190 - b) * glow;
    if (y > 400 + 16 * std::sin(x / 70.0)) r = 10, g = 14, b = 20;
    const double flash = std::max(0.0, (t - 0.85) / 0.15);  // the landing lights the screen
    return Rgb(r + (255 - r) * flash, g + (250 - g) * flash, b + (230 - b) * flash);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_demo_film OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/opening.wmv";
    try {
        const auto bytes = vesk::maker::MakeWmv({kWidth, kHeight, kFps, kFrames, {}}, Picture);
        std::FILE* f = std::fopen(path.c_str(), "wb");
        const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        if ((f && std::fclose(f) != 0) || !written) throw std::runtime_error("cannot write " + path);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk_demo_film: %s\n", e.what());
        return 1;
    }
    return 0;
}
