#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "values/func_dispatch.h"
#include "values/params.h"

namespace vesk {

class TParamCollectionItem;
class TSysFuncMan;

// One running built-in call as a function body sees it: its arguments read
// with the value conversions, the arguments it may write, and the
// temporary that receives its result. The dispatcher has checked the
// argument count against the function table, so the arguments up to the
// function's minimum are always there.
class TFuncCall {
public:
    TFuncCall(TSysFuncMan& man, TParamCollectionItem& dest, TOperandList& operands, int index)
        : man_(man), dest_(dest), operands_(operands), index_(index) {}

    TSysFuncMan& Man() const { return man_; }
    int Index() const { return index_; }
    const char* Name() const;

    int ArgCount() const { return static_cast<int>(operands_.size()); }
    bool Has(int i) const { return i >= 0 && i < ArgCount(); }
    TCustomParam& Arg(int i);
    std::int32_t Int(int i) { return Arg(i).AsInt(); }
    Extended Float(int i) { return Arg(i).AsFloat(); }
    bool Bool(int i) { return Arg(i).AsBool(); }
    std::string Str(int i) { return Arg(i).AsStr(); }
    // Optional arguments: the fallback when absent.
    std::int32_t IntOr(int i, std::int32_t fallback) { return Has(i) ? Int(i) : fallback; }
    bool BoolOr(int i, bool fallback) { return Has(i) ? Bool(i) : fallback; }
    std::string StrOr(int i, const std::string& fallback) { return Has(i) ? Str(i) : fallback; }

    // A variable argument: the operand must name a variable (or an element
    // of one); otherwise raises errorText.
    TCustomParam& VarArg(int i, const char* errorText);
    // An argument the function writes back, or nullptr when the operand is
    // a constant (whose writes would be lost anyway).
    TCustomParam* Writable(int i);

    // Writes argument i with that operand's setter: a variable becomes a
    // scalar of the value, an element reference writes its element.
    void WriteInt(int i, std::int32_t v);
    void WriteFloat(int i, Extended x);
    void WriteStr(int i, const std::string& s);

    // The result temporary; a function that returns nothing leaves it.
    TCustomParam& Result();
    void ReturnInt(std::int32_t v) { Result().SetInt(v); }
    void ReturnFloat(Extended x) { Result().SetFloat(x); }
    void ReturnBool(bool b) { Result().SetBool(b); }
    void ReturnStr(const std::string& s) { Result().SetStr(s); }

private:
    // The value a write of argument i goes to: the variable itself for a
    // variable operand, the operand for element references and others.
    TCustomParam* WriteTarget(int i);

    TSysFuncMan& man_;
    TParamCollectionItem& dest_;
    TOperandList& operands_;
    int index_;
};

using TFuncHandler = void (*)(TFuncCall&);

// One function body and the table index it serves.
struct TFuncBinding {
    int Index;
    TFuncHandler Handler;
};

// The function families; each lists the functions it implements.
std::span<const TFuncBinding> StringFunctions();
std::span<const TFuncBinding> JStringFunctions();
std::span<const TFuncBinding> NumberFunctions();
std::span<const TFuncBinding> DateFunctions();
std::span<const TFuncBinding> ArrayFunctions();
std::span<const TFuncBinding> VariableFunctions();
std::span<const TFuncBinding> PathFunctions();
std::span<const TFuncBinding> ComponentFunctions();
std::span<const TFuncBinding> SaveFunctions();
std::span<const TFuncBinding> FileFunctions();
std::span<const TFuncBinding> SystemFunctions();
std::span<const TFuncBinding> TableFunctions();

}  // namespace vesk
