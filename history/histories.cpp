/*
 * Keeps the message-box history once for each named format, and writes it into and reads it from
 * game records. Message boxes call the manager's Record and then Commit, and the manager passes
 * both on to every format's history. Each history holds the recorded page as pending until a
 * Commit from the same box files it, in one of two forms. When its engine has a wrap width it lays
 * the page out again into pieces grouped by height. Otherwise it adds a reference entry. Show
 * copies a window of either form into a box's message data. Save and Load use one field order.
 */
#include "history/histories.h"

#include <algorithm>

#include "common/error.h"
#include "common/sjis.h"
#include "common/stream_io.h"
#include "common/text_lines.h"
#include "components/kinds/vmes.h"
#include "components/registry/mes_text_source.h"

namespace vesk {

namespace {

// Record versions from which the history holds these parts.
constexpr int kRowFormVersion = 113;     // entries as rows; the laid-out part
constexpr int kVarTextVersion = 124;     // variable texts
constexpr int kFormatsVersion = 135;     // every format, not one history

// The smallest stored entry: an empty name and four integers.
constexpr std::int64_t kMinEntryBytes = 4 * 5;
// Lower bounds on the bytes a stored group and a stored format take, passed to CheckCount with
// each count read; a format is at least an empty name and its six settings.
constexpr std::int64_t kMinGroupBytes = 4 * 2;
constexpr std::int64_t kMinFormatBytes = 4 * 7;

// Writes the six geometry settings in the order ReadSettings reads them back.
void WriteSettings(TStream& s, const TQsWordSettings& e) {
    for (std::int32_t v : {e.DefaultSize, e.DefaultBorderWidth, e.DefaultShadowWidth, e.WrapWidth, e.PageHeight,
                           e.LineSpacing})
        WriteInt32(s, v);
}

void ReadSettings(TStream& s, TQsWordSettings& e) {
    for (std::int32_t* v : {&e.DefaultSize, &e.DefaultBorderWidth, &e.DefaultShadowWidth, &e.WrapWidth,
                            &e.PageHeight, &e.LineSpacing})
        *v = ReadInt32(s);
}

}  // namespace

// ---- One history. ----

TVeskNewHistory::TVeskNewHistory(TVeskHistoryFormat& format, TMesTextSource*& source)
    : format_(format), source_(source) {}

TVeskNewHistory::~TVeskNewHistory() = default;

// Each call overwrites the pending page, so only the last page recorded before its box commits is
// kept.
void TVeskNewHistory::Record(const TMesPageRecord& page) {
    pending_.PageName = page.PageName;
    pending_.CommandIndex = page.CommandIndex;
    pending_.Start = page.Start;
    pending_.End = page.End;
    pending_.VarText = page.VarText;
    pending_.BoxName = page.BoxName;
    // Box size and page index are taken only for a format with no font height; other formats keep
    // the pending values they had.
    if (format_.FontHeight == 0) {
        pending_.BoxWidth = page.BoxWidth;
        pending_.BoxHeight = page.BoxHeight;
        pending_.PageIndex = page.PageIndex;
    }
    // All groups of a history share one geometry: the format's settings
    // are taken only while there are none.
    if (groups_.empty()) {
        // WrapWidth is what LaidOut tests, so a history with no groups changes form whenever its
        // format's Width changes between zero and nonzero.
        engine_.DefaultSize = format_.FontHeight;
        engine_.DefaultBorderWidth = format_.BorderWidth;
        engine_.DefaultShadowWidth = format_.ShadowWidth;
        engine_.WrapWidth = format_.Width;
        engine_.PageHeight = format_.Height;
        engine_.LineSpacing = format_.LineSpacing;
    }
}

// Only the box that recorded the pending page can commit it; a commit from another box, or with
// nothing pending, is ignored and the page stays pending.
void TVeskNewHistory::Commit(const std::string& boxName) {
    if (pending_.PageName.empty() || pending_.BoxName != boxName) return;
    if (LaidOut()) CommitLaidOut();
    else CommitReference();
}

void TVeskNewHistory::CommitLaidOut() {
    // With no text source, or a page the source no longer has, the pending page is dropped.
    if (!source_ || !source_->PageExists(pending_.PageName)) {
        pending_.PageName.clear();
        return;
    }
    // A command that is not (or no longer) a text insertion records
    // nothing, and the page stays pending.
    const TQsWord* text = source_->CommandText(pending_.PageName, pending_.CommandIndex);
    if (!text) return;
    engine_.Clear();
    engine_.AppendCopies(*text, 0, -1);
    engine_.NameValues = SplitTextLines(pending_.VarText);
    // Start and End are text positions and are turned into glyph indices. A Start with no glyph
    // (first < 0) adds no pieces, but the page is still cleared from pending.
    const int first = engine_.GlyphAtTextPosition(pending_.Start);
    if (first >= 0) {
        // A negative End passes -1 to ExpandVars in place of a glyph index.
        engine_.ExpandVars(first, pending_.End < 0 ? -1 : engine_.GlyphAtTextPosition(pending_.End));
        TWdPageList pages;
        engine_.Layout(pages, first, pending_.End);
        for (const auto& page : pages) {
            // A piece's height includes the line spacing: with LineSpacing 4, a laid-out page 96
            // high counts 100. With PageHeight 400 and a last group totalling 350, that piece
            // needs 450 and starts a new group.
            const std::int32_t h = page->Height() + engine_.LineSpacing;
            const std::int32_t s = page->FirstTextPosition(), e = page->LastTextPosition();
            // A piece taller than the page starts a group of its own.
            if (groups_.empty() || engine_.PageHeight < h + groups_.back().Total()) groups_.emplace_back();
            // Add takes the end position before the start; SelectWindow passes them back in the
            // same order.
            groups_.back().Add(pending_.PageName, pending_.CommandIndex, pending_.VarText, h, e, s);
        }
    }
    // The engine is emptied after each commit, and only its settings carry over.
    engine_.Clear();
    while (MaxCount > 0 && Count() > MaxCount) groups_.erase(groups_.begin());
    pending_.PageName.clear();
}

// Reference entries store a name only when it differs from the entry before. An entry's name is
// therefore the nearest non-empty name at or before it. An index past the end uses the last entry,
// and an empty list gives an empty name.
std::string TVeskNewHistory::EntryName(int index) const {
    for (int i = std::min(index, static_cast<int>(entries_.size()) - 1); i >= 0; --i)
        if (!entries_[std::size_t(i)].PageName.empty()) return entries_[std::size_t(i)].PageName;
    return {};
}

void TVeskNewHistory::CommitReference() {
    THistoryOldData e;
    // In this form Count() is the number of entries, so this compares with the name that applies
    // to the last entry; a repeat of the same page is stored with an empty name.
    const bool same = !entries_.empty() && SjisSameText(pending_.PageName, EntryName(Count() - 1));
    if (!same) e.PageName = pending_.PageName;
    e.CommandIndex = pending_.CommandIndex;
    e.PageIndex = pending_.PageIndex;
    e.BoxWidth = pending_.BoxWidth;
    e.BoxHeight = pending_.BoxHeight;
    entries_.push_back(std::move(e));
    // With MaxCount 2 and entries A, "", B, the empty entry first becomes A and then A is dropped,
    // which leaves A, B.
    while (MaxCount > 0 && Count() > MaxCount) {
        // The entry after the oldest inherits its name when it has none.
        if (entries_.size() > 1 && entries_[1].PageName.empty()) entries_[1].PageName = entries_[0].PageName;
        entries_.erase(entries_.begin());
    }
    pending_.PageName.clear();
}

// MaxCount, the engine's settings and the pending page's other fields are kept; with the name
// cleared, no commit files anything.
void TVeskNewHistory::Clear() {
    entries_.clear();
    groups_.clear();
    pending_.PageName.clear();
    pending_.VarText.clear();
    engine_.Clear();
}

// Group totals are summed in 64 bits and clamped into the 32-bit range.
std::int32_t TVeskNewHistory::Size() const {
    if (!LaidOut()) return Count();
    std::int64_t total = 0;
    for (const TVeskHistData& g : groups_) total += g.Total();
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, INT32_MIN, INT32_MAX));
}

