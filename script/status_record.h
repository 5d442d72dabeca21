#pragma once

#include <cstdint>
#include <string>

#include "common/stream.h"

namespace vesk {

class TDBManager;
class TParamCollection;
class TVeskReadList;

// The "STATUSSAVEDATA" entry of "save.dat": the data that survives every
// game. After a nine-byte head ("Status" and the version in three digits)
// come the status variables, the read marks, the layered-image collection
// and the status tables.
constexpr std::int32_t kStatusVersion = 103;

// Reads the head: the version, or 0 for a record without head (then the
// stream is back at its start). A head whose digits are no number gives 0.
std::int32_t ReadStatusHead(TStream& s);

// The part after the read marks whose owner this player does not keep: the
// layered-image collection's flag (one byte, from version 101 on). A record
// read at start-up keeps it, so that writing it back at close loses nothing
// a fuller player stored; without one it is written off.
class TStatusTail {
public:
    // Reads the flag byte of a record of version, when it has one.
    void Keep(TStream& s, std::int32_t version);
    void Write(TStream& s) const;

private:
    std::uint8_t imageFlag_ = 0;
};

// The first version whose record holds the status tables.
constexpr std::int32_t kStatusTables = 103;

// Reads a whole record into the status variables, the read marks, the tail
// and (from version 103 on) the status tables. A damaged record raises
// EStreamError; read marks and tables are then left as they were.
void ReadStatusRecord(TStream& s, TParamCollection& vars, TVeskReadList& marks, TDBManager& tables,
                      TStatusTail& tail);

// A fresh record of the current version.
void WriteStatusRecord(TStream& s, const TParamCollection& vars, const TVeskReadList& marks,
                       const TDBManager& tables, const TStatusTail& tail);

}  // namespace vesk
