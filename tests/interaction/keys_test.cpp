// Keys through the thread hook: navigation in open levels (both reading orders), Enter, Escape,
// mnemonics with their mends, Ctrl hot keys with the host active and inactive, two controls,
// and a control destroyed under its open levels.
#include <algorithm>

#include "tests/interaction/fixture.h"

namespace vm::test {
namespace {

using Keys = Interaction;

TEST_F(Keys, HookLivesExactlyWhileThereAreClients) {
    EXPECT_NE(keyboardHook(), 0);  // the control is a client
    auto l = basic();
    EXPECT_EQ(hookClientCount(), 2);
    l->CloseLevel(false);
    EXPECT_EQ(hookClientCount(), 1);
    HookRemoveMenu(12345);  // not listed: nothing changes
    EXPECT_EQ(hookClientCount(), 1);
    c.reset();
    EXPECT_EQ(keyboardHook(), 0);
}

TEST_F(Keys, AControlAndALevelWithTheSameTokenNumberAreTwoClients) {
    // Their tokens come from separate tables, so one number can stand for one of each.
    const std::int32_t before = hookClientCount();
    HookAddControl(777, 1);
    HookAddMenu(777, 2);
    EXPECT_EQ(hookClientCount(), before + 2);
    HookRemoveMenu(777);
    ASSERT_EQ(hookClientCount(), before + 1);
    EXPECT_EQ(hookClients().back().kind, hookkind::Control);
    HookRemoveControl(777);
    EXPECT_EQ(hookClientCount(), before);
}

TEST_F(Keys, NothingOpenAndCtrlUpPassesEveryKey) {
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_KEYDOWN) seen.push_back(w);
    });
    for (int k : {vk::VK_DOWN, vk::VK_RETURN, vk::VK_ESCAPE, int('A')}) input->TapKey(k);
    EXPECT_EQ(seen, (std::vector<std::uintptr_t>{vk::VK_DOWN, vk::VK_RETURN, vk::VK_ESCAPE, 'A'}));
}

TEST_F(Keys, DownAndUpWrapOverSelectableItemsAndStopOnDisabledOnes) {
    auto m = c->menu(u"K");
    c->item(m, u"hidden", u"Hidden");
    c->item(m, u"one", u"One");
    c->item(m, u"sep", u"", tsMenuSeperator);
    c->item(m, u"off", u"Off", tsMenuCaption, u"", u"", u"", false);
    c->item(m, u"sub", u"Sub", tsSubMenu, u"Nowhere");
    c->rec(m, 1).cMIVisible = VFalse;
    auto l = c->PopUpMenu(u"K", 1500, 1500);
    struct Step { int key; int cur; } steps[] = {
        {vk::VK_DOWN, 2}, {vk::VK_DOWN, 4}, {vk::VK_DOWN, 5}, {vk::VK_DOWN, 2},
        {vk::VK_UP, 5},   {vk::VK_UP, 4},   {vk::VK_UP, 2},   {vk::VK_UP, 5}};
    for (const Step& s : steps) {
        input->TapKey(s.key);
        EXPECT_EQ(l->m_CurItem, s.cur) << s.key;
    }
    l->m_CurItem = -1;
    input->TapKey(vk::VK_UP);
    EXPECT_EQ(l->m_CurItem, 5);  // Up with nothing highlighted takes the last
    l->m_CurItem = 4;
    input->TapKey(vk::VK_RETURN);  // a disabled item swallows Enter and does nothing
    EXPECT_TRUE(c->events.empty());
    EXPECT_EQ(levelCount(), 1u);
    EXPECT_EQ(l->m_HoverItem, 0);  // the keyboard leaves the hover item alone
}

TEST_F(Keys, SelectNextOnALevelWithoutSelectableItems) {
    auto m = c->menu(u"E");
    c->item(m, u"sep", u"", tsMenuSeperator);
    auto l = c->PopUpMenu(u"E", 1500, 1500);
    l->m_CurItem = 0;
    l->SelectNext();
    EXPECT_EQ(l->m_CurItem, 0);
    EXPECT_TRUE(LevelView::wrapped(*l));
    l->SelectPrevious();
    EXPECT_EQ(l->m_CurItem, 0);
}

TEST_F(Keys, EnterChoosesAfterClosingEverything) {
    auto l = basic();
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_KEYDOWN) seen.push_back(w);
    });
    input->TapKey(vk::VK_RETURN);  // nothing highlighted: passes to the host
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_RETURN);
    EXPECT_EQ(seen, std::vector<std::uintptr_t>{vk::VK_RETURN});
    ASSERT_EQ(c->names(), std::vector<std::string>{"Click2"});
    EXPECT_EQ(c->events[0].levelsLoaded, 0u);
}

