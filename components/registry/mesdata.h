#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/wd_page.h"

namespace vesk {

class TMesTextSource;
class TQsWord;
class TStream;

// A run of pieces of script text stacked one under the other: what a
// message box shows and what the message history keeps of it. A piece
// names the text-insertion command its text comes from and the range of
// that text (text positions, which variable insertions do not shift).
class TVeskHistData {
public:
    struct TPiece {
        // Stored only where it differs (case-insensitively) from the name
        // that applies to the piece before; empty otherwise.
        std::string PageName;
        std::int32_t CommandIndex = 0;
        std::int32_t Start = 0;
        std::int32_t End = -1;  // -1: the last glyph of the text
        std::int32_t Height = 0;
        // "expression=value" lines, joined by CR LF, of the values the
        // variable insertions showed.
        std::string VarText;
    };

    int Count() const { return static_cast<int>(pieces_.size()); }
    const TPiece& Piece(int index) const { return pieces_.at(static_cast<std::size_t>(index)); }
    std::int32_t Total() const { return total_; }
    // The page name of the nearest piece at or before index that stores one.
    std::string NameOf(int index) const;
    // Appends a piece, storing its page name by the naming rule.
    void Add(const std::string& page, std::int32_t command, const std::string& varText, std::int32_t height,
             std::int32_t end, std::int32_t start);
    void SetVarText(int index, std::string text) { pieces_.at(static_cast<std::size_t>(index)).VarText = std::move(text); }
    void Clear();

    // Piece count, the pieces, then the total. Variable texts exist in
    // records above version 123.
    void Save(TStream& s) const;
    void Load(TStream& s, int version);

private:
    std::vector<TPiece> pieces_;
    std::int32_t total_ = 0;
};

// A reference to a page shown before: the script page, the text insertion
// in it, the message page it was and the box's size at the time. In a
// history an empty page name stands for the name of the nearest earlier
// entry that has one.
struct THistoryOldData {
    std::string PageName;
    std::int32_t CommandIndex = 0;
    std::int32_t PageIndex = 0;
    std::int32_t BoxWidth = 0, BoxHeight = 0;
};

// References in columns, as message data and older histories store them:
// n, then n page names, n command indices, n page indices, n sizes (width
// and height). A damaged record raises EStreamError.
void WriteReferenceColumns(TStream& s, const std::vector<THistoryOldData>& entries);
std::vector<THistoryOldData> ReadReferenceColumns(TStream& s);

// What a message box shows, as references into the script: either pieces
// of text (from a text insertion, or from the laid-out history) or
// references to pages shown before (the history's reference form). The box
// lays its pages out from it.
class TVeskNewMesData {
public:
    using TEntry = THistoryOldData;

    bool IsEmpty() const { return pieces_.Count() == 0 && entries_.empty(); }
    TVeskHistData& Pieces() { return pieces_; }
    const TVeskHistData& Pieces() const { return pieces_; }
    std::vector<TEntry>& Entries() { return entries_; }

    void ResetPieces() { pieces_.Clear(); }
    // A text insertion's piece: its whole text, to be laid out with the
    // box's own paging.
    void AddPiece(const std::string& page, std::int32_t command) { pieces_.Add(page, command, {}, 0, -1, 0); }

    // Lays the text out into pages: a single piece of height 0 (what text
    // insertion gives) whole, with the engine's settings and paging;
    // history pieces stacked on one page from y0 down; references to pages
    // shown before stacked on one page, each at the size it was shown at,
    // packed one under the other or a box height apart. What lies on a
    // script page that is gone is not shown, nor anything after it.
    void Layout(TQsWord& engine, TWdPageList& pages, bool packed, std::int32_t y0, TMesTextSource* source) const;

    // Entry count n, then n page names, n command indices, n page indices,
    // n sizes, then the pieces as a group. Pieces exist in records above
    // version 112.
    void Save(TStream& s) const;
    // A damaged record raises EStreamError and leaves the data as it was.
    void Load(TStream& s, int version);

private:
    void LayoutInsertion(TQsWord& engine, TWdPageList& pages, TMesTextSource& source) const;
    void LayoutReferences(TQsWord& engine, TWdPageList& pages, bool packed, TMesTextSource& source) const;

    std::vector<TEntry> entries_;
    TVeskHistData pieces_;
};

}  // namespace vesk
