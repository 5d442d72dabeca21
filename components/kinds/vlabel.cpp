/*
 * Implements the text label, which renders its lines into an 8-bit coverage surface and a colour
 * surface. SetText splits the text into lines and calls Render. Render runs Measure, which uses
 * the global glyph cache to compute each character's advance and the text's size, then
 * ResizeFromText, which scales that size by the zoom in 256ths, then Paint, which draws the glyphs
 * and records each line's drawn rectangle. Draw copies those rectangles directly when the label is
 * unscaled and unrotated, and otherwise draws the whole picture. Loading renders the text again
 * but keeps the saved size.
 */
#include "components/kinds/vlabel.h"

#include <algorithm>

#include "common/cp932.h"
#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/registry/vbase.h"
#include "text/char_code.h"
#include "text/font_faces.h"
#include "text/fontpixel_manager.h"

namespace vesk {

namespace {

// Whether a w x h colour surface (at most 32 bits) may be made: a damaged
// size or spacing must not ask for gigabytes.
bool SurfaceFits(std::int32_t w, std::int32_t h) {
    // The product is formed in 64 bits so that a damaged size cannot overflow before the
    // comparison.
    return w <= kMaxSurfaceSide && h <= kMaxSurfaceSide && std::int64_t{w} * h * 4 <= kMaxSurfaceBytes;
}

}  // namespace

TVeskLabel::TVeskLabel(TVeskBaseList* owner) : TVeskMotionControl(owner), fontName_(Sj("ＭＳ Ｐゴシック")) {
    coverage_.SetSize(0, 0, 8);
    colour_.SetSize(0, 0, 32);
}

std::string TVeskLabel::GetText() const { return JoinTextLines(lines_); }

void TVeskLabel::SetText(const std::string& v) {
    std::vector<std::string> lines = SplitTextLines(v);
    // Identical lines skip a new render.
    if (lines == lines_) return;
    lines_ = std::move(lines);
    Render();
}

void TVeskLabel::SetZoomX(const std::int32_t& v) {
    // Zoom is in 256ths (256 is unscaled), and 0 or a negative value becomes 1. The size is
    // recomputed even when the value is unchanged.
    Change(zoomX_, v <= 0 ? 1 : v);
    ResizeFromText();
}

void TVeskLabel::SetZoomY(const std::int32_t& v) {
    Change(zoomY_, v <= 0 ? 1 : v);
    ResizeFromText();
}

int TVeskLabel::SurfaceDepth() const {
    const TVeskBase* base = OwnerBase();
    const int bits = base && base->Surface() ? base->Surface()->BitCount() : 32;
    // Without a base or surface the depth is 32; depths other than 15 or 16 also become 32.
    return bits == 15 || bits == 16 ? bits : 32;
}

void TVeskLabel::Render() {
    Invalidate();
    // Measure must come first, because ResizeFromText and Paint both read textWidth_, textHeight_
    // and advances_.
    Measure();
    ResizeFromText();
    Paint(SurfaceDepth());
    Invalidate();
}

void TVeskLabel::Measure() {
    // Without a glyph cache (a registry outside the player) nothing can be
    // measured: every character is 0 wide.
    TFontPixelManager* cache = TFontPixelManager::Global();
    const std::string& face = fontName_.empty() ? DefaultFaceName() : fontName_;
    std::int64_t widest = 0;
    advances_.clear();
    for (const std::string& line : lines_) {
        std::vector<std::int32_t>& advances = advances_.emplace_back();
        std::int64_t width = 0;
        // Advancing by SjisCharLen makes each double-byte character one entry in advances.
        for (std::size_t i = 0; i < line.size(); i += SjisCharLen(line, i)) {
            std::int32_t advance = 0;
            if (cache) {
                // The cache is shared, so its quality is set before every lookup: 3 with
                // anti-aliasing, 0 without.
                cache->Quality = antiAlias_ ? 3 : 0;
                const TFontPixel& g = cache->GetGlyph(CharCodeAt(line, i), face, fontStyle_, fontHeight_);
                advance = g.LeftBearing + g.Coverage.Width() + g.RightGap;
            }
            advances.push_back(advance);
            width += advance;
        }
        widest = std::max(widest, width);
    }
    textWidth_ = ClampedLength(widest);
    // The spacing is counted after every line, including the last: 3 lines of height 16 with
    // spacing 4 give 60.
    textHeight_ = ClampedLength((std::int64_t{fontHeight_} + lineSpace_) * static_cast<std::int64_t>(lines_.size()));
}

void TVeskLabel::ResizeFromText() {
    // A text width of 100 at zoom 512 gives a width of 200.
    SetWidth(ClampedLength(std::int64_t{textWidth_} * zoomX_ / 256));
    SetHeight(ClampedLength(std::int64_t{textHeight_} * zoomY_ / 256));
}

void TVeskLabel::Paint(int bitCount) {
    lineRects_.clear();
    TFontPixelManager* cache = TFontPixelManager::Global();
    const bool fits = SurfaceFits(textWidth_, textHeight_);
    // A size that does not fit makes both surfaces 0 x 0, and nothing is painted.
    const std::int32_t w = fits ? textWidth_ : 0, h = fits ? textHeight_ : 0;
    // The surfaces are reallocated only when their size or depth differs.
    if (colour_.Width() != w || colour_.Height() != h || colour_.BitCount() != bitCount)
        colour_.SetSize(w, h, bitCount);
    if (coverage_.Width() != w || coverage_.Height() != h) coverage_.SetSize(w, h, 8);
    // Returning here leaves lineRects_ empty.
    if (!cache || w <= 0 || h <= 0) return;
    coverage_.Fill(0);
    const std::string& face = fontName_.empty() ? DefaultFaceName() : fontName_;
    const TPixel ink = static_cast<TPixel>(colour_.ColorToPixel(fontColor_));
    const std::int64_t step = std::int64_t{fontHeight_} + lineSpace_;
    for (std::size_t l = 0; l < lines_.size(); ++l) {
        const std::string& line = lines_[l];
        const std::vector<std::int32_t>& advances = advances_[l];
        std::int64_t lineWidth = 0;
        for (std::int32_t a : advances) lineWidth += a;
        std::int64_t x = 0;
        if (hAlign_ == HA_CENTER) x = (w - lineWidth) / 2;
        else if (hAlign_ == HA_RIGHT) x = w - lineWidth;
        const std::int64_t y = step * static_cast<std::int64_t>(l);
        TRect drawn{};
        // Lines starting at or below the surface's height are not drawn.
        for (std::size_t i = 0, k = 0; i < line.size() && y < h; i += SjisCharLen(line, i), ++k) {
            cache->Quality = antiAlias_ ? 3 : 0;
            const TFontPixel& g = cache->GetGlyph(CharCodeAt(line, i), face, fontStyle_, fontHeight_);
            const TRect cell =
                Bounds(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), advances[k], fontHeight_);
            drawn = Union(drawn, g.DrawTo(colour_, coverage_, false, 0, 0, ink, false, false, 0, 0, cell));
            x += advances[k];
        }
        drawn = Intersect(drawn, coverage_.BoundsRect());
        // An empty rectangle is still pushed, so entries stay one per line.
        lineRects_.push_back(drawn.IsEmpty() ? TRect{} : drawn);
    }
}

