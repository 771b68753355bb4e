// The painting comparisons on the offscreen desktop (no system menu here): moving the highlight
// against repainting the level, block-read shadows against per-pixel screen reads, and the cost of
// showing a level. The figures under Wine come from bench_menu; these show the control's own share.
#include <benchmark/benchmark.h>

#include <map>
#include <utility>

#include "bench/common/levels.h"
#include "bench/common/paint_ops.h"
#include "bench/native/ratio_reporter.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm::bench {
namespace {

// Any value above zero makes the program exit with 1; the exact count is not used.
int gFailures = 0;

// One shown level per size, kept for the whole run; the repaints draw over a second one, so that
// the moves keep a base image that only their bands were set aside from.
ShownLevel& level(int n, bool forRepaint = false) {
    static std::map<std::pair<int, bool>, ShownLevel> all;
    auto it = all.find({n, forRepaint});
    if (it == all.end()) it = all.emplace(std::pair{n, forRepaint}, showLevel(captionItems(n), forRepaint ? 400 : 40, 20)).first;
    return it->second;
}

void BM_MoveHighlight(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ShownLevel& l = level(n);
    if (!l.painted) {
        ++gFailures;
        state.SkipWithError("the level never painted");
        return;
    }
    const auto items = captionItems(n);
    // Starts with no item, so the first move highlights item 1. Passing false leaves the screen
    // update out of the time.
    int cur = 0;
    for (auto _ : state) moveHighlight(*l.w, items, cur, false);
}

void BM_RepaintLevel(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    ShownLevel& l = level(n, true);
    if (!l.painted) {
        ++gFailures;
        state.SkipWithError("the level never painted");
        return;
    }
    const auto items = captionItems(n);
    for (auto _ : state) repaintLevel(*l.w, items, false);
}

void BM_ShowLevel(benchmark::State& state) {
    const auto items = captionItems(static_cast<int>(state.range(0)));
    // Unlike the shared levels above, a new window is made in each pass. Closing it happens while
    // the timer is paused.
    for (auto _ : state) {
        ShownLevel l = showLevel(items, 40, 20);
        if (!l.painted) {
            ++gFailures;
            // Inside the loop SkipWithError does not leave it, so the level is closed and the
            // function returns.
            state.SkipWithError("the level never painted");
            closeLevel(l);
            return;
        }
        state.PauseTiming();
        closeLevel(l);
        state.ResumeTiming();
    }
}

// Built on the first call, which also compares the two shadow methods once, outside the timed
// loops. White is set again between them so that both start from the same back colour.
std::shared_ptr<Form>& shadowForm() {
    static std::shared_ptr<Form> f;
    if (!f) {
        f = shadowTarget(300, 100, 200, 400);
        f->SetBackColor(rgb(255, 255, 255));
        blockShadow(*f);
        const auto a = shadowPixels(*f);
        f->SetBackColor(rgb(255, 255, 255));
        perPixelShadow(*f);
        if (shadowPixels(*f) != a) ++gFailures;
    }
    return f;
}

void BM_ShadowBlock(benchmark::State& state) {
    auto& f = shadowForm();
    // An error set before the loop keeps its body from running, so no return is needed.
    if (gFailures) state.SkipWithError("block and per-pixel shadows differ");
    for (auto _ : state) blockShadow(*f);
}

void BM_ShadowPerPixel(benchmark::State& state) {
    auto& f = shadowForm();
    if (gFailures) state.SkipWithError("block and per-pixel shadows differ");
    for (auto _ : state) perPixelShadow(*f);
}

BENCHMARK(BM_MoveHighlight)->Arg(10)->Arg(50)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RepaintLevel)->Arg(10)->Arg(50)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShowLevel)->Arg(10)->Arg(50)->Arg(90)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowBlock)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShadowPerPixel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vm::bench

int main(int argc, char** argv) {
    using namespace vm;
    OffscreenPlatform desk;
    desk.setScreenSize(1280, 2048);  // the tallest level (90 items) fits, as under Wine
    desk.setTwipsPerPixel(15, 15);
    // The platform has to be installed before prepareLevels, which asks it for the version and
    // loads the bitmaps.
    setPlatform(&desk);
    bench::prepareLevels();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nratios (same run):\n");
    // The argument is part of a benchmark's reported name, so these strings must match the Arg
    // values registered above, as in BM_RepaintLevel/10.
    for (const char* n : {"10", "50", "90"})
        rep.ratio(std::string("repaint / move highlight, ") + n + " items (goal >= 10)",
                  std::string("BM_RepaintLevel/") + n, std::string("BM_MoveHighlight/") + n);
    rep.ratio("per-pixel / block shadows, 200 x 400", "BM_ShadowPerPixel", "BM_ShadowBlock");
    benchmark::Shutdown();
    // The cached levels and the shadow form sit in statics that outlive desk, so their windows are
    // unloaded here, while the platform still exists. The bitmaps follow for the same reason, and
    // the platform pointer is cleared last.
    for (Form* f : loadedForms()) f->Unload();
    bench::releaseLevels();
    setPlatform(nullptr);
    return bench::gFailures || rep.errors() ? 1 : 0;
}
