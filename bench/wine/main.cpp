// The benchmarks that need the real desktop, run under Wine (both bitnesses) on the win32 backend:
//   bench_menu [--rounds N] [--only popup|highlight|shadow|profile|layers|memory|text|scale|collections]
// Every section prints a table (median, min and 90th percentile of the rounds) and the ratios of
// the cases measured side by side in that run. The exit status is non-zero when a case failed
// (a level that never painted, a system menu that never went idle, shadows that differ).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/common/control_popup.h"
#include "bench/common/harness.h"
#include "bench/common/level_profile.h"
#include "bench/common/levels.h"
#include "bench/common/paint_ops.h"
#include "bench/common/window_layers.h"
#include "bench/wine/store_cases.h"
#include "bench/wine/system_baseline.h"
#include "platform/driver.h"
#include "presentation/text.h"

namespace vm::bench {
namespace {

// Runs the chosen sections one after another on the real desktop, after main() has set the
// platform, the owner window and the level preparation. The popup, layers, highlight, text and
// shadow sections build a list of cases, have them interleaved round after round, and then compute
// ratios from the cases' positions in the list. Where two ways of drawing are compared, their
// pixels are checked before the times are taken. failed() counts into this variable and lets the
// section go on, the scale and collections sections return counts that are added to it, and any
// count above 0 makes the exit status 1.
int gFailures = 0;
constexpr int kX = 40, kY = 20;  // where every popup opens, screen pixels

// Right of a shown level, where a second one does not cover it.
int besideLevel(frmMenu& w) { return w.ScaleWidth() + 20; }

// Returns 0 so that it can stand in for a time in a conditional expression. A failed round
// therefore enters its table as 0 us, and the message on stderr and the exit status tell such a
// table apart.
double failed(const char* what) {
    ++gFailures;
    std::fprintf(stderr, "failed: %s\n", what);
    return 0;
}

// A bare popup through the platform interface: what the backend itself adds to a window.
double timePlatformBarePopup(const Rect& r) {
    Platform& p = platform();
    bool painted = false;
    WindowDesc d;
    d.rect = r;
    // The procedure holds painted by reference, so the window has to be destroyed before this
    // function returns, as it is below.
    d.proc = [&painted](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_PAINT) {
            Rect rc;
            platform().GetClientRect(h, rc);
            Handle dc = platform().GetDC(h);
            platform().FillSolidRect(dc, rc, rgb(255, 255, 255));
            platform().ReleaseDC(h, dc);
            painted = true;
        }
        return 0;
    };
    const auto t0 = Clock::now();
    const Handle h = p.CreateWindowV(d);
    p.SetWindowPos(h, swp::HWND_TOPMOST, 0, 0, 0, 0,
                   swp::SWP_NOMOVE | swp::SWP_NOSIZE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    while (!painted && microsSince(t0) < 5e6) p.ProcessPendingMessages();
    // The clock is read after the pump has returned, so the fill itself is part of the figure.
    // After 5 seconds without a paint the result is a counted failure.
    const double us = painted ? microsSince(t0) : failed("platform bare popup never painted");
    p.DestroyWindow(h);
    p.ProcessPendingMessages();
    return us;
}

// Runs the cases side by side and prints their table under title.
std::vector<Samples> runTable(const char* title, const std::vector<Case>& cases, int rounds) {
    printHeader(title);
    // s[i] holds the samples of cases[i]; the callers rely on this order when they pick two cases
    // for a ratio.
    std::vector<Samples> s = interleaved(cases, rounds);
    for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i]);
    std::printf("\n");
    return s;
}

// fShowSubMenu until the level's first paint.
double timeShownLevel(const std::vector<PaintItem>& items) {
    ShownLevel l = showLevel(items, kX, kY);
    // showLevel has already taken the time, so closing the level does not add to it.
    const double us = l.painted ? l.us : failed("level never painted");
    closeLevel(l);
    return us;
}

