// The two caption kinds: text captions rendered from the glyph cache over
// the installed IPA faces, and image captions set from cells of a picture.
#include <gtest/gtest.h>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "components/kinds/vcglabel.h"
#include "components/kinds/vlabel.h"
#include "components/registry/vbase.h"
#include "tests/components/scene_fixture.h"
#include "text/fontpixel_manager.h"

namespace vesk {
namespace {

using namespace vesk::test;

// The IPA Gothic that stands in for "ＭＳ ゴシック" sets every half-width
// character half an em wide: "A" at size 20 advances 10.
constexpr std::int32_t kSize = 20, kHalf = 10;

struct Captions : TScene {
    Captions() {
        static TFontPixelManager cache;
        TFontPixelManager::SetGlobal(&cache);
    }
    ~Captions() override { TFontPixelManager::SetGlobal(nullptr); }

    TVeskLabel& Label(const std::string& text, std::int32_t left = 0, std::int32_t top = 0) {
        auto& l = dynamic_cast<TVeskLabel&>(Make(LT_LABEL, "cap", left, top, -1, -1));
        SetStr(l, PR_FONTNAME, Sj("ＭＳ ゴシック"));
        SetInt(l, PR_FONTHEIGHT, kSize);
        SetStr(l, PR_TEXT, text);
        return l;
    }
    std::string Text(TVeskObject& o) {
        TParamStr v;
        GetProp(v, o, PR_TEXT);
        return v.AsStr();
    }
};

TEST_F(Captions, TextIsKeptAsLinesAndSizesTheCaption) {
    struct Case {
        std::string text, readBack;
        std::int32_t lines, widest;
    };
    const Case cases[] = {
        {"A\r\n", "A", 1, 1},  // a break at the end starts no line
        {"AB\r\nABCD", "AB\r\nABCD", 2, 4},
        {"A\nB\rC", "A\r\nB\r\nC", 3, 1},
        {"A\r\n\r\nB", "A\r\n\r\nB", 3, 1},
        {"", "", 0, 0},
    };
    TVeskLabel& l = Label("");
    SetInt(l, PR_LINESPACE, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.readBack);
        SetStr(l, PR_TEXT, c.text);
        EXPECT_EQ(Text(l), c.readBack);
        EXPECT_EQ(l.TextWidth(), c.widest * kHalf);
        EXPECT_EQ(l.GetWidth(), c.widest * kHalf);
        EXPECT_EQ(l.GetHeight(), (kSize + 3) * c.lines);
    }

