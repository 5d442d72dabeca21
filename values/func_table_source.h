#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "values/params.h"

namespace vesk {

// What the table functions (the DB family of the built-in functions) reach:
// the scripts' tables, one call per function. The function bodies read the
// arguments with the value conversions and hand them on; key names and key
// values are handed as the script values themselves (nullptr when the
// argument is absent). The null behaviour here is that of a manager
// without tables: false, -1, the zero values or the given default.
struct TTableKeys {
    const TCustomParam* Names = nullptr;
    const TCustomParam* Values = nullptr;
    bool IgnoreCase = false;
    bool Partial = false;
};

// A direct access: the table, the keys and the field.
struct TTableCellRef {
    std::string Table;
    TTableKeys Keys;
    std::string Field;
};

class TFuncTableSource {
public:
    virtual ~TFuncTableSource() = default;

    virtual bool CreateTable(const std::string& /*name*/, bool /*status*/) { return false; }
    virtual bool SetActive(const std::string& /*name*/) { return false; }
    virtual bool AddField(const std::string& /*name*/, std::int32_t /*type*/, std::int32_t /*length*/) {
        return false;
    }
    virtual bool SetRecNo(std::int32_t /*index*/) { return false; }
    // Appends a record and stores value i into field i by the value's kind.
    virtual bool Insert(const std::vector<const TCustomParam*>& /*values*/) { return false; }
    virtual bool Delete() { return false; }

    virtual std::int32_t GetInt(const std::string& /*field*/) { return 0; }
    virtual Extended GetFloat(const std::string& /*field*/) { return 0; }
    virtual bool GetBool(const std::string& /*field*/) { return false; }
    virtual std::string GetStr(const std::string& /*field*/) { return {}; }
    virtual bool SetInt(const std::string& /*field*/, std::int32_t /*v*/) { return false; }
    virtual bool SetFloat(const std::string& /*field*/, Extended /*v*/) { return false; }
    virtual bool SetBool(const std::string& /*field*/, bool /*v*/) { return false; }
    virtual bool SetStr(const std::string& /*field*/, const std::string& /*v*/) { return false; }

    // The named table's record count, or the active one's without a name;
    // -1 when there is no such table.
    virtual std::int32_t RecordCount(const std::optional<std::string>& /*table*/) { return -1; }
    virtual bool FindFirst() { return false; }
    virtual bool FindLast() { return false; }
    virtual bool FindNext() { return false; }
    virtual bool FindPrior() { return false; }
    virtual bool Locate(const TTableKeys& /*keys*/) { return false; }
    virtual bool LoadTsvFile(const std::string& /*file*/) { return false; }

    virtual std::int32_t DirectGetInt(const TTableCellRef&, std::int32_t def) { return def; }
    virtual Extended DirectGetFloat(const TTableCellRef&, Extended def) { return def; }
    virtual bool DirectGetBool(const TTableCellRef&, bool def) { return def; }
    virtual std::string DirectGetStr(const TTableCellRef&, const std::string& def) { return def; }
    virtual bool DirectSetInt(const TTableCellRef&, std::int32_t) { return false; }
    virtual bool DirectSetFloat(const TTableCellRef&, Extended) { return false; }
    virtual bool DirectSetBool(const TTableCellRef&, bool) { return false; }
    virtual bool DirectSetStr(const TTableCellRef&, const std::string&) { return false; }

    virtual bool CopyTable(const std::string& /*target*/, const TTableKeys& /*keys*/) { return false; }
    // The named table, or the active one without a name.
    virtual bool DeleteTable(const std::optional<std::string>& /*table*/) { return false; }
    virtual bool InsertTable(const std::string& /*source*/, const TTableKeys& /*keys*/) { return false; }
    virtual bool Copy(const std::string& /*table*/) { return false; }
    // Stores no result.
    virtual void ClearTables() {}
    virtual bool Sort(const TCustomParam& /*names*/, const TCustomParam& /*descending*/) { return false; }
    virtual std::string GetActive() { return {}; }
    virtual std::int32_t GetRecNo() { return -1; }
    virtual bool ClearRecord(const std::optional<std::string>& /*table*/) { return false; }
};

}  // namespace vesk