// Shows the control's menu and the system's menu once untimed to learn their sizes, then times
// five cases per item count. The untimed showing also gives both bare popups the rectangle of the
// control's own window, so that they differ from it in work and not in area.
void popupSection(int rounds) {
    for (int n : {10, 50, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        std::vector<std::u16string> texts;
        for (const PaintItem& it : items) texts.push_back(systemMenuText(it));

        // The level's own size decides the floor's.
        ControlPopup control(sys::ownerWindow(), items);
        if (control.show(kX, kY) < 0) failed("PopUpMenu never painted");
        // The rectangle is read while the popup is still open, before close().
        const Rect lr = control.openRect();
        control.close();
        Rect sr;
        sys::timeSystemMenu(texts, kX, kY, &sr);

        // The ratios below use these positions: 0 is the control, 2 the system menu, 3 and 4 the
        // two floors. The lambdas refer to locals of this loop pass, so the list must not outlive
        // it.
        const std::vector<Case> cases = {
            {"PopUpMenu (control, to first paint)",
             [&] {
                 const double us = control.show(kX, kY);
                 control.close();
                 return us >= 0 ? us : failed("PopUpMenu never painted");
             }},
            {"  fShowSubMenu alone (to first paint)", [&] { return timeShownLevel(items); }},
            {"system menu (TrackPopupMenuEx to idle)",
             [&] {
                 const double us = sys::timeSystemMenu(texts, kX, kY);
                 return us >= 0 ? us : failed("system menu never idle");
             }},
            {"floor: bare popup, system calls",
             [&] {
                 const double us = sys::timeBarePopup(lr);
                 return us >= 0 ? us : failed("bare popup never painted");
             }},
            {"floor: bare popup, platform interface", [&] { return timePlatformBarePopup(lr); }},
        };

        char title[160];
        std::snprintf(title, sizeof title, "%d caption items with hot keys: our level %dx%d, system menu %dx%d", n,
                      lr.width(), lr.height(), sr.width(), sr.height());
        const std::vector<Samples> s = runTable(title, cases, rounds);
        // With medians of 300 us for the control and 500 us for the system menu the ratio is 0.6,
        // which meets the goal at all three sizes; 0.7 would meet it at 10 items only.
        printRatio("PopUpMenu / system menu", s[0].median(), s[2].median(), n == 10 ? "<= 0.8" : "<= 0.6");
        printRatio("PopUpMenu / floor (system calls)", s[0].median(), s[3].median(), "<= 1.5");
        printRatio("PopUpMenu / floor (platform interface)", s[0].median(), s[4].median(), "<= 1.5");
    }
}

// What each layer of the level's window adds to the floor: every case makes a new window of the
// level's size and place, shows it and pumps until its first paint.
void layersSection(int rounds) {
    for (int n : {10, 50, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        // This level is shown only to learn its rectangle, which the layer cases reuse; it has to
        // be read before closeLevel.
        ShownLevel shown = showLevel(items, kX, kY);
        Rect lr;
        platform().GetWindowRect(shown.hwnd, lr);
        if (!shown.painted) failed("level for the layers never painted");
        closeLevel(shown);
        const std::vector<Case> layers = {
            {"floor: bare popup, platform interface", [&] { return timePlatformBarePopup(lr); }},
            {layerName(WindowLayer::Form), [&] { return timeWindowLayer(WindowLayer::Form, lr, items); }},
            {layerName(WindowLayer::MenuForm), [&] { return timeWindowLayer(WindowLayer::MenuForm, lr, items); }},
            {layerName(WindowLayer::Level), [&] { return timeWindowLayer(WindowLayer::Level, lr, items); }},
            {"fShowSubMenu (to first paint)", [&] { return timeShownLevel(items); }},
        };
        char title[120];
        std::snprintf(title, sizeof title, "From the floor to the level, %d items: create, show, first paint", n);
        const std::vector<Samples> s = runTable(title, layers, rounds);
        // Starts at 1 because the floor has nothing before it. Medians of 400 and 460 us print as
        // +60, and a layer that measured faster than the one before gets a minus sign, so the list
        // must stay ordered from the floor up.
        for (std::size_t i = 1; i < layers.size(); ++i)
            std::printf("- %s: %+.0f us over the one before\n", layers[i].name.c_str(), s[i].median() - s[i - 1].median());
    }
}

// Goes through three stages for each size: check that the band restore and the level's own move
// leave equal pixels, time the cases, then check that a move leaves no paint pending. A level that
// did not paint is counted and its size skipped, since there is nothing to compare.
void highlightSection(int rounds) {
    for (int n : {10, 50, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        ShownLevel l = showLevel(items, kX, kY);
        if (!l.painted) {
            failed("level for the highlight never painted");
            closeLevel(l);
            continue;
        }
        frmMenu& w = *l.w;
        // The band restore must leave the very pixels the whole erase leaves: from no highlight to
        // item 1, and from item k to item k + 1.
        BandRestore band(w);
        std::size_t differ = 0;
        // Tries up to four starting points. A start of 0 means nothing is lit yet, so the first
        // pass covers the move onto item 1 and the others the moves from items 1, 2 and 3.
        for (int from = 0; from < std::min(n, 4); ++from) {
            int cur = from;
            moveHighlight(w, items, cur, false);
            const auto whole = drawingPixels(w);
            // Puts the starting state back before the second way makes the same step. Item numbers
            // count from 1, so with from = 2 the lit item is items[1]; with from = 0 the erase
            // alone is enough.
            w.EraseHighlight();
            if (from > 0) w.PaintHighlight(itemBandTop(w, from), 0, items[static_cast<std::size_t>(from - 1)]);
            cur = from;
            band.move(w, items, cur);
            const auto banded = drawingPixels(w);
            for (std::size_t i = 0; i < whole.size(); ++i) differ += whole[i] != banded[i];
        }
        if (differ) {
            std::fprintf(stderr, "band restore: %zu pixels differ\n", differ);
            failed("band restore differs from the whole erase");
        }
        // The last band move left an item lit. It is erased so that the picture agrees with cur
        // and bandCur, which both start at 0.
        w.EraseHighlight();
        // The repaints draw over the whole level: they run on a second level of their own, so that
        // the moves keep a base image that only their bands were set aside from.
        ShownLevel r = showLevel(items, kX + besideLevel(w), kY);
        if (!r.painted) failed("level for the repaint never painted");
        frmMenu& rw = *r.w;
        // The level's own move and the reference each keep their own position, held by reference
        // in the cases, so both carry on from one round to the next instead of repeating a single
        // step.
        int cur = 0, bandCur = 0;
        const std::vector<Case> cases = {
            // As the level moves it: erase and highlight put their bands on the window themselves.
            {"move highlight by one item", perOp([&] { moveHighlight(w, items, cur, false); }, 20)},
            {"repaint whole level", perOp([&] { repaintLevel(rw, items, false); }, 5)},
            {"move highlight, then UpdateWindow", perOp([&] { moveHighlight(w, items, cur, true); }, 20)},
            {"repaint whole level, then UpdateWindow", perOp([&] { repaintLevel(rw, items, true); }, 5)},
            {"reference: band restore from a copy", perOp([&] { band.move(w, items, bandCur); }, 20)},
            // The parts of the move, for the profile.
            {"  whole erase to the base image (Cls) only", perOp([&] { w.Cls(); }, 20)},
            {"  PaintItemHighlight only",
             perOp([&] { w.PaintHighlight(itemBandTop(w, 2), 0, items[1]); }, 20)},
            {"  PaintItemHighlight + band EraseHighlight", perOp([&] {
                 w.PaintHighlight(itemBandTop(w, 2), 0, items[1]);
                 w.EraseHighlight();
             }, 20)},
            {"  UpdateWindow with nothing to paint", perOp([&] { platform().UpdateWindow(w.hWnd()); }, 20)},
        };
        char title[120];
        std::snprintf(title, sizeof title, "Highlight against repaint, %d items (per operation)", n);
        const std::vector<Samples> s = runTable(title, cases, rounds);
        // The move leaves nothing for a paint to do: its drawing is on the window already.
        moveHighlight(w, items, cur, false);
        Rect pending;
        // An update rectangle with no width or no height counts as nothing to paint.
        if (platform().GetUpdateRect(w.hWnd(), pending) && pending.right > pending.left && pending.bottom > pending.top)
            failed("a moved highlight left a paint pending");
        printRatio("repaint / move (drawing only)", s[1].median(), s[0].median(), ">= 10");
        printRatio("repaint / move (with UpdateWindow)", s[3].median(), s[2].median(), ">= 10");
        // Sets the repaint with UpdateWindow against the plain move, s[0], because the check above
        // has shown that the move leaves no paint behind. At 500 us against 40 us the ratio is
        // 12.5 and the goal is met.
        printRatio("repaint with UpdateWindow / move (its bands on the window, as the level moves it)", s[3].median(),
                   s[0].median(), ">= 10");
        printRatio("repaint / reference band move (drawing only)", s[1].median(), s[4].median(), ">= 10");
        // w and rw refer into l and r, and the cases use both, so the levels are closed only after
        // the last measurement.
        closeLevel(r);
        closeLevel(l);
    }
}

// What one shown level holds in images: right after its first paint, and at most while the
// highlight walks over every item (the rows set aside under the lit bands come and go).
void memorySection() {
    std::printf("\n### Images of a shown level (bytes)\n\n");
    std::printf("| items | level | one full-size image | after showing | most while moving the highlight | full-size images |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (int n : {10, 50, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        ShownLevel l = showLevel(items, kX, kY);
        if (!l.painted) {
            failed("level for the memory count never painted");
            closeLevel(l);
            continue;
        }
        frmMenu& w = *l.w;
        // Counts 4 bytes per pixel: a 200 x 400 level makes 320,000 bytes. The first factor is
        // widened so that the product is computed as size_t.
        const std::size_t full = static_cast<std::size_t>(w.ScaleWidth()) * w.ScaleHeight() * 4;
        const std::size_t shown = w.imageBytes();
        // Starting from the figure after showing keeps the maximum from falling below it.
        std::size_t most = shown;
        int cur = 0;
        for (int i = 0; i < n; ++i) {
            // Makes n moves from nothing lit. The bytes are read after each move, so a short peak
            // inside a move is not seen.
            moveHighlight(w, items, cur, true);
            most = std::max(most, w.imageBytes());
        }
        // The last column is the maximum over one full image: 480,000 bytes against 320,000 print
        // as 1.50.
        std::printf("| %d | %dx%d | %zu | %zu | %zu | %.2f |\n", n, w.ScaleWidth(), w.ScaleHeight(), full, shown, most,
                    double(most) / double(full));
        closeLevel(l);
    }
    std::printf("\n");
}

// Times a level step by step, as it is shown now and with the former steps, and beside that
// measures a whole showing from outside. The three run within the same round, so that they meet
// the same conditions.
void profileSection(int rounds) {
    for (int n : {10, 50, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        std::vector<Samples> steps;
        std::vector<std::string> names;
        std::vector<Samples> formerSteps;
        std::vector<std::string> formerNames;
        Samples whole, formerWhole;
        // Adds one profiled run to the samples: step i goes to steps[i], and the run's sum goes to
        // total, so steps of 100, 250 and 50 us add a total of 400. The index ties a time to its
        // name, so the runs of one kind must report the same steps in the same order.
        auto keep = [](const StepTimes& st, std::vector<std::string>& names, std::vector<Samples>& steps, Samples& total) {
            names = st.names;
            steps.resize(st.us.size());
            double sum = 0;
            for (std::size_t i = 0; i < st.us.size(); ++i) {
                steps[i].us.push_back(st.us[i]);
                sum += st.us[i];
            }
            total.us.push_back(sum);
        };
        // The rounds from -3 to -1 warm up: they do the full work but are left out of the samples,
        // so 30 rounds make 33 passes. A failure to paint still counts in them.
        for (int r = -3; r < rounds; ++r) {
            const StepTimes st = profileLevel(items, kX, kY);
            const StepTimes pr = profileLevel(items, kX, kY, true);
            if (!st.painted || !pr.painted) failed("profiled level never painted");
            ShownLevel l = showLevel(items, kX, kY);
            const double us = l.painted ? l.us : failed("level never painted");
            closeLevel(l);
            if (r < 0) continue;
            // The sum of the present steps is not needed, because the whole showing is measured
            // directly.
            Samples ignored;
            keep(st, names, steps, ignored);
            keep(pr, formerNames, formerSteps, formerWhole);
            whole.us.push_back(us);
        }
        char title[120];
        std::snprintf(title, sizeof title, "Where the time of a %d-item level goes (steps of fShowSubMenu)", n);
        printHeader(title);
        double sum = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            printRow(names[i], steps[i]);
            // A sum of medians need not equal the median of the whole, since the middle round can
            // differ from step to step.
            sum += steps[i].median();
        }
        printRow("fShowSubMenu to first paint, measured whole", whole);
        std::printf("\n- sum of the step medians: %.1f us\n", sum);
        std::snprintf(title, sizeof title, "The same %d-item level with the former steps", n);
        printHeader(title);
        // Prints only the former steps that the first table does not have, apart from the named
        // exception; the total below still covers the steps left out here.
        for (std::size_t i = 0; i < formerSteps.size(); ++i)
            if (std::find(names.begin(), names.end(), formerNames[i]) == names.end() ||
                formerNames[i] == "text extents of every item")  // measured on the window's DC there
                printRow(formerNames[i], formerSteps[i]);
        printRow("all steps, former", formerWhole);
        printRow("fShowSubMenu to first paint, measured whole", whole);
        std::printf("\n");
        // The former figure is the median of summed steps and the other a showing measured from
        // start to end, so time spent between the former steps is not in the ratio.
        printRatio("former steps / fShowSubMenu", formerWhole.median(), whole.median(), "> 1");
    }
}

// A whole repaint with the short text path against DrawText for every caption and hot key: the
// same level, the same pixels (checked first), the two ways side by side.
void textSection(int rounds) {
    for (int n : {10, 90}) {
        const std::vector<PaintItem> items = captionItems(n);
        ShownLevel l = showLevel(items, kX, kY);
        if (!l.painted) {
            failed("level for the text paths never painted");
            continue;
        }
        frmMenu& w = *l.w;
        // Switches the text path for one repaint and then sets it back to true, so that code run
        // afterwards finds the short path on again.
        auto paintWith = [&](bool shortPath) {
            UseShortTextPath() = shortPath;
            repaintLevel(w, items, false);
            UseShortTextPath() = true;
        };
        paintWith(false);
        // The DrawText picture serves as the reference. Both pictures come from the same window,
        // so they have equal sizes and can be compared index by index.
        const std::vector<Color> viaDrawText = drawingPixels(w);
        paintWith(true);
        const std::vector<Color> viaShortPath = drawingPixels(w);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < viaDrawText.size(); ++i) differ += viaDrawText[i] != viaShortPath[i];
        // A difference is counted once, however many pixels differ; the times are still taken and
        // the number is printed below the table.
        if (differ) failed("the short text path and DrawText paint different pixels");
        const std::vector<Case> cases = {
            {"repaint, short text path", perOp([&] { paintWith(true); }, 5)},
            {"repaint, DrawText for every text", perOp([&] { paintWith(false); }, 5)},
        };
        char title[96];
        std::snprintf(title, sizeof title, "Repainting a %d-item level: the two text paths", n);
        const std::vector<Samples> s = runTable(title, cases, rounds);
        printRatio("short path / DrawText", s[0].median(), s[1].median(), "< 1");
        std::printf("- pixels compared: %zu, differing: %zu\n", viaDrawText.size(), differ);
        closeLevel(l);
    }
}

void shadowSection(int rounds) {
    // The backdrop reaches past the 200 x 400 target at 300, 100, which ends at 500, 500: by 20
    // pixels on the left and top and by 40 on the right and bottom. The screen pixels read around
    // the level therefore come from the backdrop and not from whatever else is on the desktop.
    const Rect area{280, 80, 540, 540};
    const Handle backdrop = patternedBackdrop(area);
    // The backdrop has to be on the screen before the shadows read from it, so its pending
    // messages are handled first.
    platform().ProcessPendingMessages();
    auto f = shadowTarget(300, 100, 200, 400);

    // Both ways must give the same pixels before their times mean anything.
    f->SetBackColor(rgb(255, 255, 255));
    blockShadow(*f);
    const std::vector<Color> viaBlock = shadowPixels(*f);
    f->SetBackColor(rgb(255, 255, 255));
    perPixelShadow(*f);
    const std::vector<Color> viaPixels = shadowPixels(*f);
    std::size_t differ = 0;
    for (std::size_t i = 0; i < viaBlock.size(); ++i) differ += viaBlock[i] != viaPixels[i];
    if (differ) {
        std::fprintf(stderr, "%zu of %zu shadow pixels differ\n", differ, viaBlock.size());
        failed("block and per-pixel shadows differ");
    }

    // The block way runs three times per sample and the per-pixel way once. The ratio below
    // divides the second case by the first, so a result above 1 means that the block read is
    // faster.
    const std::vector<Case> cases = {
        {"shadows, block read (presentation)", perOp([&] { blockShadow(*f); }, 3)},
        {"shadows, GetPixel on the screen per pixel", perOp([&] { perPixelShadow(*f); }, 1)},
    };
    printHeader("Shadows of a 200 x 400 level (1,800 margin pixels)");
    const std::vector<Samples> s = interleaved(cases, rounds);
    for (std::size_t i = 0; i < cases.size(); ++i) printRow(cases[i].name, s[i]);
    std::printf("\n");
    printRatio("per-pixel / block", s[1].median(), s[0].median(), "> 1");
    std::printf("- pixels compared: %zu, differing: %zu\n", viaBlock.size(), differ);
    // The target is unloaded while its backdrop still stands, and the pump at the end handles what
    // the two closings left in the queue.
    f->Unload();
    platform().DestroyWindow(backdrop);
    platform().ProcessPendingMessages();
}

}  // namespace
}  // namespace vm::bench

