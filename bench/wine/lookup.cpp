// bench_lookup: what a collection call costs under Wine, against the lookup every call made before
// the subclassing server answered its own properties (IsWindow twice and GetProp on the control's
// window, then the same count). One control on the win32 backend, user mode, one menu of 90
// items; the cases run interleaved, round after round.
//   bench_lookup [--rounds N]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench/common/harness.h"
#include "control/collections/collections.h"
#include "control/velmora30.h"
#include "platform/driver.h"
#include "runtime/user_control.h"

// Builds one control with a single menu of 90 items and times three ways of reaching it: through
// the collection, through the former window lookup followed by the count, and through GetProp
// alone. The backend is set as the platform before the control is created, because the control's
// window comes from it. The cases are interleaved, so a slow spell of the machine falls on all
// three. The goals are only printed; the exit status is 1 only when the collection does not report
// the one menu.
int main(int argc, char** argv) {
    using namespace vm;
    using namespace vm::bench;
    int rounds = 30;
    for (int i = 1; i < argc; ++i)
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
    auto backend = createBackend();
    setPlatform(backend.get());
    std::printf("## bench_lookup: %s backend, %d-bit, %d rounds\n", platform().name(),
                static_cast<int>(sizeof(void*) * 8), rounds);

    auto site = std::make_shared<SimpleContainerSite>();
    auto control = std::make_unique<Velmora30>(site);
    control->InitProperties();
    const std::int16_t m = control->AddMenu(0, u"bench", VFalse);
    for (int k = 1; k <= 90; ++k) {
        // The keys run from k1 to k90 in plain ASCII, so widening them char by char gives correct
        // UTF-16.
        const std::string key = "k" + std::to_string(k);
        control->AddMenuItem(m, std::u16string(key.begin(), key.end()), u"Item", VFalse, VTrue, 0, 0, 0, 0, Variant(),
                             0, u"", u"", u"", u"", VFalse);
    }
    const std::int32_t hWnd = control->hWnd();
    const Handle h = static_cast<Handle>(hWnd);
    auto menus = control->Menus();
    Platform& p = platform();
    // Being volatile, sink keeps the compiler from dropping calls whose results are otherwise
    // unused.
    volatile std::int32_t sink = 0;
    // A single call is too short to time well, so a sample covers 2000 of them.
    const int inner = 2000;
    const std::vector<Case> cases = {
        {"Menus.Count (the collection call)", perOp([&] { sink = sink + menus->Count(); }, inner)},
        {"the former lookup, then the count", perOp(
                                                  [&] {
                                                      if (p.IsWindow(h) && p.IsWindow(h) &&
                                                          p.GetProp(h, Velmora30::kObjectPtrProperty) != 0)
                                                          sink = sink + control->MenuCount();
                                                  },
                                                  inner)},
        {"GetProp on the control's window alone",
         perOp([&] { sink = sink + static_cast<std::int32_t>(p.GetProp(h, Velmora30::kObjectPtrProperty)); }, inner)},
    };
    // Exactly one menu was added, so another count means the collection is not reading this
    // control and its times would mean nothing.
    if (menus->Count() != 1) {
        std::fprintf(stderr, "bench_lookup: the collection did not reach the control\n");
        return 1;
    }
    const auto s = interleaved(cases, rounds);
    printHeader("A collection call (microseconds per call)");
    for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i]);
    std::printf("\n");
    // Takes the cases by position: s[0] is the collection call and s[1] the former lookup, so
    // reordering the list changes what is compared.
    printRatio("collection call / former lookup and count", s[0].median(), s[1].median(), "well below 1");
    std::printf("- collection call: %.2f us (goal: <= 3 us)\n", s[0].median());
    // The collection is released before the control it reads from, and the control while the
    // backend still exists.
    menus.reset();
    control.reset();
    return 0;
}
