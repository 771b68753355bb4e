// What a screen reader is told about open levels (the accessibility face each level registers
// with the platform), and when: the popup's start once it is on the screen, the focus once the
// highlight is painted, the end once its face is gone. A listener on the desktop runs inside each
// announcement, as a client's callback would, and checks the state it announces is in place.
#include "interaction/level_accessible.h"
#include "tests/interaction/fixture.h"

namespace vm::test {
namespace {

using Ev = OffscreenPlatform::WinEvent;

class Accessibility : public Interaction {
protected:
    std::shared_ptr<AccessibleSource> face(const MenuLevel& l) {
        return desk.accessibleSource(const_cast<MenuLevel&>(l).hWnd());
    }
    AccessibleInfo info(AccessibleSource& s, int child) {
        AccessibleInfo i;
        EXPECT_TRUE(s.describe(child, i)) << "child " << child;
        return i;
    }
    // Every item kind: captions with and without mnemonic, a hot key, a tooltip, checked,
    // disabled, invisible, a separator and a submenu.
    std::shared_ptr<MenuLevel> everyKind() {
        auto m = c->menu(u"K");
        c->item(m, u"open", u"&Open", tsMenuCaption, u"", u"Ctrl+O", u"Opens a file");
        c->item(m, u"quit", u"Save && &Quit");
        c->item(m, u"sep", u"", tsMenuSeperator);
        c->item(m, u"gone", u"&Hidden");
        c->item(m, u"off", u"&Disabled", tsMenuCaption, u"", u"", u"", false);
        c->item(m, u"sub", u"&More", tsSubMenu, u"More");
        c->rec(m, 2).cMIChecked = VTrue;
        c->rec(m, 4).cMIVisible = VFalse;
        auto more = c->menu(u"More");
        c->item(more, u"x", u"&Xylo");
        return c->PopUpMenu(u"K", 1500, 1500);
    }
};

constexpr std::uint32_t kItemStates = acc::STATE_SYSTEM_FOCUSABLE;

TEST_F(Accessibility, EachItemKindReportsRoleNameKeysAndStates) {
    auto l = everyKind();
    ASSERT_TRUE(l);
    auto s = face(*l);
    ASSERT_TRUE(s);
    ASSERT_EQ(s->childCount(), 5);  // the invisible item is no child

    struct Want {
        std::uint32_t role;
        std::u16string name, shortcut, description, action;
        std::uint32_t state;
    };
    const Want want[] = {
        {acc::ROLE_SYSTEM_MENUITEM, u"Open\tCtrl+O", u"O", u"Opens a file", u"Execute", kItemStates},
        // The first mark doubles, so the caption has no mnemonic: none to report, as no key works.
        {acc::ROLE_SYSTEM_MENUITEM, u"Save & Quit", u"", u"", u"Execute", kItemStates | acc::STATE_SYSTEM_CHECKED},
        {acc::ROLE_SYSTEM_SEPARATOR, u"", u"", u"", u"", 0},
        {acc::ROLE_SYSTEM_MENUITEM, u"Disabled", u"D", u"", u"Execute", kItemStates | acc::STATE_SYSTEM_UNAVAILABLE},
        {acc::ROLE_SYSTEM_MENUITEM, u"More", u"M", u"", u"Execute", kItemStates | acc::STATE_SYSTEM_HASPOPUP},
    };
    for (int n = 1; n <= 5; ++n) {
        const AccessibleInfo i = info(*s, n);
        const Want& w = want[n - 1];
        EXPECT_EQ(i.role, w.role) << n;
        EXPECT_EQ(i.name, w.name) << n;
        EXPECT_EQ(i.keyboardShortcut, w.shortcut) << n;
        EXPECT_EQ(i.description, w.description) << n;
        EXPECT_EQ(i.defaultAction, w.action) << n;
        EXPECT_EQ(i.state, w.state) << n;
    }
    const AccessibleInfo self = info(*s, acc::CHILDID_SELF);
    EXPECT_EQ(self.role, acc::ROLE_SYSTEM_MENUPOPUP);
    Rect win;
    desk.GetWindowRect(l->hWnd(), win);
    EXPECT_EQ(self.location, win);
    AccessibleInfo none;
    EXPECT_FALSE(s->describe(6, none));
    EXPECT_FALSE(s->describe(-1, none));
}

TEST_F(Accessibility, LocationsAreTheRowsOnTheScreenAndHitTestingFollowsThem) {
    auto l = basic();  // at (100, 100): A, B, separator, C, submenu
    ASSERT_TRUE(l);
    auto s = face(*l);
    ASSERT_TRUE(s);
    Rect win;
    desk.GetWindowRect(l->hWnd(), win);
    // Band tops 2, 24, (separator 46..48), 49, 71; rows 22 apart.
    const int tops[] = {2, 24, 46, 49, 71}, bottoms[] = {24, 46, 49, 71, 93};
    for (int n = 1; n <= 5; ++n) {
        const Rect r = info(*s, n).location;
        EXPECT_EQ(r, (Rect{win.left, win.top + tops[n - 1], win.right, win.top + bottoms[n - 1]})) << n;
        EXPECT_EQ(s->childAt({win.left + 30, win.top + tops[n - 1]}), n) << n;
        EXPECT_EQ(s->childAt({win.right - 1, win.top + bottoms[n - 1] - 1}), n) << n;
    }
    EXPECT_EQ(s->childAt({win.left + 30, win.top}), acc::CHILDID_SELF);  // the margin above the rows
    EXPECT_EQ(s->childAt({win.left - 1, win.top + 30}), -1);
    // A row's location is where the pointer highlights that item.
    const int captions[] = {1, 2, 4};
    for (int n : captions) {
        const Rect r = info(*s, n).location;
        input->MoveMouse(r.left + 30, (r.top + r.bottom) / 2);
        EXPECT_EQ(s->focusedChild(), n);
        EXPECT_TRUE(info(*s, n).state & acc::STATE_SYSTEM_FOCUSED) << n;
    }
}

TEST_F(Accessibility, TheThreeEventsComeOnceTheirStateIsInPlace) {
    std::vector<std::string> seen;
    Handle shown = 0;
    desk.setWinEventListener([&](const Ev& e) {
        if (e.event == acc::EVENT_SYSTEM_MENUPOPUPSTART) shown = e.hwnd;
        auto src = desk.accessibleSource(e.hwnd);
        if (e.event == acc::EVENT_SYSTEM_MENUPOPUPSTART) {
            seen.push_back("start");
            EXPECT_TRUE(desk.IsWindowVisible(e.hwnd));
            ASSERT_TRUE(src);
            EXPECT_EQ(src->childCount(), 5);
        } else if (e.event == acc::EVENT_OBJECT_FOCUS) {
            seen.push_back("focus" + std::to_string(e.idChild));
            ASSERT_TRUE(src);
            EXPECT_EQ(src->focusedChild(), e.idChild);
            AccessibleInfo i;
            ASSERT_TRUE(src->describe(e.idChild, i));
            EXPECT_EQ(i.state & (acc::STATE_SYSTEM_FOCUSED | acc::STATE_SYSTEM_HOTTRACKED),
                      acc::STATE_SYSTEM_FOCUSED | acc::STATE_SYSTEM_HOTTRACKED);
        } else if (e.event == acc::EVENT_SYSTEM_MENUPOPUPEND) {
            seen.push_back("end");
            // On the control's window, which outlives the level; the level's face is gone already.
            EXPECT_EQ(e.hwnd, c->hwnd);
            EXPECT_FALSE(desk.accessibleSource(shown));
        }
        EXPECT_EQ(e.idObject, acc::OBJID_CLIENT);
    });
    auto l = basic();
    ASSERT_TRUE(l);
    const Handle h = l->hWnd();
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_UP);
    moveTo(*l, 30, 60);  // C, by the pointer
    moveTo(*l, 40, 61);  // still C: no second announcement
    c->CloseMenus();
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "focus1", "focus2", "focus1", "focus4", "end"}));
    for (const Ev& e : desk.winEvents())
        EXPECT_EQ(e.hwnd, e.event == acc::EVENT_SYSTEM_MENUPOPUPEND ? c->hwnd : h);
}

