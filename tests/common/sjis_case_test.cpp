#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "common/sjis.h"

namespace vesk {
namespace {

// The letters of the Japanese code page with a case, each way, and bytes
// that only look like letters.
TEST(SjisCase, LettersOfTheCodePageChangeCaseAndNothingElse) {
    const struct {
        std::string text, lower, upper;
    } cases[] = {
        {"AbZ", "abz", "ABZ"},
        {"\x82\x60\x82\x79\x82\x81", "\x82\x81\x82\x9A\x82\x81", "\x82\x60\x82\x79\x82\x60"},  // ＡＺａ
        {"\x83\x9F\x83\xB6\x83\xBF", "\x83\xBF\x83\xD6\x83\xBF", "\x83\x9F\x83\xB6\x83\x9F"},  // ΑΩα
        // Н and О sit on either side of the gap in the small Cyrillic letters.
        {"\x84\x4E\x84\x4F\x84\x60", "\x84\x7E\x84\x80\x84\x91", "\x84\x4E\x84\x4F\x84\x60"},
        {"\x84\x7E\x84\x80", "\x84\x7E\x84\x80", "\x84\x4E\x84\x4F"},
        // The Roman numerals of both sets fold to the one small form; the
        // small ones of both sets rise to the first set's capitals.
        {"\x87\x54\xFA\x4A", "\xFA\x40\xFA\x40", "\x87\x54\xFA\x4A"},
        {"\xFA\x49\xEE\xEF", "\xFA\x49\xEE\xEF", "\x87\x5D\x87\x54"},
        // Kana have no case, nor have the trail bytes 0x41 ('A') of ア and
        // 0x61 ('a') of Ｂ, which is a letter as a whole.
        {"\x83\x41\x82\x61\x82\xA0", "\x83\x41\x82\x82\x82\xA0", "\x83\x41\x82\x61\x82\xA0"},
        // A lead byte at the very end is a byte of its own.
        {"A\x82", "a\x82", "A\x82"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SjisLower(c.text), c.lower) << SjisToUtf8(c.text);
        EXPECT_EQ(SjisUpper(c.text), c.upper) << SjisToUtf8(c.text);
    }
    EXPECT_TRUE(SjisSameText(Sj("ＡＢＣ"), Sj("ａｂｃ")));
    EXPECT_FALSE(SjisSameText(Sj("ＡＢＣ"), "abc"));
    EXPECT_FALSE(SjisSameText(Sj("あ"), Sj("ア")));
}

// The order of the locale: case never counts; kana of either kind, width
// and size, voiced or not, and the two widths of letters and digits, sort
// together and are told apart only when nothing else differs.
TEST(SjisCase, TextOrderOfTheLocale) {
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {
        {"abc", "ABC", 0},
        {"ABC", "abd", -1},
        {"b", "A", 1},
        {"ＡＢＣ", "ａｂｃ", 0},
        {"ΑΒΓ", "αβγ", 0},
        {"Ａ", "A", 1},        // alike but for the width: the code decides
        {"Ａc", "ab", 1},       // c after b, whatever the widths
        {"１０", "9", -1},
        {"アい", "あう", -1},   // い before う, whatever the kana
        {"あ", "ア", -1},
        {"ｱ", "ア", -1},
        {"ｶﾞ", "が", -1},
        {"ｶﾞ", "き", -1},       // the voiced mark belongs to its kana
        {"ｶ", "が", -1},
        {"か", "が", -1},       // the voiced mark decides only a tie
        {"がa", "かb", -1},
        {"ぱ", "ばa", -1},
        {"っ", "つ", -1},       // so does the size
        {"ゃz", "やa", 1},
        {"ヴ", "う", 1},        // ヴ sorts as う, ヵ as か
        {"ヵき", "かく", -1},
        {"漢字", "漢字", 0},
        {"", "a", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SjisCompareText(Utf8ToSjis(c.a), Utf8ToSjis(c.b)), c.order) << c.a << " " << c.b;
        EXPECT_EQ(SjisCompareText(Utf8ToSjis(c.b), Utf8ToSjis(c.a)), -c.order) << c.b << " " << c.a;
    }
}

}  // namespace
}  // namespace vesk
