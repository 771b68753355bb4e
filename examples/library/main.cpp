// The control as a C++ library: a host window, a File menu with a sub-menu, a check mark, hot
// keys and tooltips, popped up, and an item chosen with the pointer through the input driver,
// which the MenuItemClick handler reports. On the offscreen desktop (native builds) everything
// runs in memory on a virtual clock; on Windows the same code drives the real screen.
//   first_menu        exit status 0 when the click came back as MenuItemClick
#include <cstdio>
#include <memory>
#include <string>

#include "control/velmora30.h"
#include "platform/driver.h"
#include "runtime/user_control.h"
#include "presentation/palette.h"

namespace {

// The host's event handler: override the events it wants (control/events.h).
class FileMenuEvents : public vm::Velmora30Events {
public:
    std::u16string lastItem;
    void MenuItemClick(std::int16_t menuIndex, const std::u16string& menuKey, std::int16_t itemIndex,
                       const std::u16string& itemKey) override {
        std::printf("MenuItemClick %d %s %d %s\n", menuIndex, vm::narrow(menuKey).c_str(), itemIndex,
                    vm::narrow(itemKey).c_str());
        lastItem = itemKey;
    }
};

}  // namespace

int main() {
    using namespace vm;
    std::unique_ptr<Platform> backend = createBackend();
    setPlatform(backend.get());
    Platform& p = *backend;
    std::unique_ptr<InputDriver> input = createInputDriver(p);
    int status = 1;
    {
        // The host's form: the control watches it (a click on it closes the menus) and hot keys act
        // while it is the active window.
        WindowDesc form;
        form.captioned = true;
        form.visible = true;
        form.rect = Rect{60, 50, 460, 350};
        form.title = u"Velmora30 library sample";
        const Handle hostWindow = p.CreateWindowV(form);
        p.SetForegroundWindow(hostWindow);
        p.SetFocus(hostWindow);

        // The container's side: user mode, the host form as the parent object.
        auto site = std::make_shared<SimpleContainerSite>();
        site->parent = std::make_shared<HostForm>(hostWindow);
        site->containerWindow = hostWindow;
        FileMenuEvents events;
        Velmora30 control(site);
        control.SetEventListener(&events);
        control.InitProperties();
        control.SetAutoSelectTheme(VFalse);
        control.SetVisualStyle(tsMSNet);
        control.SetTheme(XPSilver);

        // Add(style, caption, checked, enabled, icon, iconDisabled, iconHover, infrequent,
        //     subMenuName, key, indent, itemData, tag, toolTipText, hotKey)
        auto menus = control.Menus();
        auto file = menus->Add(u"File")->MenuItems();
        file->Add(tsMenuCaption, u"&New", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"new", 0, Variant(), u"",
                  u"Start a new document", u"Ctrl+N");
        file->Add(tsMenuCaption, u"&Save", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"save", 0, Variant(), u"",
                  u"Save the document", u"Ctrl+S");
        file->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep1");
        file->Add(tsMenuCaption, u"&Auto save", VTrue, VTrue, -1, -1, -1, VFalse, u"", u"autosave");
        file->Add(tsSubMenu, u"&Recent files", VFalse, VTrue, -1, -1, -1, VFalse, u"Recent", u"recent");
        auto recent = menus->Add(u"Recent")->MenuItems();
        recent->Add(tsMenuCaption, u"&1 report.txt", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"r1");

        // PopUpMenu takes screen twips; the control knows the screen's twips per pixel.
        const int x = 150, y = 100;
        control.PopUpMenu(u"File", static_cast<float>(x * control.m_TwipsPerPixelX),
                          static_cast<float>(y * control.m_TwipsPerPixelY));
        const auto menuWindow = static_cast<Handle>(control.MenuRecord(control.FindMenuIndex(u"File")).cMHwnd);
        Rect r;
        if (menuWindow && p.GetWindowRect(menuWindow, r)) {
            std::printf("menu shown at %d %d, %d x %d pixels\n", r.left, r.top, r.width(), r.height());
            // The first item's band starts a few pixels below the top edge: point at it and click.
            input->MoveMouse(r.left + 40, r.top + 6);
            input->MoveMouse(r.left + 40, r.top + 12);
            input->Advance(50);
            input->PressButton(vk::VK_LBUTTON);
            input->ReleaseButton(vk::VK_LBUTTON);
            input->WaitFor([&] { return !events.lastItem.empty(); }, 3000);
        }
        if (events.lastItem == u"new") status = 0;
        std::printf("%s\n", status == 0 ? "the click on New came back as MenuItemClick" : "no MenuItemClick for New");
        control.Terminate();
        p.DestroyWindow(hostWindow);
    }
    setPlatform(nullptr);
    return status;
}
