// Arrays: shapes, filling, copying, growing and shrinking, and arrays as
// lists of texts.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/sjis.h"
#include "values/func_call.h"
#include "values/func_text.h"
#include "values/param_limits.h"

namespace vesk {

namespace {

// Both ArrayToString and StringToArray fall back to CR LF. StringToArray compares the text of its
// delimiter with it, so passing CR LF explicitly also splits with Lines, which accepts a lone CR
// or LF as well.
constexpr const char* kDefaultDelimiter = "\r\n";

// Element to of v takes the value of element from, in v's own kind.
void MoveElement(TCustomParam& v, int to, int from) {
    // InsertArray and DeleteArray use this to shift elements within one value. Ints, floats and
    // bools are moved with their typed accessors; every other kind goes through strings.
    switch (v.Kind()) {
        case PT_INT: v.SetIntAt(to, v.GetIntAt(from)); break;
        case PT_FLOAT: v.SetFloatAt(to, v.GetFloatAt(from)); break;
        case PT_BOOL: v.SetBoolAt(to, v.GetBoolAt(from)); break;
        default: v.SetStrAt(to, v.GetStrAt(from)); break;
    }
}

// Element to of dst takes element from of src converted to dst's kind.
void PutConverted(TCustomParam& dst, int to, const TCustomParam& src, int from) {
    // The switch is on the destination's kind, so the source's getter does the conversion: a
    // string element put into an int array is read with GetIntAt.
    switch (dst.Kind()) {
        case PT_INT: dst.SetIntAt(to, src.GetIntAt(from)); break;
        case PT_FLOAT: dst.SetFloatAt(to, src.GetFloatAt(from)); break;
        case PT_BOOL: dst.SetBoolAt(to, src.GetBoolAt(from)); break;
        default: dst.SetStrAt(to, src.GetStrAt(from)); break;
    }
}

// A copy of a value's elements in its own kind, so that a value may be
// added to or inserted into itself.
std::unique_ptr<TCustomParam> Snapshot(const TCustomParam& v) {
    // A value with no kind is copied as strings. The copy is a separate value, so when source and
    // destination are one variable, resizing the destination does not change the elements still to
    // be read.
    std::unique_ptr<TCustomParam> copy = CreateParam(v.Kind() == PT_NONE ? PT_STR : v.Kind());
    copy->ConvertFrom(v);
    return copy;
}

void GetArraySize(TFuncCall& c) {
    const TCustomParam& v = c.VarArg(0, "GetArraySize:変数が見つかりません");
    if (!c.Has(1)) return c.ReturnInt(v.Count());
    // Dimensions are counted from the last; one out of range has the size 1.
    const std::int64_t d = std::int64_t{v.DimCount()} - 1 - c.Int(1);
    c.ReturnInt(d >= 0 && d < v.DimCount() ? v.DimSize(static_cast<int>(d)) : 1);
}

void SetArray(TFuncCall& c) {
    TCustomParam& v = c.VarArg(0, "SetArray:変数が見つかりません");
    std::vector<std::int32_t> dims;
    // Each argument after the variable is one dimension, in order; with only the variable, SetDims
    // receives an empty list.
    for (int i = 1; i < c.ArgCount(); ++i) dims.push_back(c.Int(i));
    v.SetDims(dims);
}

void FillMem(TFuncCall& c) {
    TCustomParam& v = c.VarArg(0, "FillMem:変数が見つかりません");
    // Only the four scalar kinds are filled; any other kind leaves the variable as it is and the
    // second argument unread.
    switch (v.Kind()) {
        case PT_INT: v.FillInt(c.Int(1)); break;
        case PT_FLOAT: v.FillFloat(c.Float(1)); break;
        case PT_BOOL: v.FillBool(c.Bool(1)); break;
        case PT_STR: v.FillStr(c.Str(1)); break;
        default: break;
    }
}

void CopyMem(TFuncCall& c) {
    TCustomParam& dst = c.VarArg(0, "CopyMem:変数が見つかりません");
    const TCustomParam& src = c.VarArg(1, "CopyMem:変数が見つかりません");
    dst.CopyMem(src);
}

void CopyArray(TFuncCall& c) {
    // The source is copied before the destination is written, so copying a variable onto itself
    // reads its old contents. A constant destination is skipped, and the call returns true either
    // way.
    const std::unique_ptr<TCustomParam> src = Snapshot(c.Arg(1));
    if (TCustomParam* dst = c.Writable(0)) dst->ConvertFrom(*src);
    c.ReturnBool(true);
}

// A value with no dimensions or one counts as a flat list; AddArray, InsertArray and DeleteArray
// leave anything with two or more untouched.
bool Flat(const TCustomParam& v) { return v.DimCount() < 2; }

void AddArray(TFuncCall& c) {
    TCustomParam& dstArg = c.Arg(0);
    const TCustomParam& srcArg = c.Arg(1);
    TCustomParam* dst = c.Writable(0);
    // A constant or multi-dimensional operand changes nothing, and the call returns the first
    // argument's current count.
    if (!dst || !Flat(dstArg) || !Flat(srcArg)) return c.ReturnInt(dstArg.Count());
    const std::unique_ptr<TCustomParam> src = Snapshot(srcArg);
    const int old = dst->Count();
    // The new length is summed in 64 bits and capped at kMaxElements + 1, so it cannot wrap. For
    // example, 3 elements plus 2 give dims {5}, and the copies fill indices 3 and 4.
    dst->SetDims({static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{old} + src->Count(), kMaxElements + 1))});
    for (int i = 0; i < src->Count(); ++i) PutConverted(*dst, old + i, *src, i);
    c.ReturnInt(dst->Count());
}

