// The status data read from arbitrary bytes, both as a bare status record
// and as a whole "save.dat": the archive's directory, the save list made of
// the game records' heads, and the status record inside, as the project
// reads them at start.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/vrcollection.h"
#include "common/error.h"
#include "common/stream.h"
#include "components/registry/readlist.h"
#include "db/db_manager.h"
#include "script/save_file.h"
#include "script/status_record.h"
#include "values/param_collection.h"

namespace {

void ReadAndWriteBack(vesk::TStream& s) {
    vesk::TParamCollection vars;
    vesk::TVeskReadList marks;
    vesk::TDBManager tables;
    vesk::TStatusTail tail;
    try {
        vesk::ReadStatusRecord(s, vars, marks, tables, tail);
        vesk::TMemoryStream out;
        vesk::WriteStatusRecord(out, vars, marks, tables, tail);
    } catch (const vesk::EVeskError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vesk;
    {
        TMemoryStream s;
        s.Write(data, static_cast<std::int64_t>(size));
        s.SetPosition(0);
        ReadAndWriteBack(s);
    }
    auto file = std::make_unique<TMemoryStream>();
    file->Write(data, static_cast<std::int64_t>(size));
    file->SetPosition(0);
    TVrFileCollection save;
    try {
        save.OpenStream(std::move(file));
    } catch (const EVeskError&) {
        return 0;
    }
    ReadSaveList(save);
    try {
        TMemoryStream s;
        save.ReadEntry("STATUSSAVEDATA", s);
        ReadAndWriteBack(s);
    } catch (const EVeskError&) {
    }
    return 0;
}
