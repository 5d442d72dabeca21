/*
 * Reads and writes the preview-menu data file. The file holds a 12-byte magic, a three-digit ASCII
 * version, the menu size, a button count and then each button's fields in a fixed order. Reading
 * follows the version, so an older file skips the string fields it lacks, and every non-empty path
 * is resolved against the given folder. Writing always puts version 106 and every field, with
 * paths as stored. The two member-pointer tables give the string-field order to both reader and
 * writer, so editing a table changes both sides alike.
 */
#include "components/kinds/prevmenu_file.h"

#include <cstdio>
#include <cstring>

#include "common/cp932.h"
#include "common/error.h"
#include "common/stream.h"
#include "common/stream_io.h"

namespace vesk {

namespace {

constexpr char kMagic[] = "VeskPrevMenu";
// The magic's length without its terminating NUL; memcmp compares only these bytes.
constexpr std::size_t kMagicSize = 12;
// A button needs at least its position, its strings' lengths, its flag and
// the preview position.
constexpr std::int64_t kMinButtonBytes = 4 * 2 + 4 * 8 + 1 + 4 * 2 + 4;

// The string fields of a button in file order, each with the version that
// brings it (0: always there); the integers between them are read apart.
struct TField {
    std::string TPrevMenuButton::*Member;
    // A field is read only when version > Since. With Since 0 and every accepted version at least
    // 100 it is always read; Since 102 means versions 103 and up carry it.
    int Since;  // present when the version is above this (all are at least 100)
};

// The writer writes every entry regardless of Since, which matches the reader only because it
// writes version 106, above every Since here.
constexpr TField kImages[] = {
    {&TPrevMenuButton::Hover, 0},       {&TPrevMenuButton::Leave, 0},
    {&TPrevMenuButton::Click, 0},       {&TPrevMenuButton::Disabled, 100},
    {&TPrevMenuButton::DisabledHover, 102}, {&TPrevMenuButton::DisabledLeave, 102},
    {&TPrevMenuButton::HoverPreview, 0}, {&TPrevMenuButton::LeavePreview, 0},
    {&TPrevMenuButton::ClickPreview, 0}, {&TPrevMenuButton::DisabledHoverPreview, 101},
    {&TPrevMenuButton::DisabledLeavePreview, 101},
};
constexpr TField kSelected[] = {
    {&TPrevMenuButton::Selected, 103},       {&TPrevMenuButton::SelectedHover, 103},
    {&TPrevMenuButton::SelectedLeave, 103},  {&TPrevMenuButton::SelectPreview, 103},
    {&TPrevMenuButton::SelectedLeavePreview, 103},
};

// An empty path stays empty, so an absent image never becomes the folder name. The folder is
// joined with no separator, so it must already end with one.
std::string Resolved(const std::string& folder, std::string path) {
    return path.empty() ? path : folder + path;
}

}  // namespace

TPrevMenuData ReadPrevMenu(TStream& s, const std::string& folder) {
    // Room for the magic plus three version digits, zeroed so a short read leaves no stray bytes.
    char head[kMagicSize + 3] = {};
    if (s.Read(head, sizeof head) != static_cast<std::int64_t>(sizeof head) ||
        std::memcmp(head, kMagic, kMagicSize) != 0)
        throw EVeskError(Sj("VeskPreviewMenu:このファイル形式には対応していません"));
    int version = 0;
    // Builds the three digits into a decimal number: "105" goes 1, 10, 105. Any non-digit sets -1,
    // which then sticks, so "1x5" gives -1 and the range check rejects it.
    for (std::size_t i = kMagicSize; i < sizeof head; ++i) {
        if (head[i] < '0' || head[i] > '9') version = -1;
        if (version >= 0) version = version * 10 + (head[i] - '0');
    }
    if (version < kPrevMenuVersionMin || version > kPrevMenuVersionMax)
        throw EVeskError(Sj("VeskPreviewMenu:このバージョンのファイル形式には対応していません"));

    TPrevMenuData data;
    data.Width = ReadInt32(s);
    data.Height = ReadInt32(s);
    const std::int32_t count = ReadInt32(s);
    // The count is checked, together with the smallest byte size a button takes, before it sizes
    // the vector.
    CheckCount(s, count, kMinButtonBytes);
    data.Buttons.resize(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < data.Buttons.size(); ++i) {
        TPrevMenuButton& b = data.Buttons[i];
        b.X = ReadInt32(s);
        b.Y = ReadInt32(s);
        b.Normal = Resolved(folder, ReadString(s));
        b.CaptureMask = ReadFlag(s);
        b.Name = ReadString(s);
        for (const TField& f : kImages)
            if (version > f.Since) b.*f.Member = Resolved(folder, ReadString(s));
        b.PreviewX = ReadInt32(s);
        b.PreviewY = ReadInt32(s);
        b.Cursor = Resolved(folder, ReadString(s));
        for (const TField& f : kSelected)
            if (version > f.Since) b.*f.Member = Resolved(folder, ReadString(s));
        // Each later field is gated by its own version: 104 brings Group, 105 SelectedHoverPreview
        // and 106 DeselectPreview.
        if (version > 103) b.Group = ReadInt32(s);
        if (version > 104) b.SelectedHoverPreview = Resolved(folder, ReadString(s));
        if (version > 105) b.DeselectPreview = Resolved(folder, ReadString(s));
        // An unnamed button gets its index with at least two digits: index 3 gives "Button03",
        // index 123 gives "Button123". Name is never resolved against the folder.
        if (b.Name.empty()) {
            char name[16];
            std::snprintf(name, sizeof name, "Button%.2d", static_cast<int>(i));
            b.Name = name;
        }
    }
    return data;
}

void WritePrevMenu(TStream& s, const TPrevMenuData& data) {
    s.WriteBuffer(kMagic, kMagicSize);
    // Three ASCII digits, the form the reader's digit loop parses.
    s.WriteBuffer("106", 3);
    WriteInt32(s, data.Width);
    WriteInt32(s, data.Height);
    WriteInt32(s, static_cast<std::int32_t>(data.Buttons.size()));
    for (const TPrevMenuButton& b : data.Buttons) {
        WriteInt32(s, b.X);
        WriteInt32(s, b.Y);
        WriteString(s, b.Normal);
        WriteFlag(s, b.CaptureMask);
        WriteString(s, b.Name);
        for (const TField& f : kImages) WriteString(s, b.*f.Member);
        WriteInt32(s, b.PreviewX);
        WriteInt32(s, b.PreviewY);
        WriteString(s, b.Cursor);
        for (const TField& f : kSelected) WriteString(s, b.*f.Member);
        WriteInt32(s, b.Group);
        WriteString(s, b.SelectedHoverPreview);
        WriteString(s, b.DeselectPreview);
    }
}

}  // namespace vesk
