/*
 * Lays field text out in rows of character offsets and pen positions, then answers caret queries
 * against them. LayOutField walks characters with FieldNextStart. In a multi-line field it closes
 * a row at each "\r\n" and, with a positive wrap width, before a character that would cross it.
 * Every row ends with an entry for its end offset whose X is the row's width.
 */
#include "components/kinds/textfield_layout.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "components/kinds/textfield.h"
#include "text/char_code.h"

namespace vesk {

TFieldLayout LayOutField(const std::string& text, bool multiLine, std::int32_t wrapWidth,
                         const std::function<std::int32_t(std::uint16_t)>& advance) {
    TFieldLayout out;
    TFieldRow row;
    std::int64_t x = 0;
    // Records the end entry and width, and starts a fresh row. x runs in 64 bits and is capped at
    // INT32_MAX only when stored.
    const auto close = [&](std::size_t end) {
        row.End = end;
        row.Offsets.push_back(end);
        row.X.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX)));
        out.Rows.push_back(std::move(row));
        row = TFieldRow{};
        x = 0;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next = FieldNextStart(text, i);
        // The break gets no entry of its own; the next row starts after it.
        if (multiLine && next - i == 2 && text[i] == '\r' && text[i + 1] == '\n') {
            close(i);
            row.Start = next;
            i = next;
            continue;
        }
        // A lone CR or LF has no width, and a negative advance counts as 0.
        const std::int32_t w = (text[i] == '\r' || text[i] == '\n') ? 0 : std::max(0, advance(CharCodeAt(text, i)));
        // A non-empty row is required, so a row keeps at least one character. With wrapWidth 10
        // and advances of 6, 'b' would reach 12 and starts a new row.
        if (multiLine && wrapWidth > 0 && !row.Offsets.empty() && x + w > wrapWidth) {
            close(i);
            row.Start = i;
        }
        row.Offsets.push_back(i);
        row.X.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(x, INT32_MAX)));
        x += w;
        i = next;
    }
    // The last row is always closed: empty text gives one row with Offsets {0} and X {0}.
    close(text.size());
    return out;
}

std::size_t TFieldLayout::RowOf(std::size_t pos) const {
    std::size_t r = 0;
    // Rows are ordered by Start, so a pos equal to a wrapped row's start belongs to that later
    // row.
    for (std::size_t k = 0; k < Rows.size() && Rows[k].Start <= pos; ++k) r = k;
    return r;
}

std::int32_t TFieldLayout::XOf(std::size_t pos) const {
    if (Rows.empty()) return 0;
    const TFieldRow& row = Rows[RowOf(pos)];
    // The first offset at or after pos; a pos inside a character takes the next one's X.
    const auto it = std::lower_bound(row.Offsets.begin(), row.Offsets.end(), pos);
    // Only a pos past the row's end entry reaches here, for example inside the break after it.
    if (it == row.Offsets.end()) return row.Width();
    return row.X[static_cast<std::size_t>(it - row.Offsets.begin())];
}

std::size_t TFieldLayout::OffsetAt(std::size_t row, std::int32_t x) const {
    if (Rows.empty()) return 0;
    const TFieldRow& r = Rows[std::min(row, Rows.size() - 1)];
    std::size_t best = 0;
    std::int64_t bestDistance = INT64_MAX;
    for (std::size_t k = 0; k < r.Offsets.size(); ++k) {
        // The strict < keeps the earlier offset on a tie. The end entry takes part too, so an x
        // beyond the last character gives the row's End.
        const std::int64_t d = std::abs(std::int64_t{r.X[k]} - x);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    return r.Offsets[best];
}

}  // namespace vesk