// Processing messages before the click can make the system offer the same Enter to the hook again
// (Wine does); that offer is part of the press being handled and never reaches the host.
TEST_F(Keys, EnterOfferedAgainWhileItsClickRunsIsSwallowed) {
    auto l = basic();
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_KEYDOWN) seen.push_back(w);
    });
    // The offers arrive as a message the level's closing leaves pending, so they run inside the
    // close-first step's message processing.
    constexpr std::uint32_t kOffer = msg::WM_USER + 41;
    std::intptr_t againDown = -1, otherKey = -1;
    desk.AddMessageObserver(host, 6, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m != kOffer) return;
        againDown = KeyboardProc(HC_ACTION, vk::VK_RETURN, 1);
        otherKey = KeyboardProc(HC_ACTION, 'Q', 1);  // a different key is offered as usual
    });
    desk.AddMessageObserver(l->hWnd(), 6, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == msg::WM_DESTROY) desk.PostMessage(host, kOffer, 0, 0);
    });
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_RETURN);
    EXPECT_EQ(againDown, 1);
    EXPECT_EQ(otherKey, 0);  // no level is open any more: passed on down the chain
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(c->names(), std::vector<std::string>{"Click1"});
}

// Only modifiers held now count: a Ctrl or Shift that went down at some time since the last query
// (the low bit of GetAsyncKeyState) sends no key to the hot keys and spoils no mnemonic.
TEST_F(Keys, AModifierPressedEarlierButNotHeldMisroutesNoKey) {
    auto l = basic();
    desk.pressedSinceLastQuery = {vk::VK_CONTROL};
    input->TapKey(vk::VK_DOWN);
    EXPECT_EQ(l->m_CurItem, 1) << "Down went to the hot keys";
    desk.pressedSinceLastQuery = {vk::VK_SHIFT};
    input->TapKey('B');
    EXPECT_EQ(c->names(), std::vector<std::string>{"Click2"});
}

// Right opens at once in a left-to-right level, Left closes the child; mirrored right to left.
TEST_F(Keys, CascadingKeysInBothReadingOrders) {
    struct Order { bool rtl; int open, close; } orders[] = {{false, vk::VK_RIGHT, vk::VK_LEFT},
                                                            {true, vk::VK_LEFT, vk::VK_RIGHT}};
    for (const Order& o : orders) {
        SCOPED_TRACE(o.rtl ? "right to left" : "left to right");
        c->store.ClearMenus();
        c->rightToLeft = o.rtl;
        auto l = basic();
        ASSERT_EQ(l->look().rightToLeft, o.rtl);
        std::vector<std::uintptr_t> seen;
        desk.AddMessageObserver(host, 6, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
            if (m == msg::WM_KEYDOWN) seen.push_back(w);
        });
        input->TapKey(o.close);  // the top level has no parent: swallowed, nothing happens
        EXPECT_EQ(levelCount(), 1u);
        input->TapKey(o.open);   // no current item: passes
        l->m_CurItem = 5;
        input->TapKey(o.open);
        ASSERT_GT(l->m_hWndChild, 0);
        auto child = c->level(l->m_hWndChild);
        EXPECT_EQ(child->m_CurItem, -1);  // no highlight until the user moves in it
        Rect pr, cr;
        desk.GetWindowRect(l->hWnd(), pr);
        desk.GetWindowRect(child->hWnd(), cr);
        EXPECT_EQ(o.rtl ? cr.right : cr.left, o.rtl ? pr.left : pr.left + l->ScaleWidth() - 6);
        input->TapKey(vk::VK_DOWN);  // the deepest level moves
        EXPECT_EQ(child->m_CurItem, 1);
        EXPECT_EQ(l->m_CurItem, 5);
        input->TapKey(o.close);
        EXPECT_EQ(l->m_hWndChild, 0);
        EXPECT_EQ(levelCount(), 1u);
        EXPECT_EQ(l->m_CurItem, 5);
        EXPECT_EQ(seen, std::vector<std::uintptr_t>{static_cast<std::uintptr_t>(o.open)});
        desk.RemoveMessageObserver(host, 6);
        c->KillAllMenus();
    }
}

