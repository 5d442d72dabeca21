/*
 * Serves the text of text insertion commands from a small two-level cache ordered by recency.
 * FindOrLoad keeps up to kPageLimit pages read through the page source, and each page keeps up to
 * kWordLimit parsed glyph lists keyed by command index. A hit moves the entry to the front. A miss
 * inserts at the front and drops whatever lies past the limit, so the least recently used goes
 * first. A returned glyph list is owned by the cache and lives until it is evicted or Clear runs.
 */
#include "script/mes_text_cache.h"

#include <algorithm>

#include "common/error.h"
#include "common/sjis.h"
#include "script/com_message.h"

namespace vesk {

namespace {

// Rotates the first match to index 0 and shifts the earlier items back one place: with [a,b,c] and
// c matching, the result is [c,a,b]. Returns null when nothing matches.
template <class T, class Pred>
T* MoveToFront(std::vector<T>& items, Pred pred) {
    const auto it = std::find_if(items.begin(), items.end(), pred);
    if (it == items.end()) return nullptr;
    std::rotate(items.begin(), it, it + 1);
    return &items.front();
}

}  // namespace

// Any exception from the page source counts as a missing page, so callers never see it.
bool TMesDataCacheList::PageExists(const std::string& page) {
    try {
        return pages_.PageExists(page);
    } catch (const std::exception&) {
        return false;
    }
}

TMesDataCacheList::TEntry* TMesDataCacheList::FindOrLoad(const std::string& page) {
    if (TEntry* e = MoveToFront(entries_, [&](const TEntry& e) { return SjisSameText(e.Page->Name, page); }))
        return e;
    // A page that cannot be read, or one too old to run, has no text here;
    // the game goes on.
    auto loaded = std::make_unique<TPage>(page);
    try {
        std::unique_ptr<TStream> s = pages_.OpenPage(page);
        // A failed load caches nothing, so the next request for the page tries again.
        if (!loaded->LoadFromStream(*s)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    entries_.insert(entries_.begin(), TEntry{std::move(loaded), {}});
    // Loading a fifth page drops the one at the back, together with all its glyph lists.
    if (entries_.size() > kPageLimit) entries_.resize(kPageLimit);
    return &entries_.front();
}

const TQsWord* TMesDataCacheList::CommandText(const std::string& page, int command) {
    TEntry* entry = FindOrLoad(page);
    if (!entry) return nullptr;
    if (TWord* w = MoveToFront(entry->Words, [&](const TWord& w) { return w.Command == command; }))
        return w->Engine.get();
    // An index outside the page, or a command that is not a text insertion, yields null and is not
    // cached.
    if (!entry->Page->Inside(command)) return nullptr;
    const auto* ins = dynamic_cast<const TComTextIns*>(&entry->Page->Command(command));
    if (!ins) return nullptr;
    auto engine = std::make_unique<TQsWord>();
    try {
        TMemoryStream s(std::vector<std::uint8_t>(ins->Text.begin(), ins->Text.end()));
        engine->AppendFromStream(s);
    } catch (const EStreamError&) {
        // A damaged list shows what could be read: nothing, as the engine
        // keeps its glyphs as they were.
    }
    // The engine is cached even when parsing stopped early, so a damaged list is not parsed again;
    // the seventeenth list pushes out the oldest.
    entry->Words.insert(entry->Words.begin(), TWord{command, std::move(engine)});
    if (entry->Words.size() > kWordLimit) entry->Words.resize(kWordLimit);
    return entry->Words.front().Engine.get();
}

}  // namespace vesk
