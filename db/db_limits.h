#pragma once

#include <cstdint>

namespace vesk {

// Bounds that keep a script, a damaged save or a huge text file from
// taking unbounded memory. Each is far above what a game keeps in a table.

// Longest string field, in bytes of text (its size in a record is one more).
constexpr std::int32_t kDBMaxFieldLength = 65535;
// Fields in one table; further header cells of a text file are ignored.
constexpr std::int32_t kDBMaxFields = 1024;
// Records in one table, and bytes of all its records together; an append
// beyond either is refused.
constexpr std::int32_t kDBMaxRecords = 1 << 20;
constexpr std::int64_t kDBMaxTableBytes = std::int64_t{64} << 20;
// Tables in the manager (so every saved scope loads again).
constexpr std::int32_t kDBMaxTables = 4096;
// Largest tab-separated file a table loads; a longer one is not read.
constexpr std::int64_t kDBMaxTsvBytes = std::int64_t{32} << 20;

}  // namespace vesk
