#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class TDBCustomTable;

// One column of a table. Type is a value kind code (PT_INT, PT_FLOAT,
// PT_BOOL, PT_STR); Size the bytes it takes in every record: 4, 10, 1, or a
// string's declared length plus its terminator.
struct TDBField {
    std::int32_t Size = 0;
    std::string Name;
    std::uint8_t Type = 0;
};

// The fields of a table in order, with each field's offset in a record.
// Adding a field first grows every record of the owning table.
class TDBFieldList {
public:
    explicit TDBFieldList(TDBCustomTable& owner) : owner_(owner) {}
    TDBFieldList(const TDBFieldList&) = delete;
    TDBFieldList& operator=(const TDBFieldList&) = delete;

    // Appends a field; its index, or -1 (nothing changes) for a type other
    // than 1-4, a negative length or one above kDBMaxFieldLength, or a full
    // list. Names are not checked for duplicates.
    int AddField(const std::string& name, std::int32_t type, std::int32_t length);
    // Removes field i and its bytes from every record; false out of range.
    bool DeleteField(int i);
    // The first field of that name, ignoring case; -1 when none.
    int IndexOf(std::string_view name) const;
    // Same count, and field by field the same name (exact bytes), type, size.
    bool Equals(const TDBFieldList& other) const;
    // Drops every record of the owner and takes other's fields.
    void AssignFrom(const TDBFieldList& other);
    // Forgets the fields; the owner's records must be dropped as well.
    void Clear();

    int Count() const { return static_cast<int>(fields_.size()); }
    const TDBField& operator[](int i) const { return fields_[static_cast<std::size_t>(i)]; }
    std::int32_t Offset(int i) const { return offsets_[static_cast<std::size_t>(i)]; }
    std::int32_t RecordSize() const { return recordSize_; }

    // The size a field of this type and length takes, or -1 when refused.
    static std::int32_t SizeFor(std::int32_t type, std::int32_t length);

private:
    void Recompute();

    TDBCustomTable& owner_;
    std::vector<TDBField> fields_;
    std::vector<std::int32_t> offsets_;
    std::int32_t recordSize_ = 0;
};

}  // namespace vesk
