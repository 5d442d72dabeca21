// The table functions: each reads its arguments and hands them to the
// scripts' tables. None raises an error to the script; a missing table,
// field, record or file answers false, -1, a zero value or the default.
#include <optional>
#include <vector>

#include "values/func_call.h"
#include "values/func_sources.h"
#include "values/sysfuncman.h"

namespace vesk {

namespace {

TFuncTableSource& Tables(TFuncCall& c) { return c.Man().Sources().Tables(); }

// An absent argument becomes nullopt, which the source reads as the active table. A given empty
// string is still passed as a name.
std::optional<std::string> OptionalName(TFuncCall& c, int i) {
    return c.Has(i) ? std::optional<std::string>(c.Str(i)) : std::nullopt;
}

// Key names, key values, ignore case and partial from argument first on;
// absent keys (the copy and insert forms) select every record.
TTableKeys Keys(TFuncCall& c, int first) {
    // Names and Values point at the call's own arguments, so the keys are valid only while the
    // call runs.
    TTableKeys k;
    if (c.Has(first)) k.Names = &c.Arg(first);
    if (c.Has(first + 1)) k.Values = &c.Arg(first + 1);
    // Ignore case and partial default to false when absent. Locate reads its keys from arguments 0
    // to 3, and CopyTable and InsertTable from 1 to 4.
    k.IgnoreCase = c.BoolOr(first + 2, false);
    k.Partial = c.BoolOr(first + 3, false);
    return k;
}

// The direct forms: table, key names, key values, ignore case, partial,
// field, then the default or the value.
TTableCellRef Cell(TFuncCall& c) { return {c.Str(0), Keys(c, 1), c.Str(5)}; }

// The second argument is converted to bool and handed on as the table's status.
void CreateTable(TFuncCall& c) { c.ReturnBool(Tables(c).CreateTable(c.Str(0), c.Bool(1))); }
void SetActive(TFuncCall& c) { c.ReturnBool(Tables(c).SetActive(c.Str(0))); }
// A missing third argument gives a field length of 0.
void AddField(TFuncCall& c) { c.ReturnBool(Tables(c).AddField(c.Str(0), c.Int(1), c.IntOr(2, 0))); }
void SetRecNo(TFuncCall& c) { c.ReturnBool(Tables(c).SetRecNo(c.Int(0))); }

void Insert(TFuncCall& c) {
    std::vector<const TCustomParam*> values;
    // Every argument is handed on unconverted, in order, so value i lands in field i. A call
    // without arguments hands on an empty list.
    for (int i = 0; i < c.ArgCount(); ++i) values.push_back(&c.Arg(i));
    c.ReturnBool(Tables(c).Insert(values));
}

void Delete(TFuncCall& c) { c.ReturnBool(Tables(c).Delete()); }
void GetInt(TFuncCall& c) { c.ReturnInt(Tables(c).GetInt(c.Str(0))); }
void SetInt(TFuncCall& c) { c.ReturnBool(Tables(c).SetInt(c.Str(0), c.Int(1))); }
void GetFloat(TFuncCall& c) { c.ReturnFloat(Tables(c).GetFloat(c.Str(0))); }
void SetFloat(TFuncCall& c) { c.ReturnBool(Tables(c).SetFloat(c.Str(0), c.Float(1))); }
void GetBool(TFuncCall& c) { c.ReturnBool(Tables(c).GetBool(c.Str(0))); }
void SetBool(TFuncCall& c) { c.ReturnBool(Tables(c).SetBool(c.Str(0), c.Bool(1))); }
void GetStr(TFuncCall& c) { c.ReturnStr(Tables(c).GetStr(c.Str(0))); }
void SetStr(TFuncCall& c) { c.ReturnBool(Tables(c).SetStr(c.Str(0), c.Str(1))); }
// The null source answers -1 here, telling "no such table" apart from an empty one.
void RecordCount(TFuncCall& c) { c.ReturnInt(Tables(c).RecordCount(OptionalName(c, 0))); }
void FindFirst(TFuncCall& c) { c.ReturnBool(Tables(c).FindFirst()); }
void FindLast(TFuncCall& c) { c.ReturnBool(Tables(c).FindLast()); }
void FindNext(TFuncCall& c) { c.ReturnBool(Tables(c).FindNext()); }
void FindPrior(TFuncCall& c) { c.ReturnBool(Tables(c).FindPrior()); }
void Locate(TFuncCall& c) { c.ReturnBool(Tables(c).Locate(Keys(c, 0))); }
void LoadTsvFile(TFuncCall& c) { c.ReturnBool(Tables(c).LoadTsvFile(c.Str(0))); }

// Cell takes table 0, key names 1, key values 2, ignore case 3, partial 4 and field 5. For the
// getters, argument 6 is the default returned when the cell cannot be read.
void DirectGetInt(TFuncCall& c) { c.ReturnInt(Tables(c).DirectGetInt(Cell(c), c.Int(6))); }
// For the setters, argument 6 is the value to store, converted to the setter's kind.
void DirectSetInt(TFuncCall& c) { c.ReturnBool(Tables(c).DirectSetInt(Cell(c), c.Int(6))); }
void DirectGetFloat(TFuncCall& c) { c.ReturnFloat(Tables(c).DirectGetFloat(Cell(c), c.Float(6))); }
void DirectSetFloat(TFuncCall& c) { c.ReturnBool(Tables(c).DirectSetFloat(Cell(c), c.Float(6))); }
void DirectGetBool(TFuncCall& c) { c.ReturnBool(Tables(c).DirectGetBool(Cell(c), c.Bool(6))); }
void DirectSetBool(TFuncCall& c) { c.ReturnBool(Tables(c).DirectSetBool(Cell(c), c.Bool(6))); }
void DirectGetStr(TFuncCall& c) { c.ReturnStr(Tables(c).DirectGetStr(Cell(c), c.Str(6))); }
void DirectSetStr(TFuncCall& c) { c.ReturnBool(Tables(c).DirectSetStr(Cell(c), c.Str(6))); }

// Argument 0 names the target table.
void CopyTable(TFuncCall& c) { c.ReturnBool(Tables(c).CopyTable(c.Str(0), Keys(c, 1))); }
// Without a name, the active table is deleted.
void DeleteTable(TFuncCall& c) { c.ReturnBool(Tables(c).DeleteTable(OptionalName(c, 0))); }
void InsertTable(TFuncCall& c) { c.ReturnBool(Tables(c).InsertTable(c.Str(0), Keys(c, 1))); }
void Copy(TFuncCall& c) { c.ReturnBool(Tables(c).Copy(c.Str(0))); }
// The answer keeps its initial false.
void ClearTable(TFuncCall& c) { Tables(c).ClearTables(); }
// Key names and descending flags are handed on as the script values themselves, unconverted.
void Sort(TFuncCall& c) { c.ReturnBool(Tables(c).Sort(c.Arg(0), c.Arg(1))); }
void GetActive(TFuncCall& c) { c.ReturnStr(Tables(c).GetActive()); }
void GetRecNo(TFuncCall& c) { c.ReturnInt(Tables(c).GetRecNo()); }
// Without a name, the active table's record is cleared.
void ClearRecord(TFuncCall& c) { c.ReturnBool(Tables(c).ClearRecord(OptionalName(c, 0))); }

// Each entry pairs a function index with its body. TSysFuncMan copies each body into its handler
// array at that index.
constexpr TFuncBinding kBindings[] = {
    {87, CreateTable},     {88, SetActive},       {89, AddField},        {90, SetRecNo},
    {91, Insert},          {92, Delete},          {93, GetInt},          {94, SetInt},
    {95, GetFloat},        {96, SetFloat},        {97, GetBool},         {98, SetBool},
    {99, GetStr},          {100, SetStr},         {101, RecordCount},    {102, FindFirst},
    {103, FindLast},       {104, FindNext},       {105, FindPrior},      {106, Locate},
    {107, LoadTsvFile},    {108, DirectGetInt},   {109, DirectSetInt},   {110, DirectGetFloat},
    {111, DirectSetFloat}, {112, DirectGetBool},  {113, DirectSetBool},  {114, DirectGetStr},
    {115, DirectSetStr},   {116, CopyTable},      {117, DeleteTable},    {118, InsertTable},
    {119, Copy},           {120, ClearTable},     {121, Sort},           {122, GetActive},
    {123, GetRecNo},       {124, ClearRecord},
};

}  // namespace

// The span views the static binding array, so it remains valid for the program's whole run.
std::span<const TFuncBinding> TableFunctions() { return kBindings; }

}  // namespace vesk
