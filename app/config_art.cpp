#include "app/config_art.h"

#include <cstdint>
#include <vector>

#include "archive/vrfiles.h"
#include "common/stream.h"
#include "gfx/fenks.h"

namespace vesk {

namespace {

// 0xAARRGGBB; alpha 0 is see-through.
constexpr std::uint32_t kClear = 0x00000000, kWhite = 0xFFFFFFFF, kFace = 0xFFD4D0C8, kLight = 0xFFE6E3DE,
                        kShadow = 0xFF808080, kDark = 0xFF404040, kBlack = 0xFF000000, kHot = 0xFFF3F1EC;

// A picture in dialog pixels.
class TArt {
public:
    TArt(int w, int h, std::uint32_t fill = kClear) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h, fill) {}
    int Width() const { return w_; }
    int Height() const { return h_; }
    void Set(int x, int y, std::uint32_t c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[static_cast<std::size_t>(y) * w_ + x] = c;
    }
    std::uint32_t At(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    void Fill(int x, int y, int w, int h, std::uint32_t c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Set(i, j, c);
    }
    void HLine(int x, int y, int w, std::uint32_t c) { Fill(x, y, w, 1, c); }
    void VLine(int x, int y, int h, std::uint32_t c) { Fill(x, y, 1, h, c); }
    // A one-pixel edge: topLeft along the top and left sides, bottomRight
    // along the others.
    void Edge(int x, int y, int w, int h, std::uint32_t topLeft, std::uint32_t bottomRight) {
        HLine(x, y, w - 1, topLeft);
        VLine(x, y, h - 1, topLeft);
        HLine(x, y + h - 1, w, bottomRight);
        VLine(x + w - 1, y, h, bottomRight);
    }
    // Cells side by side.
    static TArt Row(const std::vector<TArt>& cells) {
        TArt out(cells.front().w_ * static_cast<int>(cells.size()), cells.front().h_);
        for (std::size_t n = 0; n < cells.size(); ++n)
            for (int y = 0; y < out.h_; ++y)
                for (int x = 0; x < cells[n].w_; ++x) out.Set(static_cast<int>(n) * cells[n].w_ + x, y, cells[n].At(x, y));
        return out;
    }

private:
    int w_, h_;
    std::vector<std::uint32_t> px_;
};

// A picture that is opaque all over gets no alpha companion: the slider
// tiles its track and would test a mask beyond the picture's edge.
void Save(TVrFileManager& files, const std::string& name, const TArt& art, int scale) {
    TFenkFrameList list;
    TFenkFrame& f = list.AddFrame();
    const int w = art.Width() * scale, h = art.Height() * scale;
    f.Image.SetSize(w, h, 32);
    bool opaque = true;
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) opaque = opaque && art.At(x, y) >> 24 == 0xFF;
    TDIBSurface* alpha = opaque ? nullptr : &f.Image.CreateAlpha(255);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t c = art.At(x / scale, y / scale);
            f.Image.SetPixel(x, y, c & 0xFFFFFF);
            if (alpha) alpha->SetPixel(x, y, c >> 24);
        }
    list.SaveToStream(files.CreateMemFile(name), FK_ZLIB, 70);
}

// Box kinds of the check box: 0 unchecked, 1 unchecked under the pointer,
// 2 checked.
TArt CheckBox(int kind) {
    TArt a(217, 17);
    const int t = TConfigArt::kBoxTop, n = TConfigArt::kBoxSize;
    // Sunken twice: the outer edge shadow over white, the inner one dark
    // over the face; the well is white (lightly tinted under the pointer).
    a.Edge(0, t, n, n, kShadow, kWhite);
    a.Edge(1, t + 1, n - 2, n - 2, kDark, kFace);
    a.Fill(2, t + 2, n - 4, n - 4, kind == 1 ? kHot : kWhite);
    if (kind == 2) {
        // The tick: seven columns three pixels high, down then up.
        static constexpr int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
        for (int i = 0; i < 7; ++i) a.VLine(3 + i, t + 3 + kTop[i], 3, kBlack);
    }
    return a;
}

// Push buttons, raised; pressed ones sunken by one pixel. The default button
// has a black frame around it.
TArt Button(int state, bool isDefault) {
    TArt a(75, 25, kFace);
    const int o = isDefault ? 1 : 0;
    if (isDefault) a.Edge(0, 0, 75, 25, kBlack, kBlack);
    if (state == 2) {
        a.Edge(o, o, 75 - 2 * o, 25 - 2 * o, kShadow, kShadow);
    } else {
        a.Edge(o, o, 75 - 2 * o, 25 - 2 * o, kWhite, kDark);
        a.Edge(o + 1, o + 1, 73 - 2 * o, 23 - 2 * o, kFace, kShadow);
        if (state == 1) a.Fill(o + 2, o + 2, 71 - 2 * o, 21 - 2 * o, kLight);
    }
    return a;
}

// The thumb: a block with a point at its foot; light from the top left.
TArt Thumb(std::uint32_t face, bool enabled) {
    const int w = TConfigArt::kThumbWidth, h = TConfigArt::kThumbHeight, block = h - 5;
    const std::uint32_t outer = enabled ? kBlack : kShadow, inner = enabled ? kShadow : face;
    TArt a(w, h);
    a.Fill(0, 0, w, block, face);
    a.HLine(0, 0, w - 1, kWhite);
    a.VLine(0, 0, block, kWhite);
    a.VLine(w - 1, 0, block, outer);
    a.VLine(w - 2, 1, block - 1, inner);
    for (int k = 1; k <= 5; ++k) {
        const int y = block + k - 1, left = k, right = w - 1 - k;
        a.Fill(left, y, right - left + 1, 1, face);
        a.Set(left, y, kWhite);
        a.Set(right, y, outer);
        if (right - 1 > left) a.Set(right - 1, y, inner);
    }
    return a;
}

}  // namespace

void MakeConfigArt(TVrFileManager& files, int scale) {
    for (int i = 0; i < 3; ++i) {
        Save(files, TConfigArt::kCheck[i], CheckBox(i), scale);
        Save(files, TConfigArt::kButton[i], Button(i, false), scale);
        Save(files, TConfigArt::kDefaultButton[i], Button(i, true), scale);
    }
    // The channel, sunken: shadow and dark above, face and white below.
    TArt half(1, TConfigArt::kTrackHeight);
    const std::uint32_t rows[TConfigArt::kTrackHeight] = {kShadow, kDark, kFace, kWhite};
    for (int y = 0; y < TConfigArt::kTrackHeight; ++y) half.Set(0, y, rows[y]);
    Save(files, TConfigArt::kTrack, TArt::Row({half, half}), scale);
    Save(files, TConfigArt::kThumb, TArt::Row({Thumb(kFace, true), Thumb(kLight, true), Thumb(kLight, true)}), scale);
    const TArt off = Thumb(kFace, false);
    Save(files, TConfigArt::kThumbDisabled, TArt::Row({off, off, off}), scale);
}

}  // namespace vesk
