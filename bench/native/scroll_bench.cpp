// Scrolling a level taller than its screen by one row, against repainting its shown rows and
// against moving the highlight between two of them, on the offscreen desktop (768 pixels high, so
// 120 items scroll). The three run side by side and the ratios are printed from the same run.
#include <benchmark/benchmark.h>

#include "bench/common/levels.h"
#include "bench/common/paint_ops.h"
#include "bench/native/ratio_reporter.h"
#include "interaction/menu_level.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm::bench {
namespace {

// Three benchmarks share one 120-item level, which tall() shows on first use and keeps for the
// rest of the run. ready() stands in front of each of them: it has the level built if need be and
// skips the benchmark when the level did not paint or has no scroller. main() sets the offscreen
// platform before the benchmarks run, because showing the level needs it. A failure counted here
// or by the reporter makes the exit status 1.
int gFailures = 0;

struct Tall {
    ShownLevel shown;
    MenuLevel* level = nullptr;
    std::vector<PaintItem> items;
};

Tall& tall() {
    static Tall t;
    if (!t.level) {
        t.items = captionItems(120);
        t.shown = showLevel(t.items, 40, 20);
        // level only points into the form that shown.w keeps alive. The cast gives null for a form
        // of another type, and the next line counts that as a failure.
        t.level = dynamic_cast<MenuLevel*>(t.shown.w.get());
        if (!t.shown.painted || !t.level || !t.level->scroller()) ++gFailures;
    }
    return t;
}

bool ready(benchmark::State& state) {
    Tall& t = tall();
    if (t.level && t.level->scroller() && t.shown.painted) return true;
    state.SkipWithError("the 120-item level did not show scrolled");
    return false;
}

void BM_ScrollOneRow(benchmark::State& state) {
    if (!ready(state)) return;
    LevelScroll& s = *tall().level->scroller();
    int dir = 1;
    for (auto _ : state) {
        // A false return is taken as the end of the rows in that direction: the direction flips
        // and the scroll is asked for again, so the loop goes up and down the list without
        // stopping.
        if (!s.ScrollRows(dir)) {
            dir = -dir;
            s.ScrollRows(dir);
        }
    }
}

void BM_RepaintShownRows(benchmark::State& state) {
    if (!ready(state)) return;
    Tall& t = tall();
    for (auto _ : state) {
        repaintLevel(*t.level, t.items, false);
        t.level->SetPictureFromImage();
    }
}

void BM_MoveHighlightShown(benchmark::State& state) {
    if (!ready(state)) return;
    Tall& t = tall();
    const RowLayout& rows = t.level->rows();
    std::size_t k = 0;
    for (auto _ : state) {
        k = (k + 1) % rows.rows.size();
        const LevelRow& r = rows.rows[k];
        t.level->EraseHighlight();
        // r.item counts from 1 over the whole list, not over the shown rows: a row showing item 31
        // takes items[30], however far the level is scrolled.
        t.level->PaintHighlight(r.top, 0, t.items[static_cast<std::size_t>(r.item - 1)]);
    }
}

BENCHMARK(BM_ScrollOneRow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintShownRows)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MoveHighlightShown)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vm::bench

int main(int argc, char** argv) {
    using namespace vm;
    OffscreenPlatform desk;
    desk.setScreenSize(1024, 768);
    desk.setTwipsPerPixel(15, 15);
    setPlatform(&desk);
    bench::prepareLevels();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nratios (same run):\n");
    rep.ratio("scroll one row / repaint of the shown rows", "BM_ScrollOneRow", "BM_RepaintShownRows");
    rep.ratio("scroll one row / move the highlight", "BM_ScrollOneRow", "BM_MoveHighlightShown");
    rep.ratio("repaint of the shown rows / move the highlight", "BM_RepaintShownRows", "BM_MoveHighlightShown");
    benchmark::Shutdown();
    // The static level in tall() lives on after main() returns, when desk is gone, so the forms
    // are unloaded while desk is still the platform.
    for (Form* f : loadedForms()) f->Unload();
    bench::releaseLevels();
    setPlatform(nullptr);
    return bench::gFailures || rep.errors() ? 1 : 0;
}
