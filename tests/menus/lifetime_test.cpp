// Showing menus and the control's side of their life: PopUpMenu, the open-menu list, HideMenus,
// CloseMenus, ClearAll and Terminate with menus open.
#include <functional>

#include "runtime/property_bag.h"
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Lifetime = Menus;

TEST_F(Lifetime, PopUpMenuShowsOneTopmostLevelAtItsPointAndTheHostKeepsTheFocus) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle h = popUp(c, u"File", 100, 120);
    ASSERT_NE(h, 0);
    EXPECT_EQ(menuWindowsLoaded(), 1u);
    EXPECT_TRUE(desk.IsWindowVisible(h));
    Rect rc;
    desk.GetWindowRect(h, rc);
    EXPECT_EQ(rc.left, 100);
    EXPECT_EQ(rc.top, 120);
    EXPECT_EQ(c.m_OpenMenus, std::vector<Handle>{h});
    EXPECT_EQ(c.m_OpenMenuCount(), 1);
    EXPECT_EQ(c.m_hWndLastMenu, h);
    EXPECT_EQ(c.MenuRecord(1).cMHwnd, h);
    EXPECT_EQ(desk.GetActiveWindow(), host);
    EXPECT_EQ(desk.GetFocus(), host);
    auto l = level(h);
    ASSERT_TRUE(l);
    // The level got the whole record: keys and submenu names, not only what painting needs.
    EXPECT_EQ(l->menuInfo().cMMenuItems[4].cMISubMenuName, u"Recent");
    EXPECT_EQ(l->menuInfo().cMMenuItems[2].cMIToolTipText, u"Opens a file");
    EXPECT_EQ(l->m_hWndControl, c.hWnd());
}

TEST_F(Lifetime, KeysThatNoMenuHasShowNothing) {
    Velmora30& c = newControl();
    sampleMenus(c);
    // Menu keys match exactly. Another case, a trailing blank and the empty text all miss, and a
    // miss is reported as handle 0 without an error.
    for (const char16_t* key : {u"file", u"FILE", u"File ", u"", u"Nope"}) {
        EXPECT_EQ(popUp(c, key), 0) << narrow(key);
        EXPECT_EQ(menuWindowsLoaded(), 0u) << narrow(key);
        EXPECT_EQ(c.m_hWndLastMenu, 0);
    }
}

// A menu taller than the screen shows, scrolled, takes the keys while it is open and, once
// closed, leaves no level loaded or listed with the hook.
TEST_F(Lifetime, AMenuTallerThanTheScreenShowsAndHoldsNothingOnceClosed) {
    Velmora30& c = newControl();
    auto items = c.Menus()->Add(u"Tall")->MenuItems();
    for (int i = 0; i < 200; ++i) items->Add(tsMenuCaption, u"Row");
    const std::int32_t clients = hookClientCount();
    c.PopUpMenu(u"Tall", 1500, 1500);
    DoEvents();
    EXPECT_EQ(menuWindowsLoaded(), 1u);
    EXPECT_EQ(c.m_OpenMenus.size(), 1u);
    for (int k : {vk::VK_DOWN, vk::VK_UP, vk::VK_ESCAPE}) input->TapKey(k);
    EXPECT_TRUE(hostKeys.empty());
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_TRUE(c.m_OpenMenus.empty());
    EXPECT_EQ(hookClientCount(), clients);
}

