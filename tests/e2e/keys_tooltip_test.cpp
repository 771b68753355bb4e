// Real keys into the real control: Down and Enter choose an item of an open menu, Ctrl+S fires
// its item with no menu open and only while the host is active; and the tooltip's delays on the
// real clock.
#include <algorithm>
#include <functional>

#include "tests/e2e/host_fixture.h"
#include "tests/e2e/sys_colours.h"

namespace vm::e2e {
namespace {

using Keys = HostedControl;

TEST_F(Keys, DownAndEnterChooseAnItem) {
    sampleMenus();
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);
    log.watched = {top};
    const Rect r = rectOf(top);
    const std::vector<int> band = fileBands(top);
    const Color fill = HighlightFillColor(c().VisualStyle(), c().Theme()).color();

    input().TapKey(vk::VK_DOWN);  // the first item
    input().TapKey(vk::VK_DOWN);  // then Open
    ASSERT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == 2; }, kBound));
    EXPECT_TRUE(input().WaitFor([&] { return screenPixel(p(), r.left + 3, r.top + band[1] + 1) == fill; }, kBound))
        << "Open is not highlighted on the screen";
    EXPECT_NE(screenPixel(p(), r.left + 3, r.top + band[0] + 1), fill);

    input().TapKey(vk::VK_RETURN);
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound)) << "Enter chose nothing";
    EXPECT_EQ(log.names(), std::vector<std::string>{"Click1.2"});
    EXPECT_EQ(log.events[0].itemKey, u"open");
    EXPECT_EQ(log.events[0].windowsAlive, 0u);
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    for (int k : {vk::VK_DOWN, vk::VK_RETURN})
        EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), k), 0) << "the level takes key " << k;
}

TEST_F(Keys, DownPastTheLastItemWrapsToTheFirstSkippingTheSeparator) {
    sampleMenus();
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);
    struct Step {
        int key, want;
    } steps[] = {{vk::VK_UP, 5}, {vk::VK_UP, 4}, {vk::VK_UP, 2}, {vk::VK_DOWN, 4}, {vk::VK_DOWN, 5}, {vk::VK_DOWN, 1}};
    for (const Step& s : steps) {
        input().TapKey(s.key);
        EXPECT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == s.want; }, kBound))
            << "after key " << s.key << " the current item is " << level(top)->m_CurItem << ", not " << s.want;
    }
}

// A handler that turns the keyboard to a window of its own (a dialog it runs modally, or one it
// leaves focused) gets every key typed there: the key that chose the item once more and another
// one, on each path that raises MenuItemClick from a key.
TEST_F(Keys, AClickHandlerThatTakesTheFocusReceivesEveryKeyTypedAfterwards) {
    sampleMenus();
    std::vector<int> dialogKeys;
    const Handle dialog = topLevel(Rect{620, 420, 900, 700}, u"dialog", dialogKeys);
    enum class Path { HotKey, Mnemonic, Enter };
    struct Case {
        const char* name;
        Path path;
        int sameKey;
        bool modal;  // the keys come while the handler runs, else after it returned
    } cases[] = {
        {"Ctrl+S, modal", Path::HotKey, 'S', true},        {"Ctrl+S, focus moved", Path::HotKey, 'S', false},
        {"mnemonic N, modal", Path::Mnemonic, 'N', true},  {"mnemonic N, focus moved", Path::Mnemonic, 'N', false},
        {"Enter, modal", Path::Enter, vk::VK_RETURN, true}, {"Enter, focus moved", Path::Enter, vk::VK_RETURN, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(activate(host));
        dialogKeys.clear();
        hostKeys.clear();
        log.events.clear();
        const std::vector<int> typed{k.sameKey, 'Q'};
        bool typedInside = false, dialogActive = false, handled = false;
        log.onEvent = [&](const Event& e) {
            if (e.name != "Click" || handled) return;
            handled = true;
            // The user lets go of the keys that chose the item while the handler brings its window up.
            input().KeyUp(k.sameKey);
            if (k.path == Path::HotKey) input().KeyUp(vk::VK_CONTROL);
            dialogActive = activate(dialog);
            if (!k.modal) return;
            for (int key : typed) input().TapKey(key);
            typedInside = input().WaitFor([&] { return dialogKeys.size() >= typed.size(); }, kBound);
        };
        if (k.path == Path::HotKey) {
            ctrl('S');
        } else {
            ASSERT_NE(popUp(u"File", 150, 150), 0);
            if (k.path == Path::Enter) input().TapKey(vk::VK_DOWN);  // New
            input().TapKey(k.path == Path::Enter ? vk::VK_RETURN : 'N');
        }
        ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") == 1; }, kBound)) << "nothing was chosen";
        EXPECT_EQ(log.names(), std::vector<std::string>{k.path == Path::HotKey ? "Click3.2" : "Click1.1"});
        EXPECT_TRUE(dialogActive) << "the handler's window never took the focus";
        if (k.modal) {
            EXPECT_TRUE(typedInside) << "the dialog got " << dialogKeys.size() << " of 2 keys";
        } else {
            ASSERT_EQ(p().GetFocus(), dialog);
            for (int key : typed) input().TapKey(key);
            input().WaitFor([&] { return dialogKeys.size() >= typed.size(); }, kBound);
        }
        input().Advance(50);  // a stray second delivery would arrive here
        EXPECT_EQ(dialogKeys, typed);
        for (int key : typed) EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), key), 0) << "the host got " << key;
        EXPECT_EQ(log.count("Click"), 1u);
        EXPECT_EQ(menuWindowsLoaded(), 0u);
    }
}

