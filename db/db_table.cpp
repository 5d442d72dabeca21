/*
 * Gives TDBCustomTable typed cell access and its stream header. Each getter and setter turns a
 * record and field index into a pointer through the local Cell helper, then hands the bytes to the
 * dbcell converters. The ByName variants resolve the name in the field list and use the current
 * record. Loading rebuilds the field list through AddField, so a stored field is kept only when
 * its size agrees with its type and length.
 */
#include "db/db_table.h"

#include "common/error.h"
#include "common/stream_io.h"
#include "db/db_cell.h"
#include "db/db_limits.h"

namespace vesk {

namespace {

// The field and the bytes of record `record` it lies in, or nullptr.
template <typename Table>
auto Cell(Table& t, int record, int field, const TDBField*& f) {
    // One template serves const and non-const tables. The pointer type follows RecordAt, so a
    // const table yields a const pointer.
    auto* p = t.RecordAt(record);
    // decltype(p) gives the null return the same type as the success path. f is only set when a
    // cell is found.
    if (!p || field < 0 || field >= t.Fields().Count()) return decltype(p){nullptr};
    f = &t.Fields()[field];
    return p + t.Fields().Offset(field);
}

}  // namespace

bool TDBCustomTable::GetInt(int record, int field, std::int32_t& v) const {
    const TDBField* f = nullptr;
    const std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    // f is read only after p proved non-null, since Cell leaves it untouched on failure.
    v = dbcell::GetInt(*f, p);
    return true;
}

bool TDBCustomTable::SetInt(int record, int field, std::int32_t v) {
    const TDBField* f = nullptr;
    std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    dbcell::SetInt(*f, p, v);
    return true;
}

bool TDBCustomTable::GetFloat(int record, int field, Extended& v) const {
    const TDBField* f = nullptr;
    const std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    v = dbcell::GetFloat(*f, p);
    return true;
}

bool TDBCustomTable::SetFloat(int record, int field, Extended v) {
    const TDBField* f = nullptr;
    std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    dbcell::SetFloat(*f, p, v);
    return true;
}

bool TDBCustomTable::GetBool(int record, int field, bool& v) const {
    const TDBField* f = nullptr;
    const std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    v = dbcell::GetBool(*f, p);
    return true;
}

bool TDBCustomTable::SetBool(int record, int field, bool v) {
    const TDBField* f = nullptr;
    std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    dbcell::SetBool(*f, p, v);
    return true;
}

bool TDBCustomTable::GetStr(int record, int field, std::string& v) const {
    const TDBField* f = nullptr;
    const std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    v = dbcell::GetStr(*f, p);
    return true;
}

bool TDBCustomTable::SetStr(int record, int field, const std::string& v) {
    const TDBField* f = nullptr;
    std::uint8_t* p = Cell(*this, record, field, f);
    if (!p) return false;
    dbcell::SetStr(*f, p, v);
    return true;
}

bool TDBCustomTable::GetIntByName(std::string_view name, std::int32_t& v) const {
    // An unknown name gives field -1, and no current record gives record -1. Either makes Cell
    // fail, leaving v unchanged.
    return GetInt(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::SetIntByName(std::string_view name, std::int32_t v) {
    return SetInt(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::GetFloatByName(std::string_view name, Extended& v) const {
    return GetFloat(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::SetFloatByName(std::string_view name, Extended v) {
    return SetFloat(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::GetBoolByName(std::string_view name, bool& v) const {
    return GetBool(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::SetBoolByName(std::string_view name, bool v) {
    return SetBool(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::GetStrByName(std::string_view name, std::string& v) const {
    return GetStr(CurrentIndex(), fields_.IndexOf(name), v);
}
bool TDBCustomTable::SetStrByName(std::string_view name, const std::string& v) {
    return SetStr(CurrentIndex(), fields_.IndexOf(name), v);
}

void TDBCustomTable::ClearAll() {
    // Empties records and fields but keeps the table's name and scope.
    ClearRecords();
    fields_.Clear();
}

void TDBCustomTable::SaveToStream(TStream& s) const {
    // This order is exactly what LoadFromStream reads back. TDBTable writes its records and cursor
    // after it.
    WriteString(s, name_);
    WriteByte(s, scope_);
    WriteInt32(s, fields_.Count());
    for (int i = 0; i < fields_.Count(); ++i) {
        const TDBField& f = fields_[i];
        WriteInt32(s, f.Size);
        WriteString(s, f.Name);
        WriteByte(s, f.Type);
    }
}

void TDBCustomTable::LoadFromStream(TStream& s) {
    // Starting empty lets AddField rebuild the list from its first field, and drops any old
    // records sized for other fields.
    ClearAll();
    name_ = ReadString(s);
    scope_ = ReadByte(s);
    const std::int32_t count = ReadInt32(s);
    if (count > kDBMaxFields) throw EStreamError("table has too many fields");
    // Nine is each field's least stored size: four bytes of size, four of the name's count and one
    // type byte.
    CheckCount(s, count, 9);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t size = ReadInt32(s);
        std::string name = ReadString(s);
        const std::uint8_t type = ReadByte(s);
        // Each stored size must be the one its type gives.
        if (size < 1 || TDBFieldList::SizeFor(type, size - 1) != size || fields_.AddField(name, type, size - 1) < 0) {
            // The half-built field list is dropped before the error leaves.
            ClearAll();
            throw EStreamError("table field of a wrong type or size");
        }
    }
}

}  // namespace vesk