void InsertArray(TFuncCall& c) {
    TCustomParam& dstArg = c.Arg(0);
    const TCustomParam& srcArg = c.Arg(2);
    TCustomParam* dst = c.Writable(0);
    if (!dst || !Flat(dstArg) || !Flat(srcArg)) return c.ReturnInt(dstArg.Count());
    const std::unique_ptr<TCustomParam> src = Snapshot(srcArg);
    const int old = dst->Count();
    // A negative position inserts at the front, and one past the end appends.
    const int pos = std::clamp(c.Int(1), 0, old);
    const int add = src->Count();
    dst->SetDims({static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{old} + add, kMaxElements + 1))});
    // Elements from pos onward move up by add, working from the last one down, so none is
    // overwritten before it moves. With old = 4, pos = 1 and add = 2, elements 3, 2 and 1 go to 5,
    // 4 and 3, and the source then fills 1 and 2.
    for (int i = old - 1; i >= pos; --i) MoveElement(*dst, i + add, i);
    for (int i = 0; i < add; ++i) PutConverted(*dst, pos + i, *src, i);
    c.ReturnInt(dst->Count());
}

void DeleteArray(TFuncCall& c) {
    TCustomParam& arg = c.Arg(0);
    TCustomParam* v = c.Writable(0);
    if (!v || !Flat(arg)) return c.ReturnInt(arg.Count());
    const int count = v->Count();
    // For an empty array, pos is 0 and n is clamped to 0. Otherwise n is limited to what follows
    // pos: count 5, pos 3 and n 10 give n = 2.
    const int pos = std::clamp(c.Int(1), 0, std::max(count - 1, 0));
    const int n = std::clamp(c.Int(2), 0, count - pos);
    // The elements after the removed span slide down by n. The last n slots keep their old values
    // until SetDims shortens the array.
    for (int i = pos; i + n < count; ++i) MoveElement(*v, i, i + n);
    // Removing every element fails here, after the moves.
    v->SetDims({count - n});
    c.ReturnInt(v->Count());
}

void ArrayToString(TFuncCall& c) {
    const TCustomParam& v = c.Arg(0);
    const std::string delimiter = c.StrOr(1, kDefaultDelimiter);
    std::string out;
    for (int i = 0; i < v.Count(); ++i) {
        if (i > 0) out += delimiter;
        const std::string item = v.GetStrAt(i);
        // The check runs before each item is appended and counts one delimiter beyond those
        // already added. The size is summed in 64 bits so it cannot wrap.
        CheckTextSize(std::uint64_t{out.size()} + item.size() + delimiter.size());
        out += item;
    }
    c.ReturnStr(out);
}

