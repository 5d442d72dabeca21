// The stored tables of a scope read from arbitrary bytes, as a saved game
// or the status data holds them: a damaged scope raises and changes
// nothing; one that loads is written back and read again to the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "common/error.h"
#include "common/stream.h"
#include "db/db_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    for (std::uint8_t scope : {DB_SCOPE_GAME, DB_SCOPE_STATUS}) {
        // The table of the other scope is there on both sides of the round
        // trip, as the status tables are when a game is loaded: the game
        // scope may name it as the active table.
        const std::uint8_t otherScope = scope == DB_SCOPE_GAME ? DB_SCOPE_STATUS : DB_SCOPE_GAME;
        TDBManager tables;
        tables.Add("other", otherScope);
        TConstMemoryStream in(data, static_cast<std::int64_t>(size));
        try {
            tables.LoadScope(in, scope);
        } catch (const EVeskError&) {
            if (tables.Count() != 1 || tables.Table(0).Name() != "other") std::abort();
            continue;
        }
        TMemoryStream saved;
        tables.SaveScope(saved, scope);
        TDBManager back;
        back.Add("other", otherScope);
        saved.SetPosition(0);
        back.LoadScope(saved, scope);
        TMemoryStream again;
        back.SaveScope(again, scope);
        if (again.AsString() != saved.AsString()) std::abort();
        // The loaded tables take a sort, a search and a cursor walk.
        for (int i = 0; i < back.Count(); ++i) {
            TDBCustomTable& t = back.Table(i);
            if (t.Scope() != scope) continue;
            TParamStr names;
            names.SetDims({t.Fields().Count() + 1});
            for (int f = 0; f < t.Fields().Count(); ++f) names.SetStrAt(f, t.Fields()[f].Name);
            TParamFlag descending;
            descending.SetDims({names.Count()});
            t.Sort(names, descending);
            t.Find(&names, true, true, &names);
            for (bool more = t.First(); more; more = t.Next()) {
                std::string s;
                t.GetStr(t.CurrentIndex(), 0, s);
            }
        }
    }
    return 0;
}
