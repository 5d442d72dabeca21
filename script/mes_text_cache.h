#pragma once

#include <memory>
#include <string>
#include <vector>

#include "components/registry/mes_text_source.h"
#include "script/page.h"
#include "script/script_host.h"
#include "text/qsword.h"

namespace vesk {

// The text of text insertions as message boxes and the message history
// read it again: a few script pages, loaded apart from the interpreter's
// own cache, each with the parsed glyph lists of its most recently used
// text insertions. Most recently used first on both levels.
class TMesDataCacheList final : public TMesTextSource {
public:
    static constexpr std::size_t kPageLimit = 4;
    static constexpr std::size_t kWordLimit = 16;

    explicit TMesDataCacheList(TPageSource& pages) : pages_(pages) {}

    bool PageExists(const std::string& page) override;
    const TQsWord* CommandText(const std::string& page, int command) override;
    void Clear() { entries_.clear(); }

private:
    struct TWord {
        int Command = 0;
        std::unique_ptr<TQsWord> Engine;
    };
    struct TEntry {
        std::unique_ptr<TPage> Page;
        std::vector<TWord> Words;
    };
    TEntry* FindOrLoad(const std::string& page);

    TPageSource& pages_;
    std::vector<TEntry> entries_;
};

}  // namespace vesk