// The largest spacing the let and a stored form accept once made every PopUpMenu show nothing.
TEST_F(Lifetime, TheLargestSpacingShowsALevelOfTheMonitorsHeightWhoseItemsAreReached) {
    struct Case {
        const char* how;
        std::function<void(Velmora30&)> set;
    } cases[] = {
        {"let", [](Velmora30& c) { c.SetMenuItemSpacing(32760); }},
        {"stored", [](Velmora30& c) {
             MemoryPropertyBag bag;
             bag.entries[u"MenuItemSpacing"] = Variant::integer(32760);
             c.ReadProperties(bag);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        Velmora30& c = newControl();
        k.set(c);
        ASSERT_EQ(c.MenuItemSpacing(), 32760);
        sampleMenus(c);
        const Handle h = popUp(c, u"File");
        ASSERT_NE(h, 0) << "the level did not show";
        Rect rc;
        desk.GetWindowRect(h, rc);
        EXPECT_EQ(rc.top, 0);
        EXPECT_EQ(rc.bottom, desk.ScreenHeight());
        // Down, Down reaches the second item however far its row lies below the first.
        for (int key : {vk::VK_DOWN, vk::VK_DOWN, vk::VK_RETURN}) input->TapKey(key);
        ASSERT_FALSE(log(controls.size() - 1).events.empty());
        EXPECT_EQ(log(controls.size() - 1).events.back().name, "Click");
        EXPECT_EQ(log(controls.size() - 1).events.back().itemKey, u"open");
        EXPECT_EQ(menuWindowsLoaded(), 0u);
    }
}

TEST_F(Lifetime, ASecondPopUpKeepsTheFirstAndAnEmptyMenuStillShows) {
    Velmora30& c = newControl();
    sampleMenus(c);
    c.Menus()->Add(u"Empty");
    const Handle a = popUp(c, u"File");
    const Handle b = popUp(c, u"Edit", 400, 100);
    const Handle e = popUp(c, u"Empty", 400, 300);
    ASSERT_TRUE(a && b && e);
    EXPECT_TRUE(desk.IsWindowVisible(a));
    EXPECT_TRUE(desk.IsWindowVisible(b));
    EXPECT_EQ(c.m_OpenMenus, (std::vector<Handle>{a, b, e}));
    EXPECT_EQ(c.m_hWndLastMenu, e);
}

TEST_F(Lifetime, PopUpMenuIgnoresEnabled) {
    Velmora30& c = newControl();
    sampleMenus(c);
    // Enabled does not gate an explicit PopUpMenu call, although it does stop the hot keys.
    c.SetEnabled(VFalse);
    EXPECT_NE(popUp(c, u"File"), 0);
}

TEST_F(Lifetime, HideMenusClosesTheMenusOfEveryControlOnTheThreadAndTheTooltip) {
    Velmora30& a = newControl();
    Velmora30& b = newControl();
    sampleMenus(a);
    sampleMenus(b);
    popUp(a, u"File");
    popUp(b, u"Edit", 400, 100);
    ASSERT_EQ(menuWindowsLoaded(), 2u);
    ASSERT_TRUE(a.ShowToolTip(u"tip", 50, 50));

    a.HideMenus();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_TRUE(a.m_OpenMenus.empty());
    EXPECT_EQ(a.m_OpenMenuCount(), 0);
    EXPECT_TRUE(b.m_OpenMenus.empty());  // b's level left b's list as it unloaded
    EXPECT_EQ(a.m_hWndLastMenu, 0);
    EXPECT_FALSE(a.m_ToolTipForm);
}

// Whatever closes a level takes the tooltip it put up, also when it never tells the tooltip (the
// host's calls, another control's HideMenus); what leaves the level up leaves its tooltip.
TEST_F(Lifetime, NoTooltipOutlivesTheLevelThatPutItUp) {
    using Act = std::function<void(Velmora30& c, Velmora30& other)>;
    auto fileItems = [](Velmora30& c) { return c.Menus()->Item(Variant::string(u"File"))->MenuItems(); };
    struct Case {
        const char* name;
        Act act;
        bool closes;
    } cases[] = {
        {"HideMenus", [](Velmora30& c, Velmora30&) { c.HideMenus(); }, true},
        {"HideMenus of another control", [](Velmora30&, Velmora30& o) { o.HideMenus(); }, true},
        {"ClearAll", [](Velmora30& c, Velmora30&) { c.ClearAll(); }, true},
        {"Menus.Clear", [](Velmora30& c, Velmora30&) { c.Menus()->Clear(); }, true},
        {"removing the shown menu", [](Velmora30& c, Velmora30&) { c.Menus()->Remove(Variant::string(u"File")); }, true},
        {"removing the item under the tooltip", [&](Velmora30& c, Velmora30&) { fileItems(c)->Remove(Variant::string(u"open")); }, true},
        {"clearing the shown menu's items", [&](Velmora30& c, Velmora30&) { fileItems(c)->Clear(); }, true},
        {"Terminate", [](Velmora30& c, Velmora30&) { c.Terminate(); }, true},
        {"removing an item of a menu not shown",
         [](Velmora30& c, Velmora30&) { c.Menus()->Item(Variant::string(u"Edit"))->MenuItems()->Remove(Variant::string(u"cut")); },
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        input->MoveMouse(5, 5);
        Velmora30& c = newControl();
        Velmora30& other = newControl();
        sampleMenus(c);
        c.SetToolTipPreTime(100);
        const Handle top = popUp(c, u"File");
        ASSERT_NE(top, 0);
        moveTo(top, 30, kOpenY);
        input->Advance(200);
        ASSERT_TRUE(c.m_ToolTipForm) << "the pointer resting on Open put no tooltip up";
        const Handle tip = c.m_ToolTipForm->hWnd();

        k.act(c, other);
        EXPECT_EQ(desk.IsWindow(top), !k.closes);
        EXPECT_EQ(desk.IsWindow(tip), !k.closes);
        EXPECT_EQ(static_cast<bool>(c.m_ToolTipForm), !k.closes);
        c.CloseMenus();
    }
}

// A level takes only its own tooltip: a child closing leaves its parent's, and the child's goes
// with the child while the parent stays.
TEST_F(Lifetime, AClosingChildTakesItsOwnTooltipAndLeavesItsParents) {
    Velmora30& c = newControl();
    sampleMenus(c);
    c.SetToolTipPreTime(100);
    auto menus = c.Menus();
    menus->Item(Variant::string(u"Recent"))->MenuItems()->Item(Variant::string(u"one"))->SetToolTipText(u"first");
    auto recentItems = [&] { return menus->Item(Variant::string(u"Recent"))->MenuItems(); };
    auto openChild = [&](Handle top) {
        moveTo(top, 30, kRecentY);
        DoEvents();
        return level(top)->m_hWndChild;
    };

    const Handle top = popUp(c, u"File");
    Handle child = openChild(top);
    ASSERT_NE(child, 0);
    ASSERT_TRUE(c.showToolTipFor(top, u"the parent's"));
    const Handle parentTip = c.m_ToolTipForm->hWnd();
    recentItems()->Remove(Variant::string(u"two"));  // the child's menu changes: the child goes
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_TRUE(desk.IsWindow(top));
    EXPECT_TRUE(desk.IsWindow(parentTip)) << "the parent's tooltip went with the child";

    c.CloseMenus();
    input->MoveMouse(5, 5);
    const Handle again = popUp(c, u"File");
    child = openChild(again);
    ASSERT_NE(child, 0);
    moveTo(child, 30, kNewY);
    input->Advance(200);
    ASSERT_TRUE(c.m_ToolTipForm) << "One's tooltip";
    const Handle childTip = c.m_ToolTipForm->hWnd();
    recentItems()->Clear();
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_TRUE(desk.IsWindow(again));
    EXPECT_FALSE(desk.IsWindow(childTip));
    EXPECT_FALSE(c.m_ToolTipForm);
}

TEST_F(Lifetime, CloseMenusAlsoClosesTheTooltip) {
    Velmora30& c = newControl();
    sampleMenus(c);
    popUp(c, u"File");
    ASSERT_TRUE(c.ShowToolTip(u"tip", 50, 50));
    // A second owner keeps the form object alive after the control lets go of it, so that
    // wasUnloaded() can still be asked below.
    std::shared_ptr<Form> tip = c.m_ToolTipForm;
    c.CloseMenus();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_FALSE(c.m_ToolTipForm);
    EXPECT_TRUE(tip->wasUnloaded());
    // With the tooltip gone a new one can be shown.
    EXPECT_TRUE(c.ShowToolTip(u"again", 50, 50));
}

TEST_F(Lifetime, ClearAllClosesTheShownLevelsBeforeItEmptiesTheStore) {
    Velmora30& c = newControl();
    Velmora30& other = newControl();
    sampleMenus(c);
    sampleMenus(other);
    const Handle kept = popUp(other, u"File", 400, 100);
    const Handle h = popUp(c, u"File");
    Rect was;
    desk.GetWindowRect(h, was);
    c.ClearAll();
    EXPECT_EQ(c.MenuCount(), 0);
    EXPECT_FALSE(desk.IsWindow(h));
    EXPECT_TRUE(desk.IsWindowVisible(kept)) << "another control's level of the same position stays";
    EXPECT_EQ(menuWindowsLoaded(), 1u);
    // A menu added at the cleared position is not reached through a level the user saw before.
    c.Menus()->Add(u"Fresh")->MenuItems()->Add(tsMenuCaption, u"Fresh item", VFalse, VTrue, -1, -1, -1, VFalse,
                                                 u"", u"fresh");
    input->MoveMouse(was.left + 30, was.top + kNewY);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_TRUE(log().events.empty());
    EXPECT_EQ(c.m_OpenMenus.size(), 0u);
    other.HideMenus();
    c.ClearAll();  // on an empty store
    EXPECT_EQ(c.MenuCount(), 0);
}

TEST_F(Lifetime, RemoveOpenMenuCases) {
    Velmora30& c = newControl();
    struct Case {
        const char* name;
        std::vector<Handle> before;
        Handle remove;
        std::vector<Handle> after;
    } cases[] = {
        {"not listed", {11, 12, 13}, 99, {11, 12, 13}},
        {"middle keeps the order", {11, 12, 13}, 12, {11, 13}},
        {"first", {11, 12, 13}, 11, {12, 13}},
        {"last remaining", {11}, 11, {}},
        {"empty list", {}, 11, {}},
    };
    for (const Case& k : cases) {
        c.m_OpenMenus = k.before;
        c.m_hWndLastMenu = 13;
        c.RemoveOpenMenu(k.remove);
        EXPECT_EQ(c.m_OpenMenus, k.after) << k.name;
        EXPECT_EQ(c.m_OpenMenuCount(), static_cast<std::int16_t>(k.after.size())) << k.name;
        EXPECT_EQ(c.m_hWndLastMenu, 13) << k.name;  // RemoveOpenMenu leaves it
    }
}

TEST_F(Lifetime, AddOpenMenuAppendsWithoutADuplicateCheck) {
    Velmora30& c = newControl();
    c.AddOpenMenu(21);
    c.AddOpenMenu(22);
    c.AddOpenMenu(21);
    EXPECT_EQ(c.m_OpenMenus, (std::vector<Handle>{21, 22, 21}));
    EXPECT_EQ(c.m_OpenMenuCount(), 3);
    EXPECT_EQ(c.m_hWndLastMenu, 21);
    c.RemoveOpenMenu(21);
    EXPECT_EQ(c.m_OpenMenus, (std::vector<Handle>{22, 21}));
}

TEST_F(Lifetime, UnloadMenuWindowAndCloseChildOfClosePartsOfTheChain) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);  // the submenu item (after a 3-row separator): opens "Recent"
    auto parent = level(top);
    ASSERT_TRUE(parent);
    const Handle child = parent->m_hWndChild;
    ASSERT_NE(child, 0);
    DoEvents();
    ASSERT_EQ(c.m_OpenMenus.size(), 2u);

    c.CloseChildOf(12345);  // no level has that child
    c.UnloadMenuWindow(12345);
    EXPECT_EQ(menuWindowsLoaded(), 2u);

    c.CloseChildOf(child);
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_EQ(parent->m_hWndChild, 0);
    EXPECT_EQ(parent->m_ChildKey, u"");
    EXPECT_EQ(c.m_OpenMenus, std::vector<Handle>{top});

    c.UnloadMenuWindow(top);
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_TRUE(c.m_OpenMenus.empty());
    EXPECT_EQ(c.m_hWndLastMenu, child);  // only KillAllMenus clears it
}

TEST_F(Lifetime, UnloadingAParentTakesItsChildAlong) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);
    DoEvents();
    // Read before the parent is unloaded, because afterwards there is no level left to ask.
    const Handle child = level(top)->m_hWndChild;
    ASSERT_TRUE(desk.IsWindow(child));
    c.UnloadMenuWindow(top);
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_FALSE(desk.IsWindow(top));
    EXPECT_TRUE(c.m_OpenMenus.empty());
}

