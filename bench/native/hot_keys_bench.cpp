// One Ctrl hot-key press over stores of 10, 1,000 and 30,000 items: the plain walk (every hot-key
// text parsed again on every press) against the index (built on the first press after a change).
// Both must give the same answer for every key and modifier combination before they are timed.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "bench/native/ratio_reporter.h"
#include "keyboard/hot_keys.h"
#include "model/menu_store.h"
#include "platform/offscreen/offscreen_platform.h"

namespace vm::bench {
namespace {

int gMismatches = 0;

std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// A hot key for every item but the last from a pool that never names F11 or F12; the last item
// alone has Ctrl+F12, so a press of F12 walks every item before it matches, and F11 matches none.
std::u16string poolHotKey(int i) {
    static const char* const kNamed[] = {"Del", "Ins", "Home", "End", "PageUp", "PageDn", "Space", "Tab"};
    const char letter = static_cast<char>('A' + i % 26);
    switch (i % 6) {
        case 0: return u16(std::string("Ctrl+") + letter);
        case 1: return u16(std::string("Ctrl+Shift+") + letter);
        case 2: return u16(std::string("Ctrl+Alt+") + letter);
        case 3: return u16("Ctrl+F" + std::to_string(1 + i % 10));
        case 4: return u16(std::string("Ctrl+Shift+") + kNamed[i % 8]);
        default: return u16("Ctrl+Alt+Shift+F" + std::to_string(1 + i % 10));
    }
}

struct Layout {
    int menus, perMenu;
};
Layout layoutFor(int items) {
    if (items <= 10) return {2, items / 2};
    return {1000, items / 1000};
}

struct Fixture {
    MenuStore store;
    HotKeyIndex index;
    int items = 0;
};

MenuStore buildStore(int items) {
    MenuStore s;
    const Layout l = layoutFor(items);
    int n = 0;
    for (int m = 0; m < l.menus; ++m) {
        const std::int16_t mi = s.AddMenu(0, u16("menu" + std::to_string(m)), VFalse);
        for (int i = 0; i < l.perMenu; ++i, ++n) {
            const std::u16string hk = n == items - 1 ? u"Ctrl+F12" : poolHotKey(n);
            s.AddMenuItem(mi, u16("k" + std::to_string(n)), u16("Item " + std::to_string(n)), VFalse, VTrue, 0, 0, 0,
                          0, Variant(), 0, u"", u"", u"", hk, VFalse, 0);
        }
    }
    return s;
}

// The two ways agree on every key code and modifier combination, or the benchmark is void.
bool sameAnswers(Fixture& f) {
    for (int vk = 1; vk <= 254; ++vk)
        for (int mods = 0; mods < 4; ++mods) {
            const bool alt = mods & 2, shift = mods & 1;
            const HotKeyMatch plain = FindHotKeyPlain(f.store, vk, alt, shift);
            const HotKeyMatch indexed = f.index.find(f.store, 1, vk, alt, shift);
            if (!(plain == indexed)) return false;
        }
    // And the press the timing uses finds the last item.
    const Layout l = layoutFor(f.items);
    const HotKeyMatch last = FindHotKeyPlain(f.store, 123, false, false);
    return last.menu == l.menus && last.item == l.perMenu;
}

Fixture& fixture(int items) {
    static std::map<int, std::unique_ptr<Fixture>> all;
    auto& f = all[items];
    if (!f) {
        f = std::make_unique<Fixture>();
        f->items = items;
        f->store = buildStore(items);
    }
    return *f;
}

bool prepare(benchmark::State& state, Fixture& f) {
    if (!sameAnswers(f)) {
        ++gMismatches;
        state.SkipWithError("the index and the plain walk disagree");
        return false;
    }
    return true;
}

// vk 123 (F12) matches the last item; vk 122 (F11) matches nothing, so the walk sees every item.
void press(benchmark::State& state, bool indexed, int vk) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (!prepare(state, f)) return;
    int clicks = 0;
    HotKeyContext ctx;
    ctx.store = &f.store;
    ctx.hostActive = true;
    ctx.index = indexed ? &f.index : nullptr;
    ctx.revision = 1;
    ctx.raiseClick = [&clicks](std::int16_t, std::int16_t) { ++clicks; };
    for (auto _ : state) benchmark::DoNotOptimize(ProcessHotKey(ctx, vk, false, false, false));
    benchmark::DoNotOptimize(clicks);
}

void BM_PressPlain(benchmark::State& s) { press(s, false, 123); }
void BM_PressIndexed(benchmark::State& s) { press(s, true, 123); }
void BM_MissPlain(benchmark::State& s) { press(s, false, 122); }
void BM_MissIndexed(benchmark::State& s) { press(s, true, 122); }

// The first press after the store changed pays for the index.
void BM_IndexBuild(benchmark::State& state) {
    Fixture& f = fixture(static_cast<int>(state.range(0)));
    if (!prepare(state, f)) return;
    for (auto _ : state) {
        f.index.invalidate();
        benchmark::DoNotOptimize(f.index.find(f.store, 1, 123, false, false));
    }
}

BENCHMARK(BM_PressPlain)->Arg(10)->Arg(1000)->Arg(30000);
BENCHMARK(BM_PressIndexed)->Arg(10)->Arg(1000)->Arg(30000);
BENCHMARK(BM_MissPlain)->Arg(10)->Arg(1000)->Arg(30000);
BENCHMARK(BM_MissIndexed)->Arg(10)->Arg(1000)->Arg(30000);
BENCHMARK(BM_IndexBuild)->Arg(10)->Arg(1000)->Arg(30000);

}  // namespace
}  // namespace vm::bench

int main(int argc, char** argv) {
    vm::OffscreenPlatform desk;  // the US English layout maps the hot keys' letters
    vm::setPlatform(&desk);
    benchmark::Initialize(&argc, argv);
    vm::bench::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::printf("\nratios (plain walk / index, same press, same run):\n");
    for (const char* n : {"10", "1000", "30000"}) {
        rep.ratio(std::string("match on the last item, ") + n + " items", std::string("BM_PressPlain/") + n,
                  std::string("BM_PressIndexed/") + n);
        rep.ratio(std::string("no match, ") + n + " items", std::string("BM_MissPlain/") + n,
                  std::string("BM_MissIndexed/") + n);
    }
    std::printf("index press, 30000 items / 10 items: %.2f\n",
                rep.ns("BM_PressIndexed/10") > 0 ? rep.ns("BM_PressIndexed/30000") / rep.ns("BM_PressIndexed/10") : 0.0);
    benchmark::Shutdown();
    vm::setPlatform(nullptr);
    if (vm::bench::gMismatches) std::fprintf(stderr, "%d mismatches between the index and the walk\n", vm::bench::gMismatches);
    return vm::bench::gMismatches || rep.errors() ? 1 : 0;
}
