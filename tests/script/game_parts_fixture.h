#pragma once

// What a game record is made of, as a running game holds it, for tests that
// write and read records without a player: a host that never quits, pages
// that all exist and are empty, and the parts.

#include "components/registry/vbaselist.h"
#include "components/registry/vport.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "script/callman.h"
#include "script/game_record.h"
#include "script/page.h"
#include "values/param_collection.h"

namespace vesk {

class TQuietHost final : public TScriptHost {
public:
    bool QuitRequested() const override { return quit_; }
    void SetQuitRequested(bool flag) override { quit_ = flag; }
    void PostClose() override {}
    std::uint32_t PlayClock() const override { return 0; }
    std::int32_t LastFrameMs() const override { return 16; }
    void ShowWarning(const std::string&) override {}

private:
    bool quit_ = false;
};

// Every page exists and is empty.
class TEmptyPages final : public TPageSource {
public:
    bool PageExists(const std::string&) override { return true; }
    std::unique_ptr<TStream> OpenPage(const std::string& name) override {
        auto s = std::make_unique<TMemoryStream>();
        TPage(name).SaveToStream(*s);
        s->SetPosition(0);
        return s;
    }
    void PageTooOld(const std::string&) override {}
};

// The parts of a game record, empty.
struct TGame {
    TGame() { TParamCollection::SetGlobal(&vars); }
    ~TGame() {
        registry.DestroyPending();
        TParamCollection::SetGlobal(nullptr);
    }
    TParamCollection vars;
    TVeskBaseList registry;
    TVeskComponentPort port{registry};
    TQuietHost host;
    TEmptyPages pages;
    TVeskHistoryFormatManager histories;
    TCallMan callMan{host, pages, port, vars};
    TDBManager tables;
    TGameParts Parts() { return TGameParts{registry, histories, callMan, vars, tables}; }
};

}  // namespace vesk
