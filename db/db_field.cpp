/*
 * Keeps a table's column list and its record layout in step with the owning table's records.
 * AddField and DeleteField first ask the owner to grow or shrink every record, then change the
 * list and recompute the offsets. Fields are laid out back to back in list order with no padding.
 * AssignFrom drops every record and then rebuilds the list through AddField, so copied fields pass
 * the same limits as new ones.
 */
#include "db/db_field.h"

#include "common/sjis.h"
#include "db/db_limits.h"
#include "db/db_table.h"
#include "values/params.h"

namespace vesk {

// A string of length 10 takes 11 bytes, and length 0 takes 1 byte for the terminator alone.
std::int32_t TDBFieldList::SizeFor(std::int32_t type, std::int32_t length) {
    switch (type) {
    case PT_INT: return 4;
    case PT_FLOAT: return 10;
    case PT_BOOL: return 1;
    case PT_STR: return length < 0 || length > kDBMaxFieldLength ? -1 : length + 1;
    default: return -1;
    }
}

int TDBFieldList::AddField(const std::string& name, std::int32_t type, std::int32_t length) {
    const std::int32_t size = SizeFor(type, length);
    if (size < 0 || Count() >= kDBMaxFields) return -1;
    // A table at its byte limit takes no wider records.
    const std::int64_t records = owner_.RecordCount();
    // The product is taken in 64 bits so it cannot overflow: 1000 records of 40 bytes plus an
    // 11-byte field need 51000 bytes. An empty table skips this check.
    if (records > 0 && records * (std::int64_t{recordSize_} + size) > kDBMaxTableBytes) return -1;
    // The records are grown before the field joins the list and before the offsets are recomputed.
    owner_.GrowRecords(static_cast<std::uint8_t>(type), size);
    fields_.push_back(TDBField{size, name, static_cast<std::uint8_t>(type)});
    Recompute();
    return Count() - 1;
}

bool TDBFieldList::DeleteField(int i) {
    if (i < 0 || i >= Count()) return false;
    // The records shrink while field i is still in the list and its offsets are unchanged.
    owner_.ShrinkRecords(i);
    fields_.erase(fields_.begin() + i);
    Recompute();
    return true;
}

int TDBFieldList::IndexOf(std::string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SjisSameText(fields_[static_cast<std::size_t>(i)].Name, name)) return i;
    return -1;
}

bool TDBFieldList::Equals(const TDBFieldList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i) {
        const TDBField& a = (*this)[i];
        const TDBField& b = other[i];
        if (a.Name != b.Name || a.Type != b.Type || a.Size != b.Size) return false;
    }
    return true;
}

void TDBFieldList::AssignFrom(const TDBFieldList& other) {
    if (&other == this) return;
    owner_.ClearRecords();
    Clear();
    for (int i = 0; i < other.Count(); ++i) {
        const TDBField& f = other[i];
        // A string field passes Size-1 as its length so SizeFor gives back the same size; for
        // other types SizeFor ignores the length.
        AddField(f.Name, f.Type, f.Type == PT_STR ? f.Size - 1 : 0);
    }
}

void TDBFieldList::Clear() {
    fields_.clear();
    Recompute();
}

// Sizes 4, 10 and 11 give offsets 0, 4 and 14 and a record size of 25.
void TDBFieldList::Recompute() {
    offsets_.resize(fields_.size());
    std::int32_t at = 0;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        offsets_[i] = at;
        at += fields_[i].Size;
    }
    recordSize_ = at;
}

}  // namespace vesk
