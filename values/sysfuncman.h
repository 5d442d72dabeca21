#pragma once

#include <array>
#include <cstdint>

#include "values/func_call.h"
#include "values/func_dispatch.h"
#include "values/func_sources.h"
#include "values/functable.h"
#include "values/sysvar_sources.h"

namespace vesk {

class TParamCollection;

// The owner of the built-in functions: created at start-up beside the
// variable table, it registers itself as the table's function dispatcher
// for as long as it lives. A call finds its body by the function's index;
// the functions of the script tables have none yet and raise like a table
// without functions.
class TSysFuncMan final : public TFuncDispatcher {
public:
    TSysFuncMan(TParamCollection& vars, TSystemSources& system, TFuncSources& sources);
    ~TSysFuncMan() override;
    TSysFuncMan(const TSysFuncMan&) = delete;
    TSysFuncMan& operator=(const TSysFuncMan&) = delete;

    std::uint8_t ResultKind(int funcIndex, const TOperandList& operands) override;
    void Call(TParamCollectionItem& dest, int funcIndex, int lastOperand, TOperandList& operands) override;

    TParamCollection& Vars() const { return vars_; }
    TSystemSources& System() const { return system_; }
    TFuncSources& Sources() const { return sources_; }
    // Whether function index has a body.
    bool Implemented(int funcIndex) const;

private:
    TParamCollection& vars_;
    TSystemSources& system_;
    TFuncSources& sources_;
    std::array<TFuncHandler, kFunctionCount> handlers_{};
};

}  // namespace vesk
