#pragma once

#include <string>
#include <vector>

namespace vesk {

// The lines of a text as a string list holds them: split at CR LF, LF or
// CR, with no empty line after a final line break.
std::vector<std::string> SplitTextLines(const std::string& text);
void AppendTextLines(const std::string& text, std::vector<std::string>& lines);
// The lines joined by CR LF, without one after the last: what a string
// list gives as its text.
std::string JoinTextLines(const std::vector<std::string>& lines);

}  // namespace vesk