TEST_F(Keys, CtrlSFiresItsItemWithNoMenuOpenOnlyWhileTheHostIsActive) {
    sampleMenus();
    ASSERT_EQ(menuWindowsLoaded(), 0u);
    ctrl('S');
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") == 1; }, kBound)) << "Ctrl+S did nothing";
    EXPECT_EQ(log.names(), std::vector<std::string>{"Click3.2"});
    EXPECT_EQ(log.events[0].menuKey, u"Edit");
    EXPECT_EQ(log.events[0].itemKey, u"save");
    EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), 'S'), 0) << "the hot key is swallowed";

    input().TapKey('S');  // without Ctrl the key is the host's
    ASSERT_TRUE(input().WaitFor([&] { return std::count(hostKeys.begin(), hostKeys.end(), 'S') == 1; }, kBound));
    EXPECT_EQ(log.events.size(), 1u);

    const Handle other = topLevel(Rect{620, 420, 900, 700}, u"other", otherKeys);
    ASSERT_TRUE(activate(other));
    ASSERT_FALSE(c().IsHostActive());
    ctrl('S');
    // The key passed the hook untouched: the active window got it and nothing fired.
    ASSERT_TRUE(input().WaitFor([&] { return std::count(otherKeys.begin(), otherKeys.end(), 'S') == 1; }, kBound))
        << "Ctrl+S was swallowed while another window was active";
    EXPECT_EQ(log.events.size(), 1u);

    ASSERT_TRUE(activate(host));
    ctrl('S');
    EXPECT_TRUE(input().WaitFor([&] { return log.count("Click") == 2; }, kBound)) << "the host is active again";
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

