// Calls from inside the control's events with real input on the Wine desktop: the pointer's Down,
// Up and Click and the keyboard's Enter on "New", against the host calls that end or change what
// is being reported. Afterwards no level is up, no hook client is left beyond the control's own,
// and no event names an item the user did not act on.
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/host_fixture.h"

namespace vm::e2e {
namespace {

class Reentry : public HostedControl {};

TEST_F(Reentry, HostCallsFromInsideRealInputEventsLeaveNothingBehind) {
    struct Call {
        const char* name;
        std::function<void(const Event& e)> run;
        bool endsControl;
    } calls[] = {
        {"PopUpMenu again", [this](const Event&) { c().PopUpMenu(u"Edit", 3000, 3000); }, false},
        {"KillAllMenus", [this](const Event&) { c().KillAllMenus(); }, false},
        {"remove the reported item",
         [this](const Event& e) {
             c().Menus()->Item(Variant::integer(static_cast<std::int16_t>(e.menu)))->MenuItems()->Remove(
                 Variant::integer(static_cast<std::int16_t>(e.item)));
         }, false},
        {"remove the reported menu",
         [this](const Event& e) { c().Menus()->Remove(Variant::integer(static_cast<std::int16_t>(e.menu))); },
         false},
        {"Menus.Clear", [this](const Event&) { c().Menus()->Clear(); }, false},
        {"Terminate", [this](const Event&) { c().Terminate(); }, true},
        {"destroy the control", [this](const Event&) { destroyControl(); }, true},
    };
    struct Target {
        const char* name;
        const char* event;
        bool byKeyboard;
    } targets[] = {{"Down", "Down", false}, {"Up", "Up", false}, {"Click", "Click", false}, {"Enter", "Click", true}};
    for (const Target& t : targets) {
        for (const Call& call : calls) {
            const std::string label = std::string(t.name) + " / " + call.name;
            SCOPED_TRACE(label);
            newControl();
            sampleMenus();
            const Handle top = popUp(u"File", 150, 150);
            ASSERT_NE(top, 0);
            bool called = false;
            std::vector<Event> after;
            log.events.clear();
            log.onEvent = [&](const Event& e) {
                if (called) {
                    after.push_back(e);
                } else if (e.name == t.event && e.itemKey == u"new") {
                    called = true;
                    try {
                        call.run(e);
                    } catch (const AutomationError&) {
                    }
                }
            };
            if (t.byKeyboard) {
                input().TapKey(vk::VK_DOWN);
                input().TapKey(vk::VK_RETURN);
            } else {
                pointAtFileItem(top, 1);
                ASSERT_TRUE(input().WaitFor([&] { return level(top) && level(top)->m_CurItem == 1; }, kBound));
                input().PressButton(vk::VK_LBUTTON);
                input().ReleaseButton(vk::VK_LBUTTON);
            }
            // A menu popped up again from the click stays up, as it would from outside the handler.
            const bool showsAgain = std::string(call.name) == "PopUpMenu again";
            EXPECT_TRUE(input().WaitFor([&] { return called && (showsAgain || menuWindowsLoaded() == 0); }, kBound))
                << "the call never came, or a level stayed up";
            input().MoveMouse(kParked.x, kParked.y);
            p().ProcessPendingMessages();
            for (const Event& e : after)
                EXPECT_TRUE(e.itemKey == u"new" || e.itemKey.empty()) << e.name << " " << narrow(e.itemKey);
            log.onEvent = nullptr;
            if (hasControl()) c().KillAllMenus();
            EXPECT_EQ(menuWindowsLoaded(), 0u);
            EXPECT_EQ(hookClientCount(), hasControl() && !call.endsControl ? 1 : 0);
            if (hasControl() && !call.endsControl) {
                if (c().Menus()->Exists(Variant::string(u"Edit")) == VFalse)
                    c().Menus()->Add(u"Edit")->MenuItems()->Add(tsMenuCaption, u"Again");
                EXPECT_NE(popUp(u"Edit", 200, 200), 0) << "the control no longer shows menus";
                c().KillAllMenus();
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
