#include "script/screen_save.h"

#include <algorithm>

#include "archive/installset.h"
#include "archive/tempfiles.h"
#include "archive/vrfiles.h"
#include "common/error.h"
#include "common/sjis.h"
#include "common/stream.h"
#include "components/registry/vbase.h"
#include "components/registry/vbaselist.h"
#include "gfx/fenks.h"
#include "gfx/pixel_colour.h"
#include "platform/files.h"
#include "platform/safe_write.h"
#include "script/project.h"

namespace vesk {

namespace {

// The largest picture SaveScreen makes: well above any screen, far below
// what would exhaust memory.
constexpr std::int64_t kMaxSavedPixels = std::int64_t{1} << 24;

bool EndsWithFnk(const std::string& name) {
    return name.size() >= 4 && SjisLower(name.substr(name.size() - 4)) == ".fnk";
}

bool StartsWithText(const std::string& name, const char* prefix) {
    const std::string p(prefix);
    return name.size() >= p.size() && SjisLower(name.substr(0, p.size())) == p;
}

// A 24-bit pixel (bytes blue, green, red) from a platform colour 0x00BBGGRR.
std::uint32_t Pixel24(std::uint32_t colour) {
    return ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

// Copies src into dest (already sized), averaging the source pixels that
// each destination pixel covers, or taking the nearest one when it covers
// less than one.
void Resample(const TCustomDIBX& src, TDIBSurface& dest) {
    const std::int64_t sw = src.Width(), sh = src.Height(), dw = dest.Width(), dh = dest.Height();
    for (std::int64_t y = 0; y < dh; ++y) {
        const std::int64_t y0 = y * sh / dh, y1 = std::max(y0 + 1, (y + 1) * sh / dh);
        for (std::int64_t x = 0; x < dw; ++x) {
            const std::int64_t x0 = x * sw / dw, x1 = std::max(x0 + 1, (x + 1) * sw / dw);
            std::uint64_t r = 0, g = 0, b = 0, n = 0;
            for (std::int64_t sy = y0; sy < y1; ++sy)
                for (std::int64_t sx = x0; sx < x1; ++sx) {
                    const std::uint32_t c = NativeToColour(src, src.GetPixel(static_cast<int>(sx), static_cast<int>(sy)));
                    r += c & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += (c >> 16) & 0xFF;
                    ++n;
                }
            const auto colour = static_cast<std::uint32_t>((r / n) | ((g / n) << 8) | ((b / n) << 16));
            dest.SetPixel(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), Pixel24(colour));
        }
    }
}

bool WriteFile(const std::string& path, TMemoryStream& image) {
    try {
        std::unique_ptr<TStream> out = platform::OpenFile(path, platform::FileMode::Create);
        if (!out) return false;
        out->WriteBuffer(image.Data(), image.Size());
        return true;
    } catch (const EVeskError&) {
        return false;
    }
}

// Adds name to the created files of the install set in folder, when the
// folder has one that lacks it.
void ListInInstallSet(const std::string& folder, const std::string& name) {
    const std::string path = platform::ResolveName(folder, "install.dat");
    if (path.empty()) return;
    try {
        std::unique_ptr<TStream> in = platform::OpenFile(path, platform::FileMode::Read);
        if (!in) return;
        TVeskInstallSet set;
        set.LoadFromStream(*in);
        in.reset();
        if (!set.AddCreatedFile(name)) return;
        TMemoryStream out;
        set.SaveToStream(out);
        platform::ReplaceFileSafely(path, out.Data(), static_cast<std::size_t>(out.Size()), false);
    } catch (const EVeskError&) {
        // A damaged or unwritable list stays as it was; the picture is saved.
    }
}

// Writes the picture where its name says: a memory file, a "save:" file
// (kept in the save file too) or a file of the save folder.
bool WriteImage(TVrFileManager& files, TProject& project, const std::string& saveFolder,
                const TSaveScreenRequest& request, TMemoryStream& image) {
    if (StartsWithText(request.Name, "mem:") || StartsWithText(request.Name, "save:")) {
        TMemoryStream& file = files.CreateMemFile(request.Name);
        file.WriteBuffer(image.Data(), image.Size());
        if (StartsWithText(request.Name, "save:")) {
            try {
                project.StoreSaveEntry(request.Name, image);
            } catch (const EVeskError&) {
                return false;
            }
        }
        return true;
    }
    const std::string path = platform::NativeName(saveFolder, request.Name);
    if (path.empty() || !WriteFile(path, image)) return false;
    if (request.HasMode && request.Mode == 1) AddDeleteAtExit(path);
    if (request.HasMode && request.Mode == 2) ListInInstallSet(saveFolder, request.Name);
    return true;
}

}  // namespace

bool SaveScreenImage(TVeskBaseList& registry, TVrFileManager& files, TProject* project,
                     const TSaveScreenRequest& request) {
    if (!project || !EndsWithFnk(request.Name)) return false;
    const std::string saveFolder = platform::FolderOf(project->SaveFilePath());
    if (saveFolder.empty() || !platform::DirExists(saveFolder)) return false;
    const int width = request.Width == 0 ? registry.Width() : request.Width;
    const int height = request.Height == 0 ? registry.Height() : request.Height;
    if (width < 1 || height < 1 || width > kMaxScreenSide || height > kMaxScreenSide ||
        std::int64_t{width} * height > kMaxSavedPixels)
        return false;

    registry.DrawPass();
    const TCustomDIBX* screen = (request.Back ? registry.InactiveBase() : registry.ActiveBase()).Surface();
    if (!screen || screen->Width() < 1 || screen->Height() < 1) return false;
    TFenkFrameList list;
    TFenkFrame& frame = list.AddFrame();
    frame.Image.SetSize(width, height, 24);
    Resample(*screen, frame.Image);
    TMemoryStream image;
    list.SaveToStream(image, TFenkSaveOptions{});

    const bool written = WriteImage(files, *project, saveFolder, request, image);
    // The old picture of that name must not come back from a cache, even
    // when only part of the writing was done (a "save:" file whose memory
    // file changed but whose save file could not be written).
    registry.Images().Drop(request.Name);
    files.NameChanged(request.Name);
    return written;
}

}  // namespace vesk
