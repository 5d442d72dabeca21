/*
 * Turns tab-separated text into a table's fields and records. LoadFromTsv reads the first line as
 * field declarations, then passes each later line through UnescapeTsv and SplitTsvLine and writes
 * the cells as strings into a new record. Both helpers step by SjisCharLen so that trail bytes are
 * never matched as tabs or backslashes.
 */
#include "db/db_tsv.h"

#include "common/sjis.h"
#include "db/db_limits.h"
#include "db/db_table.h"
#include "values/param_convert.h"

namespace vesk {

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= 0x20; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlankOrControl(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlankOrControl(s.back())) s.remove_suffix(1);
    return s;
}

// Cuts s at its first blank: the part before and the part after, trimmed.
std::pair<std::string_view, std::string_view> CutAtBlank(std::string_view s) {
    // For example, "score int 4" cuts into "score" and "int 4".
    const std::size_t p = s.find(' ');
    if (p == std::string_view::npos) return {Trim(s), {}};
    return {Trim(s.substr(0, p)), Trim(s.substr(p + 1))};
}

}  // namespace

std::vector<std::string> SplitTsvLine(std::string_view line, std::size_t maxCells) {
    std::vector<std::string> cells;
    std::size_t start = 0;
    // A tab at index i closes the cell that began at start. Any other byte advances by a whole
    // character.
    for (std::size_t i = 0; i < line.size() && cells.size() < maxCells;) {
        if (line[i] == '\t') {
            cells.emplace_back(line.substr(start, i - start));
            start = ++i;
            continue;
        }
        i += SjisCharLen(line, i);
    }
    // With "a\t\tb" this gives "a", "", "b". With "a\tb\t", start ends equal to the size, so no
    // third cell is added.
    if (start < line.size() && cells.size() < maxCells) cells.emplace_back(line.substr(start));
    return cells;
}

std::string UnescapeTsv(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size();) {
        const std::size_t n = SjisCharLen(line, i);
        if (n == 1 && line[i] == '\\' && i + 1 < line.size()) {
            const char next = line[i + 1];
            if (next == '"' || next == '\\') {
                out += next;
                i += 2;
                continue;
            }
            if (next == 'n') {
                out += "\r\n";
                i += 2;
                continue;
            }
        }
        out.append(line.substr(i, n));
        i += n;
    }
    return out;
}

void TDBCustomTable::LoadFromTsv(const std::vector<std::string>& lines) {
    // Fields and records are dropped first, so an empty text leaves an empty table.
    ClearAll();
    if (lines.empty()) return;
    // Header cells past kDBMaxFields are ignored.
    for (const std::string& cell : SplitTsvLine(lines[0], kDBMaxFields)) {
        const auto [name, rest] = CutAtBlank(cell);
        const auto [typeWord, lengthText] = CutAtBlank(rest);
        // A missing or unknown type word gives a string field.
        std::int32_t type = PT_STR;
        if (typeWord == "int") type = PT_INT;
        else if (typeWord == "float") type = PT_FLOAT;
        else if (typeWord == "bool") type = PT_BOOL;
        // A missing or unreadable length gives 80, so "name" alone becomes a string field of
        // length 80.
        std::int32_t length = 80;
        if (!TryParseInt(lengthText, length)) length = 80;
        // A nameless field, or one that cannot be made, ends the load with
        // no fields at all.
        if (name.empty() || fields_.AddField(std::string(name), type, length) < 0) {
            ClearAll();
            return;
        }
    }
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (lines[l].empty()) continue;
        // The whole line is unescaped before it is split. Cells past the field count are dropped.
        const std::vector<std::string> cells =
            SplitTsvLine(UnescapeTsv(lines[l]), static_cast<std::size_t>(fields_.Count()));
        // A table at its limits keeps the records it has.
        if (!Append()) return;
        // Append made the new zero-filled record current. Fields with no cell keep zeros, and
        // SetStr converts each cell to its field's type.
        const int r = CurrentIndex();
        for (std::size_t i = 0; i < cells.size(); ++i) SetStr(r, static_cast<int>(i), cells[i]);
    }
}

}  // namespace vesk
