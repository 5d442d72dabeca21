/*
 * Puts the scripts' table functions on top of TDBManager. Each method fetches its table from the
 * manager and forwards one step to TDBCustomTable or to the manager. The table is the active one,
 * a named one through Named, or for the Direct calls a cell through Cell. A null table or a failed
 * step becomes the method's return value. The by-name getters and setters work on the active
 * table's current record, so SetRecNo, the Find moves, Locate and Insert decide which record they
 * touch. The Direct calls bypass the cursor and address the first record of a named table that
 * matches keys.
 */
#include "db/db_functions.h"

#include <algorithm>
#include <cstring>

#include "archive/rangestream.h"
#include "archive/vrfiles.h"
#include "common/text_lines.h"
#include "db/db_limits.h"

namespace vesk {

TDBFunctions::TDBFunctions(TDBManager& tables, TVrFileManager& files,
                           std::function<bool(const std::string&)> fileExists)
    : tables_(tables), files_(files), fileExists_(std::move(fileExists)) {}

bool TDBFunctions::CreateTable(const std::string& name, bool status) {
    // status picks DB_SCOPE_STATUS, otherwise DB_SCOPE_GAME. Add also makes the new table active,
    // so fields can be added right after creating it. A name already used, compared ignoring case,
    // gives -1 and so false.
    return tables_.Add(name, status ? DB_SCOPE_STATUS : DB_SCOPE_GAME) >= 0;
}

bool TDBFunctions::SetActive(const std::string& name) { return tables_.SetActive(name); }

bool TDBFunctions::AddField(const std::string& name, std::int32_t type, std::int32_t length) {
    TDBCustomTable* t = tables_.ActiveTable();
    // The field list's AddField answers a negative index when it refuses, which becomes false
    // here.
    return t && t->Fields().AddField(name, type, length) >= 0;
}

bool TDBFunctions::SetRecNo(std::int32_t index) {
    TDBCustomTable* t = tables_.ActiveTable();
    // SetCurrent accepts any negative index and then leaves no current record, still answering
    // true. An index at or past RecordCount is refused.
    return t && t->SetCurrent(index);
}

bool TDBFunctions::Insert(const std::vector<const TCustomParam*>& values) {
    TDBCustomTable* t = tables_.ActiveTable();
    // Append adds a zero-filled record and makes it current, so r below is the new record's index.
    if (!t || !t->Append()) return false;
    const int r = t->CurrentIndex();
    // Values pair with fields by position. With 3 values and 5 fields, fields 3 and 4 stay zero;
    // values past the last field are dropped.
    const int n = std::min(static_cast<int>(values.size()), t->Fields().Count());
    for (int i = 0; i < n; ++i) {
        const TCustomParam* v = values[static_cast<std::size_t>(i)];
        // A null value, or one of a kind not listed below, leaves its cell as Append filled it.
        if (!v) continue;
        switch (v->Kind()) {
        case PT_INT: t->SetInt(r, i, v->AsInt()); break;
        case PT_FLOAT: t->SetFloat(r, i, v->AsFloat()); break;
        case PT_BOOL: t->SetBool(r, i, v->AsBool()); break;
        case PT_STR: t->SetStr(r, i, v->AsStr()); break;
        default: break;
        }
    }
    // True once the record is appended, even when no value was written.
    return true;
}

bool TDBFunctions::Delete() {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->DeleteCurrent();
}

std::int32_t TDBFunctions::GetInt(const std::string& field) {
    std::int32_t v = 0;
    const TDBCustomTable* t = tables_.ActiveTable();
    // A missing table, field or current record gives 0, the same as a stored 0.
    return t && t->GetIntByName(field, v) ? v : 0;
}

Extended TDBFunctions::GetFloat(const std::string& field) {
    Extended v = 0;
    const TDBCustomTable* t = tables_.ActiveTable();
    return t && t->GetFloatByName(field, v) ? v : 0;
}

bool TDBFunctions::GetBool(const std::string& field) {
    bool v = false;
    const TDBCustomTable* t = tables_.ActiveTable();
    // The trailing && v makes false both a failed read and a cell holding false.
    return t && t->GetBoolByName(field, v) && v;
}

std::string TDBFunctions::GetStr(const std::string& field) {
    std::string v;
    const TDBCustomTable* t = tables_.ActiveTable();
    return t && t->GetStrByName(field, v) ? v : std::string();
}

bool TDBFunctions::SetInt(const std::string& field, std::int32_t v) {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->SetIntByName(field, v);
}

bool TDBFunctions::SetFloat(const std::string& field, Extended v) {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->SetFloatByName(field, v);
}

bool TDBFunctions::SetBool(const std::string& field, bool v) {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->SetBoolByName(field, v);
}

bool TDBFunctions::SetStr(const std::string& field, const std::string& v) {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->SetStrByName(field, v);
}

TDBCustomTable* TDBFunctions::Named(const std::optional<std::string>& table) const {
    // nullopt means the active table. A given name is looked up ignoring case and may name a table
    // other than the active one.
    return table ? tables_.Find(*table) : tables_.ActiveTable();
}

std::int32_t TDBFunctions::RecordCount(const std::optional<std::string>& table) {
    const TDBCustomTable* t = Named(table);
    // -1 marks a missing table, so it differs from an empty table's 0.
    return t ? t->RecordCount() : -1;
}

bool TDBFunctions::FindFirst() {
    TDBCustomTable* t = tables_.ActiveTable();
    // First fails on an empty table. Next and Prior stop at the ends rather than wrapping.
    return t && t->First();
}

bool TDBFunctions::FindLast() {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->Last();
}

bool TDBFunctions::FindNext() {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->Next();
}

bool TDBFunctions::FindPrior() {
    TDBCustomTable* t = tables_.ActiveTable();
    return t && t->Prior();
}

bool TDBFunctions::Locate(const TTableKeys& keys) {
    TDBCustomTable* t = tables_.ActiveTable();
    if (!t) return false;
    // Every key must match, and of the matches only the first in record order becomes current.
    // With no match the cursor stays where it was.
    const std::vector<std::int32_t> found = t->Find(keys.Names, keys.Partial, keys.IgnoreCase, keys.Values);
    return !found.empty() && t->SetCurrent(found.front());
}

bool TDBFunctions::LoadTsvFile(const std::string& file) {
    TDBCustomTable* t = tables_.ActiveTable();
    if (!t) return false;
    try {
        // The injected test is used when one was given; by default it is empty and the virtual
        // files answer.
        if (!(fileExists_ ? fileExists_(file) : files_.Exists(file))) return false;
        std::unique_ptr<TRangeStream> s = files_.OpenRange(file);
        const std::int64_t size = s->Size();
        // An empty file, or one over 32 MiB, is refused before any buffer is allocated for it.
        if (size <= 0 || size > kDBMaxTsvBytes) return false;
        std::string text(static_cast<std::size_t>(size), '\0');
        // Read may deliver fewer bytes than Size. The string is cut to what arrived, and a read of
        // nothing counts as failure.
        text.resize(static_cast<std::size_t>(s->Read(text.data(), size)));
        if (text.empty()) return false;
        // A throw from the table's loader is caught below as well, so the script still only sees
        // false.
        t->LoadFromTsv(SplitTextLines(text));
        return true;
    } catch (const std::exception&) {
        // A file that cannot be read loads nothing.
        return false;
    }
}

std::optional<TDBCell> TDBFunctions::Cell(const TTableCellRef& ref) const {
    // The table, its first record matching the keys and the field are resolved again on every
    // Direct call. Neither the active table nor its cursor changes.
    return tables_.FindIn(ref.Table, ref.Keys.Names, ref.Keys.Partial, ref.Keys.IgnoreCase, ref.Keys.Values,
                          ref.Field);
}

std::int32_t TDBFunctions::DirectGetInt(const TTableCellRef& ref, std::int32_t def) {
    const auto c = Cell(ref);
    std::int32_t v = def;
    // The value read replaces def only when the table, a matching record and the field all exist.
    return c && c->Table->GetInt(c->Record, c->Field, v) ? v : def;
}

Extended TDBFunctions::DirectGetFloat(const TTableCellRef& ref, Extended def) {
    const auto c = Cell(ref);
    Extended v = def;
    return c && c->Table->GetFloat(c->Record, c->Field, v) ? v : def;
}

bool TDBFunctions::DirectGetBool(const TTableCellRef& ref, bool def) {
    const auto c = Cell(ref);
    bool v = def;
    return c && c->Table->GetBool(c->Record, c->Field, v) ? v : def;
}

std::string TDBFunctions::DirectGetStr(const TTableCellRef& ref, const std::string& def) {
    const auto c = Cell(ref);
    // v starts empty rather than as def, because def is returned directly whenever the read fails.
    std::string v;
    return c && c->Table->GetStr(c->Record, c->Field, v) ? v : def;
}

bool TDBFunctions::DirectSetInt(const TTableCellRef& ref, std::int32_t v) {
    const auto c = Cell(ref);
    // Only the first matching record is written; later matches are untouched.
    return c && c->Table->SetInt(c->Record, c->Field, v);
}

bool TDBFunctions::DirectSetFloat(const TTableCellRef& ref, Extended v) {
    const auto c = Cell(ref);
    return c && c->Table->SetFloat(c->Record, c->Field, v);
}

bool TDBFunctions::DirectSetBool(const TTableCellRef& ref, bool v) {
    const auto c = Cell(ref);
    return c && c->Table->SetBool(c->Record, c->Field, v);
}

bool TDBFunctions::DirectSetStr(const TTableCellRef& ref, const std::string& v) {
    const auto c = Cell(ref);
    return c && c->Table->SetStr(c->Record, c->Field, v);
}

bool TDBFunctions::CopyTable(const std::string& target, const TTableKeys& keys) {
    TDBCustomTable* t = tables_.ActiveTable();
    if (!t) return false;
    // Null keys make Find list every record, so the target becomes a full copy of the active
    // table. CopyTo refuses a missing target or the active table itself.
    return tables_.CopyTo(target, t->Find(keys.Names, keys.Partial, keys.IgnoreCase, keys.Values));
}

bool TDBFunctions::DeleteTable(const std::optional<std::string>& table) {
    const TDBCustomTable* t = Named(table);
    if (!t) return false;
    // The name is copied out first, so the view handed to Delete does not point into the table it
    // erases.
    tables_.Delete(std::string(t->Name()));
    return true;
}

bool TDBFunctions::InsertTable(const std::string& source, const TTableKeys& keys) {
    const TDBCustomTable* from = tables_.Find(source);
    if (!tables_.ActiveTable() || !from) return false;
    // The matches are listed from the source before any append. Records the insert adds are
    // therefore never revisited. When the source is the active table, its matching records are
    // duplicated at its end.
    return tables_.InsertFrom(source, from->Find(keys.Names, keys.Partial, keys.IgnoreCase, keys.Values));
}

bool TDBFunctions::Copy(const std::string& table) {
    TDBCustomTable* active = tables_.ActiveTable();
    TDBCustomTable* to = tables_.Find(table);
    // Equal fields mean the raw bytes have the same layout in both tables, and a current record is
    // needed to have something to copy.
    if (!active || !active->CurrentRecord() || !to || !to->Fields().Equals(active->Fields())) return false;
    // Through a copy: the target may be the active table itself.
    const std::uint8_t* from = active->CurrentRecord();
    std::vector<std::uint8_t> bytes(from, from + active->Fields().RecordSize());
    // Append makes the copy current in the target. When the target is the active table, the active
    // cursor moves onto the copy.
    if (!to->Append()) return false;
    if (!bytes.empty()) std::memcpy(to->CurrentRecord(), bytes.data(), bytes.size());
    return true;
}

void TDBFunctions::ClearTables() { tables_.Clear(); }

bool TDBFunctions::Sort(const TCustomParam& names, const TCustomParam& descending) {
    TDBCustomTable* t = tables_.ActiveTable();
    if (!t) return false;
    // The table's Sort drops unknown field names silently, so this answers true even when nothing
    // moved.
    t->Sort(names, descending);
    return true;
}

std::string TDBFunctions::GetActive() {
    const TDBCustomTable* t = tables_.ActiveTable();
    return t ? t->Name() : std::string();
}

std::int32_t TDBFunctions::GetRecNo() {
    const TDBCustomTable* t = tables_.ActiveTable();
    // -1 both without an active table and when the table has no current record.
    return t ? t->CurrentIndex() : -1;
}

bool TDBFunctions::ClearRecord(const std::optional<std::string>& table) {
    TDBCustomTable* t = Named(table);
    if (!t) return false;
    // Only the records go; the fields stay, so the table can be filled again at once.
    t->ClearRecords();
    return true;
}

}  // namespace vesk
