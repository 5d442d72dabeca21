#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/stream.h"
#include "gfx/fenks.h"
#include "gfx/pngfile.h"

namespace vesk::test {

// A screenshot the player wrote, read back as native 0x00RRGGBB pixels.
struct TShot {
    TFenkFrameList list;
    explicit TShot(const std::string& png) {
        std::ifstream in(png, std::ios::binary);
        TMemoryStream s(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
        LoadPngFrame(s, list);
    }
    std::uint32_t At(int x, int y) const {
        const TDIBSurface& image = list[0].Image;
        const auto c = static_cast<std::uint32_t>(image.ColorOf(image.GetPixel(x, y)));
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    // The pixels of the rectangle that are.
    int Count(int left, int top, int right, int bottom, const std::function<bool(std::uint32_t)>& is) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += is(At(x, y)) ? 1 : 0;
        return n;
    }
    // The longest run of pixels in row y, left to right, that is.
    int LongestRun(int y, int left, int right, const std::function<bool(std::uint32_t)>& is) const {
        int best = 0, run = 0;
        for (int x = left; x < right; ++x) {
            run = is(At(x, y)) ? run + 1 : 0;
            best = std::max(best, run);
        }
        return best;
    }
};

}  // namespace vesk::test
