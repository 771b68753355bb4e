// The events a host receives: RaiseMenuItemEvent by name, close-first, item 0, clicks through the
// pointer after every level has gone, a host that ends the control from its handler; the About box.
#include <algorithm>

#include "control/about.h"
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Events = Menus;

// Button 2, shift 1 and the point are passed in every case, but a click has no mouse arguments, so
// the log holds zeros for it. Names must match exactly: another case or a trailing space raises
// nothing.
TEST_F(Events, EachNameRaisesItsEventWithTheKeysOfTheMomentAndOtherNamesRaiseNothing) {
    Velmora30& c = newControl();
    sampleMenus(c);
    struct Case {
        const char16_t* name;
        const char* raised;  // "" for nothing
        bool carriesMouse;
    } cases[] = {
        {u"MenuItemClick", "Click", false},   {u"MenuItemMouseDown", "Down", true},
        {u"MenuItemMouseMove", "Move", true}, {u"MenuItemMouseUp", "Up", true},
        {u"menuitemclick", "", false},        {u"MenuItemClick ", "", false},
        {u"MenuMouseMove", "", false},        {u"MenuOnClose", "", false},
        {u"", "", false},
    };
    for (const Case& k : cases) {
        log().events.clear();
        // The last argument is the close-first flag, off here because no menu is up.
        c.RaiseMenuItemEvent(3, 2, k.name, 2, 1, 150.5f, 300.25f, false);
        if (!*k.raised) {
            EXPECT_TRUE(log().events.empty()) << narrow(k.name);
            continue;
        }
        // An assertion that stops the test, since events[0] is read next.
        ASSERT_EQ(log().events.size(), 1u) << narrow(k.name);
        const Event& e = log().events[0];
        EXPECT_EQ(e.name, k.raised);
        EXPECT_EQ(e.menu, 3);
        EXPECT_EQ(e.menuKey, u"Edit");
        EXPECT_EQ(e.item, 2);
        EXPECT_EQ(e.itemKey, u"save");
        EXPECT_EQ(e.button, k.carriesMouse ? 2 : 0) << narrow(k.name);
        EXPECT_EQ(e.shift, k.carriesMouse ? 1 : 0);
        EXPECT_FLOAT_EQ(e.x, k.carriesMouse ? 150.5f : 0.f);
        EXPECT_FLOAT_EQ(e.y, k.carriesMouse ? 300.25f : 0.f);
    }
    // The keys are read when the event is raised, not when the menu was shown.
    c.Menus()->Item(Variant::integer(3))->MenuItems()->Remove(Variant::integer(1));
    // With item 1 removed, the record keyed "save" moves from index 2 to index 1, so the same key
    // must now come back for item 1.
    log().events.clear();
    c.RaiseMenuItemEvent(3, 1, u"MenuItemClick", 0, 0, 0, 0, false);
    ASSERT_EQ(log().events.size(), 1u);
    EXPECT_EQ(log().events[0].itemKey, u"save");
}

// Index 0 is no real item: the event is still raised with the menu's own key, and the item key is
// empty.
TEST_F(Events, ItemIndexZeroReadsTheEmptyRecord) {
    Velmora30& c = newControl();
    sampleMenus(c);
    c.RaiseMenuItemEvent(1, 0, u"MenuItemClick", 0, 0, 0, 0, false);
    ASSERT_EQ(log().names(), std::vector<std::string>{"Click1.0"});
    EXPECT_EQ(log().events[0].menuKey, u"File");
    EXPECT_EQ(log().events[0].itemKey, u"");
}

