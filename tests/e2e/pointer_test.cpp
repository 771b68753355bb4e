// The real pointer over the real control's menus: highlighting and cascading to the child's
// place, the click's events with every level gone before MenuItemClick, and the paths that
// close everything without choosing.
#include <algorithm>

#include "tests/e2e/host_fixture.h"
#include "tests/e2e/pointer_path.h"

namespace vm::e2e {
namespace {

using Pointer = HostedControl;

// One placement of the File menu, and with it the side its child level must open on.
struct Cascade {
    const char* name;
    bool rtl;
    int popX;  // screen pixel of the top-left corner (top-right right to left)
};
// The same control goes through these rows in order, so whatever a row opens must be closed again
// before the next one starts.
const Cascade kCascades[] = {
    {"left to right: the child opens on the right, overlapping the parent by four", false, 150},
    {"left to right at the screen's edge: the child opens to the left", false, 1020},
    {"right to left: the child opens on the left, flush with the parent", true, 600},
};

TEST_F(Pointer, HoverHighlightsAndCascadesToTheChildsPlace) {
    for (const Cascade& k : kCascades) {
        SCOPED_TRACE(k.name);
        c().SetRightToLeft(toVBool(k.rtl));
        if (c().Menus()->Count() == 0) sampleMenus();
        log.events.clear();
        const Handle top = popUp(u"File", k.popX, 150);
        ASSERT_NE(top, 0);
        const Rect pr = rectOf(top);
        const std::vector<int> band = fileBands(top);
        const Color fill = HighlightFillColor(c().VisualStyle(), c().Theme()).color();

        pointAtFileItem(top, 1);
        EXPECT_TRUE(input().WaitFor([&] { return screenPixel(p(), pr.left + 3, pr.top + band[0] + 1) == fill; }, kBound))
            << "New is not highlighted on the screen";
        EXPECT_EQ(level(top)->m_CurItem, 1);
        EXPECT_EQ(level(top)->m_hWndChild, 0);

        pointAtFileItem(top, 4);
        Handle child = 0;
        ASSERT_TRUE(input().WaitFor([&] { return (child = level(top)->m_hWndChild) > 0 && p().IsWindowVisible(child); },
                                    kBound))
            << "no child level";
        EXPECT_TRUE(waitPainted(child));
        // (Read near the parent's right end: a child opened to the left covers its left part.)
        const int xr = pr.right - 8;
        EXPECT_NE(screenPixel(p(), xr, pr.top + band[0] + 1), fill) << "New lost its highlight";
        EXPECT_EQ(screenPixel(p(), xr, pr.top + band[3] + 1), fill) << "Recent is highlighted";

        const Rect cr = rectOf(child);
        int wantLeft = pr.left + pr.width() - 4;
        if (k.rtl)
            wantLeft = pr.left - cr.width();
        else if (wantLeft + cr.width() > p().ScreenWidth())
            wantLeft = pr.left + 4 - cr.width();
        EXPECT_EQ(cr.left, wantLeft);
        EXPECT_EQ(cr.top, pr.top + band[3]) << "the child's top is its item's band top";
        EXPECT_EQ(c().m_OpenMenus, (std::vector<Handle>{top, child}));
        EXPECT_EQ(p().GetActiveWindow(), host) << "menus never take activation";
        EXPECT_EQ(p().GetFocus(), host);

        // Over to the child: it highlights, the parent keeps it and its own highlight.
        pointAt(child, cr.width() / 2, 2 + 5 + MeasureLineHeight(level(child)->hDC()) / 2);
        EXPECT_TRUE(input().WaitFor([&] { return level(child) && level(child)->m_CurItem == 1; }, kBound));
        EXPECT_EQ(level(top)->m_hWndChild, child);

        // Another caption of the parent closes the child.
        pointAtFileItem(top, 5);
        EXPECT_TRUE(input().WaitFor([&] { return !p().IsWindow(child); }, kBound)) << "the child stayed";
        EXPECT_EQ(level(top)->m_hWndChild, 0);
        EXPECT_EQ(c().m_OpenMenus, std::vector<Handle>{top});

        std::vector<std::string> moves;
        for (const Event& e : log.events)
            if (e.name == "Move") moves.push_back(std::to_string(e.menu) + "." + std::to_string(e.item));
        EXPECT_EQ(moves, (std::vector<std::string>{"1.1", "1.4", "2.1", "1.5"}));
        EXPECT_TRUE(log.names().empty()) << "hovering chose nothing";

        c().HideMenus();
        EXPECT_FALSE(p().IsWindow(top));
        input().MoveMouse(kParked.x, kParked.y);
    }
}

TEST_F(Pointer, AClickRaisesDownUpThenClickOnceEveryLevelIsGone) {
    sampleMenus();
    auto [top, child] = fileWithChild();
    ASSERT_NE(child, 0);
    // Set before the press, so that windowsAlive in the click's events counts these two windows.
    log.watched = {top, child};
    log.events.clear();
    const Rect cr = rectOf(child);
    // Relative to the child's corner: the first band starts at 2 and its text 5 lower, so a line
    // height of 16 gives y = 15, the middle of the text.
    const int x = cr.width() / 2, y = 2 + 5 + MeasureLineHeight(level(child)->hDC()) / 2;
    pointAt(child, x, y);
    ASSERT_TRUE(input().WaitFor([&] { return level(child) && level(child)->m_CurItem == 1; }, kBound));
    input().PressButton(vk::VK_LBUTTON);
    input().ReleaseButton(vk::VK_LBUTTON);
    // Click is the last of the three events, so waiting for it also brings in Down and Up.
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "no click";

    EXPECT_EQ(log.names(), (std::vector<std::string>{"Down2.1", "Up2.1", "Click2.1"}));
    // Counted from the back, because the hover has already put Move events at the front of the
    // log.
    const Event& down = log.events[log.events.size() - 3];
    EXPECT_EQ(down.button, 1);
    EXPECT_EQ(down.itemKey, u"one");
    EXPECT_EQ(down.menuKey, u"Recent");
    // The pointer was placed relative to the child, so its corner is added before converting: at
    // 15 twips per pixel, screen pixel 200 is 3000.
    EXPECT_FLOAT_EQ(down.x, (cr.left + x) * p().TwipsPerPixelX()) << "screen twips of the pointer";
    EXPECT_FLOAT_EQ(down.y, (cr.top + y) * p().TwipsPerPixelY());
    EXPECT_EQ(log.events[log.events.size() - 2].windowsAlive, 2u) << "MouseUp comes with the levels still open";
    const Event& click = log.events.back();
    EXPECT_EQ(click.itemKey, u"one");
    EXPECT_EQ(click.levelsLoaded, 0u) << "a menu form was still loaded at the click";
    EXPECT_EQ(click.windowsAlive, 0u) << "a level window still existed at the click";
    EXPECT_TRUE(c().m_OpenMenus.empty());
    EXPECT_EQ(p().GetActiveWindow(), host);
}

// A press on a row that chooses nothing still closes everything and reports item 0 of the level.
TEST_F(Pointer, AClickThatChoosesNothingClosesEverythingAndReportsItemZero) {
    sampleMenus();
    struct Case {
        const char* name;
        bool inChild;
        int row;  // 1-based row of the level pointed at
        const char* click;
    } cases[] = {
        {"the disabled item Two", true, 2, "Click2.0"},
        {"the submenu item Recent", false, 4, "Click1.0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The click of the previous case closed everything, so both levels are opened afresh.
        auto [top, child] = fileWithChild();
        ASSERT_NE(child, 0);
        log.watched = {top, child};
        log.events.clear();
        if (k.inChild) {
            const int ht = MeasureLineHeight(level(child)->hDC());
            // Caption rows are ht + 9 apart. With ht = 16, row 2 gives 2 + 25 + 5 + 8 = 40. This
            // holds while the rows above are captions, since a separator has another height.
            pointAt(child, rectOf(child).width() / 2, 2 + (k.row - 1) * (ht + 9) + 5 + ht / 2);
            // A disabled row still becomes the current item, so the wait works for it too.
            ASSERT_TRUE(input().WaitFor([&] { return level(child) && level(child)->m_CurItem == k.row; }, kBound));
        } else {
            pointAtFileItem(top, k.row, 40);
        }
        input().PressButton(vk::VK_LBUTTON);
        input().ReleaseButton(vk::VK_LBUTTON);
        ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "no click";
        EXPECT_EQ(log.names(), std::vector<std::string>{k.click}) << "no Down or Up for a row that chooses nothing";
        EXPECT_EQ(log.events.back().windowsAlive, 0u);
        EXPECT_EQ(menuWindowsLoaded(), 0u);
        input().MoveMouse(kParked.x, kParked.y);
    }
}

// A level destroyed by someone else leaves the list and the hook, and its parent forgets it: the
// parent takes the arrows again and the host does not see them while a menu is open.
TEST_F(Pointer, ALevelDestroyedFromOutsideGivesItsParentTheKeysBack) {
    sampleMenus();
    auto [top, child] = fileWithChild();
    ASSERT_NE(child, 0);
    const std::int32_t clients = hookClientCount();
    p().DestroyWindow(child);
    EXPECT_EQ(level(top)->m_hWndChild, 0);
    EXPECT_EQ(c().m_OpenMenus, std::vector<Handle>{top});
    EXPECT_EQ(hookClientCount(), clients - 1);
    input().MoveMouse(kParked.x, kParked.y);
    ASSERT_TRUE(input().WaitFor([&] { return level(top)->m_CurItem == -1; }, kBound)) << "the pointer never left";
    input().TapKey(vk::VK_DOWN);
    EXPECT_TRUE(input().WaitFor([&] { return level(top)->m_CurItem == 1; }, kBound)) << "the parent declined Down";
    input().TapKey(vk::VK_ESCAPE);
    EXPECT_TRUE(input().WaitFor([&] { return menuWindowsLoaded() == 0; }, kBound));
    p().ProcessPendingMessages();
    EXPECT_TRUE(hostKeys.empty()) << "a key reached the host while a menu was open";
}

// The container destroys the control's window and the object lives on: its menus close with it,
// and Escape then belongs to the host.
TEST_F(Pointer, TheControlsWindowDestroyedTakesItsMenusAlong) {
    sampleMenus();
    auto [top, child] = fileWithChild();
    ASSERT_NE(child, 0);
    c().Host().DestroyWindow();
    EXPECT_TRUE(input().WaitFor([&] { return menuWindowsLoaded() == 0; }, kBound)) << menuWindowsLoaded() << " left";
    EXPECT_FALSE(p().IsWindow(top));
    EXPECT_FALSE(p().IsWindow(child));
    EXPECT_TRUE(c().m_OpenMenus.empty());
    input().TapKey(vk::VK_ESCAPE);
    EXPECT_TRUE(input().WaitFor([&] { return std::count(hostKeys.begin(), hostKeys.end(), vk::VK_ESCAPE) == 1; },
                                kBound));
}

// A press whose release another window took (it held the capture then) is over: the next press
// and release, on the submenu item Recent that chooses nothing, report item 0, not the old item.
TEST_F(Pointer, APressWhoseReleaseWentElsewhereIsForgottenByTheNextPress) {
    sampleMenus();
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);
    log.watched = {top};
    pointAtFileItem(top, 1);  // New
    input().PressButton(vk::VK_LBUTTON);
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Down") == 1; }, kBound)) << "the press never reached New";
    p().SetCapture(host);
    ASSERT_EQ(p().GetCapture(), host);
    input().ReleaseButton(vk::VK_LBUTTON);  // the host's, not the level's
    p().ReleaseCapture();
    input().Advance(50);
    ASSERT_EQ(log.names(), std::vector<std::string>{"Down1.1"});
    ASSERT_TRUE(p().IsWindow(top)) << "the lost release closed the menu";

    pointAtFileItem(top, 4, 40);  // Recent: never pressed
    input().PressButton(vk::VK_LBUTTON);
    input().ReleaseButton(vk::VK_LBUTTON);
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "no click";
    EXPECT_EQ(log.names(), (std::vector<std::string>{"Down1.1", "Click1.0"}));
    EXPECT_EQ(log.events.back().windowsAlive, 0u);
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

// Moves the control's window receives while it holds the capture are forwarded to the level under
// the pointer, and drag only while the left button is down now: a press that ended before the
// menu opened (nothing asked for the button since) makes none; a held one does, and its release
// chooses.
TEST_F(Pointer, AButtonPressedEarlierButNotHeldMakesNoDrag) {
    sampleMenus();
    input().MoveMouse(120, 440);  // the host's client area, clear of the menu to come
    input().PressButton(vk::VK_LBUTTON);
    input().ReleaseButton(vk::VK_LBUTTON);
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);
    const Handle control = level(top)->m_hWndControl;
    ASSERT_NE(control, 0);
    p().SetCapture(control);
    log.events.clear();
    pointAtFileItem(top, 1);
    pointAtFileItem(top, 2);
    input().Advance(50);
    EXPECT_EQ(level(top)->m_CurItem, -1) << "a move became a drag";
    EXPECT_TRUE(log.names(true).empty());

    input().PressButton(vk::VK_LBUTTON);
    pointAtFileItem(top, 1);
    EXPECT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == 1; }, kBound))
        << "a move with the button held did not drag";
    input().ReleaseButton(vk::VK_LBUTTON);
    EXPECT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "the release chose nothing";
    p().ReleaseCapture();
    EXPECT_EQ(log.names(true), (std::vector<std::string>{"Move1.1", "Up1.1", "Click1.1"}));
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

