/*
 * Reads and writes the status record in one fixed order (head, variables, read marks, tail,
 * tables); when reading, the head's version decides which of the later parts exist.
 */
#include "script/status_record.h"

#include <cstring>

#include "common/stream_io.h"
#include "components/registry/readlist.h"
#include "db/db_manager.h"
#include "values/param_collection.h"

namespace vesk {

std::int32_t ReadStatusHead(TStream& s) {
    const std::int64_t start = s.Position();
    char head[9] = {};
    if (s.Read(head, 9) != 9 || std::memcmp(head, "Status", 6) != 0) {
        s.SetPosition(start);
        return 0;
    }
    std::int32_t version = 0;
    // The three characters after "Status" are decimal digits: "Status103" gives 1, then 10, then
    // 103.
    for (int i = 6; i < 9; ++i) {
        if (head[i] < '0' || head[i] > '9') return 0;
        version = version * 10 + (head[i] - '0');
    }
    return version;
}

void TStatusTail::Keep(TStream& s, std::int32_t version) {
    // Records of version 100 or less, and records without a head (version 0), have no flag byte,
    // so none is read.
    imageFlag_ = version > 100 ? ReadByte(s) : 0;
}

void TStatusTail::Write(TStream& s) const { WriteByte(s, imageFlag_); }

void ReadStatusRecord(TStream& s, TParamCollection& vars, TVeskReadList& marks, TDBManager& tables,
                      TStatusTail& tail) {
    const std::int32_t version = ReadStatusHead(s);
    vars.LoadStatusSection(s);
    marks.LoadFromStream(s, version);
    tail.Keep(s, version);
    // Older records leave the tables as they were.
    if (version >= kStatusTables) tables.LoadScope(s, DB_SCOPE_STATUS);
}

void WriteStatusRecord(TStream& s, const TParamCollection& vars, const TVeskReadList& marks,
                       const TDBManager& tables, const TStatusTail& tail) {
    // kStatusVersion must stay at three digits, so that the head is the nine bytes ReadStatusHead
    // expects.
    const std::string head = "Status" + std::to_string(kStatusVersion);
    s.Write(head.data(), static_cast<std::int64_t>(head.size()));
    vars.SaveStatusSection(s);
    marks.SaveToStream(s);
    tail.Write(s);
    tables.SaveScope(s, DB_SCOPE_STATUS);
}

}  // namespace vesk