TEST_F(Events, CloseFirstUnloadsEveryLevelAndTheTooltipBeforeTheHostHearsIt) {
    Velmora30& c = newControl();
    // The first reference stays valid when the second control is added, because the list holds
    // each control through a pointer.
    Velmora30& other = newControl();
    sampleMenus(c);
    sampleMenus(other);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);
    popUp(other, u"Edit", 400, 100);
    DoEvents();
    // "File" and its child "Recent" on one control plus "Edit" on the other make three levels.
    ASSERT_EQ(menuWindowsLoaded(), 3u);
    ASSERT_TRUE(c.ShowToolTip(u"tip", 10, 10));
    // Drops whatever opening the menus logged, so the list below holds the raised click alone.
    log().events.clear();

    // Starts as true so that a handler that never ran would fail the check below. The log notes
    // the loaded levels itself but not the tooltip, so the handler looks at that.
    bool tipUpAtClick = true;
    log().onEvent = [&](const Event&) { tipUpAtClick = static_cast<bool>(c.m_ToolTipForm); };
    c.RaiseMenuItemEvent(1, 5, u"MenuItemClick", 0, 0, 0, 0, true);
    ASSERT_EQ(log().names(), std::vector<std::string>{"Click1.5"});
    // The count covers both controls, so 0 means that the other control's "Edit" was unloaded too.
    EXPECT_EQ(log().events[0].levelsLoaded, 0u);
    EXPECT_FALSE(tipUpAtClick);
    EXPECT_TRUE(c.m_OpenMenus.empty());
}

TEST_F(Events, APointerClickReportsDownUpThenClickOnceEveryLevelIsGone) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);  // opens "Recent"
    DoEvents();
    // Read while the parent is still up, because the click destroys both windows and the handle is
    // needed afterwards to show that.
    const Handle child = level(top)->m_hWndChild;
    ASSERT_NE(child, 0);
    log().events.clear();
    clickAt(child, 30, kNewY);  // "One"
    // clickAt moves the pointer first, hence the Move. The 2 is the menu index of "Recent", not
    // the depth of the level.
    const std::vector<std::string> expected{"Move2.1", "Down2.1", "Up2.1", "Click2.1"};
    EXPECT_EQ(log().names(), expected);
    ASSERT_EQ(log().events.size(), 4u);
    EXPECT_EQ(log().events[2].levelsLoaded, 2u);  // MouseUp comes while the menus are up
    // Both levels are unloaded by now, yet the click still has to carry the right menu and item
    // keys.
    EXPECT_EQ(log().events[3].levelsLoaded, 0u);
    EXPECT_EQ(log().events[3].menuKey, u"Recent");
    EXPECT_EQ(log().events[3].itemKey, u"one");
    EXPECT_EQ(log().events[1].button, 1);
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_TRUE(c.m_OpenMenus.empty());
}

// Up comes before Click, so a control destroyed in Up must raise no Click. Only the control is
// reset: its listener stays in the same entry, so the log can still be read.
TEST_F(Events, AHostThatEndsTheControlFromItsClickHandlerIsNotTouchedAfterwards) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    log().onEvent = [&](const Event& e) {
        if (e.name == "Up") controls.back().control.reset();  // the host unloads its form and the control
    };
    clickAt(top, 30, kExitY);
    // Asked through the list, since the reference c dangles once the handler has run.
    EXPECT_FALSE(controls.back().control);
    EXPECT_EQ(log().names(), (std::vector<std::string>{"Move1.5", "Down1.5", "Up1.5"}));
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

