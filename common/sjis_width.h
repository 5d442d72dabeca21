#pragma once

#include <cstdint>
#include <string>

namespace vesk {

// The half-width and full-width forms of the Japanese code page: ASCII
// 0x20 … 0x7E and the half-width katakana 0xA1 … 0xDF with their full-width
// characters (codes as lead byte << 8 | trail byte).

// The full-width form of an ASCII character 0x20 … 0x7E.
std::uint16_t SjisWideAscii(unsigned char c);

// The full-width katakana of a half-width one, 0xA1 … 0xDF.
std::uint16_t SjisWideKana(unsigned char c);

// The half-width voiced and semi-voiced marks, and whether a half-width
// katakana takes them: the full-width voiced form follows the plain form,
// the semi-voiced one the voiced.
inline constexpr unsigned char kSjisVoicedMark = 0xDE, kSjisSemiVoicedMark = 0xDF;
bool SjisTakesVoiced(unsigned char c);
bool SjisTakesSemiVoiced(unsigned char c);

// The full-width character of the half-width one at s[i] (a katakana with
// the mark after it when it takes it); *used is the number of bytes it
// took, 0 when s[i] has no full-width form.
std::uint16_t SjisWideAt(const std::string& s, std::size_t i, std::size_t* used);

// The half-width text of one full-width character, "" when it has none.
std::string SjisNarrow(std::uint16_t code);

}  // namespace vesk
