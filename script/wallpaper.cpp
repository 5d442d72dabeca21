/*
 * Writes a picture as a 24-bit bitmap in a per-user folder and hands it to the desktop by running
 * external programs. SetWallPaperImage asks WallPaperCommands first, so an unknown desktop or a
 * missing program fails before anything is drawn or written. It then makes the bitmap through
 * WriteBitmap, from either the drawn active screen or a virtual file's first frame, and runs the
 * commands in order.
 */
#include "script/wallpaper.h"

#include <memory>

#include "archive/vrfiles.h"
#include "common/error.h"
#include "common/stream.h"
#include "common/stream_io.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"
#include "gfx/dibx.h"
#include "gfx/fenks.h"
#include "gfx/pixel_colour.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/process.h"

namespace vesk {

namespace {

// This is a substring test, so a colon-separated value such as "ubuntu:GNOME" still matches.
bool Contains(const std::string& list, const char* name) { return list.find(name) != std::string::npos; }

// "file://" and the path, every byte but the unreserved ones and "/" as %XX.
std::string FileUri(const std::string& path) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const unsigned char c : path) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~' || c == '/') {
            uri += static_cast<char>(c);
        } else {
            // Each byte becomes two uppercase hex digits: a space, 0x20, becomes "%20" (high
            // nibble 2, low nibble 0).
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri;
}

// A bottom-up 24-bit bitmap file of the surface.
bool WriteBitmap(const std::string& path, const TCustomDIBX& s) {
    const std::int32_t w = s.Width(), h = s.Height();
    // Each row is padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 + 3) &
    // ~3 = 16.
    const std::int32_t pitch = (w * 3 + 3) & ~3;
    TMemoryStream out;
    const std::int32_t dataSize = pitch * h;
    out.WriteBuffer("BM", 2);
    // 54 is the 14-byte file head plus the 40-byte info head that follow.
    WriteInt32(out, 54 + dataSize);
    WriteInt32(out, 0);
    WriteInt32(out, 54);
    WriteInt32(out, 40);
    WriteInt32(out, w);
    WriteInt32(out, h);
    WriteUInt16(out, 1);
    WriteUInt16(out, 24);
    WriteInt32(out, 0);
    WriteInt32(out, dataSize);
    WriteInt32(out, 2835);
    WriteInt32(out, 2835);
    WriteInt32(out, 0);
    WriteInt32(out, 0);
    std::string row(static_cast<std::size_t>(pitch), '\0');
    // A positive height marks the rows as bottom-up, so the surface's last row is written first.
    // Padding bytes stay zero because only the first w * 3 bytes of row are ever set.
    for (std::int32_t y = h - 1; y >= 0; --y) {
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint32_t c = NativeToColour(s, s.GetPixel(x, y));  // 0x00BBGGRR
            // The bytes go blue, green, red, taken from the 0x00BBGGRR colour.
            row[static_cast<std::size_t>(x) * 3] = static_cast<char>((c >> 16) & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<char>((c >> 8) & 0xFF);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<char>(c & 0xFF);
        }
        out.WriteBuffer(row.data(), pitch);
    }
    try {
        std::unique_ptr<TStream> file = platform::OpenFile(path, platform::FileMode::Create);
        if (!file) return false;
        file->WriteBuffer(out.Data(), out.Size());
        return true;
    } catch (const EVeskError&) {
        return false;
    }
}

}  // namespace

std::vector<std::vector<std::string>> WallPaperCommands(const std::string& desktop, const std::string& path,
                                                        int style) {
    if (Contains(desktop, "GNOME") || Contains(desktop, "Unity") || Contains(desktop, "Budgie") ||
        Contains(desktop, "Pantheon")) {
        const std::string gsettings = platform::FindProgram("gsettings");
        if (gsettings.empty()) return {};
        const char* options = style == 0 ? "centered" : style == 1 ? "wallpaper" : "stretched";
        const std::string schema = "org.gnome.desktop.background";
        // The dark-style key gets the same URI, so the picture shows there too.
        return {{gsettings, "set", schema, "picture-uri", FileUri(path)},
                {gsettings, "set", schema, "picture-options", options},
                {gsettings, "set", schema, "picture-uri-dark", FileUri(path)}};
    }
    if (Contains(desktop, "KDE")) {
        const std::string plasma = platform::FindProgram("plasma-apply-wallpaperimage");
        if (plasma.empty()) return {};
        // Plasma's tool takes the plain path, not a URI.
        return {{plasma, path}};
    }
    return {};
}

bool SetWallPaperImage(TVeskBaseList& registry, TVrFileManager& files, const std::string& image, int style) {
    const std::string desktop = platform::GetEnv("XDG_CURRENT_DESKTOP").value_or("");
    const std::string folder = platform::XdgDataHome() + "/vesk/";
    const std::string path = folder + "veskwall.bmp";
    const std::vector<std::vector<std::string>> commands = WallPaperCommands(desktop, path, style);
    if (commands.empty()) return false;
    // The folder is made only once a desktop is known, so an unsupported one leaves nothing
    // behind.
    if (!platform::DirExists(folder) && !platform::MakeDir(folder)) return false;
    if (image.empty()) {
        // The pass is drawn first so that the surface holds the current screen.
        registry.DrawPass();
        const TCustomDIBX* screen = registry.ActiveBase().Surface();
        if (!screen || screen->Width() < 1 || screen->Height() < 1 || !WriteBitmap(path, *screen)) return false;
    } else {
        if (!files.Exists(image)) return false;
        TFenkFrameList list;
        try {
            TMemoryStream s;
            files.Read(image, s);
            list.LoadFromNamedStream(image, s, true, false);
        } catch (const EVeskError&) {
            return false;
        }
        if (list.Count() < 1 || list[0].Image.Width() < 1 || list[0].Image.Height() < 1) return false;
        // The first frame is copied onto a 32-bit surface of its own size, which WriteBitmap then
        // reads pixel by pixel.
        TDIBX picture(list[0].Image.Width(), list[0].Image.Height(), 32);
        list.CopyToSurface(0, picture);
        if (!WriteBitmap(path, picture)) return false;
    }
    bool accepted = false;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const platform::TProgramResult r = platform::RunProgram(commands[i], 4096);
        // Only the first command's outcome counts: once it succeeds, accepted stays true, so every
        // later command runs whatever it returns.
        if (i == 0) accepted = r.Started && r.ExitCode == 0;
        if (!accepted) break;
    }
    return accepted;
}

}  // namespace vesk
