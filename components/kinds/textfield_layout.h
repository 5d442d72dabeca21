#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vesk {

// One row of a text field as shown: the characters from Start up to End (a
// line break after End is not part of the row), each character's byte
// offset with the row's end last, and the pen position before each (the
// last one is the row's width).
struct TFieldRow {
    std::size_t Start = 0, End = 0;
    std::vector<std::size_t> Offsets;
    std::vector<std::int32_t> X;
    std::int32_t Width() const { return X.empty() ? 0 : X.back(); }
};

// A field's text laid out in rows: a single-line field in one row, a
// multi-line one broken at its line breaks and, when wrapWidth is
// positive, before a character that would pass that width (a row keeps at
// least one character).
struct TFieldLayout {
    std::vector<TFieldRow> Rows;

    // The row that shows the caret at pos: the last that starts at or
    // before it.
    std::size_t RowOf(std::size_t pos) const;
    // The pen position of pos within its row.
    std::int32_t XOf(std::size_t pos) const;
    // The offset in row nearest to the pen position x.
    std::size_t OffsetAt(std::size_t row, std::int32_t x) const;
};

// advance gives a character's width in pixels from its code.
TFieldLayout LayOutField(const std::string& text, bool multiLine, std::int32_t wrapWidth,
                         const std::function<std::int32_t(std::uint16_t)>& advance);

}  // namespace vesk