// "P" (menu 1): One (submenu "Sub", menu 2) and Two (submenu "Sub2", menu 3).
void twoSubmenus(Velmora30& c) {
    auto menus = c.Menus();
    auto p = menus->Add(u"P")->MenuItems();
    p->Add(tsSubMenu, u"One", VFalse, VTrue, -1, -1, -1, VFalse, u"Sub", u"s1");
    p->Add(tsSubMenu, u"Two", VFalse, VTrue, -1, -1, -1, VFalse, u"Sub2", u"s2");
    menus->Add(u"Sub")->MenuItems()->Add(tsMenuCaption, u"X", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"x");
    menus->Add(u"Sub2")->MenuItems()->Add(tsMenuCaption, u"Z", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"z");
}

// One -> Two -> One faster than the replacement period (25 ms): One's child, closed at the move to
// Two, is the one shown after, at One's band; Two's child is not opened under One. Each step is
// sent once the level has seen the one before (moves still queued would be merged into the last),
// and the times of the two items' MenuItemMouseMove tell whether the step back came in time.
TEST_F(Pointer, BackOnTheFirstSubmenuItemWithinThePendingPeriodReopensItsOwnChild) {
    twoSubmenus(c());
    const Handle top = popUp(u"P", 150, 150);
    ASSERT_NE(top, 0);
    auto l = level(top);
    const Rect pr = rectOf(top);
    const int ht = MeasureLineHeight(l->hDC());
    auto rowMid = [&](std::int16_t item) { return Point{pr.left + 30, pr.top + l->ItemBandTop(item) + 5 + ht / 2}; };
    auto childOpen = [&](const char16_t* key) {
        return l->m_hWndChild > 0 && p().IsWindowVisible(l->m_hWndChild) && l->m_ChildKey == key;
    };
    std::uint32_t movedAt[3] = {};
    log.onEvent = [&](const Event& e) {
        if (e.name == "Move" && e.menu == 1 && (e.item == 1 || e.item == 2)) movedAt[e.item] = p().GetTickCount();
    };

    constexpr std::uint32_t kInTime = 20;  // ms: below the period, with room for the clock's step
    bool inTime = false;
    for (int attempt = 0; attempt < 5 && !inTime; ++attempt) {
        input().MoveMouse(rowMid(1).x, rowMid(1).y);
        ASSERT_TRUE(input().WaitFor([&] { return childOpen(u"s1"); }, kBound)) << "One's child never opened";
        sendPointerMove(rowMid(2));
        ASSERT_TRUE(input().WaitFor([&] { return l->m_CurItem == 2; }, kBound));
        sendPointerMove(rowMid(1));
        ASSERT_TRUE(input().WaitFor([&] { return l->m_CurItem == 1; }, kBound));
        inTime = movedAt[1] - movedAt[2] < kInTime;
    }
    ASSERT_TRUE(inTime) << "in five tries the pointer never came back to One within " << kInTime << " ms";

    ASSERT_TRUE(input().WaitFor([&] { return l->childPhase() == ChildPhase::ChildOpen; }, kBound)) << "no child came";
    input().Advance(50);  // a second replacement would have come by now
    const Handle child = l->m_hWndChild;
    ASSERT_TRUE(level(child));
    EXPECT_EQ(l->m_ChildKey, u"s1");
    EXPECT_EQ(level(child)->m_MenuIndex, 2) << "the child shows another menu than One's";
    EXPECT_EQ(rectOf(child).top, pr.top + l->ItemBandTop(1)) << "the child is not at One's band";
    EXPECT_EQ(c().m_OpenMenus, (std::vector<Handle>{top, child}));
    EXPECT_EQ(l->m_CurItem, 1);
    EXPECT_EQ(l->childPhase(), ChildPhase::ChildOpen);
}

