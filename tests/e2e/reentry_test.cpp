// Calls from inside the control's events with real input on the Wine desktop: the pointer's Move,
// Down, Up and Click on "New" and on "One" of the Recent child, the keyboard's Enter and the hot
// key Ctrl+O, against every host call a handler makes (showing a menu again, closing, removing or
// clearing what is being reported, changing the look, ending or destroying the control,
// destroying the form). Afterwards no level is up, no hook client is left beyond the control's
// own, the host keeps the activation, and no event names an item the user did not act on.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "tests/e2e/host_fixture.h"

namespace vm::e2e {
namespace {

class Reentry : public HostedControl {};

// What is left of the control once the handler's call is over.
enum class After {
    Serves,    // it shows menus as before
    Ended,     // it is gone, or terminated
    FormGone,  // it lives on without its window: only its own hook client stays, until it goes
};

enum class Input { Pointer, Enter, HotKey };

TEST_F(Reentry, HostCallsFromInsideRealInputEventsLeaveNothingBehind) {
    auto reportedItems = [this](const Event& e) {
        return c().Menus()->Item(Variant::integer(static_cast<std::int16_t>(e.menu)))->MenuItems();
    };
    struct Call {
        const char* name;
        std::function<void(const Event& e)> run;
        After after;
    } calls[] = {
        // Edit opens away from the levels and from the pointer, which rests on the acted item.
        {"PopUpMenu again",
         [this](const Event&) {
             c().PopUpMenu(u"Edit", static_cast<float>(20 * p().TwipsPerPixelX()),
                           static_cast<float>(560 * p().TwipsPerPixelY()));
         },
         After::Serves},
        {"KillAllMenus", [this](const Event&) { c().KillAllMenus(); }, After::Serves},
        {"HideMenus", [this](const Event&) { c().HideMenus(); }, After::Serves},
        {"remove the reported item",
         [&](const Event& e) { reportedItems(e)->Remove(Variant::integer(static_cast<std::int16_t>(e.item))); },
         After::Serves},
        {"remove the reported menu",
         [this](const Event& e) { c().Menus()->Remove(Variant::integer(static_cast<std::int16_t>(e.menu))); },
         After::Serves},
        {"clear the reported menu's items", [&](const Event& e) { reportedItems(e)->Clear(); }, After::Serves},
        {"Menus.Clear", [this](const Event&) { c().Menus()->Clear(); }, After::Serves},
        {"ClearAll", [this](const Event&) { c().ClearAll(); }, After::Serves},
        {"change the look",
         [this](const Event&) {
             c().SetTheme(XPSilver);
             c().SetMenuItemSpacing(4);
             c().SetDefaultMenuItemFont(std::make_shared<Font>(u"Tahoma", 14, true));
         },
         After::Serves},
        {"Terminate", [this](const Event&) { c().Terminate(); }, After::Ended},
        {"destroy the control", [this](const Event&) { destroyControl(); }, After::Ended},
        {"destroy the form", [this](const Event&) { EXPECT_TRUE(p().DestroyWindow(host)); }, After::FormGone},
    };
    struct Target {
        const char* name;
        const char* event;
        bool child;  // "One" in the Recent child, else an item of File
        Input input;
    } targets[] = {
        {"Move", "Move", false, Input::Pointer},       {"Down", "Down", false, Input::Pointer},
        {"Up", "Up", false, Input::Pointer},           {"Click", "Click", false, Input::Pointer},
        {"child Move", "Move", true, Input::Pointer},  {"child Down", "Down", true, Input::Pointer},
        {"child Up", "Up", true, Input::Pointer},      {"child Click", "Click", true, Input::Pointer},
        {"Enter", "Click", false, Input::Enter},       {"hot key", "Click", false, Input::HotKey},
    };
    for (const Target& t : targets) {
        for (const Call& call : calls) {
            const std::string label = std::string(t.name) + " / " + call.name;
            SCOPED_TRACE(label);
            newControl();
            sampleMenus();
            const std::int32_t clientsBefore = hookClientCount();  // the control is one
            Handle top = 0, level = 0;
            if (t.child) {
                std::tie(top, level) = fileWithChild();
                ASSERT_NE(level, 0);
            } else {
                top = level = popUp(u"File", 150, 150);
            }
            ASSERT_NE(top, 0);
            const std::u16string acted = t.child ? u"one" : t.input == Input::HotKey ? u"open" : u"new";
            bool called = false;
            std::vector<Event> after;
            log.events.clear();
            log.onEvent = [&](const Event& e) {
                if (called) {
                    after.push_back(e);
                } else if (e.name == t.event && e.itemKey == acted) {
                    called = true;
                    try {
                        call.run(e);
                    } catch (const AutomationError&) {
                        // a documented refusal is as good as the call working
                    }
                }
            };
            switch (t.input) {
                case Input::Enter:
                    input().TapKey(vk::VK_DOWN);
                    input().TapKey(vk::VK_RETURN);
                    break;
                case Input::HotKey:
                    ctrl('O');
                    break;
                case Input::Pointer: {
                    // The first row of either level: New of File, One of Recent.
                    const int ht = MeasureLineHeight(HostedControl::level(level)->hDC());
                    pointAt(level, 30, bandTops(ht, {false})[0] + 5 + ht / 2);
                    ASSERT_TRUE(input().WaitFor(
                        [&] { return called || (HostedControl::level(level) && HostedControl::level(level)->m_CurItem == 1); },
                        kBound));
                    if (!called) {
                        input().PressButton(vk::VK_LBUTTON);
                        input().ReleaseButton(vk::VK_LBUTTON);
                    }
                    break;
                }
            }
            EXPECT_TRUE(input().WaitFor([&] { return called; }, kBound)) << "the call never came";
            input().Advance(100);  // the rest of the press, if its level stayed
            // A click closes every level before its handler runs; a menu popped up again from the
            // handler stays up, as it would from outside it. (A hot key's click closes nothing.)
            const bool showsAgain = std::string(call.name) == "PopUpMenu again";
            if (std::string(t.event) == "Click" && t.input != Input::HotKey)
                EXPECT_EQ(menuWindowsLoaded(), showsAgain ? 1u : 0u) << "a level stayed up";
            input().MoveMouse(kParked.x, kParked.y);
            p().ProcessPendingMessages();
            for (const Event& e : after)
                EXPECT_TRUE(e.itemKey == acted || e.itemKey.empty()) << e.name << " " << narrow(e.itemKey);
            log.onEvent = nullptr;
            if (hasControl()) c().KillAllMenus();
            EXPECT_EQ(menuWindowsLoaded(), 0u);
            const bool listed = hasControl() && call.after != After::Ended;
            EXPECT_EQ(hookClientCount(), listed ? clientsBefore : 0);
            if (hasControl() && call.after == After::Serves) {
                if (c().Menus()->Exists(Variant::string(u"Edit")) == VFalse)
                    c().Menus()->Add(u"Edit")->MenuItems()->Add(tsMenuCaption, u"Again");
                EXPECT_NE(popUp(u"Edit", 200, 200), 0) << "the control no longer shows menus";
                c().KillAllMenus();
            }
            if (call.after == After::FormGone) {
                destroyControl();
                EXPECT_EQ(hookClientCount(), 0);
                EXPECT_EQ(keyboardHook(), 0);
                host = topLevel(Rect{100, 100, 560, 460}, u"host", hostKeys);  // the next case's form
                ASSERT_TRUE(activate(host));
            }
            EXPECT_EQ(p().GetActiveWindow(), host);
        }
    }
    destroyControl();
    EXPECT_EQ(hookClientCount(), 0);
    EXPECT_EQ(keyboardHook(), 0);
}

}  // namespace
}  // namespace vm::e2e
