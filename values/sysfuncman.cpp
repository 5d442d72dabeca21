/*
 * Built-in function calls are dispatched by index. The constructor fills a fixed array of bodies
 * from every family's binding table and registers the manager as the variable table's function
 * dispatcher. The destructor removes that registration. ResultKind and Call both check the index
 * against kFunctionCount before touching either table. Call then checks the argument count against
 * the operand list and the function's rules before it runs the body.
 */
#include "values/sysfuncman.h"

#include "common/cp932.h"
#include "common/error.h"
#include "values/param_collection.h"

namespace vesk {

namespace {

[[noreturn]] void RaiseNoFunction() { throw EVeskError(Sj("組み込み関数がありません")); }

// Runs before every handler or kFunctionTable lookup, so an out-of-range index raises the same
// error as an index without a body.
void CheckIndex(int funcIndex) {
    if (funcIndex < 0 || funcIndex >= kFunctionCount) RaiseNoFunction();
}

}  // namespace

TSysFuncMan::TSysFuncMan(TParamCollection& vars, TSystemSources& system, TFuncSources& sources)
    : vars_(vars), system_(system), sources_(sources) {
    // A later family's binding for an index overwrites an earlier one. An index that no family
    // binds keeps its null handler, and Implemented reports false for it.
    for (auto family : {StringFunctions(), JStringFunctions(), NumberFunctions(), DateFunctions(),
                        ArrayFunctions(), VariableFunctions(), PathFunctions(), ComponentFunctions(),
                        SaveFunctions(), FileFunctions(), SystemFunctions(), TableFunctions()})
        for (const TFuncBinding& b : family) handlers_[static_cast<std::size_t>(b.Index)] = b.Handler;
    vars_.SetFunctions(this);
}

TSysFuncMan::~TSysFuncMan() {
    // Unregisters only while still registered, so a dispatcher that replaced this one meanwhile
    // stays in place.
    if (vars_.Functions() == this) vars_.SetFunctions(nullptr);
}

bool TSysFuncMan::Implemented(int funcIndex) const {
    return funcIndex >= 0 && funcIndex < kFunctionCount && handlers_[static_cast<std::size_t>(funcIndex)];
}

std::uint8_t TSysFuncMan::ResultKind(int funcIndex, const TOperandList& operands) {
    CheckIndex(funcIndex);
    // GetProp's result kind depends on the property id in operand 1, so the components answer
    // instead of the fixed table. PT_NONE there means no such property and raises.
    if (funcIndex == kFuncGetProp && operands.size() >= 2) {
        const std::int32_t id = operands[1]->AsInt();
        const std::uint8_t kind = sources_.Components().PropertyKind(id);
        if (kind == PT_NONE) throw EVeskError(Sj("GetPropエラー"));
        return kind;
    }
    return kFunctionTable[funcIndex].ResultKind;
}

void TSysFuncMan::Call(TParamCollectionItem& dest, int funcIndex, int lastOperand, TOperandList& operands) {
    CheckIndex(funcIndex);
    const TFuncHandler handler = handlers_[static_cast<std::size_t>(funcIndex)];
    if (!handler) RaiseNoFunction();
    // Stored pages are not trusted: a call with the wrong number of
    // arguments fails as the compiler would have refused it.
    if (lastOperand + 1 != static_cast<int>(operands.size()) || !FunctionAcceptsArgs(funcIndex, lastOperand + 1))
        throw EVeskError(std::string(kFunctionTable[funcIndex].Name) + Sj(" 引数の数が不正です"));
    // lastOperand is the index of the last operand, so three operands arrive as lastOperand 2. The
    // handler reads its arguments and writes its result through this call object.
    TFuncCall call(*this, dest, operands, funcIndex);
    handler(call);
}

}  // namespace vesk
