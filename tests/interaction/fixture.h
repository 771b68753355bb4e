// A fresh offscreen desktop per test with a host window and a small control standing in for the
// real one: its menu store, tooltip and host monitor, and a log of the events it raises. The
// open-menu list and every closing path are the real MenuLifetime's. Row positions come from the
// control's row layout (rowMid).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "interaction/host_monitor.h"
#include "interaction/hooks.h"
#include "tests/support/hook_view.h"
#include "tests/support/level_view.h"
#include "interaction/menu_level.h"
#include "interaction/menu_lifetime.h"
#include "interaction/menu_owner.h"
#include "interaction/tooltip.h"
#include "keyboard/hot_keys.h"
#include "model/menu_store.h"
#include "platform/offscreen/offscreen_driver.h"
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/form.h"
#include "runtime/subclass_server.h"
#include "runtime/tokens.h"
#include "presentation/level.h"
#include "presentation/mem_dc.h"
#include "presentation/show_level.h"
#include "tests/support/menu_events.h"
#include "tests/support/row_layout.h"

namespace vm::test {


using Event = HeardEvent;

// Tests fill the store through menu() and item(), open a level with PopUpMenu and read what
// happened from events. The levels and the keyboard hook call back through MenuOwner, finding the
// control by its token.
class TestControl : public MenuOwner, public MenuLifetime {
public:
    explicit TestControl(Handle host) : monitor(*this) {
        Platform& p = platform();
        WindowDesc d;
        d.kind = WindowDesc::Kind::Child;
        d.parent = host;
        d.visible = true;
        d.rect = Rect{0, 0, 34, 33};
        hwnd = p.CreateWindowV(d);
        // The window and the token must both exist before the next two calls, which tie one to the
        // other for the subclass server and the hook.
        token = tokenTable<MenuOwner>().add(this);
        subclassServer().SetWindowProperty(static_cast<std::int32_t>(hwnd), kControlTokenProperty, token);
        HookAddControl(token, static_cast<std::int32_t>(hwnd));
        monitor.m_hWndParent = static_cast<std::int32_t>(host);
        tip.m_TwipsPerPixelX = tip.m_TwipsPerPixelY = 15;
        LoadMenuBitmaps(arrows, margins);
    }
    ~TestControl() override {
        // The ways in are cut first, the monitor and the hook entry, then the token, and the
        // window goes last. No level is closed here: tests that destroy a control under its open
        // levels rely on that.
        monitor.DetachHostMessages();
        HookRemoveControl(token);
        tokenTable<MenuOwner>().remove(token);
        // The window may have gone already, and the platform may be unset, so both are checked.
        if (hasPlatform() && platform().IsWindow(hwnd)) platform().DestroyWindow(hwnd);
    }

    // ---- building menus ----
    std::int16_t menu(const std::u16string& key) { ++revision; return store.AddMenu(0, key, VFalse); }
    std::int16_t item(std::int16_t m, const std::u16string& key, const std::u16string& caption,
                      std::int16_t style = tsMenuCaption, const std::u16string& sub = u"",
                      const std::u16string& hotKey = u"", const std::u16string& tipText = u"", bool enabled = true) {
        // ProcessHotKey passes revision along with the hot key index, so each change to the menus
        // made through these helpers counts it up.
        ++revision;
        return store.AddMenuItem(m, key, caption, VFalse, toVBool(enabled), -1, -1, -1, 0, Variant(), style, sub, u"",
                                 tipText, hotKey, VFalse, 0);
    }
    // The reference is writable, so even a mere look counts as a change. The count goes up before
    // the caller writes, so write through it at once.
    tMenuItemInfo& rec(std::int16_t m, std::int16_t i) { ++revision; return store.ItemRecord(m, i); }

    // Takes screen twips, 15 to the pixel: 1500 is pixel 100. An unknown key has index 0 and gives
    // null.
    std::shared_ptr<MenuLevel> PopUpMenu(const std::u16string& key, float xTw, float yTw) {
        const std::int16_t m = store.FindMenuIndex(key);
        if (!m) return nullptr;
        return show(m, xTw, yTw, 0);
    }
    // Null when the loaded form is not a menu level.
    std::shared_ptr<MenuLevel> level(Handle h) { return std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(h)); }

