// The real control in a real host window under Wine: a captioned top-level window that holds
// activation and the focus (it logs the keys that reach it), a Velmora30 on it through a
// ContainerSite whose Parent is a HostForm for that window (user mode), and an event log that
// also notes which menu windows were still alive when each event came. Input is real
// (SendInput through the input driver); every wait has a bound.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "control/velmora30.h"
#include "interaction/hooks.h"
#include "tests/support/hook_view.h"
#include "interaction/menu_level.h"
#include "keyboard/hot_keys.h"
#include "keyboard/key_names.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "runtime/user_control.h"
#include "presentation/palette.h"
#include "tests/support/menu_events.h"
#include "tests/support/sample_menus.h"
#include "presentation/text.h"
#include "presentation/theme_detect.h"
#include "tests/e2e/real_desktop.h"
#include "tests/e2e/screen.h"

namespace vm::e2e {

constexpr std::uint32_t kBound = 3000;  // ms: the most any awaited condition may take

using test::menuWindowsLoaded;

struct Event {
    std::string name;  // Click, Down, Move, Up
    int menu = 0, item = 0;
    std::u16string menuKey, itemKey;
    int button = 0;
    float x = 0, y = 0;
    std::size_t levelsLoaded = 0;  // menu forms still loaded when it came
    std::size_t windowsAlive = 0;  // of the watched level windows, those that still existed
};

class EventLog : public Velmora30Events {
public:
    std::vector<Event> events;
    std::vector<Handle> watched;  // level windows whose life the log notes
    std::function<void(const Event&)> onEvent;  // the host's handler, run inside the event

    void MenuItemClick(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik) override {
        add("Click", m, mk, i, ik, 0, 0, 0);
    }
    void MenuItemMouseDown(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t, float x, float y) override {
        add("Down", m, mk, i, ik, b, x, y);
    }
    void MenuItemMouseMove(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                           std::int16_t b, std::int16_t, float x, float y) override {
        add("Move", m, mk, i, ik, b, x, y);
    }
    void MenuItemMouseUp(std::int16_t m, const std::u16string& mk, std::int16_t i, const std::u16string& ik,
                         std::int16_t b, std::int16_t, float x, float y) override {
        add("Up", m, mk, i, ik, b, x, y);
    }

    // "Click1.2" for MenuItemClick of item 2 of menu 1; moves left out unless asked for.
    std::vector<std::string> names(bool withMoves = false) const {
        std::vector<std::string> v;
        for (const Event& e : events)
            if (withMoves || e.name != "Move") v.push_back(e.name + std::to_string(e.menu) + "." + std::to_string(e.item));
        return v;
    }
    std::size_t count(const std::string& name) const {
        std::size_t n = 0;
        for (const Event& e : events) n += e.name == name;
        return n;
    }

private:
    void add(const char* name, int m, const std::u16string& mk, int i, const std::u16string& ik, int b, float x,
             float y) {
        Event e{name, m, i, mk, ik, b, x, y, menuWindowsLoaded(), 0};
        for (Handle h : watched) e.windowsAlive += platform().IsWindow(h) ? 1 : 0;
        events.push_back(e);
        if (onEvent) onEvent(e);
    }
};

class HostedControl : public ::testing::Test {
protected:
    void SetUp() override {
        desktop_.open();
        host = topLevel(Rect{100, 100, 560, 460}, u"host", hostKeys);
        ASSERT_TRUE(activate(host)) << "the host window never became active";

        newControl();
    }
    // A new control on the host (the earlier one destroyed), listened to by the log.
    void newControl() {
        control_.reset();
        site_ = std::make_shared<SimpleContainerSite>();
        site_->userMode = true;
        site_->parent = std::make_shared<HostForm>(host);
        site_->containerWindow = host;
        control_ = std::make_unique<Velmora30>(site_);
        control_->SetEventListener(&log);
        control_->InitProperties();
        control_->SetAutoSelectTheme(VFalse);
        control_->SetVisualStyle(tsMSNet);
        control_->SetTheme(XPOlive);
    }
    void destroyControl() { control_.reset(); }
    bool hasControl() const { return control_ != nullptr; }
    void TearDown() override {
        control_.reset();
        for (Form* f : loadedForms()) f->Unload();
        for (Handle h : windows_) p().DestroyWindow(h);
        desktop_.close();
    }

    Platform& p() { return desktop_.platform(); }
    InputDriver& input() { return desktop_.input(); }
    Velmora30& c() { return *control_; }

