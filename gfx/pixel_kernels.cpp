/*
 * Decides once per process which row kernels the surface operations use. ChooseKernels picks the
 * widest instruction set the processor runs for every operation, then adds each hand-written
 * kernel from a narrower set it also runs. Chosen turns that list into one table: the widest set
 * itself, or a static copy of it with those kernels swapped in and a name listing them. Kernels
 * returns a table installed through UseKernels when there is one, else that chosen table.
 */
#include "gfx/pixel_kernels.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace vesk::pixel {

bool CpuHasAvx2() {
#if defined(__x86_64__) || defined(__i386__)
    // A function-local static, so the processor is queried only on the first call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

bool CpuHasAvx512() {
#if defined(__x86_64__) || defined(__i386__)
    // The compiler's check also asks the system whether it saves the
    // 512-bit registers, so a kernel never faults on a system that does not.
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512dq");
    return has;
#else
    return false;
#endif
}

std::vector<const PixelKernels*> AvailableKernelSets() {
    // The baseline set is always present and always first; wider sets follow only when the
    // processor runs them.
    std::vector<const PixelKernels*> sets{&BaselineKernels()};
    if (CpuHasAvx2()) sets.push_back(&Avx2Kernels());
    if (CpuHasAvx512()) sets.push_back(&Avx512Kernels());
    return sets;
}

CpuFeatures ProcessorFeatures() { return {CpuHasAvx2(), CpuHasAvx512()}; }

namespace {

// The kernels written by hand, with the set that has each. A set's kernel
// is copied into the table in use by `take`.
struct HandWritten {
    const char* operation;
    KernelLevel level;
    void (*take)(PixelKernels& to, const PixelKernels& from);
};

// Each entry's level says which set holds the hand-written kernel; `take` copies that one field
// into the mixed table.
const HandWritten kHandWritten[] = {
    {"bytes32.alpha", KernelLevel::Avx2,
     [](PixelKernels& to, const PixelKernels& from) { to.bytes32.alpha = from.bytes32.alpha; }},
    {"bytes32.masked", KernelLevel::Avx2,
     [](PixelKernels& to, const PixelKernels& from) { to.bytes32.masked = from.bytes32.masked; }},
    {"bytes32.add", KernelLevel::Avx2,
     [](PixelKernels& to, const PixelKernels& from) { to.bytes32.add = from.bytes32.add; }},
    {"bytes32.gather", KernelLevel::Avx2,
     [](PixelKernels& to, const PixelKernels& from) { to.bytes32.gather = from.bytes32.gather; }},
};

bool Runs(const CpuFeatures& f, KernelLevel level) {
    switch (level) {
        case KernelLevel::Baseline: return true;
        case KernelLevel::Avx2: return f.avx2;
        case KernelLevel::Avx512: return f.avx512;
    }
    return false;
}

// Asked only for the sets the processor runs: a table is built by code
// compiled for its instructions.
const PixelKernels& SetAt(KernelLevel level) {
    switch (level) {
        case KernelLevel::Avx2: return Avx2Kernels();
        case KernelLevel::Avx512: return Avx512Kernels();
        default: return BaselineKernels();
    }
}

const PixelKernels& Chosen() {
    static const PixelKernels* const table = [] {
        const std::vector<KernelChoice> choices = ChooseKernels(ProcessorFeatures());
        // ChooseKernels always puts "*" first, so front() is the widest runnable set.
        const PixelKernels& widest = SetAt(choices.front().level);
        // With no hand-written extras the widest set is used as it is, without a copy.
        if (choices.size() == 1) return &widest;
        // Both statics outlive the lambda, so the name pointer taken from `name` stays valid.
        static PixelKernels mixed = widest;
        static std::string name = widest.name;
        for (std::size_t i = 1; i < choices.size(); ++i) {
            const PixelKernels& from = SetAt(choices[i].level);
            for (const HandWritten& h : kHandWritten)
                if (h.level == choices[i].level && std::string(h.operation) == choices[i].operation)
                    h.take(mixed, from);
            // Entries after the first get ", " and the others " with ", giving e.g. "<widest> with
            // <set> bytes32.alpha, <set> bytes32.add".
            name += std::string(i == 1 ? " with " : ", ") + from.name + " " + choices[i].operation;
        }
        mixed.name = name.c_str();
        return static_cast<const PixelKernels*>(&mixed);
    }();
    return *table;
}

// Null means no override; relaxed order suffices because it only publishes a pointer to a table
// that is already built.
std::atomic<const PixelKernels*> chosen{nullptr};

}  // namespace

std::vector<KernelChoice> ChooseKernels(const CpuFeatures& features) {
    const KernelLevel widest = Runs(features, KernelLevel::Avx512) ? KernelLevel::Avx512
                               : Runs(features, KernelLevel::Avx2) ? KernelLevel::Avx2
                                                                   : KernelLevel::Baseline;
    std::vector<KernelChoice> choices{{"*", widest}};
    for (const HandWritten& h : kHandWritten) {
        // Relies on the enum's declaration order. On an AVX-512 processor all four AVX2 kernels
        // pass; on an AVX2-only one the widest is already AVX2, so all are skipped and the list
        // has only "*".
        if (h.level >= widest || !Runs(features, h.level)) continue;
        auto same = [&](const KernelChoice& c) { return std::string(c.operation) == h.operation; };
        auto it = std::find_if(choices.begin(), choices.end(), same);
        // A repeated operation keeps the highest level seen rather than adding a second entry.
        if (it == choices.end()) choices.push_back({h.operation, h.level});
        else if (h.level > it->level) it->level = h.level;
    }
    return choices;
}

const PixelKernels& Kernels() {
    const PixelKernels* set = chosen.load(std::memory_order_relaxed);
    return set ? *set : Chosen();
}

void UseKernels(const PixelKernels* set) { chosen.store(set, std::memory_order_relaxed); }

// False clears the override and returns to the processor's choice.
void UseBaselineKernels(bool baseline) { UseKernels(baseline ? &BaselineKernels() : nullptr); }

}  // namespace vesk::pixel