class ClosePaths : public HostedControl, public ::testing::WithParamInterface<const char*> {
protected:
    // The names must match those in the instantiation below. An unknown name does nothing, and the
    // test then fails at its wait for the levels to close.
    void trigger(const std::string& how) {
        if (how == "Escape") {
            input().TapKey(vk::VK_ESCAPE);
        } else if (how == "AnotherWindowActivated") {
            const Handle other = topLevel(Rect{620, 420, 900, 700}, u"other", otherKeys);
            // A failure here returns from trigger alone; the test carries on to its own checks.
            ASSERT_TRUE(activate(other));
        } else if (how == "ClickOnTheHost") {
            input().MoveMouse(120, 440);  // the host's client area, clear of the menus
            input().PressButton(vk::VK_LBUTTON);
            input().ReleaseButton(vk::VK_LBUTTON);
        }
    }
};

TEST_P(ClosePaths, CloseEveryLevelWithoutChoosing) {
    sampleMenus();
    auto [top, child] = fileWithChild();
    ASSERT_NE(child, 0);
    // It opens beside the first menu without closing it, so three windows in two separate chains
    // must go.
    const Handle second = popUp(u"Edit", 400, 150);  // a second menu of the same control
    ASSERT_NE(second, 0);
    log.events.clear();
    trigger(GetParam());
    EXPECT_TRUE(input().WaitFor([&] { return menuWindowsLoaded() == 0; }, kBound)) << menuWindowsLoaded() << " left";
    for (Handle h : {top, child, second}) EXPECT_FALSE(p().IsWindow(h));
    EXPECT_TRUE(c().m_OpenMenus.empty());
    EXPECT_TRUE(log.names().empty());
    // The parameter is a char pointer; making one side a std::string compares the text instead of
    // the addresses.
    if (GetParam() == std::string("Escape"))
        EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), vk::VK_ESCAPE), 0) << "the level takes Escape";
}

INSTANTIATE_TEST_SUITE_P(Triggers, ClosePaths, ::testing::Values("Escape", "AnotherWindowActivated", "ClickOnTheHost"));

}  // namespace
}  // namespace vm::e2e
