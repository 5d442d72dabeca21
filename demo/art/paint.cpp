// Paints the demo game's pictures: every picture the demo shows is drawn
// here, pixel by pixel, and written as a layered image, so the repository
// holds no image files. Usage: vesk_demo_paint OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>

#include "common/stream.h"
#include "gfx/fenks.h"

namespace {

using vesk::TDIBSurface;
using vesk::TFenkFrame;
using vesk::TFenkFrameList;

struct TRgb {
    double r, g, b;
};

TRgb Mix(const TRgb& a, const TRgb& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint32_t Native(const TRgb& c) {
    auto channel = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0) + 0.5); };
    return (channel(c.r) << 16) | (channel(c.g) << 8) | channel(c.b);
}

// A pixel shader: colour and coverage (0 transparent, 1 opaque) of (x, y).
using TShader = std::function<void(double x, double y, TRgb& colour, double& alpha)>;

// Adds a 32-bit frame painted by the shader, with an alpha companion when
// withAlpha is set.
void AddFrame(TFenkFrameList& list, int width, int height, bool withAlpha, int delay, const TShader& shade) {
    TFenkFrame& frame = list.AddFrame();
    frame.Delay = delay;
    frame.Image.SetSize(width, height, 32);
    TDIBSurface* alpha = withAlpha ? &frame.Image.CreateAlpha(0) : nullptr;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            TRgb colour{0, 0, 0};
            double a = 1;
            shade(x + 0.5, y + 0.5, colour, a);
            frame.Image.SetPixel(x, y, Native(colour));
            if (alpha) alpha->SetPixel(x, y, static_cast<std::uint32_t>(std::clamp(a, 0.0, 1.0) * 255 + 0.5));
        }
}

// Coverage of a disc of radius r around (cx, cy), smoothed over one pixel.
double Disc(double x, double y, double cx, double cy, double r) {
    return std::clamp(r - std::hypot(x - cx, y - cy) + 0.5, 0.0, 1.0);
}

// A cheap repeatable hash for star fields.
double Hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<double>((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// The title screen: a night sky with stars, a moon and dark hills.
void Title(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({12, 16, 48}, {96, 40, 110}, y / 480);
        if (Hash(static_cast<int>(x), static_cast<int>(y)) > 0.997) c = Mix(c, {255, 255, 230}, 0.9);
        const double moon = Disc(x, y, 540, 92, 50) - Disc(x, y, 558, 80, 45);
        c = Mix(c, {250, 240, 200}, std::clamp(moon, 0.0, 1.0));
        const double hill = 380 + 30 * std::sin(x / 70) + 14 * std::sin(x / 23 + 1);
        if (y > hill) c = Mix({20, 24, 36}, {8, 10, 16}, (y - hill) / 100);
    });
}

// The second scene: a morning field under a pale sky with a sun.
void Field(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({150, 200, 255}, {240, 245, 255}, y / 300);
        c = Mix(c, {255, 230, 120}, Disc(x, y, 120, 100, 44));
        const double hill = 330 + 24 * std::sin(x / 90 + 2);
        if (y > hill) c = Mix({90, 170, 70}, {40, 110, 40}, std::min(1.0, (y - hill) / 150));
    });
}

// The looks of a button's picture: resting, lit under the pointer, pressed.
enum class TLook { Rest, Lit, Pressed };

// A spinning spark: eight frames of a dot circling, for frame animation.
void Spark(TFenkFrameList& list) {
    for (int f = 0; f < 8; ++f) {
        const double angle = f * 3.14159265358979 / 4;
        AddFrame(list, 32, 32, true, 60, [&](double x, double y, TRgb& c, double& a) {
            const double cx = 16 + 10 * std::cos(angle), cy = 16 + 10 * std::sin(angle);
            a = std::max(Disc(x, y, cx, cy, 5), 0.4 * Disc(x, y, 16, 16, 3));
            c = {255, 220, 120};
        });
    }
}

// The mask of the scene change into the field: grey levels that the mask
// fade turns over from the brightest to the darkest. Brightest where the
// star fell, darker with the distance, with a swirl of four arms so the
// field opens as a spiral.
void WipeMask(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        const double dx = x - 320, dy = y - 300;
        const double near = 1 - std::min(1.0, std::hypot(dx, dy) / 620);
        const double swirl = 0.5 + 0.5 * std::sin(4 * std::atan2(dy, dx) + std::hypot(dx, dy) / 40);
        const double level = 255 * std::clamp(0.8 * near + 0.2 * swirl, 0.0, 1.0);
        c = {level, level, level};
    });
}

