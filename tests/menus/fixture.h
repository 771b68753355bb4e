// A fresh offscreen desktop per test with a captioned host window that holds activation and the
// focus, and real Velmora30 controls on it (a ContainerSite whose Parent is a HostForm), each with
// an event log. Row positions come from the control's row layout (rowMid).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "control/velmora30.h"
#include "interaction/hooks.h"
#include "tests/support/hook_view.h"
#include "interaction/menu_level.h"
#include "keyboard/hot_keys.h"
#include "keyboard/key_names.h"
#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "runtime/user_control.h"
#include "tests/support/menu_events.h"
#include "tests/support/row_layout.h"
#include "presentation/theme_detect.h"
#include "tests/support/sample_menus.h"

namespace vm::test {

// Row middles of the sample "File" menu: New, Open, a separator, Recent, Exit.
inline const std::vector<bool> kFileRows = {true, true, false, true, true};
inline const int kNewY = rowMidIn(kFileRows, 1), kOpenY = rowMidIn(kFileRows, 2), kRecentY = rowMidIn(kFileRows, 4),
                 kExitY = rowMidIn(kFileRows, 5);

using Event = ItemEvent;

// Logs every raised event; the five never-raised ones are logged too, so a test can see that
// none of them came.
class EventLog : public Velmora30Events {
public:
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;

    void MenuItemClick(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik) override {
        add("Click", m, mk, i, ik, 0, 0, 0, 0);
    }
    void MenuItemMouseDown(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t s, float x, float y) override {
        add("Down", m, mk, i, ik, b, s, x, y);
    }
    void MenuItemMouseMove(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t s, float x, float y) override {
        add("Move", m, mk, i, ik, b, s, x, y);
    }
    void MenuItemMouseUp(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                         std::int16_t b, std::int16_t s, float x, float y) override {
        add("Up", m, mk, i, ik, b, s, x, y);
    }
    void MenuMouseMove(std::int16_t m, const std::u16string& mk, std::int16_t, std::int16_t, float, float) override {
        add("MenuMouseMove", m, mk, 0, u"", 0, 0, 0, 0);
    }
    void MenuOnDrop(std::int16_t m, const std::u16string& mk) override { add("MenuOnDrop", m, mk, 0, u"", 0, 0, 0, 0); }
    void MenuOnClose(std::int16_t m, const std::u16string& mk) override { add("MenuOnClose", m, mk, 0, u"", 0, 0, 0, 0); }

    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const Event& e : events) v.push_back(e.name + std::to_string(e.menu) + "." + std::to_string(e.item));
        return v;
    }

private:
    void add(const char* name, int m, const std::u16string& mk, int i, const std::u16string& ik, int b, int s,
             float x, float y) {
        Event e{name, m, i, mk, ik, b, s, x, y, menuWindowsLoaded()};
        events.push_back(e);
        if (onEvent) onEvent(e);
    }
};

class Menus : public ::testing::Test {
protected:
    void SetUp() override {
        setPlatform(&desk);
        input = std::make_unique<OffscreenDriver>(desk);
        KeyNamesReady() = false;
        KeyNames() = KeyNameTable();
        IsXPOrLater() = false;
        resetHookRegistry();
        resetKeyboardLayoutCache();
        newHost();
    }
    // The captioned host form, active and with the focus (again, after a test destroyed it).
    void newHost() {
        WindowDesc d;
        d.captioned = true;
        d.visible = true;
        d.toolWindow = false;
        d.rect = Rect{600, 400, 900, 700};
        d.proc = [this](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
            if (m == msg::WM_KEYDOWN) hostKeys.push_back(static_cast<int>(w));
            return 0;
        };
        host = desk.CreateWindowV(d);
        desk.SetForegroundWindow(host);
        desk.SetFocus(host);
        DoEvents();
    }
    void TearDown() override {
        controls.clear();
        for (Form* f : loadedForms()) f->Unload();
        subclassServer().reset();
        resetHookRegistry();
        input.reset();
        setPlatform(nullptr);
    }

    struct Placed {  // the control goes first, then its listener
        std::shared_ptr<SimpleContainerSite> site;
        std::unique_ptr<EventLog> log;
        std::unique_ptr<Velmora30> control;
    };

    // A control on the host form, through InitProperties (user mode unless told otherwise).
    Velmora30& newControl(bool userMode = true) {
        Placed p;
        p.site = std::make_shared<SimpleContainerSite>();
        p.site->userMode = userMode;
        p.site->parent = std::make_shared<HostForm>(host);
        p.site->containerWindow = host;
        p.control = std::make_unique<Velmora30>(p.site);
        p.log = std::make_unique<EventLog>();
        p.control->SetEventListener(p.log.get());
        p.control->InitProperties();
        controls.push_back(std::move(p));
        return *controls.back().control;
    }
    EventLog& log(std::size_t i = 0) { return *controls.at(i).log; }

    // An image list of w x h images holding `count` solid images (image i in colours[i]).
    Handle imageList(int w, int h, const std::vector<Color>& colours) {
        const Handle iml = desk.ImageListCreate(w, h, static_cast<int>(colours.size()));
        Handle screen = desk.GetDC(0);
        for (Color c : colours) {
            Handle mem = desk.CreateCompatibleDC(screen);
            Handle bmp = desk.CreateCompatibleBitmap(screen, w, h);
            Handle old = desk.SelectObject(mem, bmp);
            desk.FillSolidRect(mem, Rect{0, 0, w, h}, c);
            desk.SelectObject(mem, old);
            desk.DeleteDC(mem);
            desk.ImageListAdd(iml, bmp, rgb(255, 0, 255));
            desk.DeleteObject(bmp);
        }
        desk.ReleaseDC(0, screen);
        return iml;
    }

    // The level whose window is h.
    static std::shared_ptr<MenuLevel> level(Handle h) { return std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(h)); }
    // Pops up a menu at screen pixel (x, y) and lets it paint (it enters the open-menu list there).
    static Handle popUp(Velmora30& c, const std::u16string& key, int x = 100, int y = 100) {
        c.PopUpMenu(key, static_cast<float>(x * 15), static_cast<float>(y * 15));
        DoEvents();
        return c.m_OpenMenus.empty() ? 0 : c.m_OpenMenus.back();
    }
    void moveTo(Handle level, int x, int y) {
        Rect rc;
        desk.GetWindowRect(level, rc);
        input->MoveMouse(rc.left + x, rc.top + y);
    }
    void clickAt(Handle level, int x, int y) {
        moveTo(level, x, y);
        input->PressButton(vk::VK_LBUTTON);
        input->ReleaseButton(vk::VK_LBUTTON);
    }

    OffscreenPlatform desk;
    std::unique_ptr<OffscreenDriver> input;
    Handle host = 0;
    std::vector<int> hostKeys;
    std::vector<Placed> controls;
};

}  // namespace vm::test
