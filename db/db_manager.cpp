/*
 * Keeps the scripts' tables in one owning vector and tracks the active one by index. Every change
 * to the vector therefore recomputes or resets that index. Lookups go by name through IndexOf,
 * using SjisSameText. Copies move raw record bytes between tables whose field layouts are equal.
 * Saving and loading work per scope: a scope's tables are written after a version and a count. A
 * load parses everything into a side list before it replaces that scope's tables.
 */
#include "db/db_manager.h"

#include <algorithm>
#include <cstring>

#include "common/error.h"
#include "common/sjis.h"
#include "common/stream_io.h"
#include "db/db_limits.h"

namespace vesk {

int TDBManager::Add(const std::string& name, std::uint8_t scope) {
    // The duplicate test ignores case, so adding "Items" beside "ITEMS" gives -1.
    if (name.empty() || Count() >= kDBMaxTables || IndexOf(name) >= 0) return -1;
    tables_.push_back(std::make_unique<TDBTable>(name, scope));
    active_ = Count() - 1;
    return active_;
}

void TDBManager::Delete(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) return;
    // Erasing shifts later indices, so the active table is remembered by name and found again.
    // With A, B, C and C active at 2, deleting A leaves C active at 1. Deleting C itself leaves
    // none active.
    const std::string active = active_ >= 0 ? Table(active_).Name() : std::string();
    const bool hadActive = active_ >= 0;
    tables_.erase(tables_.begin() + i);
    active_ = hadActive ? IndexOf(active) : -1;
}

int TDBManager::IndexOf(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SjisSameText(Table(i).Name(), name)) return i;
    return -1;
}

TDBCustomTable* TDBManager::Find(std::string_view name) const {
    const int i = IndexOf(name);
    return i < 0 ? nullptr : &Table(i);
}

TDBCustomTable* TDBManager::ActiveTable() const {
    // active_ is also checked against Count, so an index past the end gives null rather than a bad
    // reference.
    return active_ >= 0 && active_ < Count() ? &Table(active_) : nullptr;
}

bool TDBManager::SetActive(std::string_view name) {
    const int i = IndexOf(name);
    if (i < 0) return false;
    active_ = i;
    return true;
}

std::optional<TDBCell> TDBManager::FindIn(std::string_view table, const TCustomParam* names, bool partial,
                                          bool ignoreCase, const TCustomParam* values,
                                          std::string_view field) const {
    TDBCustomTable* t = Find(table);
    if (!t) return std::nullopt;
    const std::vector<std::int32_t> found = t->Find(names, partial, ignoreCase, values);
    if (found.empty()) return std::nullopt;
    const int f = t->Fields().IndexOf(field);
    if (f < 0) return std::nullopt;
    // Only the first match is used; later matching records are never reached by a direct access.
    return TDBCell{t, found.front(), f};
}

bool TDBManager::CopyTo(std::string_view target, const std::vector<std::int32_t>& records) {
    TDBCustomTable* active = ActiveTable();
    TDBCustomTable* to = Find(target);
    // The target is cleared before the source is read. A copy onto the active table would wipe its
    // own records, so that case is refused.
    if (!active || !to || to == active) return false;
    to->ClearAll();
    to->Fields().AssignFrom(active->Fields());
    const std::size_t size = static_cast<std::size_t>(active->Fields().RecordSize());
    for (std::int32_t r : records) {
        const std::uint8_t* from = active->RecordAt(r);
        // A record index outside the source, or an append refused at the table limits, skips that
        // record and the copy goes on.
        if (!from || !to->Append()) continue;
        if (size) std::memcpy(to->CurrentRecord(), from, size);
    }
    return true;
}

bool TDBManager::InsertFrom(std::string_view source, const std::vector<std::int32_t>& records) {
    TDBCustomTable* active = ActiveTable();
    TDBCustomTable* from = Find(source);
    if (!active || !from || !from->Fields().Equals(active->Fields())) return false;
    const std::size_t size = static_cast<std::size_t>(active->Fields().RecordSize());
    std::vector<std::uint8_t> copy(size);
    for (std::int32_t r : records) {
        const std::uint8_t* bytes = from->RecordAt(r);
        if (!bytes) continue;
        // Through a copy: the source may be the table that grows.
        if (size) std::memcpy(copy.data(), bytes, size);
        // Once an append is refused, the loop stops with the records so far kept, and the call
        // still answers true.
        if (!active->Append()) break;
        if (size) std::memcpy(active->CurrentRecord(), copy.data(), size);
    }
    return true;
}

void TDBManager::SaveScope(TStream& s, std::uint8_t scope) const {
    WriteInt32(s, kVersion);
    const auto count = std::count_if(tables_.begin(), tables_.end(),
                                     [scope](const auto& t) { return t->Scope() == scope; });
    // The count covers only this scope's tables, the same ones the loop below writes.
    WriteInt32(s, static_cast<std::int32_t>(count));
    for (const auto& t : tables_) {
        if (t->Scope() != scope) continue;
        WriteByte(s, t->TableKind());
        t->SaveToStream(s);
    }
    if (scope == DB_SCOPE_GAME) {
        const TDBCustomTable* active = ActiveTable();
        // The name is written even when the active table belongs to the other scope. Without an
        // active table it is empty, and LoadScope then sets none.
        WriteString(s, active ? active->Name() : std::string());
    }
}

void TDBManager::LoadScope(TStream& s, std::uint8_t scope) {
    const std::int32_t version = ReadInt32(s);
    if (version != kVersion) throw EStreamError("table data of version " + std::to_string(version));
    const std::int32_t count = ReadInt32(s);
    if (count > kDBMaxTables) throw EStreamError("too many tables");
    // Each table takes at least its kind byte and four counts.
    CheckCount(s, count, 1 + 4 + 1 + 4 + 4 + 4);
    std::vector<std::unique_ptr<TDBCustomTable>> loaded;
    for (std::int32_t i = 0; i < count; ++i) {
        // Only kind 0 is read back, and it is always built as a TDBTable.
        if (ReadByte(s) != 0) throw EStreamError("unknown table kind");
        auto t = std::make_unique<TDBTable>(std::string(), scope);
        t->LoadFromStream(s);
        // The scope byte read with the table must agree with the scope being loaded.
        if (t->Scope() != scope || t->Name().empty()) throw EStreamError("table of another scope or without name");
        loaded.push_back(std::move(t));
    }
    std::string activeName;
    if (scope == DB_SCOPE_GAME) activeName = ReadString(s);

    // Read whole: now the scope's tables are replaced.
    std::erase_if(tables_, [scope](const auto& t) { return t->Scope() == scope; });
    // The erase shifted indices, so active_ is reset first. Each pushed table then becomes active
    // in turn. For a scope other than the game scope, the last table loaded stays active, or none
    // when none loaded.
    active_ = -1;
    for (auto& t : loaded) {
        tables_.push_back(std::move(t));
        active_ = Count() - 1;
    }
    // The game scope restores the saved active table by name; IndexOf gives -1 when no table
    // carries it.
    if (scope == DB_SCOPE_GAME) active_ = activeName.empty() ? -1 : IndexOf(activeName);
}

void TDBManager::ResetGame() {
    active_ = -1;
    std::erase_if(tables_, [](const auto& t) { return t->Scope() == DB_SCOPE_GAME; });
}

void TDBManager::Clear() {
    tables_.clear();
    active_ = -1;
}

}  // namespace vesk
