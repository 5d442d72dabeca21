#include "common/sjis.h"

#include <cstdint>

namespace vesk {

std::size_t SjisCharCount(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += SjisCharLen(s, i)) ++n;
    return n;
}

std::size_t SjisByteOffset(std::string_view s, std::size_t charIndex) {
    std::size_t i = 0;
    while (i < s.size() && charIndex > 0) {
        i += SjisCharLen(s, i);
        --charIndex;
    }
    return i;
}

namespace {

// The double-byte letters that have a case in the Japanese code page:
// full-width Latin, Greek and Cyrillic letters and the Roman numerals. Each
// range of capitals maps onto its small letters one for one; the code page
// holds the numerals twice, and either capital form folds to the small
// numerals the code page converts them to.
struct TCaseRange {
    std::uint16_t first, last;  // capitals
    std::uint16_t lower;        // the small letter of first
};
constexpr TCaseRange kCaseRanges[] = {
    {0x8260, 0x8279, 0x8281},  // Ａ … Ｚ
    {0x839F, 0x83B6, 0x83BF},  // Α … Ω
    {0x8440, 0x844E, 0x8470},  // А … Н (the small letters skip 0x847F)
    {0x844F, 0x8460, 0x8480},  // О … Я
    {0x8754, 0x875D, 0xFA40},  // Ⅰ … Ⅹ
    {0xFA4A, 0xFA53, 0xFA40},  // Ⅰ … Ⅹ of the second set
};
// Small numerals of the second set, which fold up like the others.
constexpr TCaseRange kSmallNumerals = {0xEEEF, 0xEEF8, 0x8754};

std::uint16_t LowerCode(std::uint16_t c) {
    for (const TCaseRange& r : kCaseRanges)
        if (c >= r.first && c <= r.last) return static_cast<std::uint16_t>(r.lower + (c - r.first));
    return c;
}

std::uint16_t UpperCode(std::uint16_t c) {
    // The first range of capitals for a small letter is the one it came from.
    for (const TCaseRange& r : kCaseRanges)
        if (c >= r.lower && c <= r.lower + (r.last - r.first)) return static_cast<std::uint16_t>(r.first + (c - r.lower));
    if (c >= kSmallNumerals.first && c <= kSmallNumerals.last)
        return static_cast<std::uint16_t>(kSmallNumerals.lower + (c - kSmallNumerals.first));
    return c;
}

template <typename Single, typename Double>
std::string MapCase(std::string_view s, Single single, Double dbl) {
    std::string out(s);
    for (std::size_t i = 0; i < out.size();) {
        const std::size_t len = SjisCharLen(out, i);
        if (len == 1) {
            out[i] = single(out[i]);
        } else {
            const auto code = static_cast<std::uint16_t>(static_cast<unsigned char>(out[i]) << 8 |
                                                         static_cast<unsigned char>(out[i + 1]));
            const std::uint16_t mapped = dbl(code);
            out[i] = static_cast<char>(mapped >> 8);
            out[i + 1] = static_cast<char>(mapped & 0xFF);
        }
        i += len;
    }
    return out;
}

}  // namespace

std::string SjisLower(std::string_view s) {
    return MapCase(s, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }, LowerCode);
}

std::string SjisUpper(std::string_view s) {
    return MapCase(s, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }, UpperCode);
}

bool SjisSameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    return SjisLower(a) == SjisLower(b);
}

}  // namespace vesk
