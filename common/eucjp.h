#pragma once

#include <string>
#include <string_view>

namespace vesk {

// EUC-JP bytes as Shift-JIS, byte by byte: a 0 byte becomes a blank; bytes
// 0x01-0x80 and 0xFF are copied; 0x8E takes the next byte as it is (a
// half-width katakana); any other byte starts a pair whose two bytes, with
// their high bits cleared, are a JIS X 0208 row and cell, converted to the
// Shift-JIS pair of the same character. A 0x8E or a pair's first byte at the
// very end has nothing to convert and is dropped.
std::string EucJpToSjis(std::string_view euc);

}  // namespace vesk