// Only modifiers held now count. A Ctrl or Shift pressed and let go while the host had no control
// (nothing asked for its state since) sends the next key neither to the hot keys nor spoils a
// mnemonic; held, the same modifier does both. (Wine keeps "went down since the last query" for
// the left and right keys only, not for VK_CONTROL and VK_SHIFT themselves, so there the earlier
// press leaves no trace to misread; Windows keeps it for both.)
TEST_F(Keys, AModifierPressedEarlierButNotHeldMisroutesNoKey) {
    struct Case {
        const char* name;
        int modifier;
        bool held;  // down around the key, else pressed and let go before the control came
        int key;
        bool levelTakes;  // Down highlights New, N chooses it; else the key passes to the host
    } cases[] = {
        {"Ctrl earlier, Down", vk::VK_CONTROL, false, vk::VK_DOWN, true},
        {"Ctrl earlier, N", vk::VK_CONTROL, false, 'N', true},
        {"Shift earlier, N", vk::VK_SHIFT, false, 'N', true},
        {"Ctrl held, Down", vk::VK_CONTROL, true, vk::VK_DOWN, false},
        {"Ctrl held, N", vk::VK_CONTROL, true, 'N', false},
        {"Shift held, N", vk::VK_SHIFT, true, 'N', false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        destroyControl();
        ASSERT_EQ(hookClientCount(), 0) << "a hook client would have asked for the modifier";
        if (!k.held) input().TapKey(k.modifier);
        newControl();
        sampleMenus();
        const Handle top = popUp(u"File", 150, 150);
        ASSERT_NE(top, 0);
        hostKeys.clear();
        log.events.clear();
        if (k.held) input().KeyDown(k.modifier);
        input().TapKey(k.key);
        if (k.held) input().KeyUp(k.modifier);
        const bool down = k.key == vk::VK_DOWN;
        if (k.levelTakes) {
            EXPECT_TRUE(input().WaitFor([&] { return down ? level(top)->m_CurItem == 1 : log.count("Click") > 0; }, kBound))
                << "the level did not take the key";
        } else {
            EXPECT_TRUE(input().WaitFor([&] { return std::count(hostKeys.begin(), hostKeys.end(), k.key) > 0; }, kBound))
                << "the key never reached the host";
        }
        input().Advance(30);
        EXPECT_EQ(log.names(), k.levelTakes && !down ? std::vector<std::string>{"Click1.1"} : std::vector<std::string>{});
        if (down) {
            auto l = level(top);
            ASSERT_TRUE(l) << "Down closed the menu";
            EXPECT_EQ(l->m_CurItem, k.levelTakes ? 1 : -1);
        }
        EXPECT_EQ(std::count(hostKeys.begin(), hostKeys.end(), k.key), k.levelTakes ? 0 : 1);
        c().HideMenus();
        EXPECT_EQ(menuWindowsLoaded(), 0u);
    }
}

using ToolTips = HostedControl;

// The tooltip shows once the pre-delay and one display tick (25 ms) have passed and goes when
// the post-delay has passed after that. Only lower bounds are checked: a loaded machine may be
// late, never early.
TEST_F(ToolTips, ATooltipAppearsAfterThePreDelayAndGoesAfterThePostDelay) {
    sampleMenus();
    constexpr std::uint32_t pre = 300, post = 600;
    const Color back = rgb(10, 200, 30);
    c().SetToolTipPreTime(pre);
    c().SetToolTipPostTime(post);
    c().SetToolTipBackColor(back);
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);

    const std::uint32_t t0 = p().GetTickCount();
    pointAtFileItem(top, 2);  // Open, "Opens a file"
    Point cursor;
    ASSERT_TRUE(p().GetCursorPos(cursor));
    EXPECT_FALSE(c().m_ToolTipForm) << "no tooltip before the pre-delay";
    ASSERT_TRUE(input().WaitFor([&] { return c().m_ToolTipForm && p().IsWindowVisible(c().m_ToolTipForm->hWnd()); },
                                pre + kBound))
        << "no tooltip";
    const std::uint32_t shown = p().GetTickCount();
    EXPECT_GE(shown - t0, pre + 25);
    const Handle tip = c().m_ToolTipForm->hWnd();
    auto* tipForm = dynamic_cast<frmToolTip*>(c().m_ToolTipForm.get());
    ASSERT_NE(tipForm, nullptr);
    EXPECT_EQ(tipForm->txtToolTip.Caption(), u"Opens a file");

    // On the screen: at the cursor's x, one tooltip height below it, in the control's colour.
    const Rect tr = rectOf(tip);
    EXPECT_EQ(tr.left, cursor.x);
    EXPECT_EQ(tr.top, cursor.y + tr.height());
    EXPECT_TRUE(input().WaitFor([&] { return screenPixel(p(), tr.left + 3, tr.top + 3) == back; }, kBound))
        << "screen shows " << hex(screenPixel(p(), tr.left + 3, tr.top + 3));
    EXPECT_EQ(p().GetActiveWindow(), host);

    ASSERT_TRUE(input().WaitFor([&] { return !p().IsWindow(tip); }, post + kBound)) << "the tooltip stayed";
    const std::uint32_t gone = p().GetTickCount();
    EXPECT_GE(gone - t0, pre + 25 + post);
    EXPECT_FALSE(c().m_ToolTipForm);
    EXPECT_TRUE(p().IsWindow(top)) << "the tooltip goes, the menu stays";
}

