// The byte-counting string functions.
#include <algorithm>
#include <cstdio>

#include "common/cp932.h"
#include "common/error.h"
#include "common/sjis.h"
#include "values/func_call.h"
#include "values/func_text.h"
#include "values/param_convert.h"

namespace vesk {

namespace {

using Size = std::size_t;

// A 1-based position read as a byte offset clamped into 0 … size.
Size From(std::int32_t pos, Size size) {
    // Position 0 gives 0, and position 5 in a 3-byte text gives 3, the end.
    if (pos < 1) return 0;
    return std::min(static_cast<Size>(pos) - 1, size);
}

// A count read as a byte count: negative is 0.
Size CountOf(std::int32_t n) { return n < 0 ? 0 : static_cast<Size>(n); }

[[noreturn]] void RaiseFormat(const std::string& format) {
    throw EVeskError("Format '" + format + "' invalid or incompatible with argument");
}

void IntToStr(TFuncCall& c) {
    const std::int32_t v = c.Int(0);
    // Without argument 1 the plain decimal text is returned.
    if (!c.Has(1)) {
        c.ReturnStr(IntToText(v));
        return;
    }
    // The digits are placed into the format text "%.<digits>d".
    const std::string digits = c.Str(1);
    // The format is built before the check so that the error message shows the digits as given.
    const std::string format = "%." + digits + "d";
    // Allows at most four decimal digits; anything else raises.
    if (digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        RaiseFormat(format);
    // An empty digit text means no padding.
    const int precision = digits.empty() ? 0 : std::stoi(digits);
    std::string text = IntToText(v);
    const bool negative = v < 0;
    std::string number = negative ? text.substr(1) : text;
    // Zeros pad the digits after the sign: -42 with "5" gives "-00042".
    if (static_cast<int>(number.size()) < precision) number.insert(0, static_cast<Size>(precision) - number.size(), '0');
    c.ReturnStr(negative ? "-" + number : number);
}

void IntToHex(TFuncCall& c) {
    char buf[16];
    // The value is read as unsigned, so a negative gives its 32-bit pattern: -1 gives "FFFFFFFF",
    // which fits the buffer.
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(c.Int(0)));
    std::string text = buf;
    // The width is capped at 32, and a width no greater than the digit count adds nothing.
    const std::int32_t digits = std::min(c.Int(1), 32);
    if (static_cast<std::int32_t>(text.size()) < digits) text.insert(0, static_cast<Size>(digits) - text.size(), '0');
    c.ReturnStr(text);
}

void Length(TFuncCall& c) {
    const TCustomParam& a = c.Arg(0);
    // Strings answer without a copy.
    if (a.Kind() == PT_STR && !a.IsReference()) {
        c.ReturnInt(static_cast<std::int32_t>(static_cast<const TParamStr&>(a).StrAt(0).size()));
        return;
    }
    // Other kinds and references are converted to text first.
    c.ReturnInt(static_cast<std::int32_t>(a.AsStr().size()));
}

void Copy(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::int32_t from = c.Int(1);
    const Size start = From(from, s.size());
    // Without a count the rest of the text is taken; substr clamps any count at the end.
    const Size count = c.Has(2) ? CountOf(c.Int(2)) : s.size();
    c.ReturnStr(s.substr(start, count));
}

void Delete(TFuncCall& c) {
    std::string s = c.Str(0);
    const std::int32_t from = c.Int(1);
    const Size count = c.Has(2) ? CountOf(c.Int(2)) : s.size();
    // A position outside the text deletes nothing.
    if (from >= 1 && static_cast<Size>(from) <= s.size()) {
        // erase clamps the count at the end: "abcde" from 2 with count 2 gives "ade".
        s.erase(static_cast<Size>(from) - 1, count);
        c.WriteStr(0, s);
    }
}

void Insert(TFuncCall& c) {
    const std::string sub = c.Str(0);
    std::string s = c.Str(1);
    CheckTextSize(std::uint64_t{s.size()} + sub.size());
    s.insert(From(c.Int(2), s.size()), sub);
    c.WriteStr(1, s);
}

void CompareStr(TFuncCall& c) {
    const std::string a = c.Str(0), b = c.Str(1);
    const Size n = std::min(a.size(), b.size());
    for (Size i = 0; i < n; ++i)
        if (a[i] != b[i]) {
            // Bytes compare as unsigned and their difference is returned, so the sign orders the
            // texts.
            c.ReturnInt(static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]));
            return;
        }
    // With a common prefix the shorter text is less: "ab" against "abc" gives -1, and equal texts
    // give 0.
    c.ReturnInt(static_cast<std::int32_t>(a.size()) - static_cast<std::int32_t>(b.size()));
}

void CompareText(TFuncCall& c) { c.ReturnInt(SjisCompareText(c.Str(0), c.Str(1))); }

