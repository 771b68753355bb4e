#include "bench/wine/store_cases.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/control_popup.h"
#include "bench/common/harness.h"
#include "bench/common/levels.h"
#include "bench/wine/system_baseline.h"
#include "control/collections/collections.h"
#include "control/velmora30.h"

namespace vm::bench {
namespace {

constexpr int kX = 40, kY = 20;
constexpr int kSizes[] = {10, 90, 500, 2000, 10000};

std::u16string keyOf(int i) {
    const std::string k = "key" + std::to_string(i);
    return std::u16string(k.begin(), k.end());
}

}  // namespace

int scaleSection(int rounds) {
    int failures = 0;
    std::vector<std::unique_ptr<ControlPopup>> controls;
    std::vector<Case> cases;
    for (int n : kSizes) {
        controls.push_back(std::make_unique<ControlPopup>(sys::ownerWindow(), captionItems(n)));
        ControlPopup* c = controls.back().get();
        char name[64];
        std::snprintf(name, sizeof name, "PopUpMenu, %d items (to first paint)", n);
        cases.push_back({name, [c, &failures] {
                             const double us = c->show(kX, kY);
                             c->close();
                             if (us < 0) ++failures;
                             return std::max(us, 0.0);
                         }});
    }
    Rect shown[std::size(kSizes)];
    for (std::size_t i = 0; i < controls.size(); ++i) {
        controls[i]->show(kX, kY);
        shown[i] = controls[i]->openRect();
        controls[i]->close();
    }
    printHeader("Showing a level against the number of items stored (one menu each)");
    const std::vector<Samples> s = interleaved(cases, rounds);
    for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i]);
    std::printf("\n");
    for (std::size_t i = 0; i < controls.size(); ++i)
        std::printf("- %d items: level %d x %d\n", kSizes[i], shown[i].width(), shown[i].height());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        char label[64];
        std::snprintf(label, sizeof label, "%d items / 90 items", kSizes[i]);
        printRatio(label, s[i].median(), s[1].median(), kSizes[i] > 90 ? "<= 1.5" : "-");
    }
    if (failures) std::fprintf(stderr, "failed: %d popups never painted\n", failures);
    return failures;
}

// Through the collection objects a host uses (each call finds the control through its window).
// Every case builds its own menu of n keyed items, so the timed calls see the same store.
int collectionsSection(int rounds) {
    int failures = 0;
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "failed: %s\n", what);
        }
    };
    ControlPopup host(sys::ownerWindow(), {});
    Velmora30& control = host.control();
    const auto items = control.Menus()->Add(u"store")->MenuItems();
    auto addKeyed = [&](int i) { items->Add(tsMenuCaption, u"Item", VFalse, VTrue, -1, -1, -1, VFalse, u"", keyOf(i)); };
    auto fill = [&](int n) {
        items->Clear();
        for (int i = 1; i <= n; ++i) addKeyed(i);
    };
    // Long menus take a second or more a round; fewer rounds keep the section within minutes.
    const int storeRounds = std::max(3, rounds / 6);
    struct PerItem {
        int n;
        std::vector<Samples> s;
    };
    std::vector<PerItem> results;
    for (int n : {90, 500, 2000, 10000}) {
        const int lookups = std::min(n, 500);
        const std::vector<Case> cases = {
            {"Add with a key, per item",
             [&, n] {
                 items->Clear();
                 const auto t0 = Clock::now();
                 for (int i = 1; i <= n; ++i) addKeyed(i);
                 const double us = microsSince(t0) / n;
                 check(items->Count() == n, "Add left a different count");
                 return us;
             }},
            {"Item(key), per call",
             [&, n, lookups] {
                 fill(n);
                 std::vector<Variant> keys;
                 // Spread over the whole menu, the last key included.
                 for (int i = 0; i < lookups; ++i) keys.push_back(Variant::string(keyOf(n - (i * n) / lookups)));
                 const auto t0 = Clock::now();
                 int found = 0;
                 for (const Variant& k : keys) found += items->Item(k) != nullptr;
                 const double us = microsSince(t0) / lookups;
                 check(found == lookups, "Item(key) missed a key");
                 return us;
             }},
            {"Remove(1) until empty, per item",
             [&, n] {
                 fill(n);
                 const Variant first = Variant::integer(1);
                 const auto t0 = Clock::now();
                 for (int i = 0; i < n; ++i) items->Remove(first);
                 const double us = microsSince(t0) / n;
                 check(items->Count() == 0, "Remove(1) did not empty the menu");
                 return us;
             }},
            {"Remove(Count) until empty, per item",
             [&, n] {
                 fill(n);
                 const auto t0 = Clock::now();
                 for (int i = n; i >= 1; --i) items->Remove(Variant::integer(static_cast<std::int16_t>(i)));
                 const double us = microsSince(t0) / n;
                 check(items->Count() == 0, "Remove(Count) did not empty the menu");
                 return us;
             }},
        };
        char title[96];
        std::snprintf(title, sizeof title, "Collections on a menu of %d keyed items", n);
        printHeader(title);
        std::vector<Samples> s = interleaved(cases, storeRounds, 1);
        for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i]);
        std::printf("\n");
        printRatio("Remove(1) / Remove(Count)", s[2].median(), s[3].median(), "<= 1.5");
        results.push_back({n, std::move(s)});
    }
    std::printf("\n### Collections against the size of the menu\n\n");
    const PerItem& at90 = results[0];
    const PerItem& at500 = results[1];
    for (const PerItem& r : results) {
        char label[96];
        std::snprintf(label, sizeof label, "Add per item, %d / 500", r.n);
        printRatio(label, r.s[0].median(), at500.s[0].median(), r.n > 500 ? "<= 1.5" : "-");
        std::snprintf(label, sizeof label, "Item(key), %d / 90", r.n);
        printRatio(label, r.s[1].median(), at90.s[1].median(), r.n > 90 ? "<= 1.5" : "-");
    }
    items->Clear();
    return failures;
}

}  // namespace vm::bench