TEST_F(Keys, EscapeClosesParentAndChild) {
    auto l = basic();
    l->m_CurItem = 5;
    input->TapKey(vk::VK_RIGHT);
    ASSERT_EQ(levelCount(), 2u);
    input->TapKey(vk::VK_ESCAPE);
    EXPECT_EQ(levelCount(), 0u);
    EXPECT_TRUE(c->OpenMenus().empty());
}

TEST_F(Keys, MnemonicsCompareKeysAndSkipInvisibleItems) {
    auto m = c->menu(u"N");
    c->item(m, u"p", u"&Print");
    c->item(m, u"hid", u"&Find");
    c->item(m, u"f1", u"&Fetch");
    c->item(m, u"f2", u"&Fold");
    c->rec(m, 2).cMIVisible = VFalse;
    struct Case { const char* what; int key; bool shift; std::vector<std::string> events; } cases[] = {
        {"F1 (code 112, the character p) is not P", vk::VK_F1, false, {}},
        {"P chooses Print", 'P', false, {"Click1"}},
        {"an invisible item is skipped: the first visible F wins", 'F', false, {"Click3"}},
        {"Shift+F passes", 'F', true, {}},
        {"no mnemonic", 'Q', false, {}},
    };
    for (const Case& k : cases) {
        c->events.clear();
        c->KillAllMenus();
        c->PopUpMenu(u"N", 1500, 1500);
        if (k.shift) input->KeyDown(vk::VK_SHIFT);
        input->TapKey(k.key);
        if (k.shift) input->KeyUp(vk::VK_SHIFT);
        EXPECT_EQ(c->names(), k.events) << k.what;
        EXPECT_EQ(levelCount(), k.events.empty() ? 1u : 0u) << k.what;
    }
}

TEST_F(Keys, HotKeysOnlyWhileTheHostIsActiveAndCtrlHeld) {
    auto m = c->menu(u"H");
    c->item(m, u"save", u"Save", tsMenuCaption, u"", u"Ctrl+S");
    c->item(m, u"run", u"Run", tsMenuCaption, u"", u"Ctrl+F5");
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_KEYDOWN) seen.push_back(w);
    });
    auto ctrl = [&](int k) {
        input->KeyDown(vk::VK_CONTROL);
        input->TapKey(k);
        input->KeyUp(vk::VK_CONTROL);
    };
    ctrl('S');
    EXPECT_EQ(c->names(), std::vector<std::string>{"Click1"});
    EXPECT_EQ(seen, std::vector<std::uintptr_t>{vk::VK_CONTROL});  // S was swallowed
    input->TapKey('S');  // S alone
    ctrl('F');            // not F5
    ctrl(vk::VK_F5);
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Click1", "Click2"}));

    // Another window active: the hot key does nothing and the key passes.
    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = Rect{10, 10, 100, 100};
    Handle other = desk.CreateWindowV(d);
    desk.SetForegroundWindow(other);
    c->events.clear();
    bool reached = false;
    desk.AddMessageObserver(other, 5, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_KEYDOWN && w == 'S') reached = true;
    });
    desk.SetFocus(other);
    ctrl('S');
    EXPECT_TRUE(c->events.empty());
    EXPECT_TRUE(reached);
}

TEST_F(Keys, WithCtrlHeldNoLevelSeesTheKey) {
    auto l = basic();
    input->KeyDown(vk::VK_CONTROL);
    input->TapKey(vk::VK_DOWN);
    input->KeyUp(vk::VK_CONTROL);
    EXPECT_EQ(l->m_CurItem, -1);
}

TEST_F(Keys, TwoControlsOnOneThread) {
    c2 = std::make_unique<TestControl>(host);
    auto m1 = c->menu(u"M");
    c->item(m1, u"one", u"One", tsMenuCaption, u"", u"Ctrl+N");
    auto m2 = c2->menu(u"M");
    c2->item(m2, u"two", u"Two", tsMenuCaption, u"", u"Ctrl+N");
    c2->item(m2, u"three", u"Three", tsMenuCaption, u"", u"Ctrl+T");
    input->KeyDown(vk::VK_CONTROL);
    input->TapKey('N');  // offered in registration order: the first control takes it
    input->TapKey('T');
    input->KeyUp(vk::VK_CONTROL);
    EXPECT_EQ(c->names(), std::vector<std::string>{"Click1"});
    EXPECT_EQ(c2->names(), std::vector<std::string>{"Click2"});

    c->PopUpMenu(u"M", 1500, 1500);
    c2->PopUpMenu(u"M", 4500, 1500);
    EXPECT_EQ(levelCount(), 2u);
    c->KillAllMenus();  // closes the menu windows of every control on the thread
    EXPECT_EQ(levelCount(), 0u);
}