int TVeskNewHistory::Count() const {
    return static_cast<int>(LaidOut() ? groups_.size() : entries_.size());
}

std::int32_t TVeskNewHistory::SelectWindow(std::int32_t first, std::int32_t count, TVeskHistData& out) const {
    out.Clear();
    // The window's bottom, in 64 bits so that first + count cannot overflow.
    const std::int64_t window = std::int64_t{first} + count;
    std::int64_t before = 0;  // the totals of the groups before g
    std::size_t g1 = 0;
    while (g1 < groups_.size() && before + groups_[g1].Total() <= first) before += groups_[g1++].Total();
    // When first is at or past the total height, nothing is shown, out stays empty and the offset
    // is 0.
    if (g1 == groups_.size()) return 0;

    // The first piece whose bottom passes first, and its top against first.
    const TVeskHistData& start = groups_[g1];
    std::int64_t run = before;
    int p1 = 0;
    for (; p1 < start.Count(); ++p1) {
        run += start.Piece(p1).Height;
        if (run > first) break;
    }
    p1 = std::min(p1, start.Count() - 1);
    // For groups totalling 100 and 100, where the second has pieces 40 and 60, and first 130: the
    // first group is skipped, run reaches 140 at piece 0, and the offset is 140 - 40 - 130 = -30.
    // An empty group gives p1 -1 and subtracts no height.
    const std::int64_t offset = run - (p1 >= 0 ? start.Piece(p1).Height : 0) - first;

    // The last group and piece that reach the window's bottom.
    std::size_t g2 = g1;
    std::int64_t before2 = before;
    while (g2 + 1 < groups_.size() && before2 + groups_[g2].Total() < window) before2 += groups_[g2++].Total();
    const TVeskHistData& end = groups_[g2];
    // The end group is found the way the start group is, but it stops at the window's bottom and
    // never moves past the last group.
    run = before2;
    int p2 = 0;
    for (; p2 < end.Count(); ++p2) {
        run += end.Piece(p2).Height;
        // A piece ending exactly at the window's bottom is the last one taken, and the piece after
        // it is left out.
        if (run >= window) break;
    }
    p2 = std::min(p2, end.Count() - 1);

    for (std::size_t g = g1; g <= g2; ++g) {
        const TVeskHistData& group = groups_[g];
        const int from = g == g1 ? p1 : 0, to = g == g2 ? p2 : group.Count() - 1;
        for (int p = std::max(from, 0); p <= to; ++p) {
            const TVeskHistData::TPiece& piece = group.Piece(p);
            out.Add(group.NameOf(p), piece.CommandIndex, piece.VarText, piece.Height, piece.End, piece.Start);
        }
    }
    // The offset is never positive: the first piece starts at or above the window's top.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(offset, INT32_MIN, 0));
}

