// Drawing a list: border, background, the nine-cell frame, the scroll bar,
// then the visible items with their hover background, check mark and
// caption.
#include "components/kinds/kinds.h"
#include "components/kinds/vbox.h"
#include "components/kinds/vlistbox.h"
#include "components/registry/vbase.h"
#include "gfx/clip_scope.h"
#include "gfx/draw_options.h"

namespace vesk {

namespace {

// Part of a cached picture's first frame (with its mask) at (x, y).
void DrawCell(TCustomDIBX& dest, const TFenkRef& pic, const TRect& cell, int x, int y, std::int32_t alpha) {
    // Only frame 0 is drawn, so an animated picture shows its first frame; a frame without a
    // surface draws nothing.
    const TFenkItemFrame& f = pic->Frame(0);
    if (!f.Surface) return;
    TDrawOptions o;
    o.Alpha = alpha;
    o.Mask = f.Mask.get();
    // A transparent colour of -1 means the surface has no colour key.
    o.Keyed = f.Surface->TransparentColor != -1;
    DrawSurface(dest, x, y, *f.Surface, cell, o);
}

// A picture repeated over r, from the edge its alignment names.
void Tile(TCustomDIBX& dest, const TFenkRef& pic, const TRect& r, std::int32_t hAlign, std::int32_t vAlign,
          std::int32_t alpha) {
    if (!pic || r.IsEmpty()) return;
    const int w = pic->Width(), h = pic->Height();
    if (w <= 0 || h <= 0) return;
    // The clip narrows to r for the scope, so edge tiles that overhang r are cut at its border.
    const TRect clip = Intersect(r, dest.ClipRect);
    if (clip.IsEmpty()) return;
    pixel::ClipScope scope(dest, clip);
    auto start = [](int lo, int hi, int size, std::int32_t align) {
        // Right alignment ends the last tile exactly at hi: lo 0, hi 10, size 4 gives 10 - 12 =
        // -2, so tiles start at -2, 2 and 6. Centring with lo 0, hi 10, size 4 splits the 2 spare
        // pixels: 0 + 1 - 4 = -3, so full tiles sit at 1 and 5, and partial tiles fill both ends.
        if (align == HA_RIGHT) return hi - ((hi - lo + size - 1) / size) * size;
        if (align == HA_CENTER) return lo + ((hi - lo) % size) / 2 - (((hi - lo) % size) ? size : 0);
        return lo;
    };
    const TRect cell{0, 0, w, h};
    // Vertical alignment is mapped onto the horizontal constants so the same start rule serves
    // both axes.
    for (int y = start(r.Top, r.Bottom, h, vAlign == VA_BOTTOM ? HA_RIGHT : vAlign == VA_CENTER ? HA_CENTER : HA_LEFT);
         y < r.Bottom; y += h)
        for (int x = start(r.Left, r.Right, w, hAlign); x < r.Right; x += w) DrawCell(dest, pic, cell, x, y, alpha);
}

}  // namespace

void TVeskCustomListBox::DrawFrame(TCustomDIBX& dest, const TRect& r) {
    const std::array<int, 4> f = FrameEdges();
    // Edges 0 to 3 are the left, top, right and bottom widths. The cuts give a 3 by 3 grid whose
    // pictures are stored row by row, so index 4 is the centre. If the edges exceed r, some cells
    // are empty and Tile skips them.
    const int xs[4] = {r.Left, r.Left + f[0], r.Right - f[2], r.Right};
    const int ys[4] = {r.Top, r.Top + f[1], r.Bottom - f[3], r.Bottom};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const TRect cell{xs[col], ys[row], xs[col + 1], ys[row + 1]};
            Tile(dest, frames_[std::size_t(row * 3 + col)], cell, frameHAlign_[std::size_t(row)],
                 frameVAlign_[std::size_t(col)], alpha_);
        }
}

