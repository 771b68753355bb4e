// The menu level under the pointer: hover and press walks, events with screen-twip positions,
// leave tracking, separator rows, cascading with the pending child, and the closing order.
#include "tests/interaction/fixture.h"

namespace vm::test {
namespace {

class Pointer : public Interaction {
protected:
    // Menus A -> B -> C through submenu items in row 1 (A also has the caption T in row 2), opened
    // by the pointer: the three levels, parent first.
    std::vector<std::shared_ptr<MenuLevel>> openChain() {
        auto m = c->menu(u"A");
        c->item(m, u"s", u"S", tsSubMenu, u"B");
        c->item(m, u"t", u"T");
        auto b = c->menu(u"B");
        c->item(b, u"s", u"S", tsSubMenu, u"C");
        c->item(c->menu(u"C"), u"x", u"X");
        std::vector<std::shared_ptr<MenuLevel>> chain{c->PopUpMenu(u"A", 1500, 1500)};
        for (int i = 0; i < 2 && chain.back(); ++i) {
            moveTo(*chain.back(), 30, rowMid(1));
            chain.push_back(c->level(chain.back()->m_hWndChild));
        }
        return chain;
    }
};

TEST_F(Pointer, HoverRaisesMoveOnceOnEntryWithScreenTwips) {
    auto l = basic();
    ASSERT_TRUE(l);
    EXPECT_EQ(c->OpenMenus(), std::vector<Handle>{l->hWnd()});
    Rect rc;
    desk.GetWindowRect(l->hWnd(), rc);
    moveTo(*l, 30, rowMid(1));
    moveTo(*l, 31, rowMid(1) + 3);
    moveTo(*l, 30, rowMid(2));
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move1", "Move2"}));
    EXPECT_EQ(l->m_CurItem, 2);
    EXPECT_FLOAT_EQ(c->events[0].x, (30 + rc.left) * 15.0f);
    EXPECT_FLOAT_EQ(c->events[0].y, (rowMid(1) + rc.top) * 15.0f);
    EXPECT_EQ(c->events[0].menuKey, u"M");
    EXPECT_EQ(c->events[0].itemKey, u"a");
}

TEST_F(Pointer, BandsOverlapAndTheUpperItemWins) {
    auto l = basic();
    struct Case { int y; int press; } cases[] = {{1, 0}, {2, 1}, {24, 1}, {25, 1}, {26, 2}, {47, 2}};
    for (const Case& k : cases) EXPECT_EQ(l->ItemFromY(static_cast<float>(k.y)), k.press) << k.y;
    // Separator after item 2 adds D - 2 = 3: item 4 (Cherry) starts at 7 + 44 + 3 - 5 = 49.
    EXPECT_EQ(l->ItemBandTop(4), 49);
    EXPECT_EQ(l->ItemFromY(49), 4);
    EXPECT_EQ(l->ItemFromY(48), 0);  // the separator's row
    EXPECT_EQ(l->ItemFromY(80), 0);  // a submenu item is never pressed
    EXPECT_EQ(l->ItemBandTop(9), 0);
}

TEST_F(Pointer, DisabledItemHighlightsRaisesNothingAndKeepsTheChild) {
    auto l = basic();
    c->rec(1, 2).cMIEnabled = VFalse;
    l->CloseLevel(false);
    l = c->PopUpMenu(u"M", 1500, 1500);
    moveTo(*l, 30, l->ItemBandTop(5) + 8);  // the submenu item opens its child
    ASSERT_GT(l->m_hWndChild, 0);
    moveTo(*l, 30, rowMid(2));
    EXPECT_EQ(l->m_CurItem, 2);
    EXPECT_GT(l->m_hWndChild, 0);
    EXPECT_EQ(c->names(), std::vector<std::string>{"Move5"});
}

TEST_F(Pointer, LeavingForMoreThanTenMsAndComingBackRaisesAgain) {
    auto l = basic();
    moveTo(*l, 30, rowMid(1));
    input->MoveMouse(10, 10);
    input->Advance(5);
    EXPECT_EQ(l->m_CurItem, 1);  // the leave test runs every 10 ms
    input->Advance(10);
    EXPECT_EQ(l->m_CurItem, -1);
    EXPECT_FALSE(LevelView::trackTimerOn(*l));
    EXPECT_EQ(levelCount(), 1u);  // leaving closes nothing
    moveTo(*l, 32, rowMid(1));  // (the very same position would be dropped as a duplicate move)
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move1", "Move1"}));
}

TEST_F(Pointer, SeparatorRowClosesTheChildButKeepsTheCurrentItem) {
    auto l = basic();
    moveTo(*l, 30, l->ItemBandTop(5) + 8);
    ASSERT_GT(l->m_hWndChild, 0);
    moveTo(*l, 30, 48);  // the one row between Banana's band and Cherry's
    EXPECT_EQ(l->m_hWndChild, 0);
    EXPECT_EQ(l->m_CurItem, 5);
    EXPECT_EQ(levelCount(), 1u);
}

TEST_F(Pointer, EmptyRowBelowTheItemsClosesTheChild) {
    auto l = basic();
    moveTo(*l, 30, l->ItemBandTop(5) + 8);
    ASSERT_GT(l->m_hWndChild, 0);
    moveTo(*l, 30, l->ScaleHeight() - 2);
    EXPECT_EQ(l->m_hWndChild, 0);
    EXPECT_EQ(levelCount(), 1u);
}

TEST_F(Pointer, ClickRaisesDownUpThenClickAfterEveryLevelIsGone) {
    auto l = basic();
    moveTo(*l, 30, rowMid(2));
    input->PressButton(vk::VK_LBUTTON);
    input->MoveMouse(5, 5);  // released outside: the pressed item still fires
    input->ReleaseButton(vk::VK_LBUTTON);
    DoEvents();
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move2", "Down2", "Up2", "Click2"}));
    EXPECT_EQ(c->events[1].button, 1);
    EXPECT_EQ(c->events[2].levelsLoaded, 1u);
    EXPECT_EQ(c->events[3].levelsLoaded, 0u);
    EXPECT_TRUE(c->OpenMenus().empty());
}

TEST_F(Pointer, RightButtonActivatesLikeTheLeft) {
    auto l = basic();
    moveTo(*l, 30, rowMid(1));
    input->PressButton(vk::VK_RBUTTON);
    input->ReleaseButton(vk::VK_RBUTTON);
    DoEvents();
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move1", "Down1", "Up1", "Click1"}));
    EXPECT_EQ(c->events[1].button, 2);
}

TEST_F(Pointer, ClickThatSelectedNothingClosesEverythingAndReportsItemZero) {
    auto l = basic();
    moveTo(*l, 30, l->ItemBandTop(5) + 8);  // the submenu item: never pressed
    ASSERT_EQ(levelCount(), 2u);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    DoEvents();
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move5", "Click0"}));
    EXPECT_EQ(c->events.back().itemKey, u"");
    EXPECT_EQ(levelCount(), 0u);
}

// The release chooses the item shown highlighted when the button goes up, if that one can be
// chosen; otherwise the pressed one (or nothing, item 0, when the press chose nothing).
TEST_F(Pointer, TheReleaseChoosesTheItemShownHighlighted) {
    const int cherry = 57, sub = 79;  // Cherry (disabled here) and the sub-menu item
    struct Case {
        const char* name;
        std::vector<int> path;  // rows: the press at the first, moves with the button held after
        bool leave;             // the pointer then leaves the level for longer than the leave test
        std::vector<std::string> events;
    } cases[] = {
        {"press Apple, release on Banana", {rowMid(1), rowMid(2)}, false, {"Move1", "Down1", "Move2", "Up2", "Click2"}},
        {"and back onto Apple", {rowMid(1), rowMid(2), rowMid(1)}, false,
         {"Move1", "Down1", "Move2", "Move1", "Up1", "Click1"}},
        {"press Apple, stay on it", {rowMid(1), rowMid(1) + 3}, false, {"Move1", "Down1", "Up1", "Click1"}},
        {"press Apple, leave without another item", {rowMid(1)}, true, {"Move1", "Down1", "Up1", "Click1"}},
        {"press Apple, over Banana, then leave", {rowMid(1), rowMid(2)}, true,
         {"Move1", "Down1", "Move2", "Up2", "Click2"}},
        {"press Banana, release on disabled Cherry", {rowMid(2), cherry}, false, {"Move2", "Down2", "Up2", "Click2"}},
        {"press Banana, release on the sub-menu item", {rowMid(2), sub}, false,
         {"Move2", "Down2", "Move5", "Up2", "Click2"}},
        {"press disabled Cherry, release on Banana", {cherry, rowMid(2)}, false, {"Move2", "Up2", "Click2"}},
        {"press and release on disabled Cherry", {cherry}, false, {"Click0"}},
        {"press and release on the separator", {48}, false, {"Click0"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto l = basic();
        c->rec(1, 4).cMIEnabled = VFalse;
        l->CloseLevel(false);
        l = c->PopUpMenu(u"M", 1500, 1500);
        ASSERT_TRUE(l);
        moveTo(*l, 30, k.path.front());
        input->PressButton(vk::VK_LBUTTON);
        for (std::size_t n = 1; n < k.path.size(); ++n) moveTo(*l, 30, k.path[n]);
        if (k.leave) {
            input->MoveMouse(5, 5);
            input->Advance(20);
            ASSERT_EQ(l->m_CurItem, -1);
        }
        input->ReleaseButton(vk::VK_LBUTTON);
        DoEvents();
        EXPECT_EQ(c->names(), k.events);
        EXPECT_EQ(levelCount(), 0u);
        c->events.clear();
        c->store.ClearMenus();
    }
}

// A press whose release went elsewhere (another window took the capture) is over: a later press
// that chooses nothing reports item 0, not the item pressed before.
TEST_F(Pointer, APressWhoseReleaseWasLostIsForgottenByTheNextPress) {
    auto l = basic();
    moveTo(*l, 30, rowMid(2));
    input->PressButton(vk::VK_LBUTTON);
    desk.SetCapture(host);
    input->ReleaseButton(vk::VK_LBUTTON);
    DoEvents();
    ASSERT_EQ(c->names(), (std::vector<std::string>{"Move2", "Down2"}));
    ASSERT_EQ(levelCount(), 1u) << "the lost release closed nothing";
    desk.ReleaseCapture();
    moveTo(*l, 30, l->ItemBandTop(5) + 8);  // the submenu item: never pressed
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    DoEvents();
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move2", "Down2", "Move5", "Click0"}));
    EXPECT_EQ(levelCount(), 0u);
}

// Only buttons held now count: the low bit of GetAsyncKeyState (pressed at some time since the
// last query) turns no move that the control's window forwards into a drag.
TEST_F(Pointer, AButtonPressedEarlierButNotHeldMakesNoDrag) {
    auto l = basic();
    desk.SetCapture(c->hwnd);  // the moves go to the control's window
    desk.pressedSinceLastQuery = {vk::VK_LBUTTON};
    moveTo(*l, 30, rowMid(2));
    EXPECT_EQ(l->m_CurItem, -1);
    EXPECT_TRUE(c->events.empty());
    desk.ReleaseCapture();
}

TEST_F(Pointer, ReplacingAChildWaitsOneTimerPeriod) {
    auto m = c->menu(u"P");
    c->item(m, u"s1", u"One", tsSubMenu, u"Sub");
    c->item(m, u"s2", u"Two", tsSubMenu, u"Sub2");
    c->item(m, u"cap", u"Cap");
    c->item(m, u"s3", u"Three", tsSubMenu, u"Nowhere");
    auto s = c->menu(u"Sub");
    c->item(s, u"x", u"X");
    auto t = c->menu(u"Sub2");
    c->item(t, u"z", u"Z");
    auto l = c->PopUpMenu(u"P", 1500, 1500);

    EXPECT_EQ(l->childPhase(), ChildPhase::NoChild);
    moveTo(*l, 30, rowMid(1));
    const Handle first = l->m_hWndChild;
    ASSERT_GT(first, 0);
    EXPECT_EQ(l->childPhase(), ChildPhase::ChildOpen);
    EXPECT_EQ(l->m_ChildKey, u"s1");
    moveTo(*l, 30, rowMid(1) + 2);  // the same item: nothing changes
    EXPECT_EQ(l->m_hWndChild, first);

    moveTo(*l, 30, rowMid(2));  // the old child goes at once, the new one 25 ms later
    EXPECT_EQ(l->childPhase(), ChildPhase::ChildPending);
    EXPECT_FALSE(desk.IsWindow(first));
    EXPECT_EQ(l->m_hWndChild, 0);  // the parent names no dead child meanwhile
    EXPECT_EQ(LevelView::pendingSubMenu(*l), u"Sub2");
    input->Advance(20);
    EXPECT_EQ(levelCount(), 1u);
    input->Advance(10);
    ASSERT_EQ(levelCount(), 2u);
    EXPECT_EQ(l->childPhase(), ChildPhase::ChildOpen);
    EXPECT_EQ(c->level(l->m_hWndChild)->m_MenuIndex, t);
    EXPECT_EQ(l->m_ChildKey, u"s2");

    moveTo(*l, 30, rowMid(1));   // pending again ...
    EXPECT_EQ(l->childPhase(), ChildPhase::ChildPending);
    moveTo(*l, 30, rowMid(3));   // ... and a caption within the 25 ms drops it
    EXPECT_EQ(l->childPhase(), ChildPhase::NoChild);
    input->Advance(50);
    EXPECT_EQ(levelCount(), 1u);
    EXPECT_EQ(l->m_hWndChild, 0);

    moveTo(*l, 30, rowMid(4));  // a submenu naming no menu opens nothing and stays highlighted
    EXPECT_EQ(l->m_hWndChild, 0);
    EXPECT_EQ(l->m_CurItem, 4);
}

// A -> B -> A within the replacement period: A's child (closed at the move to B) opens again at
// A's band; B's never opens.
TEST_F(Pointer, BackOnTheFirstSubmenuItemWithinThePendingPeriodReopensItsOwnChild) {
    auto m = c->menu(u"P");
    c->item(m, u"s1", u"One", tsSubMenu, u"Sub");
    c->item(m, u"s2", u"Two", tsSubMenu, u"Sub2");
    const std::int16_t sub = c->menu(u"Sub");
    c->item(sub, u"x", u"X");
    c->item(c->menu(u"Sub2"), u"z", u"Z");
    auto l = c->PopUpMenu(u"P", 1500, 1500);
    moveTo(*l, 30, rowMid(1));
    moveTo(*l, 30, rowMid(2));
    input->Advance(10);
    moveTo(*l, 30, rowMid(1));
    input->Advance(30);
    ASSERT_EQ(levelCount(), 2u);
    auto child = c->level(l->m_hWndChild);
    ASSERT_TRUE(child);
    EXPECT_EQ(child->m_MenuIndex, sub);
    EXPECT_EQ(l->m_ChildKey, u"s1");
    Rect parent, placed;
    desk.GetWindowRect(l->hWnd(), parent);
    desk.GetWindowRect(child->hWnd(), placed);
    EXPECT_EQ(placed.top, parent.top + l->ItemBandTop(1));
}

TEST_F(Pointer, PendingChildStillOpensAfterAMoveToAnEmptyRow) {
    auto m = c->menu(u"P");
    c->item(m, u"s1", u"One", tsSubMenu, u"Sub");
    c->item(m, u"s2", u"Two", tsSubMenu, u"Sub");
    c->item(c->menu(u"Sub"), u"x", u"X");
    auto l = c->PopUpMenu(u"P", 1500, 1500);
    moveTo(*l, 30, rowMid(1));
    moveTo(*l, 30, rowMid(2));
    moveTo(*l, 30, l->ScaleHeight() - 2);
    input->Advance(30);
    EXPECT_EQ(levelCount(), 2u);
    EXPECT_EQ(l->m_ChildKey, u"s2");
}

TEST_F(Pointer, ClosingAChainLeavesTheListParentFirstAndDestroysChildFirst) {
    auto levels = openChain();
    ASSERT_TRUE(levels[2]);
    auto l1 = levels[0], l2 = levels[1], l3 = levels[2];
    const std::vector<Handle> chain{l1->hWnd(), l2->hWnd(), l3->hWnd()};
    EXPECT_EQ(c->OpenMenus(), chain);

    std::vector<Handle> destroyed;
    for (Handle h : chain)
        desk.AddMessageObserver(h, 77, [&destroyed](Handle w, std::uint32_t m, std::uintptr_t, std::intptr_t) {
            if (m == msg::WM_DESTROY) destroyed.push_back(w);
        });
    c->UnloadMenuWindow(l1->hWnd());
    EXPECT_EQ(c->removeLog, chain);
    EXPECT_EQ(destroyed, (std::vector<Handle>{chain[2], chain[1], chain[0]}));
    EXPECT_TRUE(c->OpenMenus().empty());
}

// A level that dies without being closed by its parent or the control (the unload message, or its
// window destroyed by someone else) leaves the open-menu list and the hook, and its parent forgets
// it, so that the parent takes arrows and Enter again. The unload message leaves its child open.
TEST_F(Pointer, ALevelThatDiesAnyWayLeavesTheListTheHookAndItsParent) {
    std::vector<std::uintptr_t> hostKeys;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t msgId, std::uintptr_t w, std::intptr_t) {
        if (msgId == msg::WM_KEYDOWN) hostKeys.push_back(w);
    });
    for (const bool unloadMessage : {true, false}) {
        SCOPED_TRACE(unloadMessage ? "unload message" : "destroyed from outside");
        auto levels = openChain();
        ASSERT_TRUE(levels[2]);
        auto l1 = levels[0];
        const Handle mid = levels[1]->hWnd(), last = levels[2]->hWnd();
        const std::int32_t clients = hookClientCount();

        if (unloadMessage)
            desk.SendMessage(mid, msg::WM_CUST_UNLOAD_MESSAGE, 0, 0);
        else
            desk.DestroyWindow(mid);
        EXPECT_FALSE(desk.IsWindow(mid));
        EXPECT_EQ(l1->m_hWndChild, 0);
        EXPECT_EQ(l1->m_ChildKey, u"");
        EXPECT_TRUE(desk.IsWindow(last));  // the child is not the dying level's to close
        EXPECT_EQ(c->OpenMenus(), (std::vector<Handle>{l1->hWnd(), last}));
        EXPECT_EQ(hookClientCount(), clients - 1);
        // The parent takes Down again instead of passing it on.
        l1->m_CurItem = 1;
        input->TapKey(vk::VK_DOWN);
        EXPECT_EQ(l1->m_CurItem, 2);
        EXPECT_TRUE(hostKeys.empty());
        input->TapKey(vk::VK_ESCAPE);
        EXPECT_EQ(levelCount(), 0u);
        EXPECT_TRUE(c->OpenMenus().empty());
        c->store.ClearMenus();
    }
}

TEST_F(Pointer, DragFromTheControlWindowHighlightsAndReleaseActivates) {
    // The left button goes down on the control's window, which keeps the capture (as the
    // user-control runtime does), and the host pops the menu up from that press.
    Rect ctl;
    desk.GetWindowRect(c->hwnd, ctl);
    input->MoveMouse(ctl.left + 2, ctl.top + 2);
    input->PressButton(vk::VK_LBUTTON);
    desk.SetCapture(c->hwnd);
    auto l = basic();
    moveTo(*l, 30, rowMid(2));
    EXPECT_EQ(l->m_CurItem, 2);
    desk.injectKey(vk::VK_RBUTTON, true);  // the right button's state without a click: Button 3
    DoEvents();
    moveTo(*l, 30, rowMid(1));
    EXPECT_EQ(l->m_CurItem, 2);
    desk.injectKey(vk::VK_RBUTTON, false);
    DoEvents();
    moveTo(*l, 30, rowMid(1));
    input->ReleaseButton(vk::VK_LBUTTON);
    DoEvents();
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Move2", "Move1", "Up1", "Click1"}));
}

}  // namespace
}  // namespace vm::test
