#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vesk {

// Text helpers the string functions share.

// The longest text a function builds: a call that would make a longer one
// raises "文字列が長すぎます" instead of exhausting memory.
constexpr std::size_t kMaxFuncText = std::size_t{1} << 24;
// Raises unless a text of that many bytes may be built.
void CheckTextSize(std::uint64_t bytes);

// Byte offset of the first occurrence of sub in s at or after from (itself
// a character start) that starts at a character boundary (never inside a double-byte character);
// npos when absent or sub is empty. With ignoreCase, letters compare
// without case as SjisLower folds them.
std::size_t FindAtCharStart(std::string_view s, std::string_view sub, std::size_t from, bool ignoreCase);

// Whether byte i of s is the trail byte of a double-byte character.
bool IsTrailByte(std::string_view s, std::size_t i);

}  // namespace vesk
