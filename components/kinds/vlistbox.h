/*
 * Declares the list box: properties backed by two caption lists, nine frame cells and scroll and
 * check pictures, along with pointer, key and update hooks. Setters that change the natural size
 * go through Relayout, which only marks the layout stale; Update lays the list out before the new
 * sizes are used. Subclasses get hooks to resize, quiet events, read the item area, set looks and
 * request a layout.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "components/objects/vcontrol.h"
#include "components/registry/fenkcollection.h"
#include "text/qslabel.h"

namespace vesk {

// A scrollable list of one-line items, each drawn as a caption in a normal
// and a hover look, inside an optional border, background and nine-cell
// frame, with a scroll bar when the items outnumber the rows. The pointer
// or the keys move the hover item; pressing and releasing on it selects
// it, which sets the selection variables and queues PR_ONSELECT.
class TVeskCustomListBox : public TVeskControl {
public:
    explicit TVeskCustomListBox(TVeskBaseList* owner);

    // The text as last set; the items are derived from it.
    std::string GetText() const override { return text_; }
    void SetText(const std::string& v) override;
    int ItemCount() const { return static_cast<int>(items_.size()); }
    // Uses at(), so an index outside the items throws std::out_of_range.
    const std::string& Item(int i) const { return items_.at(static_cast<std::size_t>(i)); }
    bool Check(int i) const;
    void SetCheck(int i, bool v);

    std::int32_t GetIndex() const override { return index_; }
    // Stores any number, with no checks or events; Select and the hover setter also write it.
    void SetIndex(const std::int32_t& v) override { index_ = v; }
    std::int32_t GetTopIndex() const override { return topIndex_; }
    // Clamped to 0..MaxTop.
    void SetTopIndex(const std::int32_t& v) override;
    std::int32_t GetRowCount() const override { return rowCount_; }
    // Size-changing setters only mark the layout stale and repaint.
    void SetRowCount(const std::int32_t& v) override { Relayout(rowCount_, v); }
    std::int32_t GetMarginX() const override { return marginX_; }
    void SetMarginX(const std::int32_t& v) override { Relayout(marginX_, v); }
    std::int32_t GetMarginY() const override { return marginY_; }
    void SetMarginY(const std::int32_t& v) override { Relayout(marginY_, v); }
    std::int32_t GetBorderWidth() const override { return borderWidth_; }
    void SetBorderWidth(const std::int32_t& v) override { Relayout(borderWidth_, v); }
    std::int32_t GetBorderColor() const override { return borderColor_; }
    // Colour and alignment repaint without a relayout.
    void SetBorderColor(const std::int32_t& v) override { Change(borderColor_, v); }
    std::int32_t GetHAlign() const override { return hAlign_; }
    void SetHAlign(const std::int32_t& v) override { Change(hAlign_, v); }
    std::int32_t GetLineSpace() const override { return lineSpace_; }
    void SetLineSpace(const std::int32_t& v) override { Relayout(lineSpace_, v); }
    std::int32_t GetAlpha() const override { return alpha_; }
    void SetAlpha(const std::int32_t& v) override;
    bool GetPaused() const override { return paused_; }
    // While paused, presses, the wheel, keys and hover tracking are ignored.
    void SetPaused(const bool& v) override { paused_ = v; }

    // Font getters read the normal look, even for fields that are set on both looks.
    std::string GetFontName() const override { return normal_.Look().FontName; }
    void SetFontName(const std::string& v) override;
    std::int32_t GetFontHeight() const override { return normal_.Look().FontHeight; }
    void SetFontHeight(const std::int32_t& v) override;
    std::int32_t GetFontStyle() const override { return normal_.Look().Style; }
    void SetFontStyle(const std::int32_t& v) override;
    std::int32_t GetFontColor() const override { return normal_.Look().TextColor; }
    void SetFontColor(const std::int32_t& v) override;
    // Any non-zero normal quality reads as anti-aliased.
    bool GetAntiAlias() const override { return normal_.Look().Quality != 0; }
    void SetAntiAlias(const bool& v) override;
    std::int32_t GetFontBorder() const override { return normal_.Look().BorderWidth; }
    void SetFontBorder(const std::int32_t& v) override;
    std::int32_t GetFontBorderColor() const override { return normal_.Look().BorderColor; }
    void SetFontBorderColor(const std::int32_t& v) override;
    std::int32_t GetFontShadow() const override { return normal_.Look().ShadowWidth; }
    void SetFontShadow(const std::int32_t& v) override;
    std::int32_t GetFontShadowColor() const override { return normal_.Look().ShadowColor; }
    void SetFontShadowColor(const std::int32_t& v) override;
    // Hover getters read the hover look only.
    std::int32_t GetFontHoverColor() const override { return hover_.Look().TextColor; }
    void SetFontHoverColor(const std::int32_t& v) override;
    std::int32_t GetFontHoverStyle() const override { return hover_.Look().Style; }
    void SetFontHoverStyle(const std::int32_t& v) override;
    std::int32_t GetFontHoverBorder() const override { return hover_.Look().BorderWidth; }
    void SetFontHoverBorder(const std::int32_t& v) override;
    std::int32_t GetFontHoverBorderColor() const override { return hover_.Look().BorderColor; }
    void SetFontHoverBorderColor(const std::int32_t& v) override;
    std::int32_t GetFontHoverShadow() const override { return hover_.Look().ShadowWidth; }
    void SetFontHoverShadow(const std::int32_t& v) override;
    std::int32_t GetFontHoverShadowColor() const override { return hover_.Look().ShadowColor; }
    void SetFontHoverShadowColor(const std::int32_t& v) override;

    // Cells 0 to 8, in rows of three.
    std::string GetBorderSource(int cell) const override;
    void SetBorderSource(int cell, const std::string& v) override;
    // Alignments are shared: horizontal ones by row of cells, vertical ones by column.
    std::int32_t GetBorderHAlign(int cell) const override;
    void SetBorderHAlign(int cell, std::int32_t v) override;
    std::int32_t GetBorderVAlign(int cell) const override;
    void SetBorderVAlign(int cell, std::int32_t v) override;
    // The names are kept even when their pictures fail to load.
    std::string GetScrollSource() const override { return scrollSource_; }
    void SetScrollSource(const std::string& v) override;
    std::string GetCheckSource() const override { return checkSource_; }
    void SetCheckSource(const std::string& v) override;

    // Handler texts; select, map-in and map-out are raised only when their text is not empty.
    std::string GetOnSelect() const override { return onSelect_; }
    void SetOnSelect(const std::string& v) override { onSelect_ = v; }
    std::string GetOnMapIn() const override { return onMapIn_; }
    void SetOnMapIn(const std::string& v) override { onMapIn_ = v; }
    std::string GetOnMapOut() const override { return onMapOut_; }
    void SetOnMapOut(const std::string& v) override { onMapOut_ = v; }
    std::string GetOnIdle() const override { return onIdle_; }
    void SetOnIdle(const std::string& v) override { onIdle_ = v; }

    // -1 when no item is hovered.
    int HoverItem() const { return hover_item_; }
    // Moves the hover item, with the map-in and map-out events.
    void SetHoverItem(int item);
    // The hover item becomes the choice.
    virtual void Select();
    // The item under a screen point, -1 outside the items.
    int ItemAt(std::int32_t x, std::int32_t y);
    // Lays the list out again now when anything changed since.
    void LayoutIfNeeded();
    // 0 until the first layout.
    int ItemHeight() const { return itemHeight_; }

    bool Update(std::int32_t elapsedMs) override;
    void Draw(TCustomDIBX& dest) override;
    void MouseMoved() override;
    void MouseOut() override;
    void MouseLeftDown() override;
    void MouseLeftUp() override;
    void MouseWheel(int steps) override;
    void KeyRepeat() override;

protected:
    void SaveOwnState(TStream& s) const override;
    void LoadOwnState(TStream& s, int version) override;
    // The list's natural size, which the layout gives the control; the menu
    // keeps its own height while it opens or closes.
    virtual void ApplyLayoutSize(std::int32_t width, std::int32_t height);
    // Events are held back while a menu closes.
    bool EventsQuiet() const { return SuppressesEvents(); }
    // The area the items lie in, on the screen.
    TRect ItemArea() const;
    // Makes the next Update lay the list out again.
    void RequestLayout() { relayout_ = true; }
    // Applies a look to one caption list and marks the layout stale.
    void SetLook(TQsLabelList& list, const TQsLabelLook& look);

private:
    // The scroll-bar parts; None also stands for a press on the items.
    enum class TPart { None, Up, Down, TrackAbove, TrackBelow, Thumb };
    template <class T>
    void Relayout(T& field, const T& value) {
        if (field == value) return;
        field = value;
        relayout_ = true;
        Invalidate();
    }
    template <class F>
    void ChangeLooks(bool normal, bool hover, F&& f);
    void LoadPicture(TFenkRef& ref, const std::string& file);
    // The bar counts when items outnumber rows; without a scroll picture it is zero wide and
    // PartAt finds no part.
    bool HasScrollBar() const { return ItemCount() > rowCount_; }
    int ScrollCellWidth() const;
    int ScrollCellHeight() const;
    TRect ScrollColumn() const;
    TRect ThumbRect() const;
    TPart PartAt(std::int32_t x, std::int32_t y) const;
    // One scroll step of the held part.
    void Step(TPart part);
    void MakeVisible(int item);
    // The highest top that still fills every row; 0 when all items fit.
    int MaxTop() const { return std::max(0, ItemCount() - rowCount_); }
    // Frame widths: left, top, right, bottom.
    std::array<int, 4> FrameEdges() const;
    void DrawFrame(TCustomDIBX& dest, const TRect& r);
    void DrawScrollBar(TCustomDIBX& dest);
    void DrawItems(TCustomDIBX& dest);

    std::string text_;
    std::vector<std::string> items_;
    // One flag per item, reset on each SetText.
    std::vector<bool> checks_;
    // Both hold the same items, drawn in the normal and hover looks.
    TQsLabelList normal_, hover_;
    std::int32_t marginX_ = 0, marginY_ = 0, rowCount_ = 1, borderWidth_ = 0, borderColor_ = -1;
    std::int32_t hAlign_ = 0, topIndex_ = 0, index_ = -1, lineSpace_ = 0, alpha_ = 255;
    // The hover item, -1 for none; index_ holds the choice.
    int hover_item_ = -1;
    std::array<std::string, 9> frameSources_;
    // The loaded pictures for the nine cells, empty where a load failed.
    std::array<TFenkRef, 9> frames_;
    // Indexed 0 to 2, by row for horizontal alignment and by column for vertical.
    std::array<std::int32_t, 3> frameHAlign_{}, frameVAlign_{};
    std::string scrollSource_, checkSource_;
    TFenkRef scroll_, check_;
    // The pointer: what is held and the repeat countdown.
    TPart held_ = TPart::None;
    // True while a press that began on the items is held.
    bool pressingItem_ = false;
    // Milliseconds left until the held part steps again.
    std::int32_t repeatLeft_ = 0;
    bool paused_ = false;
    std::string onSelect_, onMapIn_, onMapOut_, onIdle_;
    // Starts true so the first Update lays the list out.
    bool relayout_ = true;
    // The row height from the last layout.
    int itemHeight_ = 0;
};

}  // namespace vesk