void Pos(TFuncCall& c) {
    const std::string sub = c.Str(0), s = c.Str(1);
    // An empty search text is never found and gives 0.
    const Size at = sub.empty() ? std::string::npos : s.find(sub);
    c.ReturnInt(at == std::string::npos ? 0 : static_cast<std::int32_t>(at) + 1);
}

void Trim(TFuncCall& c) {
    const std::string s = c.Str(0);
    Size b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 0x20) --e;
    c.ReturnStr(s.substr(b, e - b));
}

void Not(TFuncCall& c) { c.ReturnBool(!c.Bool(0)); }

void FixStr(TFuncCall& c) {
    std::string s = c.Str(0);
    // A last byte that is a lead byte on its own (not the trail of the
    // character before it) is a broken character.
    if (s.size() >= 2 && IsSjisLead(static_cast<unsigned char>(s.back())) && !IsTrailByte(s, s.size() - 1)) s.pop_back();
    c.ReturnStr(s);
}

void LowerCase(TFuncCall& c) { c.ReturnStr(SjisLower(c.Str(0))); }
void UpperCase(TFuncCall& c) { c.ReturnStr(SjisUpper(c.Str(0))); }

void StringOfChar(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::int32_t n = c.Int(1);
    if (n <= 0 || s.empty()) {
        c.ReturnStr("");
        return;
    }
    // The size is checked before reserving, so the product of size and count is bounded before any
    // memory is requested.
    CheckTextSize(std::uint64_t{s.size()} * static_cast<std::uint64_t>(n));
    std::string out;
    out.reserve(s.size() * static_cast<Size>(n));
    for (std::int32_t i = 0; i < n; ++i) out += s;
    c.ReturnStr(out);
}

void StringReplace(TFuncCall& c) {
    const std::string s = c.Str(0), from = c.Str(1), to = c.Str(2);
    const bool all = c.BoolOr(3, false), ignoreCase = c.BoolOr(4, false);
    std::string out;
    Size done = 0;
    // Each search resumes after the replaced text, so inserted text is never searched again: "aaa"
    // with "a" to "bb" and all set gives "bbbbbb".
    for (Size at = FindAtCharStart(s, from, 0, ignoreCase); at != std::string::npos;
         at = FindAtCharStart(s, from, done, ignoreCase)) {
        // Checks the size the result would reach after this replacement plus the untouched rest of
        // the text.
        CheckTextSize(std::uint64_t{out.size()} + (at - done) + to.size() + (s.size() - at - from.size()));
        out.append(s, done, at - done);
        out += to;
        done = at + from.size();
        if (!all) break;
    }
    // Copies whatever follows the last replacement, or the whole text when nothing matched.
    out.append(s, done, std::string::npos);
    c.ReturnStr(out);
}

void AddDelimiter(TFuncCall& c) {
    const std::string delimiter = c.Str(0), s = c.Str(1);
    // An empty text stays empty and gets no delimiter.
    if (s.empty()) return c.ReturnStr("");
    CheckTextSize(std::uint64_t{s.size()} + delimiter.size());
    c.ReturnStr(s + delimiter);
}

// Only the low byte is kept: 321 gives the character with code 65.
void Chr(TFuncCall& c) { c.ReturnStr(std::string(1, static_cast<char>(c.Int(0) & 0xFF))); }

void Ord(TFuncCall& c) {
    const std::string s = c.Str(0);
    // Returns the first byte, read as unsigned; an empty text gives 0.
    c.ReturnInt(s.empty() ? 0 : static_cast<unsigned char>(s[0]));
}

void StrToIntDef(TFuncCall& c) {
    std::int32_t v = 0;
    // Argument 1 is the default, used when the text does not parse.
    c.ReturnInt(TryParseInt(c.Str(0), v) ? v : c.Int(1));
}

void StrToFloatDef(TFuncCall& c) {
    Extended x = 0;
    c.ReturnFloat(TryParseFloat(c.Str(0), x) ? x : c.Float(1));
}

// Pairs function numbers with handlers for StringFunctions.
constexpr TFuncBinding kBindings[] = {
    {0, IntToStr},       {1, IntToHex},      {5, Length},         {7, Copy},          {9, Delete},
    {11, Insert},        {13, CompareStr},   {14, CompareText},   {15, Pos},          {17, Trim},
    {20, Not},           {64, FixStr},       {73, LowerCase},     {74, UpperCase},    {82, StringOfChar},
    {83, StringReplace}, {133, AddDelimiter}, {138, StrToIntDef}, {139, StrToFloatDef}, {152, Chr},
    {153, Ord},
};

}  // namespace

std::span<const TFuncBinding> StringFunctions() { return kBindings; }

}  // namespace vesk
