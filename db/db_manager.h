#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/stream.h"
#include "db/db_table.h"

namespace vesk {

// The record a direct access reaches: the table, its first matching record
// and the field.
struct TDBCell {
    TDBCustomTable* Table = nullptr;
    int Record = -1;
    int Field = -1;
};

// The scripts' tables, in creation order, and the active one most table
// functions work on. Table names are unique, ignoring case.
class TDBManager {
public:
    // The stored form of a scope.
    static constexpr std::int32_t kVersion = 100;

    TDBManager() = default;
    TDBManager(const TDBManager&) = delete;
    TDBManager& operator=(const TDBManager&) = delete;

    // Appends a new empty table and makes it active; its index, or -1 for
    // an empty name, one already used, or a manager at kDBMaxTables.
    int Add(const std::string& name, std::uint8_t scope);
    // Deletes the named table (nothing when there is none); the active
    // table stays active, or none is when it was the one deleted.
    void Delete(std::string_view name);
    int IndexOf(std::string_view name) const;
    TDBCustomTable* Find(std::string_view name) const;
    TDBCustomTable* ActiveTable() const;
    int Active() const { return active_; }
    bool SetActive(std::string_view name);
    int Count() const { return static_cast<int>(tables_.size()); }
    TDBCustomTable& Table(int i) const { return *tables_[static_cast<std::size_t>(i)]; }

    // The first record of the named table matching the keys, with the
    // named field; nullopt when the table, a matching record or the field
    // is missing.
    std::optional<TDBCell> FindIn(std::string_view table, const TCustomParam* names, bool partial, bool ignoreCase,
                                  const TCustomParam* values, std::string_view field) const;
    // Replaces the target's fields and records with the active table's
    // fields and the listed records of it. False without an active table,
    // or when the target is missing or is the active table.
    bool CopyTo(std::string_view target, const std::vector<std::int32_t>& records);
    // Appends the listed records of the source (which may be the active
    // table itself) to the active table. False without an active table, or
    // when the source is missing or its fields differ.
    bool InsertFrom(std::string_view source, const std::vector<std::int32_t>& records);

    // The tables of one scope with the manager's version, and for the game
    // scope the active table's name.
    void SaveScope(TStream& s, std::uint8_t scope) const;
    // Replaces the tables of the scope with stored ones. A damaged stream
    // raises EStreamError and leaves the tables as they were.
    void LoadScope(TStream& s, std::uint8_t scope);

    // No active table, and every game table gone (the Reset command).
    void ResetGame();
    // Every table gone.
    void Clear();

private:
    std::vector<std::unique_ptr<TDBCustomTable>> tables_;
    int active_ = -1;
};

}  // namespace vesk
