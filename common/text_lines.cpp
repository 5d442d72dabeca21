/*
 * Splits text at CR LF, LF or a lone CR, and joins lines with CR LF. "a\r\nb\n" gives {"a","b"},
 * and "a\n\nb" gives {"a","","b"}. Splitting then joining therefore normalises every break to CR
 * LF and drops a final break.
 */
#include "common/text_lines.h"

namespace vesk {

void AppendTextLines(const std::string& text, std::vector<std::string>& lines) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // CR followed by LF is one break. Without this step, "a\r\nb" would produce an empty line
        // between the two.
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    AppendTextLines(text, lines);
    return lines;
}

std::string JoinTextLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

}  // namespace vesk