TEST_F(Lifetime, TerminateWithMenusOpenClosesThemAndReleasesEverything) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);
    DoEvents();
    ASSERT_EQ(menuWindowsLoaded(), 2u);
    ASSERT_TRUE(c.ShowToolTip(u"tip", 50, 50));

    c.Terminate();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_FALSE(desk.IsWindow(top));
    EXPECT_TRUE(c.m_OpenMenus.empty());
    EXPECT_EQ(c.m_hWndLastMenu, 0);
    EXPECT_FALSE(c.m_ToolTipForm);
    EXPECT_EQ(hookClientCount(), 0);  // levels and control all left
    EXPECT_EQ(keyboardHook(), 0);
    EXPECT_FALSE(c.m_MemDCMargins);
    // The host's messages are no longer watched: a click on it reaches nobody of ours.
    popUp(c, u"File");  // the store is empty: nothing shows
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    log().events.clear();
    input->MoveMouse(700, 600);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_TRUE(log().events.empty());
}

TEST_F(Lifetime, DestroyingTheControlWithMenusOpenClosesThem) {
    Velmora30& c = newControl();
    sampleMenus(c);
    popUp(c, u"File");
    ASSERT_EQ(menuWindowsLoaded(), 1u);
    controls.clear();
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_EQ(hookClientCount(), 0);
}

