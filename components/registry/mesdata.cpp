/*
 * Keeps the pieces of the message history and the references of saved message boxes, and lays
 * their text out again from the script pages. TVeskHistData stores a page name only where it
 * differs from the piece before, so NameOf walks back to find it. TVeskNewMesData picks one of
 * three layouts from what it holds; each one asks a TMesTextSource for the command's glyphs and
 * appends them to a shared engine. Records are read into locals and take effect only after every
 * field has been read.
 */
#include "components/registry/mesdata.h"

#include "common/sjis.h"
#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/registry/mes_text_source.h"
#include "text/qsword.h"
#include "text/wd_row.h"

namespace vesk {

namespace {

// Records from this version on hold the variable texts of the pieces.
constexpr int kVarTextVersion = 124;
// Records from this version on hold the message data's pieces.
constexpr int kPiecesVersion = 113;

// Every piece needs at least its name's length and four integers.
constexpr std::int64_t kMinPieceBytes = 4 * 5;
// An entry needs at least its name's length and five integers.
constexpr std::int64_t kMinEntryBytes = 4 * 6;

}  // namespace

std::string TVeskHistData::NameOf(int index) const {
    // An index past the end is clamped to the last piece; a negative index or an empty list gives
    // an empty name. Example: names "a", "", "" give "a" for index 2.
    for (int i = std::min(index, Count() - 1); i >= 0; --i)
        if (!pieces_[std::size_t(i)].PageName.empty()) return pieces_[std::size_t(i)].PageName;
    return {};
}

void TVeskHistData::Add(const std::string& page, std::int32_t command, const std::string& varText,
                        std::int32_t height, std::int32_t end, std::int32_t start) {
    TPiece p;
    // The name is compared case-insensitively with the current one, so "A" after "a" stores no
    // name.
    if (pieces_.empty() || !SjisSameText(page, NameOf(Count() - 1))) p.PageName = page;
    p.CommandIndex = command;
    p.Start = start;
    p.End = end;
    p.Height = height;
    p.VarText = varText;
    pieces_.push_back(std::move(p));
    total_ += height;
}

void TVeskHistData::Clear() {
    pieces_.clear();
    total_ = 0;
}

void TVeskHistData::Save(TStream& s) const {
    WriteInt32(s, Count());
    for (const TPiece& p : pieces_) {
        WriteString(s, p.PageName);
        // The fields go out in the order command, start, end, height, which Load reads back.
        for (std::int32_t v : {p.CommandIndex, p.Start, p.End, p.Height}) WriteInt32(s, v);
        WriteString(s, p.VarText);
    }
    WriteInt32(s, total_);
}

void TVeskHistData::Load(TStream& s, int version) {
    const std::int32_t n = ReadInt32(s);
    // The count is checked against the stream before the vector is sized, at kMinPieceBytes per
    // piece.
    CheckCount(s, n, kMinPieceBytes);
    std::vector<TPiece> pieces(static_cast<std::size_t>(n));
    for (TPiece& p : pieces) {
        p.PageName = ReadString(s);
        p.CommandIndex = ReadInt32(s);
        p.Start = ReadInt32(s);
        p.End = ReadInt32(s);
        p.Height = ReadInt32(s);
        if (version >= kVarTextVersion) p.VarText = ReadString(s);
    }
    // The total comes from the record and is not summed from the pieces.
    const std::int32_t total = ReadInt32(s);
    pieces_ = std::move(pieces);
    total_ = total;
}

namespace {

// The page's bottom: the lowest row's bottom, 0 without rows.
int RowsBottom(const TWdPage& page) {
    return page.RowCount() > 0 ? page.Row(page.RowCount() - 1).Top() + page.Row(page.RowCount() - 1).Height() : 0;
}

TWdPage& AddOutputPage(TQsWord& engine, TWdPageList& pages) {
    pages.push_back(std::make_unique<TWdPage>(engine));
    return *pages.back();
}

// Appends glyphs first … last of text to the engine, expands them with the
// given values and lays them out on pages of their own; answers those pages.
TWdPageList LayOutAppended(TQsWord& engine, const TQsWord& text, int first, int last, const std::string& varText) {
    // Glyphs before c belong to earlier pieces. Only the new ones are expanded and laid out, so
    // the engine can gather several pieces without clearing.
    const int c = engine.Count();
    engine.AppendCopies(text, first, last);
    // NameValues is replaced each time by the lines of the piece's variable text.
    engine.NameValues = SplitTextLines(varText);
    engine.ExpandVars(c, -1);
    TWdPageList pages;
    // If nothing was appended, the list is empty, and callers skip it.
    if (engine.Count() > c) engine.Layout(pages, c, -1);
    return pages;
}

}  // namespace

void TVeskNewMesData::Layout(TQsWord& engine, TWdPageList& pages, bool packed, std::int32_t y0,
                             TMesTextSource* source) const {
    if (!source) return;
    // No pieces means box references; one piece of total height 0 is a single insertion; anything
    // else is history stacking. Example: one piece of height 12 is stacked.
    if (pieces_.Count() == 0) {
        if (!entries_.empty()) LayoutReferences(engine, pages, packed, *source);
        return;
    }
    if (pieces_.Count() == 1 && pieces_.Total() == 0) {
        LayoutInsertion(engine, pages, *source);
        return;
    }
    // History pieces, stacked on one page from y0 down.
    engine.Clear();
    TWdPage& out = AddOutputPage(engine, pages);
    std::int32_t y = y0;
    for (int i = 0; i < pieces_.Count(); ++i) {
        const TVeskHistData::TPiece& piece = pieces_.Piece(i);
        const std::string page = pieces_.NameOf(i);
        // A page that can no longer be read ends the history there; a missing command or start
        // position skips only that piece.
        if (!source->PageExists(page)) break;
        const TQsWord* text = source->CommandText(page, piece.CommandIndex);
        if (!text) continue;
        const int first = text->GlyphAtTextPosition(piece.Start);
        if (first < 0) continue;
        TWdPageList laid =
            LayOutAppended(engine, *text, first, piece.End < 0 ? -1 : text->GlyphAtTextPosition(piece.End), piece.VarText);
        if (laid.empty()) continue;
        const int before = out.RowCount();
        // Only the first laid page's rows are taken. y moves to the new bottom plus the line
        // spacing only when rows were added.
        out.MoveRowsFrom(*laid.front(), y);
        if (out.RowCount() > before) y = RowsBottom(out) + engine.LineSpacing;
    }
}

void TVeskNewMesData::LayoutInsertion(TQsWord& engine, TWdPageList& pages, TMesTextSource& source) const {
    const TVeskHistData::TPiece& piece = pieces_.Piece(0);
    const std::string page = pieces_.NameOf(0);
    if (!source.PageExists(page)) return;
    const TQsWord* text = source.CommandText(page, piece.CommandIndex);
    if (!text) return;
    const int first = text->GlyphAtTextPosition(piece.Start);
    if (first < 0) return;
    // A last position past the text (or -1) takes the glyphs to the end.
    engine.Clear();
    // Every laid page goes out, so the insertion keeps its own paging.
    for (auto& page : LayOutAppended(engine, *text, first, piece.End < 0 ? -1 : text->GlyphAtTextPosition(piece.End),
                                     piece.VarText))
        pages.push_back(std::move(page));
}

void TVeskNewMesData::LayoutReferences(TQsWord& engine, TWdPageList& pages, bool packed,
                                       TMesTextSource& source) const {
    engine.Clear();
    // The engine's wrap width and page height are overwritten for each entry and restored at the
    // end.
    const std::int32_t wrap = engine.WrapWidth, height = engine.PageHeight;
    if (entries_.size() == 1 && entries_.front().PageIndex < 0) {
        // The whole text at the size it was shown at, paged as the box pages.
        const TEntry& e = entries_.front();
        const TQsWord* text = source.PageExists(e.PageName) ? source.CommandText(e.PageName, e.CommandIndex) : nullptr;
        if (text) {
            engine.AppendCopies(*text, 0, -1);
            engine.WrapWidth = e.BoxWidth;
            engine.PageHeight = e.BoxHeight;
            engine.ExpandVars(0, -1);
            engine.Layout(pages);
        }
    } else {
        // The recorded page of each entry's text, stacked on one page.
        TWdPage& out = AddOutputPage(engine, pages);
        std::int32_t y = 0;
        for (const TEntry& e : entries_) {
            // As with history pieces, an unreadable page stops the stacking, while a missing
            // command skips only that entry and does not advance y.
            if (!source.PageExists(e.PageName)) break;
            const TQsWord* text = source.CommandText(e.PageName, e.CommandIndex);
            if (!text) continue;
            engine.WrapWidth = e.BoxWidth;
            engine.PageHeight = e.BoxHeight;
            TWdPageList laid = LayOutAppended(engine, *text, 0, -1, {});
            // A recorded page the text no longer has shows nothing.
            if (e.PageIndex >= 0 && e.PageIndex < static_cast<int>(laid.size()))
                out.MoveRowsFrom(*laid[std::size_t(e.PageIndex)], y);
            // Packed entries follow one another at the rows' bottom plus the line spacing;
            // otherwise each entry takes its box height, even when it showed nothing.
            y = packed ? RowsBottom(out) + engine.LineSpacing : y + e.BoxHeight;
        }
    }
    engine.WrapWidth = wrap;
    engine.PageHeight = height;
}

// The layout is by column: all names, then all command indices, then all page indices, then
// width-height pairs. Two entries give count, n0, n1, c0, c1, p0, p1, w0, h0, w1, h1.
void WriteReferenceColumns(TStream& s, const std::vector<THistoryOldData>& entries) {
    WriteInt32(s, static_cast<std::int32_t>(entries.size()));
    for (const THistoryOldData& e : entries) WriteString(s, e.PageName);
    for (const THistoryOldData& e : entries) WriteInt32(s, e.CommandIndex);
    for (const THistoryOldData& e : entries) WriteInt32(s, e.PageIndex);
    for (const THistoryOldData& e : entries) {
        WriteInt32(s, e.BoxWidth);
        WriteInt32(s, e.BoxHeight);
    }
}

std::vector<THistoryOldData> ReadReferenceColumns(TStream& s) {
    const std::int32_t n = ReadInt32(s);
    // As in TVeskHistData::Load, the count is checked before any entry is made.
    CheckCount(s, n, kMinEntryBytes);
    std::vector<THistoryOldData> entries(static_cast<std::size_t>(n));
    for (THistoryOldData& e : entries) e.PageName = ReadString(s);
    for (THistoryOldData& e : entries) e.CommandIndex = ReadInt32(s);
    for (THistoryOldData& e : entries) e.PageIndex = ReadInt32(s);
    for (THistoryOldData& e : entries) {
        e.BoxWidth = ReadInt32(s);
        e.BoxHeight = ReadInt32(s);
    }
    return entries;
}

void TVeskNewMesData::Save(TStream& s) const {
    WriteReferenceColumns(s, entries_);
    pieces_.Save(s);
}

void TVeskNewMesData::Load(TStream& s, int version) {
    std::vector<TEntry> entries = ReadReferenceColumns(s);
    TVeskHistData pieces;
    // Records before kPiecesVersion have no pieces, which leaves the history empty.
    if (version >= kPiecesVersion) pieces.Load(s, version);
    entries_ = std::move(entries);
    pieces_ = std::move(pieces);
}

}  // namespace vesk
