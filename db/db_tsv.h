#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// The cells of one line of tab-separated text: a cell between two tabs may
// be empty, a tab at the very end adds no cell, and the second byte of a
// double-byte character is never taken for a tab. At most maxCells cells
// are returned.
std::vector<std::string> SplitTsvLine(std::string_view line, std::size_t maxCells);

// A data line with its escapes undone: backslash with a double quote or a
// backslash gives that character, backslash with n a line break (CR LF);
// any other backslash stays, and no trail byte is taken for a backslash.
std::string UnescapeTsv(std::string_view line);

}  // namespace vesk