// Lines of text: CR, LF and CR LF each end one; a last line without an end
// counts, an empty text has none.
std::vector<std::string> Lines(const std::string& s) {
    // "a\r\nb\n\nc" gives a, b, an empty line and c; a text that ends in a line end gives no empty
    // last line.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r' && s[i] != '\n') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

// Pieces between any of the delimiter's characters (whole characters: a
// trail byte never splits).
std::vector<std::string> Pieces(const std::string& s, const std::string& delimiters) {
    std::vector<std::string> pieces;
    // An empty text gives no pieces. Any other text gives at least one, and a trailing delimiter
    // gives an empty last piece: "a," split on "," gives "a" and "".
    if (s.empty()) return pieces;
    auto isDelimiter = [&](std::size_t i, std::size_t len) {
        // A delimiter character matches only when its byte length and bytes equal the whole
        // character at i, so a two-byte delimiter never matches half of another character.
        for (std::size_t k = 0; k < delimiters.size(); k += SjisCharLen(delimiters, k))
            if (SjisCharLen(delimiters, k) == len && delimiters.compare(k, len, s, i, len) == 0) return true;
        return false;
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = SjisCharLen(s, i);
        if (isDelimiter(i, len)) {
            pieces.push_back(s.substr(start, i - start));
            start = i + len;
        }
        i += len;
    }
    pieces.push_back(s.substr(start));
    return pieces;
}

void StringToArray(TFuncCall& c) {
    const std::string s = c.Str(0);
    const std::string delimiter = c.StrOr(2, kDefaultDelimiter);
    const std::vector<std::string> pieces = delimiter == kDefaultDelimiter ? Lines(s) : Pieces(s, delimiter);
    if (TCustomParam* v = c.Writable(1)) {
        // No pieces makes the variable an empty string rather than a zero-length array; the return
        // value is still 0.
        if (pieces.empty()) {
            v->SetStr("");
        } else {
            v->SetDims({static_cast<std::int32_t>(pieces.size())});
            for (std::size_t i = 0; i < pieces.size(); ++i) v->SetStrAt(static_cast<int>(i), pieces[i]);
        }
    }
    c.ReturnInt(static_cast<std::int32_t>(pieces.size()));
}

void IndexOfStr(TFuncCall& c) {
    // Arguments 2 and 3 default to true and false; the value's IndexOfStr decides what they mean.
    c.ReturnInt(c.Arg(0).IndexOfStr(c.Str(1), c.BoolOr(2, true), c.BoolOr(3, false)));
}

void SortStr(TFuncCall& c) {
    TCustomParam* v = c.Writable(0);
    if (!v) return;
    std::vector<std::string> items;
    items.reserve(static_cast<std::size_t>(v->Count()));
    for (int i = 0; i < v->Count(); ++i) items.push_back(v->GetStrAt(i));
    // The strings are copied out, sorted and written back by index, so the count is unchanged.
    // stable_sort keeps items that SjisCompareText finds equal in their previous order.
    std::stable_sort(items.begin(), items.end(),
                     [](const std::string& a, const std::string& b) { return SjisCompareText(a, b) < 0; });
    for (std::size_t i = 0; i < items.size(); ++i) v->SetStrAt(static_cast<int>(i), items[i]);
    c.ReturnInt(v->Count());
}

// Each entry ties a function-table index, the same index TFuncCall::Name looks up in
// kFunctionTable, to its body.
constexpr TFuncBinding kBindings[] = {
    {4, GetArraySize}, {21, SetArray},       {22, FillMem},    {23, CopyMem},     {28, ArrayToString},
    {29, StringToArray}, {30, IndexOfStr},   {31, SortStr},    {66, AddArray},    {67, InsertArray},
    {68, DeleteArray}, {70, CopyArray},
};

}  // namespace

std::span<const TFuncBinding> ArrayFunctions() { return kBindings; }

}  // namespace vesk
