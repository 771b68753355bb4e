// Demo host: a captioned window with activation, a menu-like popup shown over it without taking
// activation, a screenshot of the region, then exit (or, with VM_DEMO_LIVE=1, stay until the host
// window is closed).
//   velmora_demo [screenshot.bmp]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "examples/demo/host.h"
#include "examples/demo/menu_picture.h"
#include "examples/demo/screenshot.h"
#include "platform/driver.h"

int main(int argc, char** argv) {
    using namespace vm;
    const std::string out = argc > 1 ? argv[1] : "demo.bmp";
    const char* liveEnv = std::getenv("VM_DEMO_LIVE");
    const bool live = liveEnv && std::string(liveEnv) == "1";

    std::unique_ptr<Platform> backend = createBackend();
    setPlatform(backend.get());
    Platform& p = *backend;

    const Rect hostRect{60, 50, 560, 410};
    demo::Host host(p, hostRect, u"Velmora30 demo host");
    if (!host.alive()) {
        std::fprintf(stderr, "demo: could not create the host window\n");
        return 1;
    }
    host.setLines({"Velmora30 demo host (" + std::string(p.name()) + " backend)",
                   "The popup on the right is shown topmost without activation:",
                   "this window keeps the focus."});
    const bool active = host.activate(3000);

    demo::MenuPicture menu(p, host.hwnd(), Point{hostRect.left + 230, hostRect.top + 90},
                           {{u"&New", u"Ctrl+N"},
                            {u"&Open...", u"Ctrl+O"},
                            {u"&Save", u"Ctrl+S"},
                            {u"", u"", true},
                            {u"Page Set&up...", u""},
                            {u"&Print...", u"Ctrl+P"},
                            {u"", u"", true},
                            {u"E&xit", u""}},
                           2);
    menu.show();
    const bool painted = p.PumpUntil([&] { return menu.paints() > 0; }, 3000);
    p.PumpUntil(nullptr, 200);  // let the window system flush what was painted

    const bool hostKeptActivation = p.GetActiveWindow() == host.hwnd() && p.GetFocus() == host.hwnd();
    std::printf("demo: host active %s, popup painted %s, host kept activation and focus %s\n",
                active ? "yes" : "no", painted ? "yes" : "no", hostKeptActivation ? "yes" : "no");

    const Rect shot{hostRect.left - 10, hostRect.top - 10, hostRect.right + 10, hostRect.bottom + 10};
    if (!demo::saveScreenRegion(p, shot, out)) {
        std::fprintf(stderr, "demo: could not write %s\n", out.c_str());
        return 1;
    }
    std::printf("demo: screenshot written to %s\n", out.c_str());

    if (live) {
        std::printf("demo: close the host window to end\n");
        while (host.alive()) p.PumpUntil([&] { return !host.alive(); }, 1000);
    }
    setPlatform(nullptr);
    return painted && hostKeptActivation ? 0 : 2;
}
