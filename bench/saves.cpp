// Saving and loading a game of 1,000 variables and 200 components in a
// save file that holds 50 MB of earlier slots, as the project does it: the
// archive opened, the slot's record replaced, the whole file rewritten
// through a flushed new file and a rename; the load reads the slot back.
// The baseline writes the same number of bytes once into a file and
// flushes it. Goals: BM_SaveGame ≤ 2 × BM_WriteFileOnceWithFsync; BM_LoadGame
// ≤ 50 ms.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "archive/vrcollection.h"
#include "common/error.h"
#include "bench/ratio_reporter.h"
#include "components/kinds/kinds.h"
#include "components/registry/vbaselist.h"
#include "components/registry/vport.h"
#include "db/db_manager.h"
#include "history/histories.h"
#include "platform/files.h"
#include "script/callman.h"
#include "script/game_record.h"
#include "script/save_file.h"
#include "values/param_collection.h"
#include "values/params.h"

namespace {

namespace fs = std::filesystem;
using namespace vesk;

class THost final : public TScriptHost {
public:
    bool QuitRequested() const override { return false; }
    void SetQuitRequested(bool) override {}
    void PostClose() override {}
    std::uint32_t PlayClock() const override { return 0; }
    std::int32_t LastFrameMs() const override { return 16; }
    void ShowWarning(const std::string&) override {}
};

class TNoPages final : public TPageSource {
public:
    bool PageExists(const std::string&) override { return false; }
    std::unique_ptr<TStream> OpenPage(const std::string& name) override { throw EStreamError(name); }
    void PageTooOld(const std::string&) override {}
};

// Members are built in declaration order. Each one that takes references (port, callMan, parts)
// comes after everything it refers to.
struct Fixture {
    fs::path dir;
    std::string path;
    std::int64_t fileSize = 0;
    TParamCollection vars;
    TVeskBaseList registry;
    TVeskComponentPort port{registry};
    THost host;
    TNoPages pages;
    TVeskHistoryFormatManager histories;
    TCallMan callMan{host, pages, port, vars};
    TDBManager tables;
    // The game record is written from, and read back into, these parts.
    TGameParts parts{registry, histories, callMan, vars, tables};

    Fixture() {
        TParamCollection::SetGlobal(&vars);
        // The process id in the directory name keeps runs that happen at the same time out of each
        // other's files.
        dir = fs::temp_directory_path() / ("vesk-bench-saves-" + std::to_string(getpid()));
        fs::create_directories(dir);
        path = (dir / "save.dat").string();
        std::mt19937 rng(1);
        for (int i = 0; i < 1000; ++i) {
            const std::string name = "v" + std::to_string(i);
            // Odd indexes get random integers and even ones get strings, which makes 500 of each.
            if (i % 2) {
                TParamInt v;
                v.SetInt(static_cast<std::int32_t>(rng()));
                vars.Declare(name, PT_INT, VS_GLOBAL, v);
            } else {
                TParamStr v;
                v.SetStr("text of variable " + name);
                vars.Declare(name, PT_STR, VS_GLOBAL, v);
            }
        }
        for (int i = 0; i < 200; ++i) registry.CreateKind(LT_BOX)->SetName("box" + std::to_string(i));
        // Earlier slots: 50 of 1 MB each, as big as pictures of the screen
        // kept with them would make them.
        TVrFileCollection save;
        save.OpenFile(path);
        std::vector<std::uint8_t> noise(1 << 20);
        // This writes 50 entries, GAMESAVEDATA100 to GAMESAVEDATA149, each 1 MiB of pseudo-random
        // bytes. The rng is seeded with 1, so each run writes the same content.
        for (int slot = 0; slot < 50; ++slot) {
            for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
            save.AddMemoryEntry("GAMESAVEDATA" + std::to_string(100 + slot))
                .Content->WriteBuffer(noise.data(), static_cast<std::int64_t>(noise.size()));
        }
        WriteSaveArchive(save, path);
        // Saving once here makes sure GAMESAVEDATA1 exists before any load. It also makes fileSize
        // include the record.
        SaveGame();
        fileSize = platform::FileSize(path);
    }
    ~Fixture() {
        fs::remove_all(dir);
        TParamCollection::SetGlobal(nullptr);
    }

    // The slot's old record is deleted before a new one is added, and then the whole archive is
    // written out again.
    void SaveGame() {
        TVrFileCollection save;
        OpenSaveArchive(save, path);
        save.DeleteEntry("GAMESAVEDATA1");
        WriteGameRecord(*save.AddMemoryEntry("GAMESAVEDATA1").Content, parts, "bench", {});
        WriteSaveArchive(save, path);
    }

    void LoadGame() {
        TVrFileCollection save;
        OpenSaveArchive(save, path);
        TMemoryStream record;
        save.ReadEntry("GAMESAVEDATA1", record);
        ReadGameRecord(record, parts);
    }
};

// One fixture is shared by all three benchmarks. It is built on the first call, before that
// benchmark's timed loop, and destroyed at exit, which removes the directory.
Fixture& TheFixture() {
    static Fixture f;
    return f;
}

void BM_WriteFileOnceWithFsync(benchmark::State& state) {
    Fixture& f = TheFixture();
    // The baseline writes as many bytes as the finished save file holds.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(f.fileSize), 0x5A);
    const std::string copy = (f.dir / "copy.dat").string();
    for (auto _ : state) {
        const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        std::size_t done = 0;
        // write may store fewer bytes than asked, so the loop goes on from where it stopped. It
        // ends early on an error or a zero return.
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::fsync(fd);
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations());
}
// Real time is measured because fsync spends most of its time waiting on the disk, not on CPU. It
// also adds the "/real_time" suffix that main looks up.
BENCHMARK(BM_WriteFileOnceWithFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveGame(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) f.SaveGame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadGame(benchmark::State& state) {
    Fixture& f = TheFixture();
    for (auto _ : state) f.LoadGame();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    vesk::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto& t = reporter.rate;
    // Rates are per second, so write rate divided by save rate equals save time divided by write
    // time. For example, 50/s (20 ms) against 20/s (50 ms) gives 2.5.
    if (t.count("BM_SaveGame/real_time") && t.count("BM_WriteFileOnceWithFsync/real_time")) {
        std::printf("save / one write with fsync: %.2f (goal <= 2)\n",
                    t.at("BM_WriteFileOnceWithFsync/real_time") / t.at("BM_SaveGame/real_time"));
    }
    if (t.count("BM_LoadGame/real_time"))
        std::printf("load: %.1f ms (goal <= 50)\n", 1000.0 / t.at("BM_LoadGame/real_time"));
    benchmark::Shutdown();
    return 0;
}
