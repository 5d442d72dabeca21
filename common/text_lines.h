#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk {

// Text as a list of lines, the way scripts hand multi-line values over.
// A line ends at CR LF, a lone CR or a lone LF; a break at the very end
// ends the last line without starting an empty one, so "A\r\n" is the one
// line "A" and "" is no line at all. The bytes of a Shift-JIS trail never
// take these values, so the split is safe byte by byte.
std::vector<std::string> SplitLines(std::string_view text);
// The lines joined by CR LF, without one after the last.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace vesk