// A handler that shows the next menu from MenuItemClick (a wizard's next step, say) gets a level
// that is listed, takes the keyboard and chooses, whichever way the first item was chosen.
TEST_F(Events, AClickHandlerThatPopsUpAnotherMenuGetsAWorkingOne) {
    const char* const ways[] = {"pointer", "Enter", "mnemonic", "hot key"};
    // One control serves all four ways, so anything a round leaves behind shows up in the next.
    Velmora30& c = newControl();
    sampleMenus(c);
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        log().events.clear();
        bool reopened = false;
        log().onEvent = [&](const Event& e) {
            // The guard lets only the first click reopen; otherwise choosing from "Edit" would pop
            // up yet another menu.
            if (e.name == "Click" && !reopened) {
                reopened = true;
                // PopUpMenu takes 15 units to the pixel, so 6000 and 1500 mean pixel (400, 100).
                c.PopUpMenu(u"Edit", 400 * 15, 100 * 15);
            }
        };
        if (way == "hot key") {
            // The hot key chooses "Open" with no menu on screen, so here the handler's menu is the
            // first one shown.
            input->KeyDown(vk::VK_CONTROL);
            input->TapKey('O');
            input->KeyUp(vk::VK_CONTROL);
        } else {
            const Handle top = popUp(c, u"File");
            if (way == "pointer") {
                clickAt(top, 30, kOpenY);
            } else if (way == "Enter") {
                // The first Down lands on "New" and the second on "Open", which is item 2.
                input->TapKey(vk::VK_DOWN);
                input->TapKey(vk::VK_DOWN);
                input->TapKey(vk::VK_RETURN);
            } else {
                input->TapKey('O');
            }
        }
        // A level enters the open-menu list when it paints, so the pending messages must run
        // before the list is read.
        DoEvents();
        ASSERT_TRUE(reopened);
        ASSERT_EQ(menuWindowsLoaded(), 1u);
        ASSERT_EQ(c.m_OpenMenus.size(), 1u);
        const Handle edit = c.m_OpenMenus[0];
        EXPECT_TRUE(desk.IsWindowVisible(edit));
        input->TapKey(vk::VK_DOWN);
        EXPECT_EQ(level(edit)->m_CurItem, 1);
        input->TapKey(vk::VK_RETURN);
        std::vector<std::string> clicks;
        // Keeps only names that begin with "Click", because the pointer way also logs moves and
        // button events.
        for (const std::string& n : log().names())
            if (n.rfind("Click", 0) == 0) clicks.push_back(n);
        EXPECT_EQ(clicks, (std::vector<std::string>{"Click1.2", "Click3.1"}));
        EXPECT_EQ(menuWindowsLoaded(), 0u);
        // Keys meant for a menu, or used as its hot key, must not also arrive at the host window.
        for (int k : {vk::VK_DOWN, vk::VK_RETURN, int('O')})
            EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), k), 0) << "key " << k << " reached the host";
        hostKeys.clear();
    }
}

// The host's handler may destroy the level, the control's window or the control itself in any of
// the events: nothing breaks, no level stays, and no hook client or timer is left behind.
TEST_F(Events, WhateverTheHostEndsInAnEventNothingIsLeftBehind) {
    const char* const events[] = {"Move", "Down", "Up", "Click"};
    const char* const victims[] = {"level", "control window", "control"};
    for (const std::string victim : victims) {
        for (const std::string event : events) {
            SCOPED_TRACE(victim + " in " + event);
            Velmora30& c = newControl();
            sampleMenus(c);
            const Handle top = popUp(c, u"File");
            ASSERT_NE(top, 0);
            Placed& placed = controls.back();
            // The victim, the event and the handle are copied; the entry is held by reference,
            // which is sound while no control is added or removed from the list.
            log(controls.size() - 1).onEvent = [&, top, event, victim](const Event& e) {
                if (e.name != event) return;
                if (victim == "level")
                    desk.DestroyWindow(top);
                else if (victim == "control window")
                    placed.control->Host().DestroyWindow();
                else
                    placed.control.reset();
            };
            // The position is worked out once, before the move, so a victim ended in Move still
            // gets the press and release that follow.
            clickAt(top, 30, kExitY);
            input->Advance(100);  // any timer left would fire now
            DoEvents();
            EXPECT_FALSE(desk.IsWindow(top));
            EXPECT_EQ(menuWindowsLoaded(), 0u);
            // The hook client belongs to the control object, not to its window: destroying only
            // the window still leaves one client.
            const std::int32_t controlsLeft = placed.control ? 1 : 0;
            EXPECT_EQ(hookClientCount(), controlsLeft);
            if (placed.control) EXPECT_TRUE(placed.control->m_OpenMenus.empty());
            // The reference to the entry dies here, so it is last used above. With the last
            // control gone the keyboard hook must be removed too.
            controls.clear();
            EXPECT_EQ(keyboardHook(), 0);
        }
    }
}