// Read tracking is switched to history mode before the box's data is replaced and rebuilt. After
// the rebuild the box is moved to index 0.
void TVeskNewHistory::Show(std::int32_t first, std::int32_t count, TVeskMes& box) {
    box.SetReadTracking(kReadShowingHistory);
    TVeskNewMesData& data = box.MesData();
    if (LaidOut()) {
        const std::int32_t offset = SelectWindow(first, count, data.Pieces());
        // The laid-out window's offset is passed to the box as a layout parameter, and the box's
        // packing setting is kept.
        box.SetLayoutParams(box.LayoutPacked(), offset);
    } else {
        data.Entries().clear();
        for (std::int64_t i = first; i < std::int64_t{first} + count && i < Count(); ++i) {
            THistoryOldData e = entries_[std::size_t(i)];
            // The box sees only the window, so each copied entry gets the name that applies to it
            // in full.
            e.PageName = EntryName(static_cast<int>(i));
            data.Entries().push_back(std::move(e));
        }
        box.SetOffsetY(0);
    }
    box.RebuildFromMesData(true);
    box.SetIndex(0);
}

// Entries are written even in laid-out form, and groups even in reference form, so a record keeps
// both.
void TVeskNewHistory::Save(TStream& s) const {
    WriteInt32(s, static_cast<std::int32_t>(entries_.size()));
    for (const THistoryOldData& e : entries_) {
        WriteString(s, e.PageName);
        for (std::int32_t v : {e.CommandIndex, e.PageIndex, e.BoxWidth, e.BoxHeight}) WriteInt32(s, v);
    }
    WriteString(s, pending_.PageName);
    WriteInt32(s, pending_.CommandIndex);
    WriteInt32(s, pending_.PageIndex);
    WriteInt32(s, pending_.BoxWidth);
    WriteInt32(s, pending_.BoxHeight);
    WriteString(s, pending_.BoxName);
    WriteInt32(s, MaxCount);
    WriteSettings(s, engine_);
    WriteInt32(s, pending_.Start);
    WriteInt32(s, pending_.End);
    WriteInt32(s, static_cast<std::int32_t>(groups_.size()));
    for (const TVeskHistData& g : groups_) g.Save(s);
    WriteString(s, pending_.VarText);
}

