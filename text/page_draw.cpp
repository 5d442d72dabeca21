// Drawing a page's characters, with their ruby, into the engine's page
// surfaces. Images are not drawn here: composition shows their frames.
#include <algorithm>

#include "common/sjis.h"
#include "text/char_code.h"
#include "text/char_look.h"
#include "text/fontpixel_manager.h"
#include "text/qsword.h"
#include "text/tag_values.h"
#include "text/wd_char.h"
#include "text/wd_page.h"
#include "text/wd_row.h"

namespace vesk {

namespace {

// Divides n by d and rounds to the nearest integer, sending exact halves to the even quotient. For
// example, 5/2 gives q=2 and r=1, which is a tie with q even, so the result is 2; 7/2 gives q=3
// and r=1, a tie with q odd, so the result is 4. The only caller passes d = 2n with n at least 1.
int RoundHalfEven(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d;
    const std::int64_t r = n % d;
    if (2 * r > d || (2 * r == d && (q & 1) != 0)) ++q;
    return static_cast<int>(q);
}

// Returns null both for a slot that holds another kind of glyph and for one with no glyph. A null
// here ends the ruby-run scan in PaintRuby, so an image or other glyph also ends a run.
TWdChar* CharAt(const TWdRow& row, int i) {
    TWdGlyph* g = row.Child(i);
    return g && g->ClassCode() == WD_CHAR ? static_cast<TWdChar*>(g) : nullptr;
}

// Outlines of neighbours join when they are drawn alike.
bool OutlineDiffers(const TCharLook& a, const TWdChar* neighbour) {
    // A missing neighbour, or one that is not a character, counts as different, so the outline is
    // closed on that side.
    if (!neighbour) return true;
    const TCharLook b = LookOf(*neighbour);
    return a.Border != b.Border || a.Shadow != b.Shadow || a.BorderColor != b.BorderColor ||
           a.ShadowColor != b.ShadowColor;
}

// The characters of one row drawn into the page surfaces.
class TRowPainter {
public:
    // A painter exists for one row only: it keeps references to the engine, its shared page
    // surfaces and its glyph cache for the length of Paint.
    TRowPainter(TQsWord& engine, const TWdRow& row)
        : e_(engine), s_(engine.Surfaces()), cache_(engine.Cache()), row_(row) {}

    // Characters are painted in row order, and each one looks at its neighbours at i-1 and i+1 to
    // decide how its outline joins them.
    void Paint() {
        for (int i = 0; i < row_.ChildCount(); ++i)
            if (TWdChar* c = CharAt(row_, i)) PaintChar(*c, i);
    }

private:
    // The three colours are converted to pixels once per character and shared by the base glyph
    // and its ruby.
    struct TInk {
        TPixel Text, Border, Shadow;
    };

    TInk InkOf(const TCharLook& look, std::int32_t text) const {
        return {TPixel(s_.Colour.ColorToPixel(text)), TPixel(s_.Colour.ColorToPixel(look.BorderColor)),
                TPixel(s_.Colour.ColorToPixel(look.ShadowColor))};
    }

    // The engine's quality is copied into the cache before every lookup, so a change takes effect
    // on the next glyph drawn. nextDiffers and previousDiffers tell the glyph whether to close its
    // outline towards the following and preceding neighbour. The glyph's drawn rectangle is
    // returned.
    TRect DrawGlyph(std::uint16_t code, const std::string& font, std::uint8_t style, int size, const TInk& ink,
                    bool nextDiffers, bool previousDiffers, int shadow, int border, const TRect& cell) {
        cache_.Quality = e_.RenderQuality;
        const TFontPixel& g = cache_.GetGlyph(code, font, style, size);
        return g.DrawTo(s_.Colour, s_.Alpha, false, ink.Shadow, ink.Border, ink.Text, nextDiffers, previousDiffers,
                        shadow, border, cell);
    }

    // The base glyph goes into the character's height minus the ruby band, below that band. Only
    // the first character of a run that shares one ruby string draws the ruby: a character whose
    // previous character has the same ruby skips it.
    void PaintChar(TWdChar& c, int i) {
        const TCharLook look = LookOf(c);
        const TInk ink = InkOf(look, TextColourOf(c));
        const int x = c.Left(), y = row_.Top() + c.Top();
        const TRect cell = Bounds(x, y + look.RubyBand, c.Width(), c.Height() - look.RubyBand);
        TRect drawn = DrawGlyph(c.Code(), look.FontName, look.Style, look.Size, ink,
                                OutlineDiffers(look, CharAt(row_, i + 1)), OutlineDiffers(look, CharAt(row_, i - 1)),
                                look.Shadow, look.Border, cell);
        const TWdChar* previous = CharAt(row_, i - 1);
        if (look.RubyBand > 0 && !(previous && previous->Ruby() == c.Ruby()))
            drawn = Union(drawn, PaintRuby(c, i, look, ink));
        // The rectangle kept is the union of the base glyph and, for a run's first character, the
        // whole run's ruby.
        c.DrawnRect = drawn;
    }

