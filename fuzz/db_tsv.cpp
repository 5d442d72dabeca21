// A script table loaded from arbitrary tab-separated text, as a script's
// text file would load it; then the table is searched and sorted by its
// fields and goes through its stored form and back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/stream.h"
#include "common/text_lines.h"
#include "db/db_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    const std::string text(reinterpret_cast<const char*>(data), size);
    TDBManager tables;
    tables.Add("t", DB_SCOPE_GAME);
    TDBCustomTable& t = *tables.ActiveTable();
    t.LoadFromTsv(SplitTextLines(text));

    const int fields = t.Fields().Count();
    TParamStr names;
    TParamStr values;
    TParamFlag descending;
    if (fields > 0) {
        names.SetDims({fields});
        values.SetDims({fields});
        descending.SetDims({fields});
        for (int i = 0; i < fields; ++i) {
            names.SetStrAt(i, t.Fields()[i].Name);
            std::string cell;
            if (t.GetStr(0, i, cell)) values.SetStrAt(i, cell);
            descending.SetBoolAt(i, i % 2 == 1);
        }
    }
    for (bool partial : {false, true})
        for (bool ignoreCase : {false, true}) {
            const auto found = t.Find(&names, partial, ignoreCase, &values);
            // The first record matches its own cells exactly, unless a
            // field name repeats and the key finds the earlier field.
            bool unique = true;
            for (int i = 0; i < fields; ++i) unique = unique && t.Fields().IndexOf(t.Fields()[i].Name) == i;
            if (!partial && unique && t.RecordCount() > 0 && fields > 0 && (found.empty() || found.front() != 0))
                std::abort();
        }
    t.Sort(names, descending);

    TMemoryStream saved;
    tables.SaveScope(saved, DB_SCOPE_GAME);
    TDBManager back;
    saved.SetPosition(0);
    back.LoadScope(saved, DB_SCOPE_GAME);
    TMemoryStream again;
    back.SaveScope(again, DB_SCOPE_GAME);
    if (again.AsString() != saved.AsString()) std::abort();
    return 0;
}
