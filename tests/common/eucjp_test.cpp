#include <gtest/gtest.h>

#include "common/eucjp.h"

namespace vesk {
namespace {

TEST(EucJp, PairsTurnIntoTheirShiftJisPairsAndSingleBytesStay) {
    const struct {
        std::string euc, sjis;
    } cases[] = {
        {"\xA4\xA2", "\x82\xA0"},              // あ: row 4, an even row
        {"\xB4\xC1\xBB\xFA", "\x8A\xBF\x8E\x9A"},  // 漢字: an odd row with a cell from 0x60
        {"\xA1\xA1\xA1\xBC\xA1\xC1", "\x81\x40\x81\x5B\x81\x60"},  // 　ー〜
        {"\xDF\xA1", "\xE0\x40"},              // 漾: the first row after the gap
        {"\xF4\xA6", "\xEA\xA4"},              // 熙
        {"\x8E\xB1", "\xB1"},                  // half-width ｱ
        {"abc\r\n", "abc\r\n"},
        {std::string("a\0b", 3), "a b"},       // a 0 byte becomes a blank
        {"\x80\xFF", "\x80\xFF"},              // copied as they are
        {"x\xB4", "x"},                        // a pair cut off at the end
        {"x\x8E", "x"},
        {"\xB4\x41", "\x8A\xBF"},              // the second byte's high bit is cleared
    };
    for (const auto& c : cases) EXPECT_EQ(EucJpToSjis(c.euc), c.sjis) << c.euc;
}

}  // namespace
}  // namespace vesk
