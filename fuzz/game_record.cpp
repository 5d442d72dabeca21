// A saved game read from arbitrary bytes into a fresh registry, history,
// interpreter and variable table; whatever was restored must write back as
// a record again. The pages are those of the seed games' records, which
// are not at hand, so records that name a current page end there.
#include <cstddef>
#include <cstdint>

#include "common/error.h"
#include "common/stream.h"
#include "components/registry/vbaselist.h"
#include "components/registry/vport.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "script/callman.h"
#include "script/game_record.h"
#include "values/param_collection.h"

namespace {

class TFuzzHost final : public vesk::TScriptHost {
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

class TNoPages final : public vesk::TPageSource {
public:
    bool PageExists(const std::string&) override { return false; }
    std::unique_ptr<vesk::TStream> OpenPage(const std::string& name) override {
        throw vesk::EStreamError(name + ": no page");
    }
    void PageTooOld(const std::string&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    TParamCollection vars;
    TParamCollection* const previous = TParamCollection::Global();
    TParamCollection::SetGlobal(&vars);
    {
        TVeskBaseList registry;
        TVeskComponentPort port(registry);
        TFuzzHost host;
        TNoPages pages;
        TVeskHistoryFormatManager histories;
        TCallMan callMan(host, pages, port, vars);
        TDBManager tables;
    TGameParts parts{registry, histories, callMan, vars, tables};
        TConstMemoryStream in(data, static_cast<std::int64_t>(size));
        try {
            ReadGameRecord(in, parts);
        } catch (const EVeskError&) {
        }
        TMemoryStream out;
        WriteGameRecord(out, parts, "again", {});
        out.SetPosition(0);
        try {
            ReadGameRecord(out, parts);
        } catch (const EVeskError&) {
        }
        registry.DestroyPending();
    }
    TParamCollection::SetGlobal(previous);
    return 0;
}
