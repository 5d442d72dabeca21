// A text menu of 1,000 items, 20 rows shown, on an 800x600 screen: one frame
// step (update and draw passes) with the list scrolled by one item every
// frame, against the same step with the list standing still and drawn again
// whole (its area dirty), and with nothing to draw at all, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/ratio_reporter.h"
#include "components/kinds/vmenu.h"
#include "components/properties/propids.h"
#include "components/registry/vbaselist.h"
#include "text/fontpixel_manager.h"

namespace vesk {
namespace {

constexpr int kItems = 1000, kRows = 20;
constexpr std::int32_t kFrameMs = 16;

struct TMenuScene {
    TFontPixelManager cache;
    TVeskBaseList registry;
    TVeskMenu* menu = nullptr;

    TMenuScene() {
        TFontPixelManager::SetGlobal(&cache);
        registry.SetSize(800, 600);
        menu = static_cast<TVeskMenu*>(registry.CreateKind(LT_MENU));
        menu->SetLeft(200);
        menu->SetTop(40);
        menu->SetFontHeight(20);
        menu->SetRowCount(kRows);
        menu->SetLineSpace(4);
        menu->SetMarginX(10);
        menu->SetMarginY(6);
        menu->SetColor(0x202020);
        std::string text;
        for (int i = 0; i < kItems; ++i) text += (i ? "\r\n" : "") + std::string("選択肢 ") + std::to_string(i);
        menu->SetText(text);
        menu->SetPlayState(TVeskMenu::kOpen);
        // Lay out and render every caption once, as the menu's first frames do.
        for (int i = 0; i < kItems / kRows; ++i) {
            menu->SetTopIndex(i * kRows);
            Step();
        }
        menu->SetTopIndex(0);
        Step();
    }
    ~TMenuScene() {
        registry.Reset();
        TFontPixelManager::SetGlobal(nullptr);
    }
    void Step() {
        registry.UpdatePass(kFrameMs);
        registry.DrawPass();
        registry.ClearDirty();
    }
};

void BM_MenuStill(benchmark::State& state) {
    TMenuScene scene;
    for (auto _ : state) scene.Step();
    state.SetItemsProcessed(state.iterations());
}

void BM_MenuRedrawn(benchmark::State& state) {
    TMenuScene scene;
    for (auto _ : state) {
        scene.menu->Invalidate();
        scene.Step();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_MenuScrolling(benchmark::State& state) {
    TMenuScene scene;
    int top = 0;
    for (auto _ : state) {
        top = (top + 1) % (kItems - kRows);
        scene.menu->SetTopIndex(top);
        scene.Step();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_MenuStill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuRedrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MenuScrolling)->Unit(benchmark::kMicrosecond);

void PrintRatios(bench::RatioReporter& rep) {
    const double still = rep.time["BM_MenuStill"], redrawn = rep.time["BM_MenuRedrawn"],
                 scrolling = rep.time["BM_MenuScrolling"];
    std::printf("\nmenu of %d items: frame with nothing to draw %.1f us, still menu drawn again %.1f us, "
                "scrolling %.1f us; scrolling / still drawn %.2f\n",
                kItems, still, redrawn, scrolling, redrawn > 0 ? scrolling / redrawn : 0.0);
}

}  // namespace
}  // namespace vesk

int main(int argc, char** argv) { return vesk::bench::RunWithRatios(argc, argv, vesk::PrintRatios); }
