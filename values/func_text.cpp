#include "values/func_text.h"

#include "common/cp932.h"
#include "common/error.h"
#include "common/sjis.h"

namespace vesk {

void CheckTextSize(std::uint64_t bytes) {
    if (bytes > kMaxFuncText) throw EVeskError(Sj("文字列が長すぎます"));
}

namespace {

unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

// Whether sub matches s at byte i (a character start of s), walking the
// characters of s: a double-byte character matches only byte for byte, and
// the match never ends inside one.
bool MatchAt(std::string_view s, std::size_t i, std::string_view sub, bool ignoreCase) {
    if (s.size() - i < sub.size()) return false;
    for (std::size_t k = 0; k < sub.size();) {
        const std::size_t len = SjisCharLen(s, i + k);
        if (len == 2) {
            if (k + 1 >= sub.size()) return false;
            const std::string_view a = s.substr(i + k, 2), b = sub.substr(k, 2);
            if (ignoreCase ? SjisLower(a) != SjisLower(b) : a != b) return false;
        } else {
            const auto a = static_cast<unsigned char>(s[i + k]), b = static_cast<unsigned char>(sub[k]);
            if (ignoreCase ? Fold(a) != Fold(b) : a != b) return false;
        }
        k += len;
    }
    return true;
}

}  // namespace

bool IsTrailByte(std::string_view s, std::size_t i) {
    if (i >= s.size()) return false;
    std::size_t k = 0;
    while (k < i) k += SjisCharLen(s, k);
    return k != i;
}

std::size_t FindAtCharStart(std::string_view s, std::string_view sub, std::size_t from, bool ignoreCase) {
    if (sub.empty()) return std::string_view::npos;
    if (!ignoreCase) {
        // Candidates by a plain search; the character starts are walked
        // only once, up to each candidate.
        std::size_t boundary = from;
        for (std::size_t pos = s.find(sub, from); pos != std::string_view::npos; pos = s.find(sub, pos)) {
            while (boundary < pos) boundary += SjisCharLen(s, boundary);
            if (boundary == pos) {
                if (MatchAt(s, pos, sub, false)) return pos;
                ++pos;
            } else {
                pos = boundary;
            }
        }
        return std::string_view::npos;
    }
    for (std::size_t i = from; i < s.size(); i += SjisCharLen(s, i))
        if (MatchAt(s, i, sub, ignoreCase)) return i;
    return std::string_view::npos;
}

}  // namespace vesk
