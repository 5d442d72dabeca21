// A keyed search over a script table of 10,000 records (the goal: at most
// 1 ms a search), by an integer key and by a text key, against a plain
// linear scan over the same values in a vector in the same run, and a sort
// of the table by two keys.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "db/db_manager.h"

namespace vesk {
namespace {

// The table, the plain vector and NameOf's modulus all use this count.
constexpr int kRecords = 10000;

// The plain copy of a record. Name has room for 16 characters plus a terminator, the width of the
// name field.
struct TPlainRow {
    std::int32_t Id;
    char Name[17];
};

// i = 1 gives item7919 and i = 2 gives item5838. The search key below, i = 9999, gives item2081.
std::string NameOf(int i) { return "item" + std::to_string((i * 7919) % kRecords); }

// Columns 0, 1 and 2 are name, id and score, the indexes that SetStr, SetInt and SetFloat use
// below. The id equals the record number.
bool Fill(TDBTable& table) {
    table.Fields().AddField("name", PT_STR, 16);
    table.Fields().AddField("id", PT_INT, 0);
    table.Fields().AddField("score", PT_FLOAT, 0);
    for (int i = 0; i < kRecords; ++i) {
        table.Append();
        table.SetStr(i, 0, NameOf(i));
        table.SetInt(i, 1, i);
        table.SetFloat(i, 2, i * 0.5L);
    }
    return true;
}

TDBTable& Table() {
    // Both statics are built only on the first call, so Fill runs once however many benchmarks use
    // the table.
    static TDBTable t("bench", DB_SCOPE_GAME);
    static const bool filled = Fill(t);
    (void)filled;
    return t;
}

const std::vector<TPlainRow>& Plain() {
    static const std::vector<TPlainRow> rows = [] {
        std::vector<TPlainRow> r(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            r[static_cast<std::size_t>(i)].Id = i;
            // snprintf truncates to 16 characters and always terminates. The names here are at
            // most 8 characters long.
            std::snprintf(r[static_cast<std::size_t>(i)].Name, sizeof r[0].Name, "%s", NameOf(i).c_str());
        }
        return r;
    }();
    return rows;
}

// The key is the last record's: every search looks at every record.
void BM_FindByInteger(benchmark::State& state) {
    TDBTable& t = Table();
    TParamStr names;
    names.SetStr("id");
    TParamInt key;
    key.SetInt(kRecords - 1);
    // Find takes the column names and the key as parameter objects. Its result is passed to
    // DoNotOptimize so the search cannot be dropped.
    for (auto _ : state) benchmark::DoNotOptimize(t.Find(&names, false, false, &key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByInteger)->Unit(benchmark::kMicrosecond);

void BM_FindByText(benchmark::State& state) {
    TDBTable& t = Table();
    TParamStr names;
    names.SetStr("name");
    TParamStr key;
    key.SetStr(NameOf(kRecords - 1));
    for (auto _ : state) benchmark::DoNotOptimize(t.Find(&names, false, false, &key));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindByText)->Unit(benchmark::kMicrosecond);

void BM_ScanByInteger(benchmark::State& state) {
    const std::vector<TPlainRow>& rows = Plain();
    std::int32_t key = kRecords - 1;
    for (auto _ : state) {
        // Hiding key from the optimizer stops it from treating the comparison as constant across
        // iterations.
        benchmark::DoNotOptimize(key);
        // A fresh result vector is built on each iteration, so the scan's time includes that
        // allocation.
        std::vector<std::int32_t> found;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Id == key) found.push_back(static_cast<std::int32_t>(i));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanByInteger)->Unit(benchmark::kMicrosecond);

void BM_ScanByText(benchmark::State& state) {
    const std::vector<TPlainRow>& rows = Plain();
    const std::string key = NameOf(kRecords - 1);
    for (auto _ : state) {
        std::vector<std::int32_t> found;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (std::strcmp(rows[i].Name, key.c_str()) == 0) found.push_back(static_cast<std::int32_t>(i));
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScanByText)->Unit(benchmark::kMicrosecond);

void BM_SortTwoKeys(benchmark::State& state) {
    TDBTable& t = Table();
    TParamStr names;
    names.SetDims({2});
    names.SetStrAt(0, "name");
    names.SetStrAt(1, "id");
    TParamFlag descending;
    descending.SetDims({2});
    bool down = false;
    for (auto _ : state) {
        // The flag flips on each iteration, with both keys set the same way, so each sort reverses
        // the previous order: descending first, then ascending, and so on.
        descending.SetBoolAt(1, down = !down);
        descending.SetBoolAt(0, down);
        t.Sort(names, descending);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SortTwoKeys)->Unit(benchmark::kMicrosecond);

void PrintRatios(const bench::RatioReporter& rep) {
    auto time = [&](const std::string& n) {
        auto it = rep.time.find(n);
        return it == rep.time.end() ? 0.0 : it->second;
    };
    std::printf("\n%-18s %12s %14s %8s\n", "10,000 records", "us a search", "x plain scan", "<= 1 ms");
    for (auto [find, scan] : {std::pair{"BM_FindByInteger", "BM_ScanByInteger"}, {"BM_FindByText", "BM_ScanByText"}}) {
        const double f = time(find), s = time(scan);
        // A pair with a missing or zero time is left out.
        if (f <= 0 || s <= 0) continue;
        // find + 3 drops the "BM_" prefix. f / s is the find's time over the scan's, and the last
        // column checks f against 1000, one millisecond in the microseconds that the header names.
        std::printf("%-18s %12.1f %14.2f %8s\n", find + 3, f, f / s, f <= 1000 ? "yes" : "NO");
    }
}

}  // namespace
}  // namespace vesk

int main(int argc, char** argv) { return vesk::bench::RunWithRatios(argc, argv, vesk::PrintRatios); }
