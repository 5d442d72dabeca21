// The text order of the Japanese locale for the case-insensitive text
// comparisons and sorts of the scripts.
#include <cstdint>
#include <vector>

#include "common/sjis.h"
#include "common/sjis_width.h"

namespace vesk {

namespace {

// Katakana ァ … ン (0x8340 … 0x8393, no character at 0x837F) and hiragana
// ぁ … ん (0x829F … 0x82F1) follow the same order.
constexpr std::uint16_t kKatakanaFirst = 0x8340, kKatakanaLast = 0x8393, kKatakanaGap = 0x837F;
constexpr std::uint16_t kHiraganaFirst = 0x829F, kHiraganaLast = 0x82F1;
// ヴ, ヵ, ヶ have no hiragana in the code page; they sort as う, か, け.
constexpr std::uint16_t kKatakanaVu = 0x8394, kKatakanaSmallKe = 0x8396;
constexpr std::uint8_t kOddKatakana[] = {5, 10, 16};
// For each hiragana, the one it sorts as first: voiced and semi-voiced
// kana as their plain kana, small ones as their large ones.
constexpr std::uint8_t kKanaBase[] = {
    1,  1,  3,  3,  5,  5,  7,  7,  9,  9,  10, 10, 12, 12, 14, 14, 16, 16, 18, 18, 20,
    20, 22, 22, 24, 24, 26, 26, 28, 28, 30, 30, 32, 32, 35, 35, 35, 37, 37, 39, 39, 41,
    42, 43, 44, 45, 46, 46, 46, 49, 49, 49, 52, 52, 52, 55, 55, 55, 58, 58, 58, 61, 62,
    63, 64, 65, 67, 67, 69, 69, 71, 71, 72, 73, 74, 75, 76, 78, 78, 79, 80, 81, 82,
};
static_assert(sizeof kKanaBase == kHiraganaLast - kHiraganaFirst + 1);

// What a double-byte kana sorts as first: the plain, large hiragana of its
// sound. Other characters sort as themselves.
std::uint16_t KanaKey(std::uint16_t code) {
    if (code >= kKatakanaVu && code <= kKatakanaSmallKe)
        return static_cast<std::uint16_t>(kHiraganaFirst + kOddKatakana[code - kKatakanaVu]);
    if (code >= kKatakanaFirst && code <= kKatakanaLast && code != kKatakanaGap)
        code = static_cast<std::uint16_t>(kHiraganaFirst + (code - kKatakanaFirst) - (code > kKatakanaGap ? 1 : 0));
    if (code < kHiraganaFirst || code > kHiraganaLast) return code;
    return static_cast<std::uint16_t>(kHiraganaFirst + kKanaBase[code - kHiraganaFirst]);
}

// The characters of a case-folded text as codes (a single byte as itself),
// and what each sorts by first: full-width letters, digits and signs as
// their ASCII, kana of either kind, width and size, voiced or not, as the
// plain hiragana.
struct TKeys {
    std::vector<std::uint16_t> codes, primary;
};

TKeys KeysOf(std::string_view text) {
    const std::string s = SjisLower(text);
    TKeys keys;
    for (std::size_t i = 0; i < s.size();) {
        if (SjisCharLen(s, i) == 2) {
            const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(s[i]) << 8 |
                                                         static_cast<unsigned char>(s[i + 1]));
            const std::string narrow = SjisNarrow(code);
            const bool ascii = narrow.size() == 1 && static_cast<unsigned char>(narrow[0]) < 0x80;
            keys.codes.push_back(code);
            keys.primary.push_back(ascii ? static_cast<std::uint16_t>(narrow[0]) : KanaKey(code));
            i += 2;
            continue;
        }
        const auto ch = static_cast<unsigned char>(s[i]);
        std::size_t used = 1;
        const std::uint16_t wide = ch >= 0xA1 && ch <= 0xDF ? SjisWideAt(s, i, &used) : 0;
        keys.codes.push_back(ch);
        keys.primary.push_back(wide ? KanaKey(wide) : ch);
        i += used;
    }
    return keys;
}

int Sign(const std::vector<std::uint16_t>& a, const std::vector<std::uint16_t>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

int SjisCompareText(std::string_view a, std::string_view b) {
    const TKeys ka = KeysOf(a), kb = KeysOf(b);
    if (const int c = Sign(ka.primary, kb.primary)) return c;
    return Sign(ka.codes, kb.codes);
}

}  // namespace vesk
