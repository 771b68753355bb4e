// The real control under the pointer and the keyboard: a cascade through two levels, tooltips with
// the control's tooltip properties, and Ctrl hot keys through the thread hook.
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Input = Menus;

TEST_F(Input, ThePointerCascadesIntoAChildAndBackOut) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    auto parent = level(top);
    moveTo(top, 30, kNewY);
    EXPECT_EQ(parent->m_CurItem, 1);
    EXPECT_EQ(parent->m_hWndChild, 0);

    moveTo(top, 30, kRecentY);
    DoEvents();
    const Handle child = parent->m_hWndChild;
    ASSERT_NE(child, 0);
    EXPECT_EQ(parent->m_ChildKey, u"recent");
    EXPECT_EQ(c.MenuRecord(2).cMHwnd, child);
    EXPECT_EQ(c.m_OpenMenus, (std::vector<Handle>{top, child}));
    EXPECT_EQ(c.m_hWndLastMenu, child);
    Rect pr, cr;
    desk.GetWindowRect(top, pr);
    desk.GetWindowRect(child, cr);
    EXPECT_GT(cr.left, pr.left + pr.width() / 2);  // opens to the right of its parent
    EXPECT_LE(std::abs(cr.top - (pr.top + kRecentY - 11)), 6);  // next to its item
    EXPECT_TRUE(desk.IsWindowVisible(child));

    moveTo(child, 30, kNewY);
    EXPECT_EQ(level(child)->m_CurItem, 1);
    EXPECT_EQ(parent->m_hWndChild, child);  // going over to the child keeps it

    moveTo(top, 30, kExitY);  // another caption item of the parent closes the child
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_EQ(parent->m_hWndChild, 0);
    EXPECT_EQ(c.m_OpenMenus, std::vector<Handle>{top});

    std::vector<std::string> moves;
    for (const Event& e : log().events)
        if (e.name == "Move") moves.push_back(std::to_string(e.menu) + "." + std::to_string(e.item));
    EXPECT_EQ(moves, (std::vector<std::string>{"1.1", "1.4", "2.1", "1.5"}));
    EXPECT_EQ(desk.GetActiveWindow(), host);
}

// The pointer anchors a child at the parent's width minus 4 and its item's band top; placement
// then keeps it on the screen, and right to left it goes flush against the parent's left edge.
TEST_F(Input, ThePointerAnchorsTheChildInsideItsParentsRightEdgeOrAtItsLeftEdge) {
    struct Cascade {
        const char* name;
        bool rtl;
        int popX;  // screen pixel of the top-left corner (top-right right to left)
    } cascades[] = {
        {"left to right", false, 150},
        {"left to right at the screen's edge: to the left, overlapping by four", false, 1020},
        {"right to left", true, 600},
    };
    Velmora30& c = newControl();
    sampleMenus(c);
    for (const Cascade& k : cascades) {
        SCOPED_TRACE(k.name);
        c.SetRightToLeft(toVBool(k.rtl));
        const Handle top = popUp(c, u"File", k.popX, 150);
        ASSERT_NE(top, 0);
        moveTo(top, 30, kRecentY);
        DoEvents();
        const Handle child = level(top)->m_hWndChild;
        ASSERT_NE(child, 0);
        Rect pr, cr;
        desk.GetWindowRect(top, pr);
        desk.GetWindowRect(child, cr);
        int wantLeft = pr.left + pr.width() - 4;
        if (k.rtl)
            wantLeft = pr.left - cr.width();
        else if (wantLeft + cr.width() > desk.ScreenWidth())
            wantLeft = pr.left + 4 - cr.width();
        EXPECT_EQ(cr.left, wantLeft);
        EXPECT_EQ(cr.top, pr.top + level(top)->ItemBandTop(4));
        c.HideMenus();
    }
}

TEST_F(Input, KeysWalkTheOpenLevelAndEnterChoosesThroughTheControl) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    // The control and its first level are two clients of the hook, whatever their token numbers.
    EXPECT_EQ(hookClientCount(), 2);
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_DOWN);
    EXPECT_EQ(level(top)->m_CurItem, 2);
    input->TapKey(vk::VK_RETURN);
    EXPECT_EQ(log().names(), std::vector<std::string>{"Click1.2"});
    EXPECT_EQ(log().events[0].levelsLoaded, 0u);
    EXPECT_TRUE(hostKeys.empty());  // the level took every key
    popUp(c, u"File");
    input->TapKey(vk::VK_ESCAPE);
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

