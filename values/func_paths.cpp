// Path texts, in the game's own form: "\" separates folders, ":" ends a
// drive; both only as whole characters, never as a trail byte.
#include <string_view>

#include "common/sjis.h"
#include "values/func_call.h"
#include "values/func_text.h"

namespace vesk {

namespace {

// Byte offset of the last character of s that is one of the single-byte
// characters in set, or npos.
std::size_t LastDelimiter(std::string_view set, std::string_view s) {
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += SjisCharLen(s, i))
        if (SjisCharLen(s, i) == 1 && set.find(s[i]) != std::string_view::npos) found = i;
    return found;
}

void ExtractFilePath(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::size_t at = LastDelimiter("\\:", s);
    c.ReturnStr(at == std::string::npos ? std::string() : s.substr(0, at + 1));
}

void ExtractFileName(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::size_t at = LastDelimiter("\\:", s);
    c.ReturnStr(at == std::string::npos ? s : s.substr(at + 1));
}

void ExtractFileExt(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::size_t at = LastDelimiter(".\\:", s);
    c.ReturnStr(at != std::string::npos && s[at] == '.' ? s.substr(at) : std::string());
}

void ChangeFileExt(TFuncCall& c) {
    const std::string s = c.Str(0), ext = c.Str(1);
    std::size_t at = LastDelimiter(".\\:", s);
    if (at == std::string::npos || s[at] != '.') at = s.size();
    CheckTextSize(std::uint64_t{at} + ext.size());
    c.ReturnStr(s.substr(0, at) + ext);
}

// Whether 1-based byte position i of s is a single-byte character in set.
bool DelimiterAt(std::string_view set, const std::string& s, std::int32_t i) {
    if (i < 1 || static_cast<std::size_t>(i) > s.size()) return false;
    const std::size_t at = static_cast<std::size_t>(i) - 1;
    if (IsTrailByte(s, at) || SjisCharLen(s, at) != 1) return false;
    return set.find(s[at]) != std::string_view::npos;
}

void IsPathDelimiter(TFuncCall& c) { c.ReturnBool(DelimiterAt("\\", c.Str(0), c.Int(1))); }

void IsDelimiter(TFuncCall& c) {
    const std::string set = c.Str(0);
    c.ReturnBool(DelimiterAt(set, c.Str(1), c.Int(2)));
}

void AddBackSlash(TFuncCall& c) {
    std::string s = c.Str(0);
    if (!DelimiterAt("\\", s, static_cast<std::int32_t>(s.size()))) {
        CheckTextSize(std::uint64_t{s.size()} + 1);
        s += '\\';
    }
    c.ReturnStr(s);
}

constexpr TFuncBinding kBindings[] = {
    {75, ExtractFilePath}, {76, ExtractFileName}, {77, ExtractFileExt}, {78, IsPathDelimiter},
    {79, AddBackSlash},    {80, ChangeFileExt},   {81, IsDelimiter},
};

}  // namespace

std::span<const TFuncBinding> PathFunctions() { return kBindings; }

}  // namespace vesk
