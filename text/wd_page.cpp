/*
 * Keeps a page's rows: it adds rows it then owns, removes the last one, moves all rows over from
 * another page, arranges them and clears them. The page's geometry follows the engine: its width
 * is the wrap width, its position is the engine origin, and an unpaged page moves up by Scroll.
 * Arrange and MoveRowsFrom set the page's height to the lowest row bottom. First and last text
 * positions are found through the engine's glyph index.
 */
#include "text/wd_page.h"

#include <algorithm>

#include "common/error.h"
#include "text/qsword.h"
#include "text/wd_row.h"

namespace vesk {

TWdPage::TWdPage(TQsWord& engine) : TWdComposite(engine) {}

TWdPage::~TWdPage() {
    // The glyphs outlive their rows: they must not point at them after.
    for (int r = 0; r < RowCount(); ++r) Row(r).RemoveAllChildren();
    // Releases the shared surfaces so their Holder never refers to a destroyed page.
    if (Engine().Surfaces().Holder == this) Engine().Surfaces().Holder = nullptr;
}

int TWdPage::Width() const { return Engine().WrapWidth; }
int TWdPage::X() const { return Engine().OriginX; }
// Only an unpaged page is shifted up by its scroll offset.
int TWdPage::Y() const { return Engine().OriginY - (Engine().Paging ? 0 : Scroll); }

std::unique_ptr<TWdGlyph> TWdPage::Clone(TQsWord& engine) const { return std::make_unique<TWdPage>(engine); }

// An index with no child throws EVeskError instead of returning a bad reference.
TWdRow& TWdPage::Row(int index) const {
    TWdGlyph* row = Child(index);
    if (!row) throw EVeskError("a page has no row " + std::to_string(index));
    return static_cast<TWdRow&>(*row);
}

TWdRow& TWdPage::AddRow(std::uint8_t align, int leftBound, int rightBound, int y) {
    // Ownership goes to the page's owned list first; Append then makes the row a child. The row
    // starts at y with zero size until it is arranged.
    auto& row = static_cast<TWdRow&>(AddOwned(std::make_unique<TWdRow>(Engine(), align, leftBound, rightBound)));
    row.SetBounds(0, y, 0, 0);
    Append(row);
    return row;
}

// Does nothing on an empty page. The ownership that RemoveOwned returns is discarded here, which
// destroys the row, so unlinking its glyphs and removing the child have to come first.
void TWdPage::RemoveLastRow() {
    if (RowCount() == 0) return;
    TWdRow& row = Row(RowCount() - 1);
    row.RemoveAllChildren();
    RemoveChildAt(RowCount() - 1);
    RemoveOwned(&row);
}

void TWdPage::MoveRowsFrom(TWdPage& from, int dy) {
    // bottom starts at the current height, so moving rows never shrinks the page. For example,
    // with a height of 100, a row at top 10 and height 20, and dy 100, the row ends at top 110 and
    // the page height becomes 130.
    int bottom = Height();
    while (from.RowCount() > 0) {
        TWdRow& row = from.Row(0);
        from.RemoveChildAt(0);
        std::unique_ptr<TWdGlyph> owned = from.RemoveOwned(&row);
        row.SetBounds(row.Left(), row.Top() + dy, row.Width(), row.Height());
        AddOwned(std::move(owned));
        Append(row);
        bottom = std::max(bottom, row.Top() + row.Height());
    }
    // The stored width is 0 because Width() comes from the engine's wrap width.
    SetBounds(0, 0, 0, bottom);
}

void TWdPage::Arrange() {
    int bottom = 0;
    for (int r = 0; r < RowCount(); ++r) {
        TWdRow& row = Row(r);
        row.Arrange();
        bottom = std::max(bottom, row.Top() + row.Height());
    }
    SetBounds(0, 0, 0, bottom);
}

void TWdPage::Clear() {
    DropHover();
    while (RowCount() > 0) RemoveLastRow();
    Engine().CaretX = Engine().CaretY = Engine().CaretHeight = 0;
    endReported_ = false;
    fading_.clear();
    animated_.clear();
}

// Returns -1 when the engine gives no index for the glyph; otherwise the index is mapped to a text
// position.
int TWdPage::FirstTextPosition() {
    const int i = Engine().IndexOf(FirstTextGlyph());
    return i < 0 ? -1 : Engine().TextPositionOf(i);
}

int TWdPage::LastTextPosition() {
    const int i = Engine().IndexOf(LastTextGlyph());
    return i < 0 ? -1 : Engine().TextPositionOf(i);
}

}  // namespace vesk
