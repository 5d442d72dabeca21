/*
 * Implements a screen base. It keeps a surface at its own size and collects dirty rectangles cut
 * to its bounds. It redraws each dirty rectangle by filling it and drawing its showing children,
 * skipping whatever an opaque child on top hides. Consuming a press clears both its own mouse
 * latch and the owner's input state.
 */
#include "components/registry/vbase.h"

#include <algorithm>
#include <iterator>
#include <utility>
#include <vector>

#include "components/registry/vbaselist.h"

namespace vesk {

TVeskBase::TVeskBase(TVeskBaseList* owner, int number) : TVeskControl(owner), number_(number) {
    SetRawName(std::string(1, kSystemNameMark) + "BASE" + std::to_string(number));
}

void TVeskBase::MakeSurface(int bitCount) {
    // Each side is at least 1, so a base of size 0 still gets a 1x1 surface.
    const int w = std::max(1, GetWidth()), h = std::max(1, GetHeight());
    // Same size and depth: the surface is kept and nothing is marked dirty.
    if (surface_ && surface_->Width() == w && surface_->Height() == h && surface_->BitCount() == bitCount) return;
    if (!surface_) surface_ = std::make_unique<TDIBX>();
    surface_->SetSize(w, h, bitCount);
    InvalidateAll();
}

void TVeskBase::AddDirty(const TRect& r) { dirty_.Add(Intersect(r, Bounds(0, 0, GetWidth(), GetHeight()))); }

void TVeskBase::InvalidateAll() { AddDirty(Bounds(0, 0, GetWidth(), GetHeight())); }

void TVeskBase::Draw(TCustomDIBX& dest) {
    if (!Showing()) return;
    const TRect saved = dest.ClipRect;
    // Where each child draws is worked out once for all the rectangles:
    // drawing changes no placement.
    drawList_.clear();
    for (int i = 0; i < ChildCount(); ++i)
        if (TVeskControl* c = Child(i); c->Showing()) drawList_.push_back({c, c->DrawnArea()});
    const TRect bounds = ScreenBounds();
    for (const TRect& r : dirty_.Rects()) {
        dest.ClipRect = Intersect(r, dest.BoundsRect());
        if (dest.ClipRect.IsEmpty()) continue;
        const TRect area = Intersect(bounds, dest.EffectiveClip());
        // The topmost child that paints all of the area hides the fill and
        // every child under it there.
        const auto cover = std::find_if(drawList_.rbegin(), drawList_.rend(), [&area](const TChildDraw& c) {
            return ContainsRect(c.Drawn, area) && c.Child->OpaqueOver(area);
        });
        if (cover == drawList_.rend() && GetColor() >= 0)
            dest.FillRect(bounds, static_cast<TPixel>(dest.ColorToPixel(GetColor())));
        // With a cover, drawing starts at the covering child itself (prev of the reverse
        // iterator's base); without one, at the bottom child. Example: three children with the
        // middle one covering, so only the middle and top ones are drawn.
        for (auto c = cover == drawList_.rend() ? drawList_.begin() : std::prev(cover.base()); c != drawList_.end(); ++c)
            DrawChild(dest, *c->Child, area, c->Drawn);
    }
    dest.ClipRect = saved;
}

void TVeskBase::ConsumeLeftPress() {
    Mouse.LeftPress = false;
    if (Owner() && Owner()->Input()) Owner()->Input()->SetLClick(false);
}

void TVeskBase::ConsumeRightPress() {
    Mouse.RightPress = false;
    if (Owner() && Owner()->Input()) Owner()->Input()->SetRClick(false);
}

}  // namespace vesk
