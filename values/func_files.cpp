// Files through the virtual files, and what writes out of them.
#include <vector>

#include "values/func_call.h"
#include "values/func_text.h"
#include "values/sysfuncman.h"

namespace vesk {

namespace {

// This is the file source in use; until an owner sets one, the null source answers false to every
// request.
TFuncFileSource& Files(TFuncCall& c) { return c.Man().Sources().Files(); }

void FileExists(TFuncCall& c) {
    const std::string path = c.Str(0);
    // An empty path gives false without asking the source.
    c.ReturnBool(!path.empty() && Files(c).FileExists(path));
}

void LoadTextFile(TFuncCall& c) {
    const std::string path = c.Str(1);
    std::string bytes;
    TCustomParam* v = c.Writable(0);
    // Argument 0 must be writable, the file readable and no longer than kMaxFuncText. Otherwise
    // the result is false and the target is left as it was.
    if (!v || path.empty() || !Files(c).ReadFile(path, bytes) || bytes.size() > kMaxFuncText) return c.ReturnBool(false);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each CR, LF or CR LF pair ends a line: "a\r\nb\n" gives "a" and "b", and a lone "\n" gives
    // one empty line.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        lines.push_back(bytes.substr(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes the last line, so a final break adds no empty line. An
    // empty file has no lines and returns false.
    if (start < bytes.size()) lines.push_back(bytes.substr(start));
    if (lines.empty()) return c.ReturnBool(false);
    v->SetDims({static_cast<std::int32_t>(lines.size())});
    for (std::size_t i = 0; i < lines.size(); ++i) v->SetStrAt(static_cast<int>(i), lines[i]);
    c.ReturnBool(true);
}

void ExtractFile(TFuncCall& c) {
    const TCustomParam& names = c.Arg(0);
    std::vector<std::string> list;
    for (int i = 0; i < names.Count(); ++i) list.push_back(names.GetStrAt(i));
    const bool confirm = c.BoolOr(1, true);
    // Without argument 2 the folder is nullopt, which the file source takes as asking for one.
    const std::optional<std::string> folder = c.Has(2) ? std::optional<std::string>(c.Str(2)) : std::nullopt;
    c.ReturnBool(Files(c).ExtractFiles(list, confirm, folder));
}

void SaveScreen(TFuncCall& c) {
    TSaveScreenRequest r;
    r.Name = c.Str(0);
    r.Width = c.IntOr(1, 0);
    r.Height = c.IntOr(2, 0);
    r.Back = c.BoolOr(3, false);
    // Mode 0 is also the default, so HasMode tells a given 0 apart from an absent argument.
    r.HasMode = c.Has(4);
    r.Mode = c.IntOr(4, 0);
    c.ReturnBool(c.Man().Sources().Desktop().SaveScreen(r));
}

void SetWallPaper(TFuncCall& c) { c.ReturnBool(c.Man().Sources().Desktop().SetWallPaper(c.Str(0), c.Int(1))); }

constexpr TFuncBinding kBindings[] = {
    {71, FileExists}, {72, LoadTextFile}, {125, SetWallPaper}, {137, SaveScreen}, {151, ExtractFile},
};

}  // namespace

std::span<const TFuncBinding> FileFunctions() { return kBindings; }

}  // namespace vesk