// A house of the village: a plastered wall under a pitched roof, with a
// window and a door. Draws into c when (x, y) is on it; left is the wall's
// left edge, base its foot.
void House(double x, double y, double left, double base, double width, double height, const TRgb& roof, TRgb& c) {
    const double top = base - height, cx = left + width / 2;
    const double eave = width / 2 + 0.12 * width, rise = 0.55 * height;
    if (y <= top && y > top - rise && std::abs(x - cx) < eave * (1 - (top - y) / rise)) {
        c = Mix(roof, {60, 30, 30}, (top - y) / rise * 0.4);
        return;
    }
    if (x < left || x > left + width || y <= top || y > base) return;
    c = Mix({240, 226, 196}, {205, 190, 160}, (x - left) / width);
    const double door = left + width * 0.62;
    if (x > door && x < door + width * 0.18 && y > base - height * 0.55) c = {110, 72, 48};
    const double window = left + width * 0.18;
    if (x > window && x < window + width * 0.24 && y > top + height * 0.25 && y < top + height * 0.55)
        c = std::abs(x - window - width * 0.12) < 1 || std::abs(y - top - height * 0.4) < 1 ? TRgb{230, 220, 200}
                                                                                              : TRgb{80, 90, 120};
}

// The village at late morning: houses with red and brown roofs along a
// path that winds in from the foreground, a stone well, hills and clouds.
void Village(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({110, 170, 245}, {215, 232, 255}, y / 260);
        c = Mix(c, {255, 250, 220}, Disc(x, y, 560, 56, 26));
        const double cloud = std::exp(-std::pow((x - 170) / 90, 2) - std::pow((y - 80) / 18, 2)) +
                             std::exp(-std::pow((x - 230) / 60, 2) - std::pow((y - 66) / 20, 2)) +
                             std::exp(-std::pow((x - 420) / 70, 2) - std::pow((y - 120) / 12, 2));
        c = Mix(c, {255, 255, 255}, std::min(1.0, cloud) * 0.85);
        const double far = 240 + 18 * std::sin(x / 110 + 1) + 6 * std::sin(x / 37);
        if (y > far) c = Mix({130, 175, 130}, {100, 150, 95}, std::min(1.0, (y - far) / 60));
        const double ground = 290 + 4 * std::sin(x / 50);
        if (y > ground) c = Mix({120, 180, 85}, {70, 130, 55}, std::min(1.0, (y - ground) / 190));
        // The path: narrow in the distance, wide at the foot of the picture.
        if (y > ground) {
            const double depth = (y - ground) / (480 - ground);
            const double centre = 330 + 50 * std::sin(depth * 2.6);
            const double half = 6 + 110 * depth;
            if (std::abs(x - centre) < half) c = Mix({215, 190, 140}, {185, 155, 110}, depth);
        }
        House(x, y, 196, 302, 78, 46, {170, 80, 60}, c);
        House(x, y, 404, 300, 86, 50, {130, 90, 70}, c);
        House(x, y, 40, 352, 140, 84, {185, 70, 50}, c);
        House(x, y, 492, 368, 130, 90, {150, 70, 55}, c);
        // The well: a stone ring, two posts and a little roof.
        if (x > 420 && x < 480 && y > 404 && y < 436) c = Mix({170, 170, 175}, {120, 120, 130}, (y - 404) / 32);
        if (((x > 424 && x < 430) || (x > 470 && x < 476)) && y > 370 && y <= 404) c = {100, 70, 50};
        if (y > 360 && y <= 372 && std::abs(x - 450) < 38 - (372 - y)) c = {140, 60, 45};
    });
}

