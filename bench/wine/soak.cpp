// The soak, under Wine on the win32 backend with real input:
//   bench_soak [--rounds N] [--cycles N]
// Phase 1: N popups (10,000 by default) of a menu on one control, each cascading into a child
// level with the real pointer and waiting there for a tooltip, with an item added to or removed
// from the menu between popups. Phase 2: N cycles (1,000) of a whole control created, popped up
// and destroyed. What the process holds is printed every 1,000 rounds (every 100 cycles) and
// compared from the end of the warm-up (the first report) to the end: the exit status is non-zero
// when any count grew, or a popup, cascade or tooltip failed to come. Each report also gives the
// wall time a round took since the previous one.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "bench/wine/resource_probe.h"
#include "control/velmora30.h"
#include "interaction/menu_level.h"
#include "platform/driver.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "runtime/user_control.h"
#include "presentation/text.h"

namespace vm::bench {
namespace {

using sys::Resources;

constexpr std::uint32_t kBound = 3000;
int gFailures = 0;

void failed(const char* what, int round) {
    if (++gFailures <= 20) std::fprintf(stderr, "round %d: %s\n", round, what);
}

// Wall time a round took, on average since the previous call, in tenths of a millisecond. An
// integer: MinGW's printf makes two locks (two heap blocks) at its first floating-point
// conversion, which would read as growth after the warm-up.
class RoundClock {
public:
    long long tenthsMsPerRound(int round) {
        const auto now = std::chrono::steady_clock::now();
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(now - since_).count();
        since_ = now;
        const int n = round - lastRound_;
        lastRound_ = round;
        return (us / 100 + n / 2) / n;
    }

private:
    std::chrono::steady_clock::time_point since_ = std::chrono::steady_clock::now();
    int lastRound_ = 0;
};

void print(const char* phase, int round, const Resources& r, long long tenthsMs) {
    std::printf("%-7s %6d  gdi %5ld (reported %ld, user %ld)  windows %4ld  kernel %5ld (reported %ld)  "
                "heap %9lld B in %6ld blocks  committed %10lld B (private reported %lld)  %lld.%lld ms a round\n",
                phase, round, r.gdiObjects, r.gdiReported, r.userReported, r.windows, r.kernelHandles,
                r.kernelReported, r.heapBytes, r.heapBlocks, r.committedBytes, r.privateReported, tenthsMs / 10,
                tenthsMs % 10);
    std::fflush(stdout);
}

// The counts that must not grow after the warm-up, not by one: after it the same rounds make and
// free the same blocks, so every count comes back to the byte. A block that keeps its count but
// grows (a container still reaching its size) shows in the bytes.
bool compare(const char* phase, const Resources& warm, const Resources& end) {
    bool ok = true;
    auto count = [&](const char* what, long long a, long long b) {
        if (b > a) {
            std::printf("%s: %s grew from %lld to %lld\n", phase, what, a, b);
            ok = false;
        }
    };
    count("GDI objects", warm.gdiObjects, end.gdiObjects);
    count("windows", warm.windows, end.windows);
    count("kernel handles", warm.kernelHandles, end.kernelHandles);
    count("heap blocks", warm.heapBlocks, end.heapBlocks);
    count("heap bytes", warm.heapBytes, end.heapBytes);
    count("committed bytes", warm.committedBytes, end.committedBytes);
    std::printf("%s: %s from the warm-up to the end\n", phase, ok ? "nothing grew" : "GREW");
    return ok;
}

class Soak {
public:
    Soak() : backend_(createBackend()) {
        setPlatform(backend_.get());
        input_ = createInputDriver(*backend_);
        WindowDesc d;
        d.captioned = true;
        d.visible = true;
        d.toolWindow = false;
        d.rect = Rect{500, 300, 900, 700};
        d.title = u"soak host";
        d.proc = [](Handle, std::uint32_t, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; };
        host_ = backend_->CreateWindowV(d);
        backend_->SetForegroundWindow(host_);
        backend_->SetFocus(host_);
        input_->WaitFor([&] { return backend_->GetActiveWindow() == host_; }, kBound);
        park();
    }
    ~Soak() {
        for (Form* f : loadedForms()) f->Unload();
        backend_->DestroyWindow(host_);
        backend_->ProcessPendingMessages();
        subclassServer().reset();
        input_.reset();
        setPlatform(nullptr);
    }

