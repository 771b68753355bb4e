// Calls a host makes from inside the control's own events: every event the pointer and the keyboard
// raise, on a top level and on a child level, and the click of a hot key, against every call a
// handler makes (showing a menu again, closing, removing what is being reported, clearing,
// changing the look, ending or destroying the control, destroying the form it is sited on). Each
// works as it would outside the handler or fails with its own error; afterwards no level, hook or
// timer is left, and no event names an item the user did not act on.
#include <functional>
#include <string>
#include <vector>

#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Reentry = Menus;

// What is left of the control once the handler's call is over.
enum class After {
    Serves,    // it shows menus as before
    Ended,     // it is gone, or terminated
    FormGone,  // it lives on without its window: only its own hook client stays, until it goes
};

struct HostCall {
    const char* name;
    std::function<void(Velmora30& c, const Event& e)> run;
    After after = After::Serves;
};

void removeReported(Velmora30& c, const Event& e) {
    c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(e.menu)))->MenuItems()->Remove(
        Variant::integer(static_cast<std::int16_t>(e.item)));
}

enum class Input { Pointer, Enter, HotKey };

struct Target {
    const char* name;
    bool child;          // "One" in the "Recent" child level, else an item of the top level
    const char* event;   // the event whose handler makes the call
    Input input;         // the pointer on the item; Down then Enter; or Ctrl+O for "Open"
};

}  // namespace

class ReentryTable : public Menus {
protected:
    // The reported item and every event after the call, for one target and one call.
    void runCase(const Target& t, const HostCall& call) {
        const std::string label = std::string(t.name) + " / " + call.name;
        Velmora30& c = newControl();
        sampleMenus(c);
        const std::size_t timersBefore = desk.liveTimerCount();
        const std::size_t hooksBefore = desk.liveHookCount();
        const auto clientsBefore = hookClientCount();  // the control is one
        const Handle top = popUp(c, u"File");
        ASSERT_NE(top, 0) << label;
        Handle level = top;
        if (t.child) {
            moveTo(top, 30, kRecentY);
            DoEvents();
            level = this->level(top)->m_hWndChild;
            ASSERT_NE(level, 0) << label;
        }
        const std::u16string acted = t.child ? u"one" : t.input == Input::HotKey ? u"open" : u"new";
        bool called = false;
        std::vector<Event> after;
        log().events.clear();
        log().onEvent = [&](const Event& e) {
            if (called) {
                after.push_back(e);
                return;
            }
            if (e.name != t.event || e.itemKey != acted) return;
            called = true;
            try {
                call.run(c, e);
            } catch (const AutomationError&) {
                // a documented refusal is as good as the call working
            }
        };
        switch (t.input) {
            case Input::Enter:
                input->TapKey(vk::VK_DOWN);
                input->TapKey(vk::VK_RETURN);
                break;
            case Input::HotKey:
                input->KeyDown(vk::VK_CONTROL);
                input->TapKey('O');
                input->KeyUp(vk::VK_CONTROL);
                break;
            case Input::Pointer:
                clickAt(level, 30, kNewY);
                moveTo(level, 31, kNewY + 1);
                break;
        }
        DoEvents();
        input->Advance(5000);  // tooltips and tracking timers run out
        EXPECT_TRUE(called) << label;
        // Whatever came after the call names the acted item, or no item at all.
        for (const Event& e : after)
            EXPECT_TRUE(e.itemKey == acted || e.itemKey.empty())
                << label << ": " << e.name << " " << e.menu << "." << e.item << " " << narrow(e.itemKey);

        const bool alive = !controls.empty() && controls.back().control;
        if (alive) controls.back().control->KillAllMenus();
        EXPECT_EQ(menuWindowsLoaded(), 0u) << label;
        const bool served = alive && call.after == After::Serves;
        const bool listed = alive && call.after != After::Ended;
        EXPECT_EQ(desk.liveHookCount(), listed ? hooksBefore : 0u) << label;
        EXPECT_EQ(hookClientCount(), listed ? clientsBefore : 0) << label;
        if (alive) EXPECT_EQ(desk.liveTimerCount(), timersBefore) << label;
        if (served) {
            // The control still serves a popup, of a menu added again if the call removed it.
            Velmora30& still = *controls.back().control;
            if (still.Menus()->Exists(Variant::string(u"Edit")) == VFalse)
                still.Menus()->Add(u"Edit")->MenuItems()->Add(tsMenuCaption, u"Again");
            EXPECT_NE(popUp(still, u"Edit"), 0) << label;
            still.KillAllMenus();
        }
        log().onEvent = nullptr;
        controls.clear();
        EXPECT_EQ(desk.liveTimerCount(), 0u) << label << ": a timer outlived its control";
        EXPECT_EQ(desk.liveHookCount(), 0u) << label;
        EXPECT_EQ(hookClientCount(), 0) << label;
        if (!desk.IsWindow(host)) newHost();  // the next case's form
    }
};