    // ---- MenuOwner: the open-menu list and closing are the real MenuLifetime's ----
    void CloseMenus() override {
        KillAllMenus();
        ClearToolTip();
    }
    // x and y are pixels inside the parent's window, while show() wants screen twips: with the
    // parent's left edge at 100, an x of 50 becomes (50 + 100) * 15 = 2250. An unknown key opens
    // nothing and returns 0.
    Handle ShowSubMenuByKey(const std::u16string& key, Handle parent, float x, float y) override {
        Rect rc;
        platform().GetWindowRect(parent, rc);
        const float sx = (x + rc.left) * 15.0f, sy = (y + rc.top) * 15.0f;
        const std::int16_t m = store.FindMenuIndex(key);
        if (!m) return 0;
        auto l = show(m, sx, sy, parent);
        return l ? l->hWnd() : 0;
    }
    void UnloadMenuWindow(Handle h) override { MenuLifetime::UnloadMenuWindow(h); }
    void CloseChildOf(Handle h) override { MenuLifetime::CloseChildOf(h); }
    void AddOpenMenu(Handle h) override { MenuLifetime::AddOpenMenu(h); }
    void RemoveOpenMenu(Handle h) override {
        // Logged before it is forwarded, so the call is on record whatever the list does with the
        // handle.
        removeLog.push_back(h);
        MenuLifetime::RemoveOpenMenu(h);
    }
    void raiseItemEvent(const ItemEvent& ie) override {
        // Indexed by the numeric value of ItemEventKind, so the names must stay in the enum's
        // order.
        static const char* const kNames[] = {"Click", "Down", "Move", "Up"};
        const std::int16_t m = ie.menuIndex, i = ie.itemIndex;
        Event e;
        e.name = ie.kind ? kNames[static_cast<int>(*ie.kind)] : "?";
        e.menu = m;
        e.item = i;
        e.menuKey = store.MenuRecord(m).cMKey;
        e.itemKey = store.ItemRecord(m, i).cMIKey;
        e.button = ie.button;
        e.shift = ie.shift;
        e.x = ie.x;
        e.y = ie.y;
        // Counted as the event arrives: 0 on a Click shows that the menus were closed before it
        // was raised.
        e.levelsLoaded = menuWindowsLoaded();
        events.push_back(e);
        // Called after the event is logged and with the local copy, so a callback may read or
        // clear events.
        if (onEvent) onEvent(e);
    }
    const std::vector<Handle>& OpenMenus() const override { return MenuLifetime::OpenMenus(); }
    Handle LastMenu() const override { return MenuLifetime::LastMenu(); }
    bool showToolTipFor(Handle forLevel, const std::u16string& text) override { return tip.showFor(forLevel, text); }
    void ClearToolTip() override { tip.ClearToolTip(); }
    void clearToolTipOf(Handle forLevel) override { tip.clearOf(forLevel); }
    float TwipsPerPixelX() const override { return 15; }
    float TwipsPerPixelY() const override { return 15; }
    bool copyMenuRecord(std::int16_t m, tMenuInfo& out) const override {
        // Menu indices start at 1; outside the range out is left untouched.
        if (m < 1 || m > store.MenuCount()) return false;
        out = store.MenuRecord(m);
        return true;
    }
    bool ProcessHotKey(std::int32_t vk, bool keyUp, bool alt, bool shift) override {
        HotKeyContext ctx;
        ctx.store = &store;
        // Asked anew for each key, so a hot key stops working as soon as another window is active.
        ctx.hostActive = monitor.IsHostActive();
        ctx.enabled = enabled;
        ctx.index = &index;
        ctx.revision = revision;
        ctx.raiseClick = [this](std::int16_t m, std::int16_t i) {
            deliverItemEvent(hwnd, ItemEvent{ItemEventKind::Click, m, i}, false);
        };
        // Qualified because the plain name would find this member and hide the free function.
        return vm::ProcessHotKey(ctx, vk, keyUp, alt, shift);
    }

    // Kind and item index run together, as in "Click2". The menu is left out, so item 1 of "M" and
    // item 1 of "Sub" read the same; compare menuKey to tell them apart.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const Event& e : events) v.push_back(e.name + std::to_string(e.item));
        return v;
    }

    Handle hwnd = 0;
    std::int32_t token = 0;
    MenuStore store;
    std::uint64_t revision = 1;
    HotKeyIndex index;
    bool enabled = true;
    std::vector<Handle> removeLog;  // every RemoveOpenMenu, in order
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
    ToolTipHost tip;
    HostMonitor monitor;
    std::int32_t preTime = 1000, postTime = 3000;
    bool rightToLeft = false;
    std::int16_t spacing = 9;  // m_MenuItemSpacing of the levels it builds
    cMemDC arrows, margins;

