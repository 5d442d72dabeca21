// The display modes and the desktop: its shell and file choosers.
#include "values/func_call.h"
#include "values/sysfuncman.h"

namespace vesk {

namespace {

TFuncDesktopSource& Desktop(TFuncCall& c) { return c.Man().Sources().Desktop(); }

void GetDisplayMode(TFuncCall& c) {
    TSysDisplaySource& display = c.Man().System().Display();
    const std::int32_t index = c.Int(0);
    TDisplayModeInfo mode;
    // With three modes, index 3 or -1 answers false before DisplayModeAt is asked, and arguments 1
    // to 4 stay unwritten.
    if (index < 0 || index >= display.DisplayModeCount() || !display.DisplayModeAt(index, mode))
        return c.ReturnBool(false);
    c.WriteInt(1, mode.Width);
    c.WriteInt(2, mode.Height);
    c.WriteInt(3, mode.Bits);
    c.WriteInt(4, mode.Frequency);
    c.ReturnBool(true);
}

void OpenUrl(TFuncCall& c) {
    Desktop(c).OpenUrl(c.Str(0));
    c.ReturnBool(false);
}

// Shared by the three choosers. The path goes into argument 0 with true; without a path, argument
// 0 is left as it was and the answer is false.
void Chosen(TFuncCall& c, const std::optional<std::string>& path) {
    if (!path) return c.ReturnBool(false);
    c.WriteStr(0, *path);
    c.ReturnBool(true);
}

// Argument 1 is passed as "" when absent.
void SelectOpenFile(TFuncCall& c) { Chosen(c, Desktop(c).SelectOpenFile(c.StrOr(1, ""))); }
void SelectSaveFile(TFuncCall& c) { Chosen(c, Desktop(c).SelectSaveFile(c.StrOr(1, ""))); }

void SelectDirectory(TFuncCall& c) {
    std::optional<std::string> path = Desktop(c).SelectDirectory();
    // Ensures one trailing backslash. "C:\Games" becomes "C:\Games\", "C:\" stays, and an empty
    // path becomes "\".
    if (path && (path->empty() || path->back() != '\\')) *path += '\\';
    Chosen(c, path);
}

// Each entry pairs a function index with its body, for TSysFuncMan to place in its handler array.
constexpr TFuncBinding kBindings[] = {
    {65, GetDisplayMode}, {135, OpenUrl}, {148, SelectOpenFile}, {149, SelectSaveFile}, {150, SelectDirectory},
};

}  // namespace

std::span<const TFuncBinding> SystemFunctions() { return kBindings; }

}  // namespace vesk