TEST_F(ReentryTable, EveryEventAgainstEveryHostCallLeavesNothingBehind) {
    const HostCall calls[] = {
        {"PopUpMenu again", [](Velmora30& c, const Event&) { c.PopUpMenu(u"Edit", 3000, 3000); }},
        {"KillAllMenus", [](Velmora30& c, const Event&) { c.KillAllMenus(); }},
        {"HideMenus", [](Velmora30& c, const Event&) { c.HideMenus(); }},
        {"remove the reported item", [](Velmora30& c, const Event& e) { removeReported(c, e); }},
        {"remove the reported item's menu",
         [](Velmora30& c, const Event& e) { c.Menus()->Remove(Variant::integer(static_cast<std::int16_t>(e.menu))); }},
        {"remove File's Exit",  // File closes, and with it the Recent child where it is open
         [](Velmora30& c, const Event&) {
             c.Menus()->Item(Variant::string(u"File"))->MenuItems()->Remove(Variant::string(u"exit"));
             EXPECT_EQ(menuWindowsLoaded(), 0u);
         }},
        {"clear the reported menu's items",
         [](Velmora30& c, const Event& e) {
             c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(e.menu)))->MenuItems()->Clear();
         }},
        {"add items to the reported menu",  // the level shows on what it was built with
         [](Velmora30& c, const Event& e) {
             auto items = c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(e.menu)))->MenuItems();
             for (int k = 0; k < 3; ++k) items->Add(tsMenuCaption, u"Added");
         }},
        {"Menus.Clear", [](Velmora30& c, const Event&) { c.Menus()->Clear(); }},
        {"ClearAll", [](Velmora30& c, const Event&) { c.ClearAll(); }},
        {"change the look",
         [](Velmora30& c, const Event&) {
             c.SetTheme(1);
             c.SetMenuItemSpacing(6);
             c.SetDefaultMenuItemFont(std::make_shared<Font>(u"Tahoma", 14, true));
         }},
        {"Terminate", [](Velmora30& c, const Event&) { c.Terminate(); }, After::Ended},
        {"destroy the control",
         [this](Velmora30&, const Event&) { controls.back().control.reset(); }, After::Ended},
        {"destroy the form",
         [this](Velmora30&, const Event&) {
             EXPECT_TRUE(desk.DestroyWindow(host));
             EXPECT_EQ(menuWindowsLoaded(), 0u) << "the levels went with the control's window";
         },
         After::FormGone},
    };
    const Target targets[] = {
        {"top Move", false, "Move", Input::Pointer},   {"top Down", false, "Down", Input::Pointer},
        {"top Up", false, "Up", Input::Pointer},       {"top Click", false, "Click", Input::Pointer},
        {"child Move", true, "Move", Input::Pointer},  {"child Down", true, "Down", Input::Pointer},
        {"child Up", true, "Up", Input::Pointer},      {"child Click", true, "Click", Input::Pointer},
        {"top Enter", false, "Click", Input::Enter},   {"hot key", false, "Click", Input::HotKey},
    };
    for (const Target& t : targets)
        for (const HostCall& call : calls) runCase(t, call);
}

// Removing the pressed item from its MouseDown handler: the level that showed it closes at once,
// so the release reports nothing about the item that moved into its place.
TEST_F(Reentry, RemovingThePressedItemClosesItsLevelBeforeTheRelease) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    log().onEvent = [&](const Event& e) {
        if (e.name == "Down") removeReported(c, e);
    };
    clickAt(top, 30, kNewY);
    EXPECT_EQ(log().names(), (std::vector<std::string>{"Move1.1", "Down1.1"}));
    EXPECT_FALSE(desk.IsWindow(top));
    EXPECT_TRUE(c.m_OpenMenus.empty());
    EXPECT_EQ(c.Menus()->Item(Variant::integer(1))->MenuItems()->Item(Variant::integer(1))->Key(), u"open");
}

// Removing a sub-menu item while its child shows closes the child with its parent's menu, and a
// click in the child's old place reports nothing of another menu.
TEST_F(Reentry, RemovingFromAShownParentMenuClosesItAndItsChild) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);
    DoEvents();
    const Handle child = level(top)->m_hWndChild;
    ASSERT_NE(child, 0);
    Rect childRect;
    desk.GetWindowRect(child, childRect);
    c.Menus()->Item(Variant::string(u"File"))->MenuItems()->Remove(Variant::string(u"recent"));
    EXPECT_FALSE(desk.IsWindow(top));
    EXPECT_FALSE(desk.IsWindow(child));
    EXPECT_EQ(menuWindowsLoaded(), 0u);
    log().events.clear();
    input->MoveMouse(childRect.left + 30, childRect.top + kNewY);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    for (const Event& e : log().events) EXPECT_EQ(e.item, 0) << e.name;
}

// A removal from a menu that is not shown leaves the shown levels alone; removing a menu closes
// the levels of the menus after it, whose positions move.
TEST_F(Reentry, OnlyTheLevelsOfChangedOrMovedMenusClose) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const Handle file = popUp(c, u"File");
    c.Menus()->Item(Variant::string(u"Edit"))->MenuItems()->Remove(Variant::integer(1));
    EXPECT_TRUE(desk.IsWindowVisible(file));
    c.Menus()->Remove(Variant::string(u"Edit"));  // menu 3, after the shown one
    EXPECT_TRUE(desk.IsWindowVisible(file));
    const Handle recent = popUp(c, u"Recent");
    ASSERT_NE(recent, 0);
    c.Menus()->Remove(Variant::string(u"File"));  // "Recent" moves from 2 to 1
    EXPECT_FALSE(desk.IsWindow(recent));
    EXPECT_EQ(menuWindowsLoaded(), 0u);
}

// A removal closes only the removing control's levels: another control's level of the same menu
// position stays on the screen.
TEST_F(Reentry, ARemovalLeavesAnotherControlsLevelsOpen) {
    Velmora30& a = newControl();
    Velmora30& b = newControl();
    sampleMenus(a);
    sampleMenus(b);
    const Handle fromB = popUp(b, u"File", 400, 100);
    const Handle fromA = popUp(a, u"File", 100, 100);
    ASSERT_NE(fromA, 0);
    ASSERT_NE(fromB, 0);
    a.Menus()->Item(Variant::string(u"File"))->MenuItems()->Remove(Variant::integer(1));
    EXPECT_FALSE(desk.IsWindow(fromA));
    EXPECT_TRUE(desk.IsWindowVisible(fromB));
    EXPECT_EQ(b.m_OpenMenus.size(), 1u);
}

}  // namespace vm::test
