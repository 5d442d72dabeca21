// Arbitrary source text through the expression compiler, its writer and one
// evaluation over a table holding the system variables, with the built-in
// functions registered. An input that begins with the bytes FF FE is read
// instead as a list of calls to generate: per call a function number, an
// argument count and argument choices (constants at the edges, texts with
// broken characters, scalars, arrays, elements and nested calls).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "common/cp932.h"
#include "common/error.h"
#include "values/compiler.h"
#include "values/func_sources.h"
#include "values/functable.h"
#include "values/param_collection.h"
#include "values/sysfuncman.h"
#include "values/sysvars.h"
#include "values/vesk_parser.h"

namespace {

const char* const kArguments[] = {
    "0", "1", "0 - 1", "2147483647", "0 - 2147483647 - 1", "1.5", "1E300", "\"\"", "\"abc\"", "\"日本語\"",
    "Chr(130)", "\"a\" ++ Chr(130)", "s", "a", "m", "f", "b", "TRUE", "\"*.txt\"", "\"a,b;c\"", "16777216",
    "a[1]", "m[1, 2]", "Length(s)", "\"ｶﾞ　\"", "\"i = 1\"", "\"Calc(s)\"", "\"@Temp\"", "\"x\"", "3", "0.0 - 2.5",
    "StringOfChar(\"ab\", 64)",
};
constexpr std::size_t kArgumentCount = sizeof kArguments / sizeof kArguments[0];

std::vector<std::string> GeneratedCalls(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> calls;
    std::size_t i = 0;
    auto next = [&]() -> std::uint8_t { return i < size ? data[i++] : 0; };
    while (i < size && calls.size() < 200) {
        const int index = next() % vesk::kFunctionCount;
        const vesk::TFuncInfo& info = vesk::kFunctionTable[index];
        const std::uint8_t countByte = next();
        int count = info.MinArgs + countByte % 4;
        if (info.MaxArgs >= 0 && count > info.MaxArgs) count = info.MaxArgs;
        if (countByte & 0x80) count = countByte % 9;  // also wrong counts
        std::string text = std::string(info.Name) + "(";
        for (int a = 0; a < count; ++a) {
            if (a) text += ", ";
            text += vesk::Utf8ToSjis(kArguments[next() % kArgumentCount]);
        }
        calls.push_back(text + ")");
    }
    return calls;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    std::vector<std::string> texts;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE)
        texts = GeneratedCalls(data + 2, size - 2);
    else
        texts.emplace_back(reinterpret_cast<const char*>(data), size);
    vesk::TSystemSources sources;
    vesk::TFuncSources funcSources;  // no components, files or desktop
    vesk::TParamCollection vars(vesk::SystemVariableFactory(sources));
    vesk::TSysFuncMan functions(vars, sources, funcSources);
    vars.AddNamed(vesk::PT_STR, "s").Value().SetStr("a,b");
    vars.AddNamed(vesk::PT_INT, "a").Value().SetDims({3});
    vars.AddNamed(vesk::PT_STR, "m").Value().SetDims({2, 3});
    vars.AddNamed(vesk::PT_FLOAT, "f");
    vars.AddNamed(vesk::PT_BOOL, "b");
    for (const std::string& text : texts) {
        try {
            vesk::TVeskParser list;
            vesk::CompileExpression(text, list);
            list.Evaluate(vars);
        } catch (const vesk::EVeskError&) {
        }
    }
    return 0;
}
