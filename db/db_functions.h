#pragma once

#include <functional>
#include <string>

#include "db/db_manager.h"
#include "values/func_table_source.h"

namespace vesk {

class TVrFileManager;

// The table functions of the scripts over the table manager. Nothing here
// raises to the script: a missing table, field, record or file gives
// false, -1, the zero values or the default. DBDelete, DBDeleteTable and
// DBLoadTsvFile answer whether they did their work.
class TDBFunctions final : public TFuncTableSource {
public:
    // fileExists is the project's file test (it may ask for a data disc);
    // without one the virtual files' own test is used.
    TDBFunctions(TDBManager& tables, TVrFileManager& files,
                 std::function<bool(const std::string&)> fileExists = {});

    bool CreateTable(const std::string& name, bool status) override;
    bool SetActive(const std::string& name) override;
    bool AddField(const std::string& name, std::int32_t type, std::int32_t length) override;
    bool SetRecNo(std::int32_t index) override;
    bool Insert(const std::vector<const TCustomParam*>& values) override;
    bool Delete() override;
    std::int32_t GetInt(const std::string& field) override;
    Extended GetFloat(const std::string& field) override;
    bool GetBool(const std::string& field) override;
    std::string GetStr(const std::string& field) override;
    bool SetInt(const std::string& field, std::int32_t v) override;
    bool SetFloat(const std::string& field, Extended v) override;
    bool SetBool(const std::string& field, bool v) override;
    bool SetStr(const std::string& field, const std::string& v) override;
    std::int32_t RecordCount(const std::optional<std::string>& table) override;
    bool FindFirst() override;
    bool FindLast() override;
    bool FindNext() override;
    bool FindPrior() override;
    bool Locate(const TTableKeys& keys) override;
    // Loads a file of at most kDBMaxTsvBytes; a longer one is not read.
    bool LoadTsvFile(const std::string& file) override;
    std::int32_t DirectGetInt(const TTableCellRef& ref, std::int32_t def) override;
    Extended DirectGetFloat(const TTableCellRef& ref, Extended def) override;
    bool DirectGetBool(const TTableCellRef& ref, bool def) override;
    std::string DirectGetStr(const TTableCellRef& ref, const std::string& def) override;
    bool DirectSetInt(const TTableCellRef& ref, std::int32_t v) override;
    bool DirectSetFloat(const TTableCellRef& ref, Extended v) override;
    bool DirectSetBool(const TTableCellRef& ref, bool v) override;
    bool DirectSetStr(const TTableCellRef& ref, const std::string& v) override;
    bool CopyTable(const std::string& target, const TTableKeys& keys) override;
    bool DeleteTable(const std::optional<std::string>& table) override;
    bool InsertTable(const std::string& source, const TTableKeys& keys) override;
    bool Copy(const std::string& table) override;
    void ClearTables() override;
    bool Sort(const TCustomParam& names, const TCustomParam& descending) override;
    std::string GetActive() override;
    std::int32_t GetRecNo() override;
    bool ClearRecord(const std::optional<std::string>& table) override;

private:
    std::optional<TDBCell> Cell(const TTableCellRef& ref) const;
    TDBCustomTable* Named(const std::optional<std::string>& table) const;

    TDBManager& tables_;
    TVrFileManager& files_;
    std::function<bool(const std::string&)> fileExists_;
};

}  // namespace vesk
