// The gallery on the offscreen desktop: the demo's sample menu in every style and theme over the
// desktop's pattern, one PNG of the (small) screen each, with the offscreen fixed text metrics.
//   velmora_gallery [gallery-dir]
#include <cstdio>
#include <filesystem>
#include <string>

#include "control/velmora30.h"
#include "examples/demo/host.h"
#include "examples/demo/sample_menu.h"
#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/user_control.h"

int main(int argc, char** argv) {
    using namespace vm;
    const std::string dir = argc > 1 ? argv[1] : "gallery";
    if (!OffscreenPlatform::pngSupported()) {
        std::fprintf(stderr, "gallery: this build has no PNG support (libpng)\n");
        return 1;
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    int written = 0;
    for (int style = 0; style < 3; ++style)
        for (int theme = 0; theme < 3; ++theme) {
            // A fresh desktop per picture: nothing of one look is left in the next.
            OffscreenPlatform desk;
            desk.setScreenSize(440, 330);
            setPlatform(&desk);
            OffscreenDriver input(desk);
            {
                demo::Host host(desk, Rect{16, 14, 300, 300}, u"Velmora30 gallery");
                host.setLines({std::string("Velmora30: ") + demo::styleName(style) + " / " + demo::themeName(theme)});
                host.activate(1000);
                auto site = std::make_shared<SimpleContainerSite>();
                site->parent = std::make_shared<HostForm>(host.hwnd());
                site->containerWindow = host.hwnd();
                Velmora30 control(site);
                control.InitProperties();
                Rect client;
                desk.GetClientRect(host.hwnd(), client);  // where a designer puts it; hidden at run time
                desk.MoveWindow(static_cast<Handle>(control.hWnd()), client.right - 40, client.bottom - 40, 34, 33);
                control.SetAutoSelectTheme(VFalse);
                control.SetVisualStyle(style);
                control.SetTheme(theme);
                const Handle iml = demo::makeSampleImageList(desk);
                control.SetImageListHandle(iml);
                demo::defineSampleMenu(control);
                // Below the look's name, which stays readable; the child level hangs over the
                // desktop's pattern: both shadows show.
                const demo::SampleShot shot = demo::showSample(control, desk, input, 116, 72);
                const std::string path =
                    dir + "/" + demo::styleName(style) + "-" + demo::themeName(theme) + "-offscreen.png";
                if (shot.ok() && desk.savePng(path))
                    ++written;
                else
                    std::fprintf(stderr, "gallery: %s failed\n", path.c_str());
                control.Terminate();
            }
            for (Form* f : loadedForms()) f->Unload();
            setPlatform(nullptr);
        }
    std::printf("gallery: %d of 9 offscreen pictures written to %s\n", written, dir.c_str());
    return written == 9 ? 0 : 2;
}