int main(int argc, char** argv) {
    using namespace vm;
    using namespace vm::bench;
    int rounds = 30;
    std::string only;
    // An option without a value after it is ignored, as is an unknown one. A name given to --only
    // that matches no section runs none of them.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc) rounds = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc) only = argv[++i];
    }
    auto backend = createBackend();
    setPlatform(backend.get());
    std::printf("## bench_menu: %s backend, %d-bit, screen %dx%d, %d rounds\n", platform().name(),
                static_cast<int>(sizeof(void*) * 8), platform().ScreenWidth(), platform().ScreenHeight(), rounds);
    // Only a warning: the sections still run, and timeSystemMenu asks for the foreground again
    // before it opens a menu.
    if (!sys::start()) std::fprintf(stderr, "warning: the owner window did not become active\n");
    prepareLevels();

    if (only.empty() || only == "popup") popupSection(rounds);
    if (only.empty() || only == "highlight") highlightSection(rounds);
    if (only.empty() || only == "shadow") shadowSection(rounds);
    if (only.empty() || only == "profile") profileSection(rounds);
    if (only.empty() || only == "layers") layersSection(rounds);
    if (only.empty() || only == "memory") memorySection();
    if (only.empty() || only == "text") textSection(rounds);
    // This section and the next return their number of failures, which must be added here to reach
    // the exit status.
    if (only.empty() || only == "scale") gFailures += scaleSection(rounds);
    if (only.empty() || only == "collections") gFailures += collectionsSection(rounds);

    sys::stop();
    // The forms and the prepared levels are let go while the platform is still set; backend itself
    // lives until main() returns.
    for (Form* f : loadedForms()) f->Unload();
    releaseLevels();
    setPlatform(nullptr);
    if (gFailures) std::fprintf(stderr, "%d failures\n", gFailures);
    return gFailures ? 1 : 0;
}
