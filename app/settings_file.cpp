/*
 * Reads "game.ini" beside the executable into a TGameIniText that records whether the file exists
 * and can be used, and rewrites it whole through one read-change-replace path. A failed read is
 * reported in that record rather than raised. ReadGameSettings then falls back to the defaults,
 * while the save functions raise before anything is written.
 */
#include "app/settings_file.h"

#include <cstdio>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "platform/files.h"
#include "platform/safe_write.h"

namespace vesk {

std::string GameIniPath(const std::string& exeFolder) { return platform::WithSlash(exeFolder) + "game.ini"; }

TGameIniText ReadGameIniText(const std::string& exeFolder) {
    const std::string path = GameIniPath(exeFolder);
    TGameIniText out;
    // A missing file leaves Exists false and Usable true with empty Text, so reading gives the
    // defaults and a save starts from empty text, creating the file.
    if (!platform::FileExists(path)) {
        // A folder or something else of that name is no settings file, but
        // it must not be written over either.
        if (platform::DirExists(path)) {
            out.Exists = true;
            out.Usable = false;
            out.Problem = path + " is not a file";
        }
        return out;
    }
    out.Exists = true;
    try {
        const auto file = platform::OpenFile(path, platform::FileMode::Read);
        const std::int64_t size = file->Size();
        // The size is checked before anything is read; 1 << 20 = 1048576 bytes is the largest file
        // accepted.
        if (size > kMaxGameIniSize) {
            out.Usable = false;
            out.Problem = path + " is too large for a settings file (" + std::to_string(size) + " bytes)";
            return out;
        }
        TMemoryStream text;
        text.CopyFrom(*file, 0);
        out.Text = text.AsString();
    } catch (const EVeskError& e) {
        out.Usable = false;
        // The error's message is Shift-JIS; it is kept as UTF-8 here and converted back when
        // RewriteGameIni raises it.
        out.Problem = SjisToUtf8(e.what());
    }
    return out;
}

TGameSettings ReadGameSettings(const std::string& exeFolder) {
    const TGameIniText ini = ReadGameIniText(exeFolder);
    if (!ini.Usable) {
        std::fprintf(stderr, "veskplay: game.ini cannot be read, the default settings stay: %s\n",
                     ini.Problem.c_str());
        return {};
    }
    return ParseGameSettings(ini.Text);
}

namespace {

// Reads the file whole, changes it and puts the new text in its place.
template <class F>
void RewriteGameIni(const std::string& exeFolder, F&& change) {
    const TGameIniText ini = ReadGameIniText(exeFolder);
    // An unusable file is never replaced, so whatever it holds survives.
    if (!ini.Usable) throw EVeskError(Utf8ToSjis(ini.Problem));
    const std::string text = change(ini.Text);
    platform::ReplaceFileSafely(GameIniPath(exeFolder), text.data(), text.size(), false);
}

}  // namespace

void SaveSoundSettings(const std::string& exeFolder, bool directSound, std::int32_t delayTime) {
    RewriteGameIni(exeFolder, [&](const std::string& text) { return WithSoundSettings(text, directSound, delayTime); });
}

void SaveReadAloud(const std::string& exeFolder, bool on) {
    RewriteGameIni(exeFolder, [&](const std::string& text) { return SetIniValue(text, "Speech", "ReadAloud", on ? "1" : "0"); });
}

}  // namespace vesk