TEST_F(Accessibility, AChildLevelIsAPopupOfItsOwnAndTheParentKeepsItsFocusedItem) {
    auto l = basic();
    ASSERT_TRUE(l);
    desk.clearWinEvents();
    moveTo(*l, 30, 82);  // the submenu row
    const Handle child = l->m_hWndChild;
    ASSERT_GT(child, 0);
    const std::vector<Ev> want{{acc::EVENT_OBJECT_FOCUS, l->hWnd(), acc::OBJID_CLIENT, 5},
                               {acc::EVENT_SYSTEM_MENUPOPUPSTART, child, acc::OBJID_CLIENT, acc::CHILDID_SELF}};
    EXPECT_EQ(desk.winEvents(), want);
    auto s = desk.accessibleSource(child);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->childCount(), 2);
    EXPECT_EQ(info(*s, 1).name, u"Xylo");
    EXPECT_EQ(s->focusedChild(), 0);
    EXPECT_EQ(face(*l)->focusedChild(), 5);
    // Its parent's row stays highlighted while the pointer is on the child: no new focus there.
    desk.clearWinEvents();
    Rect cr;
    desk.GetWindowRect(child, cr);
    input->MoveMouse(cr.left + 20, cr.top + 13);
    EXPECT_EQ(desk.winEvents(), (std::vector<Ev>{{acc::EVENT_OBJECT_FOCUS, child, acc::OBJID_CLIENT, 1}}));
}