void TVeskNewHistory::Load(TStream& s, int version) {
    // Records older than kRowFormVersion begin with a string that is read and thrown away.
    if (version < kRowFormVersion) (void)ReadString(s);
    std::vector<THistoryOldData> entries;
    if (version >= kRowFormVersion) {
        const std::int32_t n = ReadInt32(s);
        CheckCount(s, n, kMinEntryBytes);
        entries.resize(static_cast<std::size_t>(n));
        for (THistoryOldData& e : entries) {
            e.PageName = ReadString(s);
            e.CommandIndex = ReadInt32(s);
            e.PageIndex = ReadInt32(s);
            e.BoxWidth = ReadInt32(s);
            e.BoxHeight = ReadInt32(s);
        }
    } else {
        entries = ReadReferenceColumns(s);
    }
    TMesPageRecord pending;
    pending.PageName = ReadString(s);
    pending.CommandIndex = ReadInt32(s);
    pending.PageIndex = ReadInt32(s);
    pending.BoxWidth = ReadInt32(s);
    pending.BoxHeight = ReadInt32(s);
    pending.BoxName = ReadString(s);
    std::int32_t maxCount = 0;
    // Settings start from the current engine's. A record older than kRowFormVersion therefore
    // keeps the current geometry and sets MaxCount to 0.
    TQsWordSettings settings = engine_;
    std::vector<TVeskHistData> groups;
    if (version >= kRowFormVersion) {
        maxCount = ReadInt32(s);
        ReadSettings(s, settings);
        pending.Start = ReadInt32(s);
        pending.End = ReadInt32(s);
        const std::int32_t count = ReadInt32(s);
        CheckCount(s, count, kMinGroupBytes);
        groups.resize(static_cast<std::size_t>(count));
        for (TVeskHistData& g : groups) g.Load(s, version);
    }
    if (version >= kVarTextVersion) pending.VarText = ReadString(s);

    // Everything is read into locals first, and members change only after the whole record has
    // been read.
    entries_ = std::move(entries);
    pending_ = std::move(pending);
    MaxCount = maxCount;
    engine_.Clear();
    // Only the TQsWordSettings part of the engine is overwritten, after Clear has emptied it.
    static_cast<TQsWordSettings&>(engine_) = settings;
    groups_ = std::move(groups);
}

