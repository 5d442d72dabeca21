/*
 * Copies files from the virtual files into a disk folder. Each name is expanded into the virtual
 * files it denotes, either itself or the matches of a wildcard pattern within its folder. Each
 * file is then written under its bare file name into the target folder. Names and patterns are
 * walked character by character in Shift-JIS, so a trail byte equal to a separator or wildcard is
 * never taken as one. Overwrite questions share the yes-to-all and no-to-all answers across every
 * name.
 */
#include "script/extract_files.h"

#include <algorithm>

#include "archive/vrfiles.h"
#include "common/cp932.h"
#include "common/error.h"
#include "common/sjis.h"
#include "common/stream.h"
#include "platform/files.h"
#include "platform/msgbox.h"

namespace vesk {

namespace {

// Byte offset just after the last folder separator of a virtual name (0
// when there is none), walking whole characters.
std::size_t FileNameStart(std::string_view name) {
    std::size_t start = 0;
    // A separator only counts when it is a whole one-byte character, not the second byte of a
    // double-byte one.
    for (std::size_t i = 0; i < name.size(); i += SjisCharLen(name, i))
        if (SjisCharLen(name, i) == 1 && (name[i] == '\\' || name[i] == '/')) start = i + 1;
    return start;
}

bool HasWildcard(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); i += SjisCharLen(s, i))
        if (SjisCharLen(s, i) == 1 && (s[i] == '*' || s[i] == '?')) return true;
    return false;
}

// Only ASCII capitals fold, so double-byte letters keep their case.
unsigned char Fold(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }

bool SameChar(std::string_view a, std::size_t i, std::size_t la, std::string_view b, std::size_t k, std::size_t lb) {
    if (la != lb) return false;
    // Double-byte characters must match exactly; only single bytes are compared without case.
    if (la == 2) return a[i] == b[k] && a[i + 1] == b[k + 1];
    return Fold(static_cast<unsigned char>(a[i])) == Fold(static_cast<unsigned char>(b[k]));
}

// The file names of one name argument, with the names to read them by.
std::vector<std::string> Listed(TVrFileManager& files, const std::string& name) {
    const std::size_t cut = FileNameStart(name);
    const std::string pattern = name.substr(cut);
    // A plain name is passed on as given; whether it exists is checked later.
    if (!HasWildcard(pattern)) return {name};
    std::string folder = name.substr(0, cut);
    // The trailing separator is dropped so that ListFolder gets the folder's own name.
    if (!folder.empty()) folder.pop_back();
    std::vector<std::string> list;
    files.ListFolder(folder, list);
    // Only the file-name part of each listed entry is matched against the pattern.
    std::erase_if(list, [&](const std::string& n) { return !MatchesFilePattern(std::string_view(n).substr(FileNameStart(n)), pattern); });
    return list;
}

bool WriteWhole(const std::string& path, const std::string& bytes) {
    try {
        // A file that cannot be opened, or an EVeskError while writing, gives false; other
        // exceptions pass on.
        std::unique_ptr<TStream> out = platform::OpenFile(path, platform::FileMode::Create);
        if (!out) return false;
        out->WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
        return true;
    } catch (const EVeskError&) {
        return false;
    }
}

}  // namespace

bool MatchesFilePattern(std::string_view name, std::string_view pattern) {
    // Iterative glob with one backtrack point for the last "*".
    std::size_t i = 0, k = 0, starK = std::string_view::npos, starI = 0;
    while (i < name.size()) {
        const std::size_t li = SjisCharLen(name, i);
        if (k < pattern.size()) {
            const std::size_t lk = SjisCharLen(pattern, k);
            if (lk == 1 && pattern[k] == '*') {
                starK = k++;
                starI = i;
                continue;
            }
            // For example, matching "a.txt" against "*.T?T": the '*' is recorded, '.' fails on
            // 'a', the star absorbs 'a', and then '.', 'T'/'t', '?'/'x' and 'T'/'t' all match,
            // giving true.
            if ((lk == 1 && pattern[k] == '?') || SameChar(name, i, li, pattern, k, lk)) {
                i += li;
                k += lk;
                continue;
            }
        }
        // With no earlier '*', a mismatch or pattern running out ends the match.
        if (starK == std::string_view::npos) return false;
        k = starK + 1;
        // Each retry lets the star take one more whole character.
        starI += SjisCharLen(name, starI);
        i = starI;
    }
    while (k < pattern.size() && pattern[k] == '*') ++k;
    return k == pattern.size();
}

bool ExtractVirtualFiles(TVrFileManager& files, const std::vector<std::string>& names, bool confirm,
                         const std::string& folder) {
    const std::string target = platform::WithSlash(platform::SjisToNativePath(folder));
    // An empty path, or a folder that cannot be made, gives false before anything is asked.
    if (target.empty() || (!platform::DirExists(target) && !platform::MakeDir(target))) return false;
    std::string shownFolder = folder;
    // The folder shown in the question keeps the game's form, with a separator added.
    if (!shownFolder.empty() && shownFolder.back() != '\\' && shownFolder.back() != '/') shownFolder += '\\';
    // With several names the question also offers Cancel (the rest of
    // this name's files), Yes to all and No to all.
    const platform::MsgButtons buttons = names.size() >= 2 ? platform::MsgButtons::YesNoAll : platform::MsgButtons::YesNo;
    bool yesToAll = false, noToAll = false;
    bool wrote = false;
    for (const std::string& name : names) {
        for (const std::string& source : Listed(files, name)) {
            const std::string fileName = source.substr(FileNameStart(source));
            // Only a plain file name is written, and only into the folder.
            if (!platform::IsSafeName(fileName) || fileName == "." || fileName == "..") continue;
            if (!files.Exists(source)) continue;
            const std::string dest = platform::NativeName(target, fileName);
            if (dest.empty()) continue;
            // Without confirm, or after Yes to all, an existing file is overwritten silently.
            if (confirm && !yesToAll && platform::FileExists(dest)) {
                if (noToAll) continue;
                const std::string question =
                    shownFolder + fileName + Sj("\r\n\r\n既に同名のファイルが存在します。上書きしますか？");
                const platform::MsgResult answer =
                    platform::ShowMessageBox(question, Sj("確認"), buttons, platform::MsgIcon::Question);
                // Cancel only leaves this name's files; the next name is still processed.
                if (answer == platform::MsgResult::Cancel) break;
                if (answer == platform::MsgResult::NoToAll) noToAll = true;
                if (answer == platform::MsgResult::YesToAll) yesToAll = true;
                if (answer != platform::MsgResult::Yes && answer != platform::MsgResult::YesToAll) continue;
            }
            // A failed write is skipped quietly, and the result only reports whether any write
            // succeeded.
            if (WriteWhole(dest, files.ReadString(source))) wrote = true;
        }
    }
    return wrote;
}

}  // namespace vesk
