// Demo host: a captioned window over a patterned backdrop, holding a real Velmora30 control with a
// sample menu (icons from a generated image list, checked, disabled and sub-menu items, hot keys);
// the menu pops up with shadows, its child is opened by the pointer and an item highlighted, and
// the screenshot is written. Then the gallery: the same menu in the three styles and three themes,
// one PNG each. With VM_DEMO_LIVE=1 it stays until the host window is closed.
//   velmora_demo [screenshot.bmp [gallery-dir]]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "control/velmora30.h"
#include "examples/demo/host.h"
#include "examples/demo/png_file.h"
#include "examples/demo/sample_menu.h"
#include "examples/demo/screenshot.h"
#include "platform/driver.h"
#include "runtime/user_control.h"

namespace {

vm::Rect grown(const vm::Rect& r, int by) { return vm::Rect{r.left - by, r.top - by, r.right + by, r.bottom + by}; }

vm::Rect unite(const vm::Rect& a, const vm::Rect& b) {
    return vm::Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                    std::max(a.bottom, b.bottom)};
}

// Prints what the host hears, so a live session shows the events.
class PrintingHost : public vm::Velmora30Events {
public:
    void MenuItemClick(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik) override {
        std::printf("demo: MenuItemClick %d %s %d %s\n", m, vm::narrow(mk).c_str(), i, vm::narrow(ik).c_str());
        std::fflush(stdout);
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace vm;
    const std::string out = argc > 1 ? argv[1] : "demo.bmp";
    const std::string galleryDir = argc > 2 ? argv[2] : "gallery";
    const char* liveEnv = std::getenv("VM_DEMO_LIVE");
    const bool live = liveEnv && std::string(liveEnv) == "1";

    std::unique_ptr<Platform> backend = createBackend();
    setPlatform(backend.get());
    Platform& p = *backend;
    std::unique_ptr<InputDriver> input = createInputDriver(p);
    const std::string backendName = std::string(p.name()) == "win32" ? "wine" : p.name();

    const Handle backdrop = demo::makePatternBackdrop(p);
    const Rect hostRect{60, 50, 560, 410};
    int status = 0;
    {
        demo::Host host(p, hostRect, u"Velmora30 demo host");
        if (!host.alive()) {
            std::fprintf(stderr, "demo: could not create the host window\n");
            return 1;
        }
        host.setLines({"Velmora30 demo host (" + std::string(p.name()) + " backend)",
                       "The menu is the real control's: topmost, shown without activation,",
                       "so this window keeps the focus. Ctrl+S fires its item from here."});
        const bool active = host.activate(3000);

        auto site = std::make_shared<SimpleContainerSite>();
        site->parent = std::make_shared<HostForm>(host.hwnd());
        site->containerWindow = host.hwnd();
        PrintingHost events;
        Velmora30 control(site);
        control.SetEventListener(&events);
        control.InitProperties();
        const Handle iml = demo::makeSampleImageList(p);
        control.SetImageListHandle(iml);
        demo::defineSampleMenu(control);

        // The control's own window is a small blank child of the host form: out of the way.
        Rect client;
        p.GetClientRect(host.hwnd(), client);
        p.MoveWindow(static_cast<Handle>(control.hWnd()), client.right - 40, client.bottom - 40, 34, 33);

        // The child level hangs over the backdrop, so both shadows show: over the form and over the pattern.
        const int menuX = hostRect.left + 290, menuY = hostRect.top + 80;
        const demo::SampleShot shot = demo::showSample(control, p, *input, menuX, menuY);
        const bool kept = p.GetActiveWindow() == host.hwnd() && p.GetFocus() == host.hwnd();
        std::printf("demo: host active %s, menu and child shown %s, host kept activation and focus %s\n",
                    active ? "yes" : "no", shot.ok() ? "yes" : "no", kept ? "yes" : "no");
        const Rect region = unite(grown(hostRect, 10), grown(shot.bounds, 10));
        if (!demo::saveScreenRegion(p, region, out)) {
            std::fprintf(stderr, "demo: could not write %s\n", out.c_str());
            return 1;
        }
        std::printf("demo: screenshot written to %s\n", out.c_str());
        if (!shot.ok() || !kept) status = 2;

        // The gallery: every style with every theme, the theme fixed rather than detected.
        std::error_code ec;
        std::filesystem::create_directories(galleryDir, ec);
        control.SetAutoSelectTheme(VFalse);
        int written = 0;
        for (int style = 0; style < 3; ++style)
            for (int theme = 0; theme < 3; ++theme) {
                control.SetVisualStyle(style);
                control.SetTheme(theme);
                const demo::SampleShot s = demo::showSample(control, p, *input, menuX, menuY);
                std::vector<Color> pixels;
                const Rect r = grown(s.bounds, 12);
                const std::string path = galleryDir + "/" + demo::styleName(style) + "-" + demo::themeName(theme) +
                                         "-" + backendName + ".png";
                if (s.ok() && demo::readScreenRegion(p, r, pixels) && demo::writePng(path, r.width(), r.height(), pixels))
                    ++written;
                else
                    std::fprintf(stderr, "demo: gallery picture %s failed\n", path.c_str());
            }
        control.HideMenus();
        std::printf("demo: gallery: %d of 9 pictures written to %s\n", written, galleryDir.c_str());
        if (written != 9) status = 2;

        if (live) {
            control.SetVisualStyle(2);
            control.SetTheme(0);
            std::printf("demo: right-click the host window for the menu; close it to end\n");
            while (host.alive()) {
                p.PumpUntil([&] { return !host.alive() || p.GetAsyncKeyState(vk::VK_RBUTTON) != 0; }, 1000);
                if (host.alive() && p.GetAsyncKeyState(vk::VK_RBUTTON) != 0) {
                    Point c;
                    p.GetCursorPos(c);
                    control.PopUpMenu(u"File", static_cast<float>(c.x * control.m_TwipsPerPixelX),
                                      static_cast<float>(c.y * control.m_TwipsPerPixelY));
                    p.PumpUntil([&] { return p.GetAsyncKeyState(vk::VK_RBUTTON) == 0; }, 5000);
                }
            }
        }
        control.Terminate();
        p.ImageListDestroy(iml);
    }
    p.DestroyWindow(backdrop);
    setPlatform(nullptr);
    return status;
}
