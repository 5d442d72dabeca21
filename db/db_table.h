#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/stream.h"
#include "db/db_field.h"
#include "values/params.h"

namespace vesk {

// Table scopes: game tables go with each saved game and are dropped by the
// Reset command; status tables go with the status data.
constexpr std::uint8_t DB_SCOPE_GAME = 0;
constexpr std::uint8_t DB_SCOPE_STATUS = 1;

// A named table of typed fields and fixed-size records with a current-record
// cursor. The base keeps the fields and gives everything that works through
// record bytes: typed access with the kind conversions, search, loading
// from tab-separated text and the stored form of its name, scope and
// fields. A table kind keeps the records.
class TDBCustomTable {
public:
    TDBCustomTable(std::string name, std::uint8_t scope) : name_(std::move(name)), scope_(scope) {}
    virtual ~TDBCustomTable() = default;
    TDBCustomTable(const TDBCustomTable&) = delete;
    TDBCustomTable& operator=(const TDBCustomTable&) = delete;

    // The byte written before the table in saves.
    virtual std::uint8_t TableKind() const { return 0; }
    virtual int RecordCount() const = 0;
    // The current record's index, -1 for none.
    virtual int CurrentIndex() const = 0;
    // Record i's bytes (Fields().RecordSize() of them); nullptr out of range.
    virtual std::uint8_t* RecordAt(int i) = 0;
    virtual const std::uint8_t* RecordAt(int i) const = 0;
    std::uint8_t* CurrentRecord() { return RecordAt(CurrentIndex()); }
    const std::uint8_t* CurrentRecord() const { return RecordAt(CurrentIndex()); }

    // Every record grows by size zero bytes at its end (a field is about
    // to be added), or loses the bytes of field `field`.
    virtual void GrowRecords(std::uint8_t type, std::int32_t size) = 0;
    virtual void ShrinkRecords(int field) = 0;
    // A zero-filled record at the end, made current; false (nothing
    // changes) when the table is at kDBMaxRecords or kDBMaxTableBytes.
    virtual bool Append() = 0;
    // Removes the current record; the cursor stays on the record that
    // followed it, or moves to the new last one. False without a current
    // record.
    virtual bool DeleteCurrent() = 0;
    // Cursor moves; true when the cursor moved.
    virtual bool First() = 0;
    virtual bool Last() = 0;
    virtual bool Next() = 0;
    virtual bool Prior() = 0;
    // Refused (false) for i >= 0 at or past the end; any negative i leaves
    // no current record.
    virtual bool SetCurrent(int i) = 0;
    virtual void ClearRecords() = 0;
    // Drops every field and record.
    virtual void ClearAll();
    // Sorts the records by the named key fields (element by element; keys
    // of unknown names are skipped), descending where descending's element
    // is true. The cursor keeps its index.
    virtual void Sort(const TCustomParam& names, const TCustomParam& descending) = 0;
    virtual void SaveToStream(TStream& s) const;
    // Replaces everything with a stored table; a damaged one raises
    // EStreamError and leaves the table empty.
    virtual void LoadFromStream(TStream& s);

    // Typed access to field `field` of record `record`, converting between
    // the field's type and the accessor's kind. False (nothing read or
    // changed) when either index is out of range.
    bool GetInt(int record, int field, std::int32_t& v) const;
    bool SetInt(int record, int field, std::int32_t v);
    bool GetFloat(int record, int field, Extended& v) const;
    bool SetFloat(int record, int field, Extended v);
    bool GetBool(int record, int field, bool& v) const;
    bool SetBool(int record, int field, bool v);
    bool GetStr(int record, int field, std::string& v) const;
    bool SetStr(int record, int field, const std::string& v);
    // The same on the current record with the field found by name.
    bool GetIntByName(std::string_view name, std::int32_t& v) const;
    bool SetIntByName(std::string_view name, std::int32_t v);
    bool GetFloatByName(std::string_view name, Extended& v) const;
    bool SetFloatByName(std::string_view name, Extended v);
    bool GetBoolByName(std::string_view name, bool& v) const;
    bool SetBoolByName(std::string_view name, bool v);
    bool GetStrByName(std::string_view name, std::string& v) const;
    bool SetStrByName(std::string_view name, const std::string& v);

    // The indices of the records whose key fields match the key values, in
    // record order. Without names or values every record is listed; with
    // a key name no field has, none.
    std::vector<std::int32_t> Find(const TCustomParam* names, bool partial, bool ignoreCase,
                                   const TCustomParam* values) const;
    // Replaces fields and records with those of a tab-separated text: a
    // header line of field declarations, then one record per line.
    void LoadFromTsv(const std::vector<std::string>& lines);

    TDBFieldList& Fields() { return fields_; }
    const TDBFieldList& Fields() const { return fields_; }
    const std::string& Name() const { return name_; }
    std::uint8_t Scope() const { return scope_; }

protected:
    TDBFieldList fields_{*this};

private:
    std::string name_;
    std::uint8_t scope_;
};

// The table kind the manager makes: records in an array of buffers.
class TDBTable final : public TDBCustomTable {
public:
    using TDBCustomTable::TDBCustomTable;

    int RecordCount() const override { return static_cast<int>(records_.size()); }
    int CurrentIndex() const override { return current_; }
    std::uint8_t* RecordAt(int i) override;
    const std::uint8_t* RecordAt(int i) const override;
    void GrowRecords(std::uint8_t type, std::int32_t size) override;
    void ShrinkRecords(int field) override;
    bool Append() override;
    bool DeleteCurrent() override;
    bool First() override;
    bool Last() override;
    bool Next() override;
    bool Prior() override;
    bool SetCurrent(int i) override;
    void ClearRecords() override;
    void Sort(const TCustomParam& names, const TCustomParam& descending) override;
    void SaveToStream(TStream& s) const override;
    void LoadFromStream(TStream& s) override;

private:
    using TRecord = std::unique_ptr<std::uint8_t[]>;
    TRecord NewRecord(std::int32_t size) const;

    std::vector<TRecord> records_;
    std::int32_t current_ = -1;
};

}  // namespace vesk
