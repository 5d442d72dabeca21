// The character-counting ("J") string functions and the full-width /
// half-width conversions.
#include <algorithm>

#include "common/sjis.h"
#include "common/sjis_width.h"
#include "values/func_call.h"
#include "values/func_text.h"

namespace vesk {

namespace {

using Size = std::size_t;

// Byte offset of 1-based character position pos, clamped into the text.
Size CharFrom(const std::string& s, std::int32_t pos) {
    // Positions below 1 start at byte 0.
    return pos < 1 ? 0 : SjisByteOffset(s, static_cast<Size>(pos) - 1);
}

// Byte length of count characters from byte offset at.
Size CharSpan(const std::string& s, Size at, std::int32_t count) {
    // Walks whole characters and stops at the end of the text, so a count beyond the text yields
    // the bytes up to the end.
    if (count <= 0) return 0;
    Size i = at;
    for (std::int32_t n = 0; n < count && i < s.size(); ++n) i += SjisCharLen(s, i);
    return i - at;
}

void JLength(TFuncCall& c) { c.ReturnInt(static_cast<std::int32_t>(SjisCharCount(c.Str(0)))); }

void JCopy(TFuncCall& c) {
    const std::string s = c.Str(0);
    const Size at = CharFrom(s, c.Int(1));
    // Without a count the copy runs to the end of the text.
    const Size len = c.Has(2) ? CharSpan(s, at, c.Int(2)) : s.size() - at;
    c.ReturnStr(s.substr(at, len));
}

void JDelete(TFuncCall& c) {
    std::string s = c.Str(0);
    const std::int32_t from = c.Int(1);
    // A start before the first character or after the last one deletes nothing and leaves argument
    // 0 unwritten.
    if (from < 1 || static_cast<Size>(from) > SjisCharCount(s)) return;
    const Size at = CharFrom(s, from);
    const Size len = c.Has(2) ? CharSpan(s, at, c.Int(2)) : s.size() - at;
    s.erase(at, len);
    c.WriteStr(0, s);
}

void JInsert(TFuncCall& c) {
    const std::string sub = c.Str(0);
    std::string s = c.Str(1);
    // The combined size is checked before the insert.
    CheckTextSize(std::uint64_t{s.size()} + sub.size());
    s.insert(CharFrom(s, c.Int(2)), sub);
    c.WriteStr(1, s);
}

void JPos(TFuncCall& c) {
    const std::string sub = c.Str(0), s = c.Str(1);
    // The search starts at byte 0. The match's byte offset becomes a 1-based character position by
    // counting the characters before it, and 0 means not found.
    const Size at = FindAtCharStart(s, sub, 0, false);
    c.ReturnInt(at == std::string::npos ? 0 : static_cast<std::int32_t>(SjisCharCount(std::string_view(s).substr(0, at))) + 1);
}

bool IsBlankChar(std::string_view s, Size i, Size len) {
    // Control characters and the space count as blank single bytes.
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
    // keep ends just past the last non-blank character, so blanks on the right are dropped and an
    // all-blank text gives an empty result.
    for (Size i = b; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        if (!IsBlankChar(s, i, len)) keep = i + len;
        i += len;
    }
    c.ReturnStr(s.substr(b, keep - b));
}

// The high byte goes first, the order in which a two-byte character is stored in the text.
void Put(std::string& out, std::uint16_t code) {
    out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

void HanToZen(TFuncCall& c) {
    const std::string s = c.Str(0);
    std::string out;
    for (Size i = 0; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        // Two-byte characters are already full-width and are copied unchanged.
        if (len == 2) {
            out.append(s, i, 2);
            i += 2;
            continue;
        }
        Size used = 0;
        // used reports how many bytes the conversion consumed; 0 means the byte has no full-width
        // form.
        const std::uint16_t wide = SjisWideAt(s, i, &used);
        if (used > 0) Put(out, wide);
        // Control characters and lone lead bytes are dropped.
        i += used > 0 ? used : 1;
    }
    c.ReturnStr(out);
}

void ZenToHan(TFuncCall& c) {
    const std::string s = c.Str(0);
    std::string out;
    for (Size i = 0; i < s.size();) {
        const Size len = SjisCharLen(s, i);
        if (len == 1)
            out += s[i];
        else
            out += SjisNarrow(static_cast<std::uint16_t>((static_cast<unsigned char>(s[i]) << 8) | static_cast<unsigned char>(s[i + 1])));
        i += len;
    }
    c.ReturnStr(out);
}

// Pairs function numbers with handlers for JStringFunctions.
constexpr TFuncBinding kBindings[] = {
    {6, JLength}, {8, JCopy},   {10, JDelete},  {12, JInsert},
    {16, JPos},   {18, JTrim},  {85, HanToZen}, {86, ZenToHan},
};

}  // namespace

std::span<const TFuncBinding> JStringFunctions() { return kBindings; }

}  // namespace vesk
