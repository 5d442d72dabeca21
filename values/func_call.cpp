/*
 * Implements TFuncCall's argument access: a missing argument raises an error that names the
 * function, and a variable argument must be a reference with a target. WriteInt, WriteFloat and
 * WriteStr all resolve their destination through WriteTarget, so a write to an operand that is not
 * a reference with a target does nothing.
 */
#include "values/func_call.h"

#include "common/cp932.h"
#include "common/error.h"
#include "values/functable.h"
#include "values/param_collection.h"

namespace vesk {

const char* TFuncCall::Name() const {
    // An index outside the table gives an empty name, so the error text in Arg can still be built.
    return index_ >= 0 && index_ < kFunctionCount ? kFunctionTable[index_].Name : "";
}

TCustomParam& TFuncCall::Arg(int i) {
    if (!Has(i)) throw EVeskError(std::string(Name()) + Sj(" 引数の数が不正です"));
    return *operands_[static_cast<std::size_t>(i)];
}

TCustomParam& TFuncCall::VarArg(int i, const char* errorText) {
    // Has is checked before indexing, so an absent argument raises errorText instead of reading
    // past the end of operands_.
    TParamVar* ref = Has(i) ? AsReference(operands_[static_cast<std::size_t>(i)].get()) : nullptr;
    if (!ref || !ref->Target()) throw EVeskError(Sj(errorText));
    return *ref;
}

TCustomParam* TFuncCall::WriteTarget(int i) {
    TParamVar* ref = Has(i) ? AsReference(operands_[static_cast<std::size_t>(i)].get()) : nullptr;
    if (!ref || !ref->Target()) return nullptr;
    TCustomParam* value = ref->TargetValue();
    // A variable operand writes the variable as a whole; a temporary that
    // holds an element reference forwards to its element.
    if (value && !value->IsReference()) return value;
    return ref;
}

TCustomParam* TFuncCall::Writable(int i) { return WriteTarget(i); }

void TFuncCall::WriteInt(int i, std::int32_t v) {
    if (TCustomParam* t = WriteTarget(i)) t->SetInt(v);
}

void TFuncCall::WriteFloat(int i, Extended x) {
    if (TCustomParam* t = WriteTarget(i)) t->SetFloat(x);
}

void TFuncCall::WriteStr(int i, const std::string& s) {
    if (TCustomParam* t = WriteTarget(i)) t->SetStr(s);
}

TCustomParam& TFuncCall::Result() { return dest_.Value(); }

}  // namespace vesk
