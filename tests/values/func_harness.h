#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/cp932.h"
#include "values/compiler.h"
#include "values/func_sources.h"
#include "values/param_collection.h"
#include "values/sysfuncman.h"
#include "values/sysvars.h"
#include "values/vesk_parser.h"

namespace vesk::testing {

// One row of a function table test: an optional setup expression, the
// expression under test and what it gives ("!" and the error text when it
// fails, "-" when it has no value), and optionally a variable and its
// elements afterwards (joined by "|"). Texts are UTF-8 and are converted to
// Shift-JIS before use.
struct TFuncRow {
    const char* Setup;
    const char* Expr;
    const char* Want;
    const char* Var = nullptr;
    const char* VarWant = nullptr;
};

// A variable table with the built-in functions and a few variables: s, t
// (strings), i, j, k (integers), f (real), b (flag), sa (strings "b", "A",
// "c"), ia (integers 0 … 5 in 2 x 3), fa (reals 0.5, 1.5).
class TFuncEnv {
public:
    explicit TFuncEnv(TFuncSources* sources = nullptr)
        : vars_(SystemVariableFactory(system_)), man_(vars_, system_, sources ? *sources : ownSources_) {
        for (const char* n : {"s", "t"}) vars_.AddNamed(PT_STR, n);
        for (const char* n : {"i", "j", "k"}) vars_.AddNamed(PT_INT, n);
        vars_.AddNamed(PT_FLOAT, "f");
        vars_.AddNamed(PT_BOOL, "b");
        TCustomParam& sa = vars_.AddNamed(PT_STR, "sa").Value();
        sa.SetDims({3});
        sa.SetStrAt(0, "b");
        sa.SetStrAt(1, "A");
        sa.SetStrAt(2, "c");
        TCustomParam& ia = vars_.AddNamed(PT_INT, "ia").Value();
        ia.SetDims({2, 3});
        for (int n = 0; n < 6; ++n) ia.SetIntAt(n, n);
        TCustomParam& fa = vars_.AddNamed(PT_FLOAT, "fa").Value();
        fa.SetDims({2});
        fa.SetFloatAt(0, 0.5L);
        fa.SetFloatAt(1, 1.5L);
    }

    TParamCollection& Vars() { return vars_; }
    TSystemSources& System() { return system_; }

    // The value of an expression as text, "!" + error, or "-".
    std::string Run(const std::string& sjisText) {
        TVeskParser list;
        try {
            CompileExpression(sjisText, list);
        } catch (const std::exception& e) {
            return "!compile: " + std::string(e.what());
        }
        list.Evaluate(vars_);
        if (!list.LastError().empty()) return "!" + list.LastError();
        return list.Result() ? list.Result()->AsStr() : "-";
    }

    std::string Dump(const char* name) {
        TParamCollectionItem* item = vars_.Find(name);
        if (!item) return "(missing)";
        std::string out;
        for (int n = 0; n < item->Value().Count(); ++n) {
            if (n) out += "|";
            out += item->Value().GetStrAt(n);
        }
        return out;
    }

private:
    TSystemSources system_;
    TFuncSources ownSources_;
    TParamCollection vars_;
    TSysFuncMan man_;
};

// Runs every row in a fresh table; failures name the row's expression.
template <typename Rows>
void RunRows(const Rows& rows, TFuncSources* sources = nullptr) {
    for (const TFuncRow& r : rows) {
        TFuncEnv env(sources);
        if (r.Setup) {
            const std::string setup = env.Run(Utf8ToSjis(r.Setup));
            ASSERT_TRUE(setup.empty() || setup[0] != '!') << r.Setup << ": " << SjisToUtf8(setup);
        }
        EXPECT_EQ(SjisToUtf8(env.Run(Utf8ToSjis(r.Expr))), r.Want) << r.Expr;
        if (r.Var) {
            EXPECT_EQ(SjisToUtf8(env.Dump(r.Var)), r.VarWant) << r.Expr << " -> " << r.Var;
        }
    }
}

}  // namespace vesk::testing