TEST_F(Input, ATooltipShowsAfterThePreDelayInTheControlsColours) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const OleColor back = rgb(10, 200, 30);
    c.SetToolTipBackColor(back);
    c.SetToolTipPreTime(500);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kOpenY);
    input->Advance(400);
    EXPECT_FALSE(c.m_ToolTipForm);
    input->Advance(200);
    ASSERT_TRUE(c.m_ToolTipForm);
    ASSERT_TRUE(c.m_ToolTipForm->isLoaded());
    const Handle tip = c.m_ToolTipForm->hWnd();
    EXPECT_TRUE(desk.IsWindowVisible(tip));
    EXPECT_EQ(desk.windowPixel(tip, 3, 3), back);
    c.CloseMenus();
    EXPECT_FALSE(desk.IsWindow(tip));
}

class HotKeys : public Menus {
protected:
    // Ctrl+key through the thread hook, as the user types it.
    void ctrl(int key) {
        input->KeyDown(vk::VK_CONTROL);
        input->TapKey(key);
        input->KeyUp(vk::VK_CONTROL);
    }
};

TEST_F(HotKeys, CtrlSFiresItsItemWithNoMenuOpenOnlyWhileTheHostIsActive) {
    Velmora30& c = newControl();
    sampleMenus(c);
    ctrl('S');
    EXPECT_EQ(log().names(), std::vector<std::string>{"Click3.2"});
    EXPECT_EQ(log().events[0].menuKey, u"Edit");
    EXPECT_EQ(log().events[0].itemKey, u"save");
    EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), 'S'), 0);  // swallowed

    input->TapKey('S');  // without Ctrl: the host's
    EXPECT_EQ(log().events.size(), 1u);
    EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), 'S'), 1);

    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = Rect{10, 10, 200, 200};
    const Handle other = desk.CreateWindowV(d);
    desk.SetForegroundWindow(other);
    desk.SetFocus(other);
    DoEvents();
    ASSERT_FALSE(c.IsHostActive());
    ctrl('S');
    EXPECT_EQ(log().events.size(), 1u);

    desk.SetForegroundWindow(host);
    desk.SetFocus(host);
    DoEvents();
    c.SetEnabled(VFalse);
    ctrl('S');
    EXPECT_EQ(log().events.size(), 1u);
    c.SetEnabled(VTrue);
    ctrl('S');
    EXPECT_EQ(log().events.size(), 2u);
}

