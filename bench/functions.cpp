// Calls per second of Length, Copy and StringReplace on a 1 kB string,
// each compiled as the compiler does ("n = Length(s)" and so on), against
// the evaluation of "x = x + 1" in the same run. The figure is the ratio
// call rate / increment rate (goal: at least 0.5, within 2x).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ratio_reporter.h"
#include "values/compiler.h"
#include "values/func_sources.h"
#include "values/param_collection.h"
#include "values/sysfuncman.h"
#include "values/sysvars.h"
#include "values/vesk_parser.h"

using namespace vesk;

namespace {

struct TTable {
    TSystemSources system;
    TFuncSources sources;
    TParamCollection vars{SystemVariableFactory(system)};
    TSysFuncMan functions{vars, system, sources};

    TTable() {
        for (int i = 0; i < 200; ++i) vars.AddNamed(PT_INT, "flag" + std::to_string(i));
        vars.AddNamed(PT_INT, "x");
        vars.AddNamed(PT_INT, "n");
        std::string text;
        while (text.size() < 1024) text += "The quick brown fox jumps over the lazy dog. ";
        text.resize(1024);
        vars.AddNamed(PT_STR, "s").Value().SetStr(text);
        vars.AddNamed(PT_STR, "t");
    }
};

void Run(benchmark::State& state, const char* statement) {
    TTable table;
    TVeskParser list;
    CompileExpression(statement, list);
    for (auto _ : state) list.Evaluate(table.vars);
    if (!list.LastError().empty()) state.SkipWithError(list.LastError().c_str());
    state.SetItemsProcessed(state.iterations());
}

void BM_Increment(benchmark::State& state) { Run(state, "x = x + 1"); }
void BM_Length(benchmark::State& state) { Run(state, "n = Length(s)"); }
void BM_Copy(benchmark::State& state) { Run(state, "t = Copy(s, 100, 50)"); }
void BM_StringReplace(benchmark::State& state) { Run(state, "t = StringReplace(s, \"fox\", \"cat\", TRUE)"); }

}  // namespace

BENCHMARK(BM_Increment);
BENCHMARK(BM_Length);
BENCHMARK(BM_Copy);
BENCHMARK(BM_StringReplace);

int main(int argc, char** argv) {
    return vesk::bench::RunWithRatios(argc, argv, [](vesk::bench::RatioReporter& rep) {
        const double base = rep.rate["BM_Increment"];
        if (base <= 0) return;
        for (const char* name : {"BM_Length", "BM_Copy", "BM_StringReplace"})
            std::printf("%s / x = x + 1: %.2f (goal >= 0.5)\n", name, rep.rate[name] / base);
    });
}
