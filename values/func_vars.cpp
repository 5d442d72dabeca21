// Variables by name, and expressions evaluated from text.
#include "common/cp932.h"
#include "common/error.h"
#include "values/compiler.h"
#include "values/func_call.h"
#include "values/param_collection.h"
#include "values/sysfuncman.h"
#include "values/vesk_parser.h"

namespace vesk {

namespace {

void VarExists(TFuncCall& c) { c.ReturnBool(c.Man().Vars().Find(c.Str(0)) != nullptr); }

void GetVarType(TFuncCall& c) { c.ReturnInt(c.Arg(0).Kind()); }

void AssignTemp(TFuncCall& c) {
    const std::string name = c.Str(0);
    TParamCollection& vars = c.Man().Vars();
    if (!vars.Find(name)) return c.ReturnBool(false);
    vars.TempTarget = name;
    c.ReturnBool(true);
}

// Calc runs inside the evaluation of the list that called it, whose
// temporaries are in the table under the compiler's names. The text's own
// temporaries get names of their own, one set per nesting depth, so that
// neither list reads or writes the other's.
constexpr int kMaxCalcDepth = 16;
int gCalcDepth = 0;

std::string RenameTemp(const std::string& name, const std::string& prefix) {
    if (name.compare(0, kTempPrefix.size(), kTempPrefix) != 0) return name;
    return prefix + name.substr(kTempPrefix.size());
}

void IsolateTemps(TVeskParser& list, int depth) {
    const std::string prefix = std::string(kTempPrefix) + "c" + std::to_string(depth) + "_";
    for (int i = 0; i < list.Count(); ++i) {
        TOpeData& op = list.Item(i);
        op.SetDest(RenameTemp(op.Dest(), prefix));
        for (auto& operand : op.Operands)
            if (TParamVar* var = AsReference(operand.get())) var->SetVarName(RenameTemp(var->VarName(), prefix));
    }
}

struct TDepthGuard {
    TDepthGuard() { ++gCalcDepth; }
    ~TDepthGuard() { --gCalcDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;
};

void Calc(TFuncCall& c) {
    const std::string raw = c.Str(0);
    std::size_t b = 0, e = raw.size();
    while (b < e && static_cast<unsigned char>(raw[b]) <= 0x20) ++b;
    while (e > b && static_cast<unsigned char>(raw[e - 1]) <= 0x20) --e;
    if (b == e) return;
    // A text that calls Calc on itself would never end.
    if (gCalcDepth >= kMaxCalcDepth) throw EVeskError(Sj("Calc:入れ子が深すぎます"));
    TVeskParser list;
    try {
        CompileExpression(raw.substr(b, e - b), list);
    } catch (const EVeskError&) {
        return;  // the result stays ""
    }
    if (list.Count() == 0) return;
    TDepthGuard guard;
    IsolateTemps(list, gCalcDepth);
    list.Evaluate(c.Man().Vars());
    c.ReturnBool(true);
}

constexpr TFuncBinding kBindings[] = {
    {50, VarExists}, {84, AssignTemp}, {130, GetVarType}, {136, Calc},
};

}  // namespace

std::span<const TFuncBinding> VariableFunctions() { return kBindings; }

}  // namespace vesk
