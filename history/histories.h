#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/registry/history_feed.h"
#include "components/registry/mesdata.h"
#include "text/qsword.h"
#include "values/sysvar_sources.h"

namespace vesk {

class TMesTextSource;
class TStream;
class TVeskHistoryFormat;
class TVeskMes;

// The history of one format: every page that message boxes showed with
// read tracking on, kept as references into the script. With a wrap width
// (the format was given a geometry) each page's text is laid out again at
// the format's geometry and kept as pieces in groups no taller than the
// format's height, and sizes are pixels; without one it is a list of
// references to the pages as they were shown, and sizes are entries.
class TVeskNewHistory {
public:
    TVeskNewHistory(TVeskHistoryFormat& format, TMesTextSource*& source);
    ~TVeskNewHistory();

    void Record(const TMesPageRecord& page);
    void Commit(const std::string& boxName);
    void Clear();
    // Pixels (laid-out form) or entries (reference form).
    std::int32_t Size() const;
    // Groups or entries.
    int Count() const;
    bool LaidOut() const { return engine_.WrapWidth != 0; }
    // Shows the window first … first + count of the history in the box.
    void Show(std::int32_t first, std::int32_t count, TVeskMes& box);

    // 0 means no limit; it counts groups or entries and is enforced at the
    // next commit.
    std::int32_t MaxCount = 0;
    const std::vector<THistoryOldData>& Entries() const { return entries_; }
    const std::vector<TVeskHistData>& Groups() const { return groups_; }

    void Save(TStream& s) const;
    // A damaged record raises EStreamError and leaves the history as it was.
    void Load(TStream& s, int version);

private:
    void CommitLaidOut();
    void CommitReference();
    // The page name that applies to entry index.
    std::string EntryName(int index) const;
    // The pieces of the window first … first + count, and the offset of the
    // first piece's top from first.
    std::int32_t SelectWindow(std::int32_t first, std::int32_t count, TVeskHistData& out) const;

    TVeskHistoryFormat& format_;
    TMesTextSource*& source_;
    // Only lays text out; its settings are the history's geometry.
    TQsWord engine_;
    std::vector<THistoryOldData> entries_;
    std::vector<TVeskHistData> groups_;
    // The page recorded last, until its box commits it.
    TMesPageRecord pending_;
};

// A named history format: the geometry its history lays text out at, and
// that history. A new or reset format has all six settings 0.
class TVeskHistoryFormat {
public:
    TVeskHistoryFormat(std::string name, TMesTextSource*& source);

    const std::string& Name() const { return name_; }
    TVeskNewHistory& History() { return *history_; }
    const TVeskNewHistory& History() const { return *history_; }
    void ResetSettings();

    std::int32_t FontHeight = 0, BorderWidth = 0, ShadowWidth = 0, Width = 0, Height = 0, LineSpacing = 0;

private:
    std::string name_;
    std::unique_ptr<TVeskNewHistory> history_;
};

// Every history format, in creation order; the default format "" always
// exists. Message boxes feed every format with every page they show.
class TVeskHistoryFormatManager final : public TMesHistoryFeed, public TSysHistorySource {
public:
    TVeskHistoryFormatManager();
    ~TVeskHistoryFormatManager() override;

    // Where the histories read the text of the pages back (not owned).
    void SetTextSource(TMesTextSource* source) { source_ = source; }

    // Back to the single empty default format.
    void Reset();
    // Names compare byte for byte.
    TVeskHistoryFormat* Find(const std::string& name) const;
    TVeskHistoryFormat& GetOrCreate(const std::string& name);
    // The format "", which always exists.
    TVeskHistoryFormat& Default() const { return *Find(std::string()); }
    int Count() const { return static_cast<int>(formats_.size()); }
    TVeskHistoryFormat& Format(int index) const { return *formats_.at(static_cast<std::size_t>(index)); }

    void Record(const TMesPageRecord& page) override;
    void Commit(const std::string& boxName) override;
    void ClearAll();

    // The default format's history, as the system variables see it.
    std::int32_t HistoryCount() override { return Default().History().Size(); }
    std::int32_t HistoryMaxCount() override { return Default().History().MaxCount; }
    void SetHistoryMaxCount(std::int32_t n) override { Default().History().MaxCount = n; }

    // The game record's part (versions from 135 on): every format with its
    // settings and history.
    void Save(TStream& s) const;
    // Reads a game record's part of the given version: from 135 on every
    // format; before, one history that becomes the default format's. A
    // damaged record raises EStreamError.
    void Load(TStream& s, int version);

private:
    TMesTextSource* source_ = nullptr;
    std::vector<std::unique_ptr<TVeskHistoryFormat>> formats_;
};

}  // namespace vesk