TEST_F(Events, AClickThatChoosesNothingClosesEverythingAndReportsItemZero) {
    Velmora30& c = newControl();
    sampleMenus(c);
    struct Case {
        const char* name;
        bool inChild;
        int y;
        const char* click;
    } cases[] = {
        {"a disabled item", true, kOpenY, "Click2.0"},  // "Two"
        {"a submenu item", false, kRecentY, "Click1.0"},
    };
    for (const Case& k : cases) {
        const Handle top = popUp(c, u"File");
        // Both cases open the child first, so closing everything means two levels.
        moveTo(top, 30, kRecentY);
        DoEvents();
        const Handle child = level(top)->m_hWndChild;
        ASSERT_NE(child, 0) << k.name;
        log().events.clear();
        clickAt(k.inChild ? child : top, 30, k.y);
        std::vector<std::string> clicks;
        for (const Event& e : log().events) {
            // Neither row can be chosen, so no Down is reported; the click names the menu of the
            // level that was hit, with item 0.
            EXPECT_NE(e.name, "Down") << k.name;
            if (e.name == "Click") clicks.push_back(e.name + std::to_string(e.menu) + "." + std::to_string(e.item));
        }
        EXPECT_EQ(clicks, std::vector<std::string>{k.click}) << k.name;
        EXPECT_EQ(menuWindowsLoaded(), 0u) << k.name;
    }
}

TEST_F(Events, TheNeverRaisedEventsStayQuietThroughAWholeSession) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kNewY);
    moveTo(top, 30, kRecentY);
    // Lets timers started by the moves fire before the menus are hidden.
    input->Advance(2000);
    c.HideMenus();
    for (const Event& e : log().events)
        EXPECT_TRUE(e.name == "Move" || e.name == "Down" || e.name == "Up" || e.name == "Click") << e.name;
    // Without this an empty log would pass the loop above unnoticed.
    EXPECT_FALSE(log().events.empty());
}

// ---- About ----

TEST_F(Events, AboutIsModalOverTheHostAndAClickClosesIt) {
    Velmora30& c = newControl();
    bool shown = false;
    // About does not return until the box closes, so the checks and the closing click have to run
    // from this callback.
    aboutBoxShown() = [&](frmAbout& box) {
        shown = true;
        EXPECT_EQ(box.lblProduct.Caption(), u"Velmora30");
        EXPECT_NE(box.lblVersion.Caption().find(u"3.0"), std::u16string::npos);
        EXPECT_NE(box.lblLink.Caption().find(u"https://"), std::u16string::npos);
        EXPECT_FALSE(desk.IsWindowEnabled(host));  // modal: the host takes no input meanwhile
        EXPECT_TRUE(desk.IsWindowVisible(box.hWnd()));
        Rect rc, hr;
        desk.GetWindowRect(box.hWnd(), rc);
        desk.GetWindowRect(host, hr);
        // The centre of the box must lie inside the host's rectangle.
        EXPECT_TRUE(hr.contains(Point{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}));
        input->MoveMouse(rc.left + 20, rc.top + 20);
        input->PressButton(vk::VK_LBUTTON);
        input->ReleaseButton(vk::VK_LBUTTON);
    };
    c.About();
    // Detaches the callback, which refers to locals of this test.
    aboutBoxShown() = nullptr;
    EXPECT_TRUE(shown);
    EXPECT_TRUE(desk.IsWindowEnabled(host));
    EXPECT_EQ(desk.GetActiveWindow(), host);
    for (Form* f : loadedForms()) EXPECT_EQ(dynamic_cast<frmAbout*>(f), nullptr);
}

TEST_F(Events, AboutClosesWithEscape) {
    Velmora30& c = newControl();
    // Escape is sent while the box is up, as the call below waits for it to close.
    aboutBoxShown() = [&](frmAbout&) { input->TapKey(vk::VK_ESCAPE); };
    c.About();
    aboutBoxShown() = nullptr;
    for (Form* f : loadedForms()) EXPECT_EQ(dynamic_cast<frmAbout*>(f), nullptr);
    EXPECT_TRUE(desk.IsWindowEnabled(host));
}

}  // namespace
}  // namespace vm::test