// The forest at noon: trunks near and far under a dark canopy, shafts of
// sunlight slanting through, a dappled floor and a brook.
void Forest(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({90, 130, 80}, {40, 70, 45}, y / 480);
        // Far trunks, pale in the haze, then near ones, dark and wide.
        const double far[6] = {40, 150, 230, 350, 470, 590};
        for (int i = 0; i < 6; ++i)
            if (std::abs(x - far[i] - 4 * std::sin(y / 60 + i)) < 7) c = Mix({120, 120, 95}, {90, 95, 75}, y / 480);
        const double near[4] = {90, 285, 420, 560};
        const double wide[4] = {22, 30, 18, 34};
        for (int i = 0; i < 4; ++i) {
            const double d = (x - near[i] - 6 * std::sin(y / 90 + 2 * i)) / wide[i];
            if (std::abs(d) < 1) c = Mix({95, 65, 45}, {45, 30, 25}, std::abs(d) * 0.8 + 0.2 * (d > 0));
        }
        // The canopy, ragged at its lower edge, with bright gaps of sky.
        const double edge = 110 + 26 * std::sin(x / 41) + 14 * std::sin(x / 13 + 1);
        if (y < edge) {
            c = Mix({40, 95, 45}, {70, 130, 60}, 0.5 + 0.5 * std::sin(x / 9) * std::sin(y / 7));
            const double gap = std::sin(x / 7 + 2 * std::sin(y / 11)) * std::sin(y / 6 + x / 17);
            if (gap > 0.8) c = Mix(c, {225, 240, 190}, std::min(1.0, (gap - 0.8) * 8) * (1 - y / edge * 0.6));
        }
        // The floor, with dapples of light, and the brook across it.
        const double floor = 372 + 8 * std::sin(x / 70);
        if (y > floor) {
            c = Mix({85, 115, 55}, {55, 85, 40}, (y - floor) / 110);
            const double dapple = std::sin(x / 11 + std::sin(y / 9)) * std::sin(y / 5 + x / 31);
            if (dapple > 0.75) c = Mix(c, {210, 215, 130}, 0.7);
            const double brook = 432 + 12 * std::sin(x / 80 + 1);
            if (std::abs(y - brook) < 11) {
                c = Mix({130, 180, 210}, {80, 130, 170}, std::abs(y - brook) / 11);
                if (std::sin(x / 5 + y) > 0.9) c = {235, 245, 255};
            }
        }
        // Shafts of sunlight slanting down from the upper left.
        const double s = x - 0.45 * y;
        double shaft = 0;
        for (double at : {40.0, 180.0, 300.0, 470.0}) shaft += std::exp(-std::pow((s - at) / 22, 2));
        c = Mix(c, {255, 250, 200}, std::min(1.0, shaft) * 0.28 * std::clamp(1.2 - y / 480, 0.0, 1.0));
    });
}

// Evening on the hill: an orange sky over a dark ridge with one tree.
void Dusk(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({70, 60, 140}, {250, 150, 80}, std::clamp(y / 330, 0.0, 1.0));
        c = Mix(c, {255, 210, 140}, Disc(x, y, 460, 300, 60) * 0.9);
        const double ridge = 320 + 40 * std::sin(x / 150 + 0.5) + 8 * std::sin(x / 31);
        const double tree = Disc(x, y, 150, 230, 46) + (std::abs(x - 150) < 7 && y > 230 ? 1.0 : 0.0);
        if (y > ridge || tree > 0) c = Mix(c, {40, 24, 40}, std::max(y > ridge ? 1.0 : 0.0, std::min(tree, 1.0)));
    });
}

// The first ending: a still lake at dawn with the light's reflection.
void Lake(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        const double shore = 250 + 10 * std::sin(x / 60);
        c = Mix({170, 190, 240}, {250, 220, 200}, y / 250);
        if (y > shore - 30 && y <= shore) c = Mix(c, {60, 90, 70}, 0.8);
        if (y > shore) {
            const double ripple = 0.5 + 0.5 * std::sin(y / 3 + std::sin(x / 40) * 2);
            c = Mix({90, 130, 190}, {40, 70, 130}, (y - shore) / 230);
            c = Mix(c, {255, 240, 180}, std::exp(-std::pow((x - 320) / 30, 2)) * ripple * 0.7);
        }
        c = Mix(c, {255, 250, 210}, Disc(x, y, 320, 200, 14));
    });
}

// The second ending: the night sky full of stars, one of them new.
void Stars(TFenkFrameList& list) {
    AddFrame(list, 640, 480, false, 100, [](double x, double y, TRgb& c, double&) {
        c = Mix({4, 6, 24}, {30, 30, 80}, y / 480);
        const double star = Hash(static_cast<int>(x) / 2, static_cast<int>(y) / 2);
        if (star > 0.994) c = Mix(c, {255, 255, 240}, (star - 0.994) / 0.006);
        const double band = std::exp(-std::pow((y - 0.5 * x - 40) / 60, 2));
        c = Mix(c, {120, 110, 170}, band * 0.35);
        c = Mix(c, {255, 230, 150}, Disc(x, y, 420, 110, 5) + 0.3 * Disc(x, y, 420, 110, 14));
        const double hill = 420 + 20 * std::sin(x / 80);
        if (y > hill) c = {6, 8, 14};
    });
}

// A soft halo that the story's link lights around the spark.
void Halo(TFenkFrameList& list) {
    AddFrame(list, 128, 128, true, 100, [](double x, double y, TRgb& c, double& a) {
        const double d = std::hypot(x - 64, y - 64) / 64;
        a = std::clamp(1 - d, 0.0, 1.0) * 0.8;
        c = Mix({255, 255, 220}, {255, 200, 90}, d);
    });
}