TEST_F(ToolTips, LeavingTheItemBeforeThePreDelayShowsNone) {
    sampleMenus();
    c().SetToolTipPreTime(400);
    c().SetToolTipPostTime(600);
    const Handle top = popUp(u"File", 150, 150);
    ASSERT_NE(top, 0);
    pointAtFileItem(top, 2);
    input().MoveMouse(kParked.x, kParked.y);  // off the level: leave tracking cancels the tip
    ASSERT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == -1; }, kBound));
    // Back on Open: its tip waits a whole pre-delay counted from the return, not from the first visit.
    const std::uint32_t back = p().GetTickCount();
    pointAtFileItem(top, 2, 31);
    ASSERT_TRUE(input().WaitFor([&] { return static_cast<bool>(c().m_ToolTipForm); }, 400 + kBound));
    EXPECT_GE(p().GetTickCount() - back, 400u + 25u) << "the first visit's timer was not cancelled";
}

// A dark tooltip colour of the user's scheme (set as a scheme does, with SetSysColors): the text
// comes from the same source as the background, so it is not left black on black.
TEST_F(ToolTips, OnADarkSystemTooltipColourTheTextIsTheSystemsToo) {
    const ScopedSysColours dark({{COLOR_INFOBK, rgb(0, 0, 0)}, {COLOR_INFOTEXT, rgb(255, 255, 255)}});
    ASSERT_TRUE(dark.ok());

    ASSERT_TRUE(c().ShowToolTip(u"Opens a file", 300, 300));
    const Handle tip = c().m_ToolTipForm->hWnd();
    const Rect tr = rectOf(tip);
    ASSERT_TRUE(input().WaitFor([&] { return screenPixel(p(), tr.left + 3, tr.top + 3) == rgb(0, 0, 0); }, kBound))
        << "the tooltip is not on the system's tooltip colour";
    int light = 0;
    for (int y = tr.top + 4; y < tr.bottom - 8; ++y)
        for (int x = tr.left + 6; x < tr.right - 10; ++x) {
            const Color k = screenPixel(p(), x, y);
            if (redOf(k) + greenOf(k) + blueOf(k) > 3 * 128) ++light;
        }
    EXPECT_GT(light, 20) << "the text is dark on the dark tooltip";
    c().ClearToolTip();
}

// Each way the host closes the menus takes the tooltip off the screen, long before its
// post-delay would: the host's calls, a removal from the shown menu, and the control's end.
TEST_F(ToolTips, EveryPathThatClosesTheMenusTakesTheTooltipAlong) {
    struct Case {
        const char* name;
        std::function<void()> close;
    } cases[] = {
        {"HideMenus", [&] { c().HideMenus(); }},
        {"ClearAll", [&] { c().ClearAll(); }},
        {"removing the item under the tooltip",
         [&] { c().Menus()->Item(Variant::string(u"File"))->MenuItems()->Remove(Variant::string(u"open")); }},
        {"removing the shown menu", [&] { c().Menus()->Remove(Variant::string(u"File")); }},
        {"the control's end", [&] { destroyControl(); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        if (!hasControl()) newControl();
        c().ClearAll();
        sampleMenus();
        c().SetToolTipPreTime(100);
        c().SetToolTipPostTime(30000);
        input().MoveMouse(kParked.x, kParked.y);
        const Handle top = popUp(u"File", 150, 150);
        ASSERT_NE(top, 0);
        pointAtFileItem(top, 2);
        ASSERT_TRUE(input().WaitFor([&] { return c().m_ToolTipForm && p().IsWindowVisible(c().m_ToolTipForm->hWnd()); },
                                    100 + kBound))
            << "no tooltip";
        const Handle tip = c().m_ToolTipForm->hWnd();

        k.close();
        EXPECT_TRUE(input().WaitFor([&] { return !p().IsWindow(top) && !p().IsWindow(tip); }, kBound))
            << "the menu " << (p().IsWindow(top) ? "stayed" : "went") << ", the tooltip "
            << (p().IsWindow(tip) ? "stayed" : "went");
        EXPECT_EQ(menuWindowsLoaded(), 0u);
    }
}

}  // namespace
}  // namespace vm::e2e