// Each key path that raises MenuItemClick, with a handler that turns the keyboard to a window of
// its own and has the user type there while it runs: the key that chose the item once more and
// another one. The system may offer the choosing keystroke to the hook a second time while messages
// are processed before the handler (Wine does): a test hook above the control's plays that, once
// while the control handles the key and once more from inside the handler.
TEST_F(HotKeys, AClickHandlerThatTakesTheFocusGetsEveryKeyTypedWhileItRuns) {
    Velmora30& c = newControl();
    sampleMenus(c);
    std::vector<int> dialogKeys;
    WindowDesc d;
    d.captioned = true;
    d.visible = true;
    d.rect = Rect{10, 10, 200, 200};
    d.proc = [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_KEYDOWN) dialogKeys.push_back(static_cast<int>(w));
        return 0;
    };
    const Handle dialog = desk.CreateWindowV(d);
    constexpr std::uint32_t kOfferAgain = msg::WM_USER + 77;
    std::uintptr_t offeredKey = 0;
    std::vector<std::intptr_t> reoffers;  // what the chain answered to each second offer
    desk.AddMessageObserver(host, 5, [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) {
        if (m == kOfferAgain) reoffers.push_back(KeyboardProc(HC_ACTION, offeredKey, 1));
    });
    Handle testHook = 0;
    testHook = desk.SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) {
        if (code == HC_ACTION && offeredKey == 0 && (l & 0x80000000) == 0 && w != vk::VK_CONTROL && w != vk::VK_DOWN) {
            offeredKey = w;
            desk.PostMessage(host, kOfferAgain, 0, 0);
        }
        return desk.CallNextHookEx(testHook, code, w, l);
    }, desk.GetCurrentThreadId());

    enum class Path { HotKey, Mnemonic, Enter };
    const struct Case {
        const char* name;
        Path path;
        int key;
    } cases[] = {{"Ctrl+S", Path::HotKey, 'S'}, {"mnemonic N", Path::Mnemonic, 'N'}, {"Enter", Path::Enter, vk::VK_RETURN}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        desk.SetForegroundWindow(host);
        desk.SetFocus(host);
        DoEvents();
        dialogKeys.clear();
        hostKeys.clear();
        reoffers.clear();
        offeredKey = 0;
        log().events.clear();
        std::intptr_t insideHandler = -1;
        bool handled = false;
        log().onEvent = [&](const Event& e) {
            if (e.name != "Click" || handled) return;
            handled = true;
            desk.SetForegroundWindow(dialog);
            desk.SetFocus(dialog);
            insideHandler = KeyboardProc(HC_ACTION, offeredKey, 1);  // the system's offer, too late to be ours
            input->TapKey(k.key);
            input->TapKey('Q');
        };
        if (k.path == Path::HotKey) {
            ctrl('S');
        } else {
            ASSERT_NE(popUp(c, u"File"), 0);
            if (k.path == Path::Enter) input->TapKey(vk::VK_DOWN);  // New
            input->TapKey(k.key);
        }
        EXPECT_EQ(log().names(), std::vector<std::string>{k.path == Path::HotKey ? "Click3.2" : "Click1.1"});
        EXPECT_EQ(offeredKey, static_cast<std::uintptr_t>(k.key));
        EXPECT_EQ(reoffers, std::vector<std::intptr_t>{1}) << "the second offer before the handler is swallowed";
        EXPECT_EQ(insideHandler, 0) << "an offer inside the handler passes on";
        EXPECT_EQ(dialogKeys, (std::vector<int>{k.key, 'Q'}));
        EXPECT_TRUE(std::none_of(hostKeys.begin(), hostKeys.end(), [&](int h) { return h == k.key || h == 'Q'; }));
        EXPECT_EQ(menuWindowsLoaded(), 0u);
    }
    desk.UnhookWindowsHookEx(testHook);
}

TEST_F(HotKeys, HotKeysFollowEveryChangeTheHostMakes) {
    Velmora30& c = newControl();
    sampleMenus(c);
    ctrl('O');
    ASSERT_EQ(log().names(), std::vector<std::string>{"Click1.2"});

    // A let through the collection objects: the old key stops, the new one works at once.
    auto open = c.Menus()->Item(Variant::string(u"File"))->MenuItems()->Item(Variant::string(u"open"));
    open->SetHotKey(u"Ctrl+P");
    ctrl('O');
    ctrl('P');
    EXPECT_EQ(log().names(), (std::vector<std::string>{"Click1.2", "Click1.2"}));

    // Disabled through a record reference: consumed, not raised, and no later item is tried.
    c.Menus()->Item(Variant::string(u"Edit"))->MenuItems()->Add(tsMenuCaption, u"Print", VFalse, VTrue, -1, -1, -1,
                                                                VFalse, u"", u"print", 0, Variant(), u"", u"", u"Ctrl+P");
    c.ItemRecord(1, 2).cMIEnabled = VFalse;
    ctrl('P');
    EXPECT_EQ(log().events.size(), 2u);
    EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), 'P'), 0);  // swallowed all the same

    // Removing the first owner hands the key to the next one in position order.
    c.Menus()->Remove(Variant::string(u"File"));
    ctrl('P');
    ASSERT_EQ(log().events.size(), 3u);
    EXPECT_EQ(log().events[2].menuKey, u"Edit");
    EXPECT_EQ(log().events[2].itemKey, u"print");

    c.ClearAll();
    ctrl('P');
    EXPECT_EQ(log().events.size(), 3u);
}

TEST_F(HotKeys, TwoControlsAreAskedInRegistrationOrderAndTheFirstMatchWins) {
    Velmora30& a = newControl();
    Velmora30& b = newControl();
    sampleMenus(b);
    auto items = a.Menus()->Add(u"A")->MenuItems();
    items->Add(tsMenuCaption, u"Other", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"x", 0, Variant(), u"", u"",
               u"Ctrl+Q");
    ctrl('S');
    EXPECT_TRUE(log(0).events.empty());
    EXPECT_EQ(log(1).names(), std::vector<std::string>{"Click3.2"});
    ctrl('Q');
    EXPECT_EQ(log(0).names(), std::vector<std::string>{"Click1.1"});
    EXPECT_EQ(log(1).events.size(), 1u);
}

}  // namespace
}  // namespace vm::test