TEST_F(Accessibility, ALevelNeverShownAnnouncesNoEnd) {
    auto l = basic();
    ASSERT_TRUE(l);
    desk.ShowWindow(l->hWnd(), sw::SW_HIDE);
    desk.clearWinEvents();
    c->CloseMenus();
    EXPECT_TRUE(desk.winEvents().empty());
}

TEST_F(Accessibility, TheDefaultActionChoosesTheItemAsEnterWould) {
    auto l = everyKind();
    ASSERT_TRUE(l);
    auto s = face(*l);
    EXPECT_FALSE(s->doDefaultAction(3));  // separator
    EXPECT_FALSE(s->doDefaultAction(4));  // disabled
    EXPECT_FALSE(s->doDefaultAction(acc::CHILDID_SELF));
    EXPECT_FALSE(s->doDefaultAction(9));
    EXPECT_TRUE(c->events.empty());
    EXPECT_TRUE(s->doDefaultAction(1));
    EXPECT_EQ(c->names(), (std::vector<std::string>{"Click1"}));
    EXPECT_EQ(levelCount(), 0u);  // chosen: the menus closed first, as Enter closes them
}

TEST_F(Accessibility, AFaceKeptAfterItsLevelClosedAnswersGone) {
    auto l = basic();
    ASSERT_TRUE(l);
    const Handle h = l->hWnd();
    auto s = face(*l);
    ASSERT_TRUE(s);
    l.reset();
    c->CloseMenus();
    EXPECT_FALSE(desk.accessibleSource(h));
    EXPECT_EQ(s->childCount(), -1);
    AccessibleInfo i;
    EXPECT_FALSE(s->describe(0, i));
    EXPECT_FALSE(s->describe(1, i));
    EXPECT_EQ(s->childAt({110, 110}), -1);
    EXPECT_EQ(s->focusedChild(), -1);
    EXPECT_FALSE(s->doDefaultAction(1));
    EXPECT_TRUE(c->events.empty());
}

TEST(CaptionWithoutMnemonic, DropsMarksAndKeepsDoubledOnes) {
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"&File", u"File"},     {u"E&xit", u"Exit"}, {u"Save && &Quit", u"Save & Quit"},
        {u"&&", u"&"},           {u"a&", u"a"},       {u"", u""},
        {u"No marks", u"No marks"},
    };
    for (const auto& [caption, spoken] : cases) EXPECT_EQ(CaptionWithoutMnemonic(caption), spoken);
}

}  // namespace
}  // namespace vm::test