private:
    // x and y are screen twips; parent is 0 for a top level. Reading order, spacing and tooltip
    // times are taken from the fields here, so a test sets them before it opens the level.
    std::shared_ptr<MenuLevel> show(std::int16_t m, float x, float y, Handle parent) {
        ShowLevelState st;
        st.defaultFont = std::make_shared<Font>();
        st.hWndControl = hwnd;
        st.margins = &margins;
        st.look.rightToLeft = rightToLeft;
        st.look.spacing = spacing;
        st.toolTipPreTime = preTime;
        st.toolTipPostTime = postTime;
        st.clearToolTip = [this] { ClearToolTip(); };
        ShowLevelMenu sm;
        sm.menuIndex = m;
        sm.menuKey = store.MenuRecord(m).cMKey;
        sm.items = paintItemsOf(store.MenuRecord(m));
        // r holds a share of the window while DoEvents runs whatever messages are pending.
        ShowLevelResult r = buildLevel(st, sm, x, y, 0, 0, parent, u"");
        DoEvents();  // first paint: the level enters the open-menu list
        return std::dynamic_pointer_cast<MenuLevel>(r.window);
    }
};

// The offscreen desktop with the low bit of GetAsyncKeyState: a key or button in
// pressedSinceLastQuery answers "went down since the last query" once, as the system does.
class StaleBitDesk : public OffscreenPlatform {
public:
    std::set<int> pressedSinceLastQuery;
    std::int16_t GetAsyncKeyState(int vkey) override {
        std::int16_t r = OffscreenPlatform::GetAsyncKeyState(vkey);
        // erase returns 1 only when the key was listed, so the bit shows in one answer and is gone
        // from the next. For a key that is up, 0 becomes 1: the sign bit, which means held now,
        // stays clear.
        if (pressedSinceLastQuery.erase(vkey)) r = static_cast<std::int16_t>(r | 1);
        return r;
    }
};

// Builds the desktop, host and control in the order they depend on each other, and takes them down
// from the control back to the platform, so that no window, hook client or token is carried into
// the next test.
class Interaction : public ::testing::Test {
protected:
    void SetUp() override {
        // First of all, since the control and the forms reach the desktop through platform().
        setPlatform(&desk);
        input = std::make_unique<OffscreenDriver>(desk);
        MenuLevel::install();
        resetKeyboardLayoutCache();
        WindowDesc d;
        d.captioned = true;
        d.visible = true;
        d.rect = Rect{600, 400, 900, 700};
        host = desk.CreateWindowV(d);
        // Hot keys work only while the host is active, and typed keys go to the focus window, so
        // the host gets both.
        desk.SetForegroundWindow(host);
        desk.SetFocus(host);
        DoEvents();
        c = std::make_unique<TestControl>(host);
        c->monitor.AttachHostMessages();
    }
    void TearDown() override {
        // The controls go while the platform, subclass server and hook registry their destructors
        // use are still there.
        c.reset();
        c2.reset();
        // Levels outlive their control and a failed test may leave some open, so the rest are
        // unloaded before the registries are reset.
        for (Form* f : loadedForms()) f->Unload();
        subclassServer().reset();
        resetHookRegistry();
        input.reset();
        setPlatform(nullptr);
    }

    // A menu "M" at screen pixel (100, 100): captions A (mnemonic A), B, separator, C, submenu S -> "Sub".
    std::shared_ptr<MenuLevel> basic() {
        auto m = c->menu(u"M");
        c->item(m, u"a", u"&Apple", tsMenuCaption, u"", u"", u"tip A");
        c->item(m, u"b", u"&Banana", tsMenuCaption, u"", u"", u"tip B");
        c->item(m, u"sep", u"", tsMenuSeperator);
        c->item(m, u"c", u"&Cherry");
        c->item(m, u"s", u"&Sub", tsSubMenu, u"Sub");
        // Added after the item that names it: the key is looked up when the row opens, not when
        // the item is added.
        auto s = c->menu(u"Sub");
        c->item(s, u"x", u"&Xylo");
        c->item(s, u"y", u"&Yam");
        // No row of "M" opens this menu.
        auto t = c->menu(u"Sub2");
        c->item(t, u"z", u"&Zed");
        return c->PopUpMenu(u"M", 1500, 1500);
    }
    // Screen point over row y of a level.
    void moveTo(const MenuLevel& l, int x, int y) {
        // x and y count from the window's corner: (30, 60) on a level at (100, 100) puts the
        // pointer at (130, 160).
        Rect rc;
        desk.GetWindowRect(const_cast<MenuLevel&>(l).hWnd(), rc);
        input->MoveMouse(rc.left + x, rc.top + y);
    }
    // Counts the levels of every control on the thread, not just those of c.
    std::size_t levelCount() { return menuWindowsLoaded(); }

    // Declared first, so it is destroyed after the driver and the controls that use it.
    StaleBitDesk desk;
    std::unique_ptr<OffscreenDriver> input;
    Handle host = 0;
    // c2 stays null unless a test makes a second control on the same host.
    std::unique_ptr<TestControl> c, c2;
};

}  // namespace vm::test
