#include "bench/wine/store_cases.h"

#include <algorithm>
#include <functional>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/common/control_popup.h"
#include "bench/common/harness.h"
#include "bench/common/levels.h"
#include "bench/wine/resource_probe.h"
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
    // What the open level holds on the heap: busy heap bytes with the level up against the same
    // control with it closed (each control shown once before, so what stays between popups, such
    // as kept text widths, is in both). From 500 items on every level shows the same rows.
    std::printf("\n| items | heap of the open level (bytes) |\n|---|---|\n");
    long long held[std::size(kSizes)] = {};
    for (std::size_t i = 0; i < controls.size(); ++i) {
        long long most = 0;
        for (int round = 0; round < 3; ++round) {  // the least of three: other threads' blocks come and go
            const long long closed = sys::probeResources().heapBytes;
            if (controls[i]->show(kX, kY) < 0) ++failures;
            const long long open = sys::probeResources().heapBytes;
            controls[i]->close();
            most = round == 0 ? open - closed : std::min(most, open - closed);
        }
        held[i] = most;
        std::printf("| %d | %lld |\n", kSizes[i], most);
    }
    const std::size_t big = std::size(kSizes) - 1;
    std::printf("\n- open level's heap per stored item, 500 -> %d items: %.1f bytes (goal: 0, independent of the count)\n",
                kSizes[big], double(held[big] - held[2]) / double(kSizes[big] - kSizes[2]));
    if (failures) std::fprintf(stderr, "failed: %d popups never painted\n", failures);
    return failures;
}

namespace {

// The calls a host makes on one menu's items, made either through the collection objects or on
// the store alone.
struct ItemCalls {
    std::function<void(int)> addKeyed;  // with the key keyOf(i), refused when in use
    std::function<bool(const std::u16string&)> found;
    std::function<void(int)> removeAt;
    std::function<int()> count;
    std::function<void()> clear;
};

struct PerSize {
    int n;
    std::vector<Samples> s;  // add, find, remove from the front, remove from the back
};

// Every case builds its own menu of n keyed items, so the timed calls see the same store.
// decimals: of the microseconds printed (the store alone takes well under one a call).
std::vector<PerSize> timeItemCalls(const char* way, const ItemCalls& calls, int rounds, int decimals, int& failures) {
    auto check = [&failures](bool ok, const char* what) {
        if (!ok) {
            ++failures;
            std::fprintf(stderr, "failed: %s\n", what);
        }
    };
    auto fill = [&](int n) {
        calls.clear();
        for (int i = 1; i <= n; ++i) calls.addKeyed(i);
    };
    std::vector<PerSize> results;
    for (int n : {90, 500, 2000, 10000}) {
        const int lookups = std::min(n, 500);
        const std::vector<Case> cases = {
            {"Add with a key, per item",
             [&, n] {
                 calls.clear();
                 const auto t0 = Clock::now();
                 for (int i = 1; i <= n; ++i) calls.addKeyed(i);
                 const double us = microsSince(t0) / n;
                 check(calls.count() == n, "Add left a different count");
                 return us;
             }},
            {"Item(key), per call",
             [&, n, lookups] {
                 fill(n);
                 std::vector<std::u16string> keys;
                 // Spread over the whole menu, the last key included.
                 for (int i = 0; i < lookups; ++i) keys.push_back(keyOf(n - (i * n) / lookups));
                 const auto t0 = Clock::now();
                 int found = 0;
                 for (const std::u16string& k : keys) found += calls.found(k);
                 const double us = microsSince(t0) / lookups;
                 check(found == lookups, "Item(key) missed a key");
                 return us;
             }},
            {"Remove(1) until empty, per item",
             [&, n] {
                 fill(n);
                 const auto t0 = Clock::now();
                 for (int i = 0; i < n; ++i) calls.removeAt(1);
                 const double us = microsSince(t0) / n;
                 check(calls.count() == 0, "Remove(1) did not empty the menu");
                 return us;
             }},
            {"Remove(Count) until empty, per item",
             [&, n] {
                 fill(n);
                 const auto t0 = Clock::now();
                 for (int i = n; i >= 1; --i) calls.removeAt(i);
                 const double us = microsSince(t0) / n;
                 check(calls.count() == 0, "Remove(Count) did not empty the menu");
                 return us;
             }},
        };
        char title[128];
        std::snprintf(title, sizeof title, "%s, a menu of %d keyed items", way, n);
        printHeader(title);
        std::vector<Samples> s = interleaved(cases, rounds, 1);
        for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i], decimals);
        std::printf("\n");
        printRatio("Remove(1) / Remove(Count)", s[2].median(), s[3].median(), "<= 1.5");
        results.push_back({n, std::move(s)});
    }
    std::printf("\n### %s, against the size of the menu\n\n", way);
    const PerSize& at90 = results[0];
    const PerSize& at500 = results[1];
    for (const PerSize& r : results) {
        char label[96];
        std::snprintf(label, sizeof label, "Add per item, %d / 500", r.n);
        printRatio(label, r.s[0].median(), at500.s[0].median(), r.n > 500 ? "<= 1.5" : "-");
        std::snprintf(label, sizeof label, "Item(key), %d / 90", r.n);
        printRatio(label, r.s[1].median(), at90.s[1].median(), r.n > 90 ? "<= 1.5" : "-");
    }
    calls.clear();
    return results;
}

}  // namespace

// Through the collection objects a host uses (each call finds the control through its window,
// a fixed cost that can hide the store's), then the same calls on the control's store alone.
int collectionsSection(int rounds) {
    int failures = 0;
    ControlPopup host(sys::ownerWindow(), {});
    Velmora30& control = host.control();
    const auto items = control.Menus()->Add(u"store")->MenuItems();
    const ItemCalls viaCollection{
        [&](int i) { items->Add(tsMenuCaption, u"Item", VFalse, VTrue, -1, -1, -1, VFalse, u"", keyOf(i)); },
        [&](const std::u16string& k) { return items->Item(Variant::string(k)) != nullptr; },
        [&](int i) { items->Remove(Variant::integer(static_cast<std::int16_t>(i))); },
        [&] { return static_cast<int>(items->Count()); },
        [&] { items->Clear(); },
    };
    const std::int16_t m = control.AddMenu(0, u"alone", VFalse);
    MenuStore& store = control;
    const ItemCalls onTheStore{
        [&store, m](int i) {
            const std::u16string key = keyOf(i);
            if (store.MenuItemExists(m, key)) return;
            store.AddMenuItem(m, key, u"Item", VFalse, VTrue, 0, 0, 0, 0, Variant(), tsMenuCaption, u"", u"", u"",
                              u"", VFalse, 0);
        },
        [&store, m](const std::u16string& k) { return store.FindMenuItemIndex(m, k) != 0; },
        [&store, m](int i) { store.RemoveMenuItem(m, static_cast<std::int16_t>(i)); },
        [&store, m] { return static_cast<int>(store.MenuItemCount(m)); },
        [&store, m] { store.ClearMenuItems(m); },
    };
    // Long menus take a second or more a round through the collections; fewer rounds keep the
    // section within minutes.
    timeItemCalls("Collections", viaCollection, std::max(3, rounds / 6), 1, failures);
    timeItemCalls("The store alone", onTheStore, std::max(3, rounds / 3), 3, failures);
    return failures;
}

}  // namespace vm::bench