    // The ruby of the run of characters that starts at i and shares it,
    // spread evenly over the run's width at half the size, its outline at
    // most one pixel wide.
    TRect PaintRuby(const TWdChar& first, int i, const TCharLook& look, const TInk& ink) {
        // The run is the consecutive characters from i whose ruby string equals this one. Its
        // width is the sum of their widths, and it stops at the first differing ruby or
        // non-character glyph.
        const std::string ruby = first.Ruby();
        int runWidth = 0;
        for (int k = i; const TWdChar* c = CharAt(row_, k); ++k) {
            if (c->Ruby() != ruby) break;
            runWidth += c->Width();
        }
        std::vector<std::uint16_t> codes;
        // Splits the Shift-JIS ruby into character codes, stepping one or two bytes as SjisCharLen
        // says.
        for (std::size_t b = 0; b < ruby.size(); b += SjisCharLen(ruby, b)) codes.push_back(CharCodeAt(ruby, b));
        const int n = static_cast<int>(codes.size());
        // Ruby is drawn at half the base size, and never below 1.
        const int r = std::max(1, look.Size / 2);
        // Border and shadow are each clamped to at most 1 for the small ruby glyphs.
        const int border = std::min(1, look.Border), shadow = std::min(1, look.Shadow);
        // Underline and strikeout are stripped from the ruby's style.
        const std::uint8_t style = look.Style & ~(FS_UNDERLINE | FS_STRIKEOUT);
        const int top = row_.Top() + first.Top();
        TRect drawn{};
        for (int k = 0; k < n; ++k) {
            const bool wide = codes[std::size_t(k)] > 0xFF;
            // The centre of slot k of n equal slots across the run is (2k+1)·runWidth/(2n). For
            // runWidth 48 and n=3, the centres are 8, 24 and 40.
            const int centre = RoundHalfEven(std::int64_t(2 * k + 1) * runWidth, 2 * std::int64_t(n));
            // A double-byte glyph is r wide, so it is shifted r/2 left of the centre; a
            // single-byte glyph is r/2 wide, so it is shifted r/4.
            const int left = first.Left() + centre - (wide ? r / 2 : r / 4);
            // The cell leaves room for the border on both sides and for the shadow once.
            const TRect cell = Bounds(left, top, (wide ? r : r / 2) + 2 * border + shadow, r + 2 * border + shadow);
            // Outlines are closed only at the run's first and last ruby glyph, so the glyphs
            // between them join.
            drawn = Union(drawn, DrawGlyph(codes[std::size_t(k)], look.FontName, style, r, ink, k == n - 1, k == 0,
                                           shadow, border, cell));
        }
        return drawn;
    }

    TQsWord& e_;
    TPageSurfaces& s_;
    TFontPixelManager& cache_;
    const TWdRow& row_;
};

}  // namespace

// Prepare sizes the shared surfaces to this page. Holder records which page they now show, and
// Redraw checks it before touching them.
void TWdPage::Draw(bool fromStart) {
    if (fromStart) Hide();
    TPageSurfaces& s = Engine().Surfaces();
    s.Prepare(Width(), Height(), Engine().SurfaceBitCount);
    s.Holder = this;
    for (int r = 0; r < RowCount(); ++r) TRowPainter(Engine(), Row(r)).Paint();
}

// Works only when this page's drawing is what the shared surfaces hold. Each affected row is
// collected once, then repainted after its full-width band is cleared to 0 in both colour and
// alpha.
void TWdPage::Redraw(const std::vector<TWdGlyph*>& glyphs) {
    TPageSurfaces& s = Engine().Surfaces();
    if (s.Holder != this) return;
    std::vector<const TWdRow*> rows;
    for (const TWdGlyph* g : glyphs) {
        // A glyph with no parent, or whose row belongs to another page, is skipped.
        const auto* row = static_cast<const TWdRow*>(g->Parent());
        if (row && row->Parent() == this && std::find(rows.begin(), rows.end(), row) == rows.end()) rows.push_back(row);
    }
    for (const TWdRow* row : rows) {
        const TRect band = Bounds(0, row->Top(), Width(), row->Height());
        s.Colour.FillRect(band, 0);
        s.Alpha.FillRect(band, 0);
        TRowPainter(Engine(), *row).Paint();
    }
}

}  // namespace vesk