    std::unique_ptr<Velmora30> newControl() {
        auto site = std::make_shared<SimpleContainerSite>();
        site->parent = std::make_shared<HostForm>(host_);
        site->containerWindow = host_;
        auto c = std::make_unique<Velmora30>(site);
        c->InitProperties();
        c->SetToolTipPreTime(1);
        auto file = c->Menus()->Add(u"File")->MenuItems();
        file->Add(tsMenuCaption, u"&New");
        file->Add(tsMenuCaption, u"&Open", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"open", 0, Variant(), u"",
                  u"Opens a file");
        file->Add(tsSubMenu, u"&Recent", VFalse, VTrue, -1, -1, -1, VFalse, u"Recent", u"recent");
        auto recent = c->Menus()->Add(u"Recent")->MenuItems();
        recent->Add(tsMenuCaption, u"One", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"one", 0, Variant(), u"",
                    u"The first recent file");
        recent->Add(tsMenuCaption, u"Two");
        return c;
    }

    // One popup of "File": cascade into "Recent" with the pointer, wait for the tooltip over "One".
    void popup(Velmora30& c, int round, bool cascade) {
        Platform& p = *backend_;
        c.PopUpMenu(u"File", 60.f * p.TwipsPerPixelX(), 60.f * p.TwipsPerPixelY());
        if (!input_->WaitFor([&] { return !c.m_OpenMenus.empty(); }, kBound)) return failed("no popup", round);
        if (!cascade) return c.CloseMenus();
        const Handle top = c.m_OpenMenus.back();
        auto level = std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(top));
        if (!level) return failed("no level", round);
        const int ht = MeasureLineHeight(level->hDC());
        Rect r;
        p.GetWindowRect(top, r);
        input_->MoveMouse(r.left + 30, r.top + 7 + 2 * (ht + 9) + ht / 2);  // "Recent"
        Handle child = 0;
        if (!input_->WaitFor([&] { return (child = level->m_hWndChild) > 0 && p.IsWindowVisible(child); }, kBound))
            return failed("no cascade", round), c.CloseMenus();
        Rect cr;
        p.GetWindowRect(child, cr);
        input_->MoveMouse(cr.left + 30, cr.top + 7 + ht / 2);  // "One"
        if (!input_->WaitFor([&] { return c.m_ToolTipForm && p.IsWindowVisible(c.m_ToolTipForm->hWnd()); }, kBound))
            failed("no tooltip", round);
        c.CloseMenus();
        park();
    }

    void park() { input_->MoveMouse(5, 5); }
    void settle() { backend_->ProcessPendingMessages(); }

private:
    std::unique_ptr<Platform> backend_;
    std::unique_ptr<InputDriver> input_;
    Handle host_ = 0;
};

int run(int rounds, int cycles) {
    // The first line out makes the C runtime allocate stdout's buffer (4,096 bytes and a block
    // of 32 or 48); it must come before the warm-up is counted, or it reads as growth.
    std::printf("soak: %d popups, %d control cycles\n", rounds, cycles);
    std::fflush(stdout);
    Soak soak;
    bool ok = true;
    {
        auto c = soak.newControl();
        Resources warm;
        RoundClock clock;
        for (int round = 1; round <= rounds; ++round) {
            soak.popup(*c, round, true);
            auto file = c->Menus()->Item(Variant::string(u"File"))->MenuItems();
            if (round % 2) file->Add(tsMenuCaption, u"Extra", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"extra");
            else file->Remove(Variant::string(u"extra"));
            soak.settle();
            if (round % 1000 == 0 || round == rounds) {
                const Resources r = sys::probeResources();
                print("popups", round, r, clock.tenthsMsPerRound(round));
                if (round == 1000 || (rounds < 1000 && round == rounds)) warm = r;
                if (round == rounds && rounds > 1000) ok &= compare("popups", warm, r);
            }
        }
    }
    Resources warm;
    RoundClock clock;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        {
            auto c = soak.newControl();
            soak.popup(*c, cycle, false);
        }
        soak.settle();
        if (cycle % 100 == 0 || cycle == cycles) {
            const Resources r = sys::probeResources();
            print("cycles", cycle, r, clock.tenthsMsPerRound(cycle));
            if (cycle == 100) warm = r;
            if (cycle == cycles && cycles > 100) ok &= compare("cycles", warm, r);
        }
    }
    if (gFailures) std::printf("%d popups, cascades or tooltips failed to come\n", gFailures);
    return ok && gFailures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace vm::bench

int main(int argc, char** argv) {
    int rounds = 10000, cycles = 1000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--cycles")) cycles = std::atoi(argv[i + 1]);
    }
    return vm::bench::run(rounds, cycles);
}
