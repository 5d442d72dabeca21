// The character-counting ("J") string functions and the full-width /
// half-width conversions.
#include <algorithm>
#include <array>

#include "common/sjis.h"
#include "values/func_call.h"
#include "values/func_text.h"

namespace vesk {

namespace {

using Size = std::size_t;

// Byte offset of 1-based character position pos, clamped into the text.
Size CharFrom(const std::string& s, std::int32_t pos) {
    return pos < 1 ? 0 : SjisByteOffset(s, static_cast<Size>(pos) - 1);
}

// Byte length of count characters from byte offset at.
Size CharSpan(const std::string& s, Size at, std::int32_t count) {
    if (count <= 0) return 0;
    Size i = at;
    for (std::int32_t n = 0; n < count && i < s.size(); ++n) i += SjisCharLen(s, i);
    return i - at;
}

void JLength(TFuncCall& c) { c.ReturnInt(static_cast<std::int32_t>(SjisCharCount(c.Str(0)))); }

void JCopy(TFuncCall& c) {
    const std::string s = c.Str(0);
    const Size at = CharFrom(s, c.Int(1));
    const Size len = c.Has(2) ? CharSpan(s, at, c.Int(2)) : s.size() - at;
    c.ReturnStr(s.substr(at, len));
}

void JDelete(TFuncCall& c) {
    std::string s = c.Str(0);
    const std::int32_t from = c.Int(1);
    if (from < 1 || static_cast<Size>(from) > SjisCharCount(s)) return;
    const Size at = CharFrom(s, from);
    const Size len = c.Has(2) ? CharSpan(s, at, c.Int(2)) : s.size() - at;
    s.erase(at, len);
    c.WriteStr(0, s);
}

void JInsert(TFuncCall& c) {
    const std::string sub = c.Str(0);
    std::string s = c.Str(1);
    CheckTextSize(std::uint64_t{s.size()} + sub.size());
    s.insert(CharFrom(s, c.Int(2)), sub);
    c.WriteStr(1, s);
}

void JPos(TFuncCall& c) {
    const std::string sub = c.Str(0), s = c.Str(1);
    const Size at = FindAtCharStart(s, sub, 0, false);
    c.ReturnInt(at == std::string::npos ? 0 : static_cast<std::int32_t>(SjisCharCount(std::string_view(s).substr(0, at))) + 1);
}

bool IsBlankChar(std::string_view s, Size i, Size len) {
    if (len == 1) return static_cast<unsigned char>(s[i]) <= 0x20;
    return s[i] == '\x81' && s[i + 1] == '\x40';
}

void JTrim(TFuncCall& c) {
    const std::string s = c.Str(0);
    Size b = 0;
    while (b < s.size() && IsBlankChar(s, b, SjisCharLen(s, b))) b += SjisCharLen(s, b);
    // The right end is found walking forward, so that only whole
    // characters are taken as blanks.
    Size keep = b;
    for (Size i = b; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        if (!IsBlankChar(s, i, len)) keep = i + len;
        i += len;
    }
    c.ReturnStr(s.substr(b, keep - b));
}

// Full-width forms of 0x20 … 0x7E and of half-width katakana 0xA1 … 0xDF.
constexpr std::array<std::uint16_t, 95> kWideAscii = {
    0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166, 0x8169, 0x816A, 0x8196, 0x817B, 0x8143,
    0x817C, 0x8144, 0x815E, 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258,
    0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265,
    0x8266, 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272,
    0x8273, 0x8274, 0x8275, 0x8276, 0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x8165,
    0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D,
    0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297, 0x8298, 0x8299, 0x829A,
    0x816F, 0x8162, 0x8170, 0x8160,
};
constexpr std::array<std::uint16_t, 63> kWideKana = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385,
    0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C, 0x834E, 0x8350, 0x8352,
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384,
    0x8386, 0x8388, 0x8389, 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};
constexpr unsigned char kVoicedMark = 0xDE, kSemiVoicedMark = 0xDF;
constexpr std::uint16_t kLeftDoubleQuote = 0x8167;  // "“", read back as '"'

// The カ, サ, タ rows (0xB6 … 0xC4) and the ハ row (0xCA … 0xCE) take the
// voiced mark; only the ハ row takes the semi-voiced one. In the full-width
// table the voiced form follows its plain form, the semi-voiced one the
// voiced.
bool TakesVoiced(unsigned char c) { return (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE); }
bool TakesSemiVoiced(unsigned char c) { return c >= 0xCA && c <= 0xCE; }

std::uint16_t WideKana(unsigned char c) { return kWideKana[c - 0xA1]; }

void Put(std::string& out, std::uint16_t code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

void HanToZen(TFuncCall& c) {
    const std::string s = c.Str(0);
    std::string out;
    for (Size i = 0; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        const auto ch = static_cast<unsigned char>(s[i]);
        if (len == 2) {
            out.append(s, i, 2);
        } else if (ch >= 0x20 && ch <= 0x7E) {
            Put(out, kWideAscii[ch - 0x20]);
        } else if (ch >= 0xA1 && ch <= 0xDF) {
            const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            if (next == kVoicedMark && TakesVoiced(ch)) {
                Put(out, static_cast<std::uint16_t>(WideKana(ch) + 1));
                ++i;
            } else if (next == kSemiVoicedMark && TakesSemiVoiced(ch)) {
                Put(out, static_cast<std::uint16_t>(WideKana(ch) + 2));
                ++i;
            } else {
                Put(out, WideKana(ch));
            }
        }
        // Control characters and lone lead bytes are dropped.
        i += len;
    }
    c.ReturnStr(out);
}

// The half-width text of one full-width character, "" when it has none.
std::string Narrow(std::uint16_t code) {
    if (code == kLeftDoubleQuote) return "\"";
    for (Size k = 0; k < kWideAscii.size(); ++k)
        if (kWideAscii[k] == code) return std::string(1, static_cast<char>(0x20 + k));
    for (unsigned char h = 0xA1; h <= 0xDF; ++h) {
        const std::uint16_t plain = WideKana(h);
        if (plain == code) return std::string(1, static_cast<char>(h));
        if (TakesVoiced(h) && plain + 1 == code) return {static_cast<char>(h), static_cast<char>(kVoicedMark)};
        if (TakesSemiVoiced(h) && plain + 2 == code) return {static_cast<char>(h), static_cast<char>(kSemiVoicedMark)};
    }
    return {};
}

void ZenToHan(TFuncCall& c) {
    const std::string s = c.Str(0);
    std::string out;
    for (Size i = 0; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        if (len == 1)
            out += s[i];
        else
            out += Narrow(static_cast<std::uint16_t>((static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1])));
        i += len;
    }
    c.ReturnStr(out);
}

constexpr TFuncBinding kBindings[] = {
    {6, JLength}, {8, JCopy},   {10, JDelete},  {12, JInsert},
    {16, JPos},   {18, JTrim},  {85, HanToZen}, {86, ZenToHan},
};

}  // namespace

std::span<const TFuncBinding> JStringFunctions() { return kBindings; }

}  // namespace vesk