void TVeskCustomListBox::DrawScrollBar(TCustomDIBX& dest) {
    if (!HasScrollBar() || !scroll_) return;
    const int w = ScrollCellWidth(), h = ScrollCellHeight();
    if (w <= 0 || h <= 0) return;
    const TRect col = ScrollColumn();
    // The scroll picture is a strip of w-wide cells: 0 and 1 up arrow, 2 and 3 down arrow, 4 and 5
    // track, 6 thumb, each pair normal then pressed.
    auto cell = [&](int i) { return TRect{i * w, 0, (i + 1) * w, h}; };
    const TVeskBase* base = OwnerBase();
    auto pressed = [&](TPart p) {
        // A part looks pressed only while it is held and the mouse is still over it, so dragging
        // off an arrow shows it released.
        return held_ == p && base && PartAt(base->Mouse.X, base->Mouse.Y) == p;
    };
    // The track, tiled down the column between the arrows.
    {
        // The track leaves one cell height at each end for the arrows; its last tile may overhang
        // and is clipped.
        const TRect track{col.Left, col.Top + h, col.Right, col.Bottom - h};
        const TRect clip = Intersect(track, dest.ClipRect);
        if (!clip.IsEmpty()) {
            pixel::ClipScope scope(dest, clip);
            const bool held = pressed(TPart::TrackAbove) || pressed(TPart::TrackBelow);
            for (int y = track.Top; y < track.Bottom; y += h) DrawCell(dest, scroll_, cell(held ? 5 : 4), col.Left, y, alpha_);
        }
    }
    const TRect thumb = ThumbRect();
    // The thumb goes over the track, and the arrows are drawn last so they cover the track's ends.
    DrawCell(dest, scroll_, cell(6), thumb.Left, thumb.Top, alpha_);
    DrawCell(dest, scroll_, cell(pressed(TPart::Up) ? 1 : 0), col.Left, col.Top, alpha_);
    DrawCell(dest, scroll_, cell(pressed(TPart::Down) ? 3 : 2), col.Left, col.Bottom - h, alpha_);
}

void TVeskCustomListBox::DrawItems(TCustomDIBX& dest) {
    if (itemHeight_ <= 0) return;
    const TRect area = ItemArea();
    const TRect clip = Intersect(area, dest.ClipRect);
    if (clip.IsEmpty()) return;
    pixel::ClipScope scope(dest, clip);
    // The check picture holds two halves side by side, normal then hovered. The text is indented
    // by half its width whenever it exists, even on unchecked rows.
    const int checkW = check_ ? check_->Width() / 2 : 0;
    const std::int32_t hoverColour = GetHoverColor();
    for (int row = 0; row < rowCount_; ++row) {
        const int item = topIndex_ + row;
        if (item >= ItemCount()) break;
        // Rows are spaced by item height plus line space: with 20 and 4, row 2 starts 48 below the
        // area's top.
        const int y = area.Top + row * (itemHeight_ + lineSpace_);
        if (y >= area.Bottom) break;
        const bool hovered = item == HoverItem();
        // A hover colour of -1 turns the hover fill off.
        if (hovered && hoverColour != -1)
            FillByAlpha(dest, TRect{area.Left, y, area.Right, y + itemHeight_}, hoverColour, alpha_);
        if (check_ && Check(item)) {
            const int ch = check_->Height();
            DrawCell(dest, check_, TRect{hovered ? checkW : 0, 0, hovered ? 2 * checkW : checkW, ch}, area.Left,
                     y + (itemHeight_ - ch) / 2, alpha_);
        }
        // Separate label lists draw normal and hovered captions; the target surface is set only
        // for this draw and cleared afterwards.
        TQsLabelList& list = hovered ? hover_ : normal_;
        list.Target = &dest;
        TQsLabelDIB& label = list.Label(item);
        const int left = area.Left + checkW, width = area.Right - left;
        int x = left;
        // Centring uses the space right of the check: width 100 and caption 40 put it at left +
        // 30.
        if (hAlign_ == HA_CENTER) x = left + (width - label.Width()) / 2;
        else if (hAlign_ == HA_RIGHT) x = area.Right - label.Width();
        list.Draw(item, x, y + (itemHeight_ - label.Height()) / 2);
        list.Target = nullptr;
    }
}

void TVeskCustomListBox::Draw(TCustomDIBX& dest) {
    const TRect r = ScreenBounds();
    // Only alpha from 1 to 511 draws the list itself, in the order border, fill, frame, scroll
    // bar, items, so the items end up on top.
    if (alpha_ > 0 && alpha_ < 512 && !r.IsEmpty()) {
        if (borderWidth_ > 0 && borderColor_ >= 0) FrameByAlpha(dest, r, borderWidth_, borderColor_, alpha_);
        const TRect inner{r.Left + borderWidth_, r.Top + borderWidth_, r.Right - borderWidth_, r.Bottom - borderWidth_};
        if (GetColor() >= 0 && !inner.IsEmpty()) FillByAlpha(dest, inner, GetColor(), alpha_);
        DrawFrame(dest, inner);
        DrawScrollBar(dest);
        DrawItems(dest);
    }
    // Children are drawn even when the list itself is skipped.
    DrawChildren(dest);
}

}  // namespace vesk
