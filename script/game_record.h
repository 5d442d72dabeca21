#pragma once

#include <cstdint>
#include <string>

#include "common/stream.h"

namespace vesk {

class TCallMan;
class TDBManager;
class TParamCollection;
class TVeskBaseList;
class TVeskHistoryFormatManager;

// A saved game ("GAMESAVEDATA" and the slot in "save.dat"): the version,
// the title, the resume place, the components, the message histories, the
// interpreter, the game's variables and the game's tables. Always written in the newest
// version; read in every version from the oldest on.
constexpr std::int32_t kGameRecordVersion = 138;
constexpr std::int32_t kOldestGameRecord = 107;
// The first version that holds the game's tables.
constexpr std::int32_t kGameRecordTables = 123;

// What a game record is made of and restored into.
struct TGameParts {
    TVeskBaseList& Registry;
    TVeskHistoryFormatManager& Histories;
    TCallMan& CallMan;
    TParamCollection& Vars;
    TDBManager& Tables;
};

struct TResumePlace {
    std::string Page;  // "" for none
    std::int32_t Index = 0;
};

void WriteGameRecord(TStream& s, TGameParts& parts, const std::string& title, const TResumePlace& resume);

// Restores a whole record. A record older than the oldest version, newer
// than this player's or damaged raises EStreamError; the game is then half
// restored and cannot go on.
void ReadGameRecord(TStream& s, TGameParts& parts);

// The version and title at the head of a record; raises EStreamError for a
// record too short to hold them.
std::int32_t ReadGameRecordHead(TStream& s, std::string& title);

}  // namespace vesk