    // Double-byte characters are one glyph each, a full em wide. A caption
    // starts in the proportional face; an empty face name draws in the
    // fixed one.
    SetStr(l, PR_TEXT, Sj("あいAAA"));
    EXPECT_EQ(l.GetWidth(), 2 * kSize + 3 * kHalf);
    TVeskControl& other = Make(LT_LABEL, "other", 0, 0, -1, -1);
    EXPECT_EQ(Text(other).size(), 0u);
    TParamStr face;
    GetProp(face, other, PR_FONTNAME);
    EXPECT_EQ(face.AsStr(), Sj("ＭＳ Ｐゴシック"));
    SetStr(l, PR_FONTNAME, face.AsStr());
    EXPECT_NE(l.GetWidth(), 2 * kSize + 3 * kHalf);
    SetStr(l, PR_FONTNAME, "");
    EXPECT_EQ(l.GetWidth(), 2 * kSize + 3 * kHalf);
    EXPECT_FALSE(l.LineRects().at(0).IsEmpty());
}

TEST_F(Captions, ZoomResizesFromTheTextAndPlacesLinesByAlignment) {
    // Lines of 40 and 60 pixels: centred, the first starts at 10.
    TVeskLabel& l = Label("AAAA\r\nAAAAAA");
    SetInt(l, PR_LINESPACE, 4);
    const std::int32_t leftEdge = l.LineRects().at(0).Left;
    const struct {
        int align;
        std::int32_t first, second;
    } aligns[] = {{HA_LEFT, 0, 0}, {HA_CENTER, 10, 0}, {HA_RIGHT, 20, 0}};
    for (const auto& a : aligns) {
        SCOPED_TRACE(a.align);
        SetInt(l, PR_HALIGN, a.align);
        EXPECT_EQ(l.LineRects().at(0).Left - leftEdge, a.first);
        EXPECT_EQ(l.LineRects().at(1).Left - leftEdge, a.second);
    }

    const struct {
        std::int32_t zoomX, zoomY, readX, width, height;
    } zooms[] = {
        {256, 256, 256, 60, 48},
        {512, 128, 512, 120, 24},
        {0, -7, 1, 0, 0},  // zooms below 1 become 1
        {300, 256, 300, 70, 48},
    };
    for (const auto& z : zooms) {
        SCOPED_TRACE(z.zoomX);
        SetInt(l, PR_ZOOMX, z.zoomX);
        SetInt(l, PR_ZOOMY, z.zoomY);
        EXPECT_EQ(Int(l, PR_ZOOMX), z.readX);
        EXPECT_EQ(l.GetWidth(), z.width);
        EXPECT_EQ(l.GetHeight(), z.height);
        EXPECT_EQ(l.TextWidth(), 60);  // the text stays as rendered
    }
}

// Every pixel of the caption's area on a black screen is lit exactly where
// the coverage, mapped through the zoom and the flips, is not 0.
TEST_F(Captions, DrawsTheGlyphsWhereTheCoverageLies) {
    // 20 x 20 about its centre at (32, 24): a flip mirrors the picture in
    // place.
    TVeskLabel& l = Label("Ag", 32, 24);
    SetInt(l, PR_OFFSETX, 10);
    SetInt(l, PR_OFFSETY, 10);
    SetInt(l, PR_FONTCOLOR, 0xFFFFFF);
    SetInt(l, PR_ANTIALIAS, 1);
    const TDIBX& cov = l.Coverage();
    const std::int32_t w = l.TextWidth(), h = l.TextHeight();
    ASSERT_EQ(cov.Width(), w);
    const struct {
        std::int32_t zoom;
        bool flipH, flipV;
    } cases[] = {{256, false, false}, {256, true, false}, {256, false, true}, {512, false, false}, {512, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zoom << c.flipH << c.flipV);
        SetInt(l, PR_ZOOMX, c.zoom);
        SetInt(l, PR_ZOOMY, c.zoom);
        SetInt(l, PR_FLIPH, c.flipH);
        SetInt(l, PR_FLIPV, c.flipV);
        r.DrawPass();
        r.ClearDirty();
        const TCustomDIBX& screen = *r.BaseSurface(r.ActiveIndex());
        const std::int32_t left = l.ScreenX(), top = l.ScreenY();
        ASSERT_GE(left, 0);
        ASSERT_GE(top, 0);
        int lit = 0, mismatches = 0;
        for (std::int32_t y = 0; y < 48; ++y)
            for (std::int32_t x = 0; x < 64; ++x) {
                std::int32_t u = (x - left) * 256 / c.zoom, v = (y - top) * 256 / c.zoom;
                const bool inside = x >= left && y >= top && u < w && v < h;
                if (c.flipH) u = w - 1 - u;
                if (c.flipV) v = h - 1 - v;
                const bool inked = inside && cov.GetPixel(u, v) != 0;
                const bool shown = (screen.GetPixel(x, y) & 0xFFFFFF) != 0;
                lit += shown;
                mismatches += inked != shown;
            }
        EXPECT_GT(lit, 20);
        EXPECT_EQ(mismatches, 0);
    }

    // Alpha 0 draws nothing; a half alpha draws the ink at half strength.
    SetInt(l, PR_ALPHA, 0);
    SetInt(l, PR_ZOOMX, 256);
    SetInt(l, PR_ZOOMY, 256);
    SetInt(l, PR_FLIPH, 0);
    SetInt(l, PR_FLIPV, 0);
    const TRect ink = l.LineRects().at(0);
    std::int32_t fx = -1, fy = -1;
    for (std::int32_t y = ink.Top; y < ink.Bottom && fx < 0; ++y)
        for (std::int32_t x = ink.Left; x < ink.Right; ++x)
            if (cov.GetPixel(x, y) == 255) {
                fx = x;
                fy = y;
                break;
            }
    ASSERT_GE(fx, 0);
    EXPECT_EQ(Pixel(l.ScreenX() + fx, l.ScreenY() + fy), 0u);
    SetInt(l, PR_ALPHA, 128);
    const TPixel half = Pixel(l.ScreenX() + fx, l.ScreenY() + fy);
    EXPECT_GT(half & 0xFF, 0x70u);
    EXPECT_LT(half & 0xFF, 0x90u);
}

TEST_F(Captions, ATurnedCaptionIsHitWhereItsTurnedTextLies) {
    // 40 x 20 about its centre, which lies at (32, 24).
    TVeskLabel& l = Label("AAAA", 32, 24);
    SetInt(l, PR_OFFSETX, 20);
    SetInt(l, PR_OFFSETY, 10);
    SetInt(l, PR_FONTCOLOR, 0xFFFFFF);
    TVeskBase& base = r.Base(r.ActiveIndex());
    EXPECT_EQ(base.HitTest(48, 20, kHitNoPress), &l);
    SetInt(l, PR_ANGLE, 64);  // a quarter turn: 20 wide, 40 high
    const TRect box = l.HitRect();
    EXPECT_LE(box.Width(), kSize + 2);
    EXPECT_GE(box.Height(), 40);
    EXPECT_EQ(base.HitTest(48, 20, kHitNoPress), &base);
    EXPECT_EQ(base.HitTest(32, 24, kHitNoPress), &l);
    EXPECT_EQ(base.HitTest(32, 8, kHitNoPress), &l);
    // The turned text is drawn inside that box and nowhere else.
    r.DrawPass();
    int inside = 0, outside = 0;
    for (std::int32_t y = 0; y < 48; ++y)
        for (std::int32_t x = 0; x < 64; ++x) {
            const bool lit = (r.BaseSurface(r.ActiveIndex())->GetPixel(x, y) & 0xFFFFFF) != 0;
            const bool in = x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
            (in ? inside : outside) += lit;
        }
    EXPECT_GT(inside, 40);
    EXPECT_EQ(outside, 0);
}

// Exposes the kind's own part of the save stream.
struct TOpenLabel : TVeskLabel {
    using TVeskLabel::LoadOwnState;
    using TVeskLabel::SaveOwnState;
    using TVeskLabel::TVeskLabel;
};

TEST_F(Captions, SavesItsFieldsInTheStoredOrderAndRendersAgainOnLoad) {
    TOpenLabel l(&r);
    const std::pair<int, std::int32_t> ints[] = {
        {PR_FONTHEIGHT, 18}, {PR_LINESPACE, 2}, {PR_FONTSTYLE, 1 << FS_BOLD}, {PR_ALPHA, 300},
        {PR_FONTCOLOR, 0x123456}, {PR_HALIGN, HA_RIGHT}, {PR_ANTIALIAS, 1}, {PR_FLIPH, 1},
        {PR_FLIPV, 0}, {PR_ANGLE, 7}, {PR_ZOOMX, 384}, {PR_REPEAT, 1}, {PR_AUTOSCRAP, 0},
        {PR_PAUSED, 1}, {PR_ZOOMY, 200}};
    SetStr(l, PR_FONTNAME, Sj("ＭＳ 明朝"));
    for (const auto& [prop, v] : ints) SetInt(l, prop, v);
    SetStr(l, PR_TEXT, "ab\r\ncde\r\n");
    SetStr(l, PR_ONIDLE, "idle");
    SetStr(l, PR_SOURCE, "pic.fnk");
    SetStr(l, PR_ONPLAYEND, "end");

    TMemoryStream expected;
    WriteString(expected, Sj("ＭＳ 明朝"));
    WriteInt32(expected, 18);
    WriteInt32(expected, 2);
    WriteByte(expected, 1);
    WriteInt32(expected, 300);
    WriteInt32(expected, 0x123456);
    WriteByte(expected, HA_RIGHT);
    WriteFlag(expected, true);
    WriteFlag(expected, true);
    WriteFlag(expected, false);
    WriteInt32(expected, 7);
    WriteInt32(expected, 384);
    WriteString(expected, "ab\r\ncde");
    WriteString(expected, "idle");
    WriteString(expected, "pic.fnk");
    WriteFlag(expected, true);
    WriteFlag(expected, false);
    WriteString(expected, "end");
    WriteFlag(expected, true);
    WriteInt32(expected, 200);
    TMemoryStream saved;
    l.SaveOwnState(saved);
    EXPECT_EQ(saved.Bytes(), expected.Bytes());

    TOpenLabel back(&r);
    TMemoryStream in(saved.Bytes());
    back.LoadOwnState(in, 130);
    EXPECT_EQ(in.Remaining(), 0);
    for (const auto& [prop, v] : ints) EXPECT_EQ(Int(back, prop), v) << prop;
    EXPECT_EQ(Text(back), "ab\r\ncde");
    EXPECT_EQ(back.TextWidth(), l.TextWidth());
    EXPECT_EQ(back.LineRects(), l.LineRects());

    // A record cut short fails as a stream error and draws nothing broken.
    std::vector<std::uint8_t> cut = saved.Bytes();
    cut.resize(cut.size() - 3);
    TOpenLabel broken(&r);
    TMemoryStream shortIn(cut);
    EXPECT_THROW(broken.LoadOwnState(shortIn, 130), EStreamError);
}

// A picture of 3 x 2 cells of 2 x 2 pixels, each cell a colour of its own;
// the map text names them "A", "B", "漢", "C", "D", "E".
struct ImageCaptions : Captions {
    static std::int32_t CellColour(int cell) { return 0x10 * (cell + 1) | 0x000100 * (0xF0 - 0x20 * cell); }
    static std::int32_t CellAt(int x, int y) { return CellColour(y / 2 * 3 + x / 2); }
    TVeskCGLabel& Make(const std::string& text) {
        MakeFenk("mem:cells.fnk", {{6, 4, CellAt}, {6, 4, [](int, int) { return 0x0000FF; }}});
        auto& c = dynamic_cast<TVeskCGLabel&>(TScene::Make(LT_CGLABEL, "cg", 4, 5, -1, -1));
        SetStr(c, PR_SOURCE, "mem:cells.fnk");
        SetStr(c, PR_MAPTEXT, Sj("AB漢CDE"));
        SetInt(c, PR_GLYPHWIDTH, 2);
        SetInt(c, PR_GLYPHHEIGHT, 2);
        SetInt(c, PR_LINESPACE, 1);
        SetStr(c, PR_TEXT, text);
        return c;
    }
};

TEST_F(ImageCaptions, MapsCharactersToCellsAndDrawsThemAligned) {
    TVeskCGLabel& c = Make(Sj("A?C\r\n漢E"));
    EXPECT_EQ(c.Glyphs(), (std::vector<std::vector<std::int32_t>>{{0, -1, 3}, {2, 5}}));
    EXPECT_EQ(c.GetWidth(), 6);
    EXPECT_EQ(c.GetHeight(), 2 + 1 + 2);
    EXPECT_EQ(Int(c, PR_ORIGWIDTH), 6);

    // The cell each screen column of a line shows (-1 none). The unknown
    // "?" leaves a gap of one cell; the second line (4 pixels) moves right
    // by 1 when centred, by 2 when right-aligned. Each line is 2 pixel rows
    // high with 1 empty row between them.
    const std::vector<int> first = {0, 0, -1, -1, 3, 3};
    const struct {
        int align;
        std::vector<int> second;
    } cases[] = {
        {HA_LEFT, {2, 2, 5, 5, -1, -1}},
        {HA_CENTER, {-1, 2, 2, 5, 5, -1}},
        {HA_RIGHT, {-1, -1, 2, 2, 5, 5}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.align);
        SetInt(c, PR_HALIGN, k.align);
        const std::vector<int> gap(6, -1);
        const std::vector<const std::vector<int>*> rows = {&first, &first, &gap, &k.second, &k.second};
        for (std::int32_t row = 0; row < 5; ++row)
            for (std::int32_t col = 0; col < 6; ++col) {
                const int cell = (*rows[std::size_t(row)])[std::size_t(col)];
                const TPixel want = cell < 0 ? 0u : Native(CellColour(cell));
                EXPECT_EQ(Pixel(4 + col, 5 + row), want) << col << "," << row;
            }
    }
}

TEST_F(ImageCaptions, FramesPlayInALoopUnlessStoppedAndSurviveASave) {
    TVeskCGLabel& c = Make("A");
    EXPECT_EQ(Pixel(4, 5), Native(CellColour(0)));
    r.UpdatePass(100);
    EXPECT_EQ(c.FrameIndex(), 1);
    EXPECT_EQ(Pixel(4, 5), Native(0x0000FF));
    SetInt(c, PR_ANIPAUSED, 1);
    r.UpdatePass(100);
    EXPECT_EQ(c.FrameIndex(), 1);
    SetInt(c, PR_ANIPAUSED, 0);
    r.UpdatePass(100);
    EXPECT_EQ(c.FrameIndex(), 0);  // back to the first after the last
    r.UpdatePass(40);

    // Glyph cells of 0 x 0 draw nothing (and divide by nothing).
    SetInt(c, PR_GLYPHWIDTH, 0);
    EXPECT_EQ(c.GetWidth(), 0);
    EXPECT_EQ(Pixel(4, 5), 0u);
    SetInt(c, PR_GLYPHWIDTH, 2);
    SetStr(c, PR_TEXT, "");  // no line, no height
    EXPECT_EQ(c.GetHeight(), 0);
    SetStr(c, PR_TEXT, Sj("D漢\r\nE"));
    SetInt(c, PR_HALIGN, HA_CENTER);
    SetInt(c, PR_ALPHA, 400);
    SetStr(c, PR_ONIDLE, "idle");

    TMemoryStream s;
    c.SaveToStream(s);
    auto& back = dynamic_cast<TVeskCGLabel&>(*r.CreateKind(LT_CGLABEL)->AsControl());
    s.SetPosition(0);
    back.LoadFromStream(s, 130);
    EXPECT_EQ(s.Remaining(), 0);
    for (int prop : {PR_GLYPHWIDTH, PR_GLYPHHEIGHT, PR_LINESPACE, PR_HALIGN, PR_ALPHA, PR_WIDTH, PR_HEIGHT, PR_LEFT})
        EXPECT_EQ(Int(back, prop), Int(c, prop)) << prop;
    EXPECT_EQ(Text(back), Sj("D漢\r\nE"));
    EXPECT_EQ(back.GetMapText(), Sj("AB漢CDE"));
    EXPECT_EQ(back.GetSource(), "mem:cells.fnk");
    EXPECT_EQ(back.GetOnIdle(), "idle");
    EXPECT_EQ(back.Glyphs(), c.Glyphs());
    EXPECT_EQ(back.FrameIndex(), 0);
    r.UpdatePass(60);  // the frame's remaining 60 ms went with it
    EXPECT_EQ(back.FrameIndex(), 1);
}

}  // namespace
}  // namespace vesk