// A rounded plate for the buttons with a caption on it: resting, lit under
// the pointer, or pressed.
void Plate(TFenkFrameList& list, int width, int height, TLook look) {
    AddFrame(list, width, height, true, 100, [=](double x, double y, TRgb& c, double& a) {
        const double r = height / 2.0;
        const double cx = std::clamp(x, r, width - r);
        a = Disc(x, y, cx, r, r - 1);
        const TRgb top = look == TLook::Lit ? TRgb{120, 90, 170} : look == TLook::Pressed ? TRgb{40, 30, 70} : TRgb{70, 56, 120};
        c = Mix(top, {20, 16, 40}, y / height);
        const double rim = std::clamp(r - 1 - std::hypot(x - cx, y - r), 0.0, 2.0);
        if (rim < 1.5) c = Mix(c, {230, 210, 255}, 0.6);
    });
}

// The slider's parts: the track (left half empty, right half filled), the
// thumb (resting, lit, pressed) and the two arrow buttons (three looks each).
void Track(TFenkFrameList& list) {
    AddFrame(list, 400, 12, true, 100, [](double x, double y, TRgb& c, double& a) {
        const double local = x < 200 ? x : x - 200;
        a = Disc(local, y, std::clamp(local, 6.0, 194.0), 6, 5);
        c = x < 200 ? TRgb{50, 40, 80} : Mix({120, 180, 255}, {200, 160, 255}, local / 200);
    });
}

void Thumb(TFenkFrameList& list) {
    AddFrame(list, 60, 24, true, 100, [](double x, double y, TRgb& c, double& a) {
        const int cell = static_cast<int>(x) / 20;
        a = Disc(x - cell * 20, y, 10, 12, 9);
        c = cell == 1 ? TRgb{255, 255, 255} : cell == 2 ? TRgb{180, 170, 220} : TRgb{230, 220, 250};
        c = Mix(c, {90, 80, 140}, std::hypot(x - cell * 20 - 10, y - 12) / 18);
    });
}

void ArrowButtons(TFenkFrameList& list) {
    AddFrame(list, 120, 20, true, 100, [](double x, double y, TRgb& c, double& a) {
        const int cell = static_cast<int>(x) / 20;
        const double lx = x - cell * 20;
        const bool right = cell >= 3;
        const int look = cell % 3;
        a = Disc(lx, y, 10, 10, 9);
        c = look == 1 ? TRgb{120, 90, 170} : look == 2 ? TRgb{40, 30, 70} : TRgb{70, 56, 120};
        const double tip = right ? 15 - lx : lx - 5;
        if (tip >= 0 && tip <= 9 && std::abs(y - 10) <= tip * 0.55) c = {240, 230, 255};
    });
}

void Save(TFenkFrameList& list, const std::string& path) {
    vesk::TMemoryStream bytes;
    list.SaveToStream(bytes, vesk::FK_ZLIB, 70);
    const auto size = static_cast<std::size_t>(bytes.Size());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const bool written = f && std::fwrite(bytes.Data(), 1, size, f) == size;
    if ((f && std::fclose(f) != 0) || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vesk_demo_paint OUTPUT_FOLDER\n");
        return 2;
    }
    const std::string out = std::string(argv[1]) + "/";
    try {
        const std::pair<const char*, std::function<void(TFenkFrameList&)>> pictures[] = {
            {"title.fnk", Title},
            {"field.fnk", Field},
            {"spark.fnk", Spark},
            {"wipe.fnk", WipeMask},
            {"village.fnk", Village},
            {"forest.fnk", Forest},
            {"dusk.fnk", Dusk},
            {"lake.fnk", Lake},
            {"stars.fnk", Stars},
            {"halo.fnk", Halo},
            {"plate.fnk", [](TFenkFrameList& l) { Plate(l, 200, 40, TLook::Rest); }},
            {"plate_lit.fnk", [](TFenkFrameList& l) { Plate(l, 200, 40, TLook::Lit); }},
            {"plate_down.fnk", [](TFenkFrameList& l) { Plate(l, 200, 40, TLook::Pressed); }},
            {"key.fnk", [](TFenkFrameList& l) { Plate(l, 72, 24, TLook::Rest); }},
            {"key_lit.fnk", [](TFenkFrameList& l) { Plate(l, 72, 24, TLook::Lit); }},
            {"key_down.fnk", [](TFenkFrameList& l) { Plate(l, 72, 24, TLook::Pressed); }},
            {"wide.fnk", [](TFenkFrameList& l) { Plate(l, 360, 40, TLook::Rest); }},
            {"wide_lit.fnk", [](TFenkFrameList& l) { Plate(l, 360, 40, TLook::Lit); }},
            {"wide_down.fnk", [](TFenkFrameList& l) { Plate(l, 360, 40, TLook::Pressed); }},
            {"track.fnk", Track},
            {"thumb.fnk", Thumb},
            {"arrows.fnk", ArrowButtons},
        };
        for (const auto& [name, paint] : pictures) {
            TFenkFrameList list;
            paint(list);
            Save(list, out + name);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk_demo_paint: %s\n", e.what());
        return 1;
    }
    return 0;
}