    // A captioned top-level window whose key-downs go to `keys`.
    Handle topLevel(Rect r, const std::u16string& title, std::vector<int>& keys) {
        WindowDesc d;
        d.captioned = true;
        d.visible = true;
        d.toolWindow = false;
        d.rect = r;
        d.title = title;
        d.proc = [this, &keys](Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
            if (m == msg::WM_KEYDOWN) keys.push_back(static_cast<int>(w));
            if (m == msg::WM_MOUSEWHEEL) wheels.push_back(h);
            return 0;
        };
        const Handle h = p().CreateWindowV(d);
        windows_.push_back(h);
        return h;
    }
    bool activate(Handle h) {
        p().SetForegroundWindow(h);
        p().SetFocus(h);
        return input().WaitFor([&] { return p().GetActiveWindow() == h && p().GetFocus() == h; }, kBound);
    }

    // The shared sample menus (tests/support/sample_menus.h) on this host's control.
    void sampleMenus() { test::sampleMenus(c()); }

    // Pops a menu up with its top-left corner (top-right right to left) at screen pixel (x, y)
    // and waits until it is on the screen and in the open-menu list; its window, or 0.
    Handle popUp(const std::u16string& key, int x, int y) {
        const std::size_t before = c().m_OpenMenus.size();
        c().PopUpMenu(key, static_cast<float>(x * p().TwipsPerPixelX()), static_cast<float>(y * p().TwipsPerPixelY()));
        if (!input().WaitFor([&] { return c().m_OpenMenus.size() > before; }, kBound)) return 0;
        const Handle h = c().m_OpenMenus.back();
        EXPECT_TRUE(waitPainted(h)) << "the level never reached the screen";
        return h;
    }
    static std::shared_ptr<MenuLevel> level(Handle h) { return std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(h)); }

    // The screen over the level shows its back buffer.
    bool waitPainted(Handle h) {
        return input().WaitFor([&] {
            auto l = level(h);
            Rect r;
            if (!l || !p().IsWindowVisible(h) || !p().GetWindowRect(h, r)) return false;
            const Rect onScreen = clipToScreen(p(), r);
            const Rect inWindow{onScreen.left - r.left, onScreen.top - r.top, onScreen.right - r.left,
                                onScreen.bottom - r.top};
            return Block(p(), onScreen).firstDifference(Block(p(), inWindow, l->hDC())).empty();
        }, kBound);
    }

    // Band tops of the visible rows of a level whose line height is ht, in item order; 0 for a
    // separator. The default spacing: first text top 7, half-spacing 5, rows ht + 9 apart, a
    // separator 3 rows.
    static std::vector<int> bandTops(int ht, const std::vector<bool>& isSeparator) {
        std::vector<int> tops;
        int t = 7;
        for (bool sep : isSeparator) {
            tops.push_back(sep ? 0 : t - 5);
            t += sep ? 3 : ht + 9;
        }
        return tops;
    }
    // Band tops of "File": New, Open, (separator), Recent, Exit.
    static std::vector<int> fileBands(Handle level) {
        const int ht = MeasureLineHeight(HostedControl::level(level)->hDC());
        return bandTops(ht, {false, false, true, false, false});
    }
    Rect rectOf(Handle h) {
        Rect r;
        p().GetWindowRect(h, r);
        return r;
    }
    // Moves the real pointer to (x, y) of the level's window.
    void pointAt(Handle level, int x, int y) {
        const Rect r = rectOf(level);
        input().MoveMouse(r.left + x, r.top + y);
    }
    // The pointer over the middle of row `item` (1-based, separators counted) of "File".
    void pointAtFileItem(Handle level, int item, int x = 30) {
        const int ht = MeasureLineHeight(HostedControl::level(level)->hDC());
        pointAt(level, x, fileBands(level)[static_cast<std::size_t>(item - 1)] + 5 + ht / 2);
    }
    // Ctrl+key through the thread hook, as the user types it.
    void ctrl(int key) {
        input().KeyDown(vk::VK_CONTROL);
        input().TapKey(key);
        input().KeyUp(vk::VK_CONTROL);
    }
    // Pops up "File" at (150, 150), points at Recent and waits for its child; {parent, child}.
    std::pair<Handle, Handle> fileWithChild() {
        const Handle top = popUp(u"File", 150, 150);
        if (!top) return {0, 0};
        pointAtFileItem(top, 4);
        Handle child = 0;
        input().WaitFor([&] {
            auto l = level(top);
            child = l ? l->m_hWndChild : 0;
            return child > 0 && p().IsWindowVisible(child);
        }, kBound);
        if (child) EXPECT_TRUE(waitPainted(child));
        return {top, child};
    }

    Handle host = 0;
    std::vector<int> hostKeys, otherKeys;  // key-downs that reached the host, and another window
    std::vector<Handle> wheels;              // the captioned windows each wheel message reached
    EventLog log;

private:
    RealDesktop desktop_;
    std::shared_ptr<SimpleContainerSite> site_;
    std::unique_ptr<Velmora30> control_;
    std::vector<Handle> windows_;
};

}  // namespace vm::e2e