// ---- Formats. ----

TVeskHistoryFormat::TVeskHistoryFormat(std::string name, TMesTextSource*& source)
    : name_(std::move(name)), history_(std::make_unique<TVeskNewHistory>(*this, source)) {}

// With all six at 0 the history falls back to reference form at its next Record while it has no
// groups, and Record keeps box sizes again.
void TVeskHistoryFormat::ResetSettings() { FontHeight = BorderWidth = ShadowWidth = Width = Height = LineSpacing = 0; }

// Reset in the constructor makes the default format exist from the start.
TVeskHistoryFormatManager::TVeskHistoryFormatManager() { Reset(); }
TVeskHistoryFormatManager::~TVeskHistoryFormatManager() = default;

// Drops every format together with its history and leaves one fresh default format.
void TVeskHistoryFormatManager::Reset() {
    formats_.clear();
    formats_.push_back(std::make_unique<TVeskHistoryFormat>(std::string(), source_));
}

// Linear search; the first format with the name wins.
TVeskHistoryFormat* TVeskHistoryFormatManager::Find(const std::string& name) const {
    for (const auto& f : formats_)
        if (f->Name() == name) return f.get();
    return nullptr;
}

TVeskHistoryFormat& TVeskHistoryFormatManager::GetOrCreate(const std::string& name) {
    if (TVeskHistoryFormat* f = Find(name)) return *f;
    formats_.push_back(std::make_unique<TVeskHistoryFormat>(name, source_));
    return *formats_.back();
}

// Every format records every page, in creation order.
void TVeskHistoryFormatManager::Record(const TMesPageRecord& page) {
    for (const auto& f : formats_) f->History().Record(page);
}

void TVeskHistoryFormatManager::Commit(const std::string& boxName) {
    for (const auto& f : formats_) f->History().Commit(boxName);
}

void TVeskHistoryFormatManager::ClearAll() {
    for (const auto& f : formats_) f->History().Clear();
}

// Writes the count, then each format's name, its six settings and its history, in the order Load
// reads from kFormatsVersion on.
void TVeskHistoryFormatManager::Save(TStream& s) const {
    WriteInt32(s, Count());
    for (const auto& f : formats_) {
        WriteString(s, f->Name());
        for (std::int32_t v : {f->FontHeight, f->BorderWidth, f->ShadowWidth, f->Width, f->Height, f->LineSpacing})
            WriteInt32(s, v);
        f->History().Save(s);
    }
}

void TVeskHistoryFormatManager::Load(TStream& s, int version) {
    // An older record holds a single history. All formats are replaced by a fresh default format,
    // and that format loads the history.
    if (version < kFormatsVersion) {
        Reset();
        formats_.front()->History().Load(s, version);
        return;
    }
    const std::int32_t n = ReadInt32(s);
    CheckCount(s, n, kMinFormatBytes);
    std::vector<std::unique_ptr<TVeskHistoryFormat>> formats;
    for (std::int32_t i = 0; i < n; ++i) {
        // A format's settings are read before its history, but the history loads its own saved
        // engine geometry.
        auto f = std::make_unique<TVeskHistoryFormat>(ReadString(s), source_);
        for (std::int32_t* v : {&f->FontHeight, &f->BorderWidth, &f->ShadowWidth, &f->Width, &f->Height,
                                &f->LineSpacing})
            *v = ReadInt32(s);
        f->History().Load(s, version);
        formats.push_back(std::move(f));
    }
    // The default format always exists, even when a record lacks it.
    if (std::none_of(formats.begin(), formats.end(), [](const auto& f) { return f->Name().empty(); }))
        formats.insert(formats.begin(), std::make_unique<TVeskHistoryFormat>(std::string(), source_));
    // The formats are replaced only after every one of them has been read.
    formats_ = std::move(formats);
}

}  // namespace vesk