// The container tears the control's window down and the object lives on: the control's levels
// close as they would at KillAllMenus (leaving the list and the hook), another control's stay, and
// the keyboard belongs to the host and the other control again.
TEST_F(Lifetime, DestroyingTheControlsWindowClosesItsMenusAndOnlyThose) {
    Velmora30& a = newControl();
    Velmora30& b = newControl();
    sampleMenus(a);
    sampleMenus(b);
    const Handle top = popUp(a, u"File");
    moveTo(top, 30, kRecentY);
    DoEvents();
    const Handle child = level(top)->m_hWndChild;
    ASSERT_TRUE(desk.IsWindow(child));
    const Handle other = popUp(b, u"Edit", 400, 100);
    ASSERT_TRUE(a.ShowToolTip(u"tip", 50, 50));
    const std::int32_t controlsOnly = hookClientCount() - 3;
    log(0).events.clear();

    a.Host().DestroyWindow();
    EXPECT_FALSE(desk.IsWindow(top));
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_TRUE(a.m_OpenMenus.empty());
    EXPECT_EQ(a.m_hWndLastMenu, 0);
    EXPECT_FALSE(a.m_ToolTipForm);
    EXPECT_TRUE(desk.IsWindow(other));
    EXPECT_EQ(b.m_OpenMenus, std::vector<Handle>{other});
    EXPECT_EQ(hookClientCount(), controlsOnly + 1);

    input->TapKey(vk::VK_ESCAPE);  // b's level takes it and closes
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    input->TapKey(vk::VK_DOWN);
    EXPECT_EQ(hostKeys, std::vector<int>{vk::VK_DOWN});
    EXPECT_TRUE(log(0).events.empty());
    a.Terminate();  // the object's own end still runs without its window
    EXPECT_EQ(hookClientCount(), controlsOnly - 1);
}

