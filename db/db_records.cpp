/*
 * Stores each record of a TDBTable as one heap block of RecordSize bytes, laid out by the field
 * list's offsets, with current_ as the cursor and -1 meaning none. Appends are bounded by record
 * count and by total bytes. Field changes rebuild every block to the new width. The stream form
 * follows the field header with the record count, the raw blocks and the cursor.
 */
#include <cstring>

#include "common/error.h"
#include "common/stream_io.h"
#include "db/db_limits.h"
#include "db/db_table.h"

namespace vesk {

TDBTable::TRecord TDBTable::NewRecord(std::int32_t size) const {
    // make_unique for an array value-initializes it, so a fresh record reads as zero in every
    // field.
    return std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(size));
}

std::uint8_t* TDBTable::RecordAt(int i) {
    return i >= 0 && i < RecordCount() ? records_[static_cast<std::size_t>(i)].get() : nullptr;
}

const std::uint8_t* TDBTable::RecordAt(int i) const {
    return i >= 0 && i < RecordCount() ? records_[static_cast<std::size_t>(i)].get() : nullptr;
}

// Each block grows by size bytes, with its old bytes kept at the front. The old width is read from
// the field list, so this must run before the new field is added there.
void TDBTable::GrowRecords(std::uint8_t, std::int32_t size) {
    const std::int32_t old = fields_.RecordSize();
    for (TRecord& r : records_) {
        TRecord grown = NewRecord(old + size);
        if (old) std::memcpy(grown.get(), r.get(), static_cast<std::size_t>(old));
        r = std::move(grown);
    }
}

// The field's offset and size come from the list, so this must run while the field is still in it.
// For a 12-byte record with a 4-byte field at 4, bytes 0-3 and 8-11 join into 8 bytes.
void TDBTable::ShrinkRecords(int field) {
    if (field < 0 || field >= fields_.Count()) return;
    const std::int32_t old = fields_.RecordSize();
    const std::int32_t at = fields_.Offset(field);
    const std::int32_t size = fields_[field].Size;
    for (TRecord& r : records_) {
        TRecord shrunk = NewRecord(old - size);
        std::memcpy(shrunk.get(), r.get(), static_cast<std::size_t>(at));
        std::memcpy(shrunk.get() + at, r.get() + at + size, static_cast<std::size_t>(old - at - size));
        r = std::move(shrunk);
    }
}

bool TDBTable::Append() {
    const std::int64_t count = RecordCount();
    // The count is 64-bit before multiplying. With a 1000-byte record, the 67109th append would
    // need 67,109,000 bytes, above kDBMaxTableBytes' 67,108,864, so at most 67108 records fit.
    if (count >= kDBMaxRecords || (count + 1) * fields_.RecordSize() > kDBMaxTableBytes) return false;
    records_.push_back(NewRecord(fields_.RecordSize()));
    current_ = static_cast<std::int32_t>(count);
    return true;
}

bool TDBTable::DeleteCurrent() {
    if (current_ < 0 || current_ >= RecordCount()) return false;
    records_.erase(records_.begin() + current_);
    // The cursor stays on the record that slid into the gap, or moves to the new last one. An
    // emptied table gets -1.
    if (current_ >= RecordCount()) current_ = RecordCount() - 1;
    return true;
}

bool TDBTable::First() { return RecordCount() > 0 && SetCurrent(0); }
bool TDBTable::Last() { return RecordCount() > 0 && SetCurrent(RecordCount() - 1); }

bool TDBTable::Next() {
    // Neither Next nor Prior moves from -1, so with no current record they fail even on a full
    // table.
    if (current_ < 0 || current_ >= RecordCount() - 1) return false;
    ++current_;
    return true;
}

bool TDBTable::Prior() {
    if (current_ <= 0) return false;
    --current_;
    return true;
}

bool TDBTable::SetCurrent(int i) {
    if (i >= 0 && i >= RecordCount()) return false;
    current_ = i < 0 ? -1 : i;
    return true;
}

void TDBTable::ClearRecords() {
    records_.clear();
    current_ = -1;
}

void TDBTable::SaveToStream(TStream& s) const {
    TDBCustomTable::SaveToStream(s);
    WriteInt32(s, RecordCount());
    const std::int32_t size = fields_.RecordSize();
    for (const TRecord& r : records_)
        if (size) s.WriteBuffer(r.get(), size);
    WriteInt32(s, current_);
}

void TDBTable::LoadFromStream(TStream& s) {
    TDBCustomTable::LoadFromStream(s);
    try {
        const std::int32_t count = ReadInt32(s);
        const std::int32_t size = fields_.RecordSize();
        // Both bounds are tested before any block is allocated, using a 64-bit product.
        if (count > kDBMaxRecords || std::int64_t{count} * size > kDBMaxTableBytes)
            throw EStreamError("table has too many records");
        CheckCount(s, count, size);
        records_.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            TRecord r = NewRecord(size);
            if (size) s.ReadBuffer(r.get(), size);
            records_.push_back(std::move(r));
        }
        const std::int32_t current = ReadInt32(s);
        // -1 is a valid stored cursor, as an empty table has.
        if (current < -1 || current >= count) throw EStreamError("table cursor out of range");
        current_ = current;
    } catch (...) {
        // A partly read table is emptied before the error travels on.
        ClearAll();
        throw;
    }
}

}  // namespace vesk