// Keys an open level does not take reach the host and choose nothing; Enter on a disabled item is
// taken and does nothing.
TEST_F(Keys, KeysThatChooseNothingWhileAMenuIsOpen) {
    auto m = c->menu(u"D");
    c->item(m, u"on", u"&On");
    c->item(m, u"off", u"O&ff", tsMenuCaption, u"", u"", u"", false);
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t msgId, std::uintptr_t w, std::intptr_t) {
        if (msgId == msg::WM_KEYDOWN || msgId == msg::WM_SYSKEYDOWN) seen.push_back(w);  // Alt makes it a system key
    });
    struct Case { const char* what; int modifier, key; bool toHost; } cases[] = {
        {"Alt+O", vk::VK_MENU, 'O', true},
        {"Shift+O", vk::VK_SHIFT, 'O', true},
        {"the disabled item's mnemonic F", 0, 'F', true},
        {"Enter on the disabled item", 0, vk::VK_RETURN, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        c->KillAllMenus();
        seen.clear();
        auto l = c->PopUpMenu(u"D", 1500, 1500);
        l->m_CurItem = 2;  // the disabled item, as Down would leave it
        if (k.modifier) input->KeyDown(k.modifier);
        input->TapKey(k.key);
        if (k.modifier) input->KeyUp(k.modifier);
        EXPECT_TRUE(c->events.empty());
        EXPECT_EQ(levelCount(), 1u);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), static_cast<std::uintptr_t>(k.key)), k.toHost ? 1 : 0);
    }
}

// Without its control a level declines Escape: the key goes on to the host, and the level closes.
TEST_F(Keys, EscapeWithNoControlFoundPassesOn) {
    auto l = basic();
    std::vector<std::uintptr_t> seen;
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t msgId, std::uintptr_t w, std::intptr_t) {
        if (msgId == msg::WM_KEYDOWN) seen.push_back(w);
    });
    c.reset();
    input->TapKey(vk::VK_ESCAPE);
    EXPECT_EQ(seen, std::vector<std::uintptr_t>{vk::VK_ESCAPE});
    EXPECT_FALSE(l->isLoaded());
}

// A level whose control has gone still follows the pointer but raises and opens nothing; Escape,
// Enter or a click then closes every level of that control instead of leaving them on the screen.
TEST_F(Keys, ControlDestroyedWhileItsLevelsAreOpen) {
    const char* const ways[] = {"Escape", "Enter", "click on an item", "click on the separator"};
    for (const std::string way : ways) {
        SCOPED_TRACE(way);
        if (!c) c = std::make_unique<TestControl>(host);
        c->monitor.AttachHostMessages();
        auto l = basic();
        moveTo(*l, 30, l->ItemBandTop(5) + 8);
        auto child = c->level(l->m_hWndChild);
        ASSERT_TRUE(child);
        c.reset();
        EXPECT_EQ(l->cMenuPanel(), nullptr);
        moveTo(*l, 30, rowMid(1));
        EXPECT_EQ(l->m_CurItem, 1);
        EXPECT_EQ(l->m_hWndChild, 0);
        if (way == "Escape") {
            input->TapKey(vk::VK_ESCAPE);
        } else if (way == "Enter") {
            input->TapKey(vk::VK_DOWN);  // the level still moves its highlight
            input->TapKey(vk::VK_RETURN);
        } else {
            if (way != "click on an item") moveTo(*l, 30, rowMid(3) - 1);
            input->PressButton(vk::VK_LBUTTON);
            input->ReleaseButton(vk::VK_LBUTTON);
        }
        DoEvents();
        EXPECT_FALSE(l->isLoaded());
        EXPECT_FALSE(child->isLoaded());
        EXPECT_EQ(levelCount(), 0u);
        EXPECT_EQ(hookClientCount(), 0);
        EXPECT_EQ(keyboardHook(), 0);
    }
}

TEST_F(Keys, StaleEntryIsSkipped) {
    auto l = basic();
    // The level's property no longer names it: the hook passes the key by it.
    subclassServer().SetWindowProperty(static_cast<std::int32_t>(l->hWnd()), kLevelTokenProperty, 99);
    input->TapKey(vk::VK_DOWN);
    EXPECT_EQ(l->m_CurItem, -1);
    EXPECT_EQ(hookClientCount(), 2);
}

}  // namespace
}  // namespace vm::test