TEST_F(Lifetime, AClickOnTheHostFormClosesTheMenusThroughTheHostMonitor) {
    Velmora30& c = newControl();
    sampleMenus(c);
    popUp(c, u"File");
    ASSERT_TRUE(c.ShowToolTip(u"tip", 50, 50));
    // The menu and the tooltip both go, so a click on the host has the effect of CloseMenus and
    // not of HideMenus, which would leave the tooltip.
    input->MoveMouse(800, 650);  // the host's client area, away from the menu
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    EXPECT_FALSE(c.m_ToolTipForm);
}

TEST_F(Lifetime, TheIconColumnFollowsTheImageWidthAndTheFaceColourIsKept) {
    Velmora30& c = newControl();
    sampleMenus(c);
    c.SetVisualStyle(1);  // tsMSNet paints a solid face band
    const Handle iml = imageList(20, 18, {rgb(9, 9, 9)});
    c.SetImageList(Variant::long_(static_cast<std::int32_t>(iml)));
    popUp(c, u"File");
    // The column is 8 wider than the images: 20 + 8 = 28.
    EXPECT_EQ(c.m_IconColumnWidth, 28);
    EXPECT_NE(c.m_ThemeFaceColor, 0);
    c.HideMenus();
    c.SetImageList(Variant::long_(0));  // sizes stay: the column keeps 28
    popUp(c, u"File");
    EXPECT_EQ(c.m_IconColumnWidth, 28);
}

}  // namespace
}  // namespace vm::test