TPictureDraw TVeskLabel::Picture() const { return ControlPicture(*this, &colour_, &coverage_, alpha_); }

// An angle that is a multiple of 256 counts as unrotated.
TRect TVeskLabel::HitRect() const { return angle_ % 256 == 0 ? ScreenBounds() : RotatedBox(Picture()); }

TVeskControl* TVeskLabel::HitTest(std::int32_t x, std::int32_t y, std::uint32_t modes) {
    TVeskControl* hit = TVeskControl::HitTest(x, y, modes);
    if (hit != this || angle_ % 256 == 0) return hit;
    std::int32_t column = 0, row = 0;
    // When rotated, the point counts as a hit only if RotatedSourcePixel maps it back into the
    // picture.
    return RotatedSourcePixel(Picture(), x, y, column, row) ? this : nullptr;
}

void TVeskLabel::Draw(TCustomDIBX& dest) {
    // The colour surface is painted again at the destination's depth whenever the two differ.
    if (colour_.BitCount() != dest.BitCount()) Paint(dest.BitCount());
    if (!lines_.empty() && alpha_ != 0 && colour_.Width() > 0 && colour_.Height() > 0) {
        const TPictureDraw p = Picture();
        if (angle_ % 256 == 0 && GetWidth() == colour_.Width() && GetHeight() == colour_.Height()) {
            // Unscaled: only the lines' own rectangles, mirrored in place.
            const TPixel ink = static_cast<TPixel>(dest.ColorToPixel(fontColor_));
            for (const TRect& r : lineRects_) {
                if (r.IsEmpty()) continue;
                // Mirroring reflects the rectangle within the surface: with width 100, Left 10 and
                // Right 40, flipH places it at offset 60.
                const std::int32_t x = flipH_ ? p.Dest.Left + colour_.Width() - r.Right : p.Dest.Left + r.Left;
                const std::int32_t y = flipV_ ? p.Dest.Top + colour_.Height() - r.Bottom : p.Dest.Top + r.Top;
                dest.DrawCoverage(x, y, alpha_, ink, flipV_, flipH_, r, coverage_);
            }
        } else {
            // Turned or stretched: the colour surface through the coverage.
            DrawPicture(dest, p);
        }
    }
    DrawChildren(dest);
}

void TVeskLabel::SaveOwnState(TStream& s) const {
    // The order must match LoadOwnState, including zoomY_ after the motion fields.
    WriteString(s, fontName_);
    WriteInt32(s, fontHeight_);
    WriteInt32(s, lineSpace_);
    WriteByte(s, fontStyle_);
    WriteInt32(s, alpha_);
    WriteInt32(s, fontColor_);
    WriteByte(s, hAlign_);
    WriteFlag(s, antiAlias_);
    WriteFlag(s, flipH_);
    WriteFlag(s, flipV_);
    WriteInt32(s, angle_);
    WriteInt32(s, zoomX_);
    WriteString(s, GetText());
    SaveMotionFields(s);
    WriteInt32(s, zoomY_);
}

void TVeskLabel::LoadOwnState(TStream& s, int) {
    fontName_ = ReadString(s);
    fontHeight_ = ReadInt32(s);
    lineSpace_ = ReadInt32(s);
    fontStyle_ = ReadByte(s);
    alpha_ = ReadInt32(s);
    fontColor_ = ReadInt32(s);
    hAlign_ = ReadByte(s);
    antiAlias_ = ReadFlag(s);
    flipH_ = ReadFlag(s);
    flipV_ = ReadFlag(s);
    angle_ = ReadInt32(s);
    // A zoom below 1 is raised to 1, as SetZoomX does.
    zoomX_ = std::max(ReadInt32(s), 1);
    lines_ = SplitTextLines(ReadString(s));
    LoadMotionFields(s);
    zoomY_ = std::max(ReadInt32(s), 1);
    // The text is rendered again and a motion plays again from its start;
    // the saved size stands (a script may have set one of its own).
    const std::int32_t width = GetWidth(), height = GetHeight();
    ApplySource(GetSource());
    Render();
    // Render resizes from the text, so the saved size must be reapplied after it.
    SetWidth(width);
    SetHeight(height);
}

}  // namespace vesk
