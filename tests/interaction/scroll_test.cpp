// Levels taller than the screen (768 pixels high here): the scroll areas under a resting pointer
// on the virtual clock, the wheel, the keys, and everything that reads the rows as they are shown.
#include "fixture.h"

#include "presentation/scroll_arrows.h"

namespace vm::test {
namespace {

// Records where the level's rows stood when an event reached the control: a close-first click
// closes the level before the log sees it.
class ScrollControl : public TestControl {
public:
    using TestControl::TestControl;
    void RaiseMenuItemEvent(std::int16_t m, std::int16_t i, const std::u16string& name, std::int16_t button,
                            std::int16_t shift, float x, float y, bool closeFirst) override {
        firstRowAtEvent = -1;
        for (Form* f : loadedForms())
            if (auto* l = dynamic_cast<MenuLevel*>(f); l && l->scroller())
                firstRowAtEvent = static_cast<int>(l->scroller()->view().first);
        TestControl::RaiseMenuItemEvent(m, i, name, button, shift, x, y, closeFirst);
    }
    int firstRowAtEvent = -1;
};

class Scroll : public Interaction {
protected:
    void SetUp() override {
        Interaction::SetUp();
        c.reset();
        auto sc = std::make_unique<ScrollControl>(host);
        control = sc.get();
        c = std::move(sc);
        c->monitor.AttachHostMessages();
    }

    // n captions "Item k" with keys "ik"; a sub-menu item where sub says, opening "Sub".
    std::shared_ptr<MenuLevel> tall(int n, int sub = 0) {
        auto m = c->menu(u"Tall");
        for (int k = 1; k <= n; ++k) {
            const std::u16string num = u16(k);
            if (k == sub)
                c->item(m, u"i" + num, u"Sub " + num, tsSubMenu, u"Sub");
            else
                c->item(m, u"i" + num, u"Item " + num, tsMenuCaption, u"", u"", u"tip " + num);
        }
        auto s = c->menu(u"Sub");
        c->item(s, u"x", u"&Xylo");
        c->item(s, u"y", u"&Yam");
        return c->PopUpMenu(u"Tall", 1500, 3000);
    }
    static std::u16string u16(int k) {
        std::u16string s;
        for (char ch : std::to_string(k)) s += static_cast<char16_t>(ch);
        return s;
    }
    static std::size_t first(MenuLevel& l) { return l.scroller()->view().first; }
    static const LevelRow* shown(MenuLevel& l, int item) { return l.rows().find(static_cast<std::int16_t>(item)); }
    static int bottomAreaY(MenuLevel& l) { return l.ScaleHeight() - 4 - l.scroll_->areaHeight / 2; }
    // The item whose row holds the middle of the level.
    static int itemAtMiddle(MenuLevel& l) {
        const int y = l.ScaleHeight() / 2;
        for (const LevelRow& r : l.rows().rows)
            if (!r.separator && y >= r.top && y <= r.bottom) return r.item;
        return 0;
    }
    // Every colour in the area's rows, left to right, top to bottom.
    std::set<Color> areaColours(MenuLevel& l, bool top) {
        std::set<Color> out;
        const int a = l.scroll_->areaHeight, h = l.ScaleHeight() - 4;
        for (int y = top ? 1 : h - a; y <= (top ? a : h - 1); ++y)
            for (int x = 1; x < l.ScaleWidth() - 5; ++x) out.insert(desk.GetPixel(l.hDC(), x, y));
        return out;
    }
    ScrollControl* control = nullptr;
};

TEST_F(Scroll, ALevelThatFitsHasNoScrollAndTakesNoHomeOrEnd) {
    auto l = tall(30);
    ASSERT_TRUE(l);
    EXPECT_FALSE(l->scroller());
    EXPECT_FALSE(l->scroll_);
    input->TapKey(vk::VK_DOWN);
    input->TapKey(vk::VK_DOWN);
    EXPECT_EQ(l->m_CurItem, 2);
    EXPECT_FALSE(l->ProcessKey(vk::VK_END, false, false, false));
    EXPECT_FALSE(l->ProcessKey(vk::VK_HOME, false, false, false));
    EXPECT_EQ(l->m_CurItem, 2);
}

TEST_F(Scroll, TheLevelTakesTheScreensHeightFromItsTopAndShowsWholeRowsBetweenTheAreas) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    Rect rc;
    desk.GetWindowRect(l->hWnd(), rc);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.bottom, 768);
    const RowLayout& rows = l->rows();
    ASSERT_GT(rows.rows.size(), 20u);
    EXPECT_EQ(rows.rows.front().item, 1);
    EXPECT_EQ(rows.rows.front().top, l->scroll_->areaHeight + 1);
    EXPECT_LE(rows.rows.back().bottom, l->ScaleHeight() - 4 - l->scroll_->areaHeight - 1);
    // Rows keep their spacing: 22 pixels apart.
    EXPECT_EQ(rows.rows[1].top - rows.rows[0].top, 22);
    EXPECT_TRUE(l->scroller()->atStart());
    EXPECT_FALSE(l->scroller()->atEnd());
}

TEST_F(Scroll, ThePointerRestingOnAnAreaStepsOneRowPerIntervalUntilTheEnd) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    const std::set<Color> topAtStart = areaColours(*l, true), bottomAtStart = areaColours(*l, false);
    EXPECT_TRUE(topAtStart.count(resolveOleColor(kOleGrayText)));  // greyed: nothing above
    EXPECT_TRUE(bottomAtStart.count(rgb(0, 0, 0)));

    moveTo(*l, 40, bottomAreaY(*l));
    EXPECT_TRUE(l->scroller()->stepping());
    input->Advance(LevelScroll::kStepInterval - 1);
    EXPECT_EQ(first(*l), 0u);
    input->Advance(1);
    EXPECT_EQ(first(*l), 1u);
    EXPECT_EQ(l->rows().rows.front().item, 2);
    input->Advance(LevelScroll::kStepInterval * 3);
    EXPECT_EQ(first(*l), 4u);
    // To the end and no further; then the bottom arrow is the greyed one.
    input->Advance(LevelScroll::kStepInterval * 60);
    EXPECT_TRUE(l->scroller()->atEnd());
    EXPECT_EQ(l->rows().rows.back().item, 45);
    EXPECT_TRUE(areaColours(*l, false).count(resolveOleColor(kOleGrayText)));
    EXPECT_TRUE(areaColours(*l, true).count(rgb(0, 0, 0)));

    // Onto a row: the scroll stops there.
    const std::size_t atEnd = first(*l);
    moveTo(*l, 40, l->ScaleHeight() / 2);
    EXPECT_FALSE(l->scroller()->stepping());
    input->Advance(LevelScroll::kStepInterval * 5);
    EXPECT_EQ(first(*l), atEnd);

    // The top area scrolls back; leaving the level stops it too.
    moveTo(*l, 40, 3);
    input->Advance(LevelScroll::kStepInterval * 2);
    EXPECT_EQ(first(*l), atEnd - 2);
    input->MoveMouse(5, 5);  // on the host's desktop, left of the level
    input->Advance(LevelScroll::kStepInterval * 5);
    EXPECT_EQ(first(*l), atEnd - 2);
    EXPECT_TRUE(c->events.empty() || c->names().back().rfind("Move", 0) == 0);
}

// A click on a scroll arrow scrolls: one row at the press, one per interval while the button is
// held there, every level stays open and the host hears no press, release or click. At the end of
// its range the press does nothing at all.
TEST_F(Scroll, APressOnAnAreaScrollsWhileHeldAndChoosesNothing) {
    struct Case {
        const char* name;
        int scrolledBefore;  // rows scrolled before the press
        bool bottom;         // the bottom area, else the top
        int afterPress, afterHeld;
    } cases[] = {
        {"bottom, from the start", 0, true, 1, 3},
        {"top, scrolled down", 5, false, 4, 2},
        {"top, at the start", 0, false, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto l = tall(45, 2);
        ASSERT_TRUE(l && l->scroller());
        if (k.scrolledBefore) ASSERT_TRUE(l->scroller()->ScrollRows(k.scrolledBefore));
        moveTo(*l, 40, rowMid(1));
        const std::size_t before = c->events.size();
        moveTo(*l, 40, k.bottom ? bottomAreaY(*l) : 3);
        input->PressButton(vk::VK_LBUTTON);
        EXPECT_EQ(first(*l), static_cast<std::size_t>(k.afterPress));
        input->Advance(LevelScroll::kStepInterval * 2);
        EXPECT_EQ(first(*l), static_cast<std::size_t>(k.afterHeld));
        input->ReleaseButton(vk::VK_LBUTTON);
        DoEvents();
        EXPECT_EQ(levelCount(), 1u);
        EXPECT_EQ(c->events.size(), before) << "the press raised " << c->names().back();
        // The level still takes a plain click afterwards.
        const LevelRow* r = l->rows().rows.size() > 3 ? &l->rows().rows[3] : nullptr;
        ASSERT_TRUE(r);
        moveTo(*l, 40, (r->top + r->bottom) / 2);
        input->PressButton(vk::VK_LBUTTON);
        input->ReleaseButton(vk::VK_LBUTTON);
        DoEvents();
        ASSERT_FALSE(c->events.empty());
        EXPECT_EQ(c->events.back().name, "Click");
        EXPECT_EQ(c->events.back().item, r->item);
        EXPECT_EQ(levelCount(), 0u);
        c->events.clear();
        c->store.ClearMenus();
    }
}

TEST_F(Scroll, TheWheelScrollsThreeRowsANotchOnTheLevelOrThroughTheControlsWindow) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    moveTo(*l, 40, l->ScaleHeight() / 2);
    const int before = itemAtMiddle(*l);
    desk.SendMessage(l->hWnd(), msg::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(-120) << 16, 0);
    EXPECT_EQ(first(*l), 3u);
    EXPECT_EQ(itemAtMiddle(*l), before + 3);
    desk.SendMessage(c->hwnd, msg::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(-240 & 0xFFFF) << 16, 0);
    EXPECT_EQ(first(*l), 9u);
    desk.SendMessage(l->hWnd(), msg::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(120 * 5) << 16, 0);
    EXPECT_EQ(first(*l), 0u);
    // Through the control's window only while the pointer is on the level.
    input->MoveMouse(5, 5);
    desk.SendMessage(c->hwnd, msg::WM_MOUSEWHEEL, static_cast<std::uintptr_t>(-120 & 0xFFFF) << 16, 0);
    EXPECT_EQ(first(*l), 0u);
}

// A real wheel goes to the focused window, the host's: over a scrolling level it scrolls that level,
// elsewhere the host has it and the level stays.
TEST_F(Scroll, TheWheelTheFocusedHostGetsScrollsTheLevelUnderThePointer) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    ASSERT_EQ(desk.GetFocus(), host);
    std::vector<int> hostTurns;
    desk.AddMessageObserver(host, 1, [&](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t) {
        if (m == msg::WM_MOUSEWHEEL) hostTurns.push_back(static_cast<std::int16_t>((w >> 16) & 0xFFFF));
    });
    struct Turn {
        bool overLevel;
        int delta;
        std::size_t first;
    };
    const Turn turns[] = {{true, -120, 3}, {true, -360, 12}, {false, -120, 12}, {true, 240, 6},
                          {false, 120, 6}, {true, 120 * 5, 0}};
    std::vector<int> deltas;
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.delta);
        if (t.overLevel) moveTo(*l, 40, l->ScaleHeight() / 2);
        else input->MoveMouse(5, 5);  // on the desktop, left of the level
        deltas.push_back(t.delta);
        input->TurnWheel(t.delta);
        EXPECT_EQ(first(*l), t.first);
    }
    // The level hears the host's wheel after the host's own procedure: the host still has every turn.
    EXPECT_EQ(hostTurns, deltas);
    // Its highlight follows the rows now under the pointer.
    moveTo(*l, 40, l->ScaleHeight() / 2);
    EXPECT_EQ(l->m_CurItem, itemAtMiddle(*l));
    // With the host's messages let go, the level no longer hears the host's wheel.
    c->monitor.DetachHostMessages();
    input->TurnWheel(-120);
    EXPECT_EQ(first(*l), 0u);
    desk.RemoveMessageObserver(host, 1);
}

TEST_F(Scroll, KeysBringTheirItemIntoViewThroughTheWrapAndHomeAndEnd) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    struct Step {
        int key, item;
    };
    // Up with nothing highlighted takes the last item; Down wraps to the first; Home and End.
    const Step steps[] = {{vk::VK_UP, 45},  {vk::VK_DOWN, 1},  {vk::VK_UP, 45},  {vk::VK_UP, 44},
                          {vk::VK_HOME, 1}, {vk::VK_END, 45},  {vk::VK_HOME, 1}, {vk::VK_DOWN, 2}};
    for (const Step& s : steps) {
        input->TapKey(s.key);
        EXPECT_EQ(l->m_CurItem, s.item) << "key " << s.key;
        const LevelRow* r = shown(*l, s.item);
        ASSERT_TRUE(r) << "item " << s.item << " not shown";
        EXPECT_EQ(l->ItemBandTop(static_cast<std::int16_t>(s.item)), r->top);
    }
    // Down through every item: each one shown as it is highlighted, the rows moving one at a time.
    for (int k = 3; k <= 45; ++k) {
        const std::size_t was = first(*l);
        input->TapKey(vk::VK_DOWN);
        ASSERT_EQ(l->m_CurItem, k);
        ASSERT_TRUE(shown(*l, k)) << k;
        EXPECT_LE(first(*l) - was, 1u) << k;
    }
    EXPECT_TRUE(l->scroller()->atEnd());
    EXPECT_TRUE(c->events.empty());  // the keyboard raises no pointer events
    // The highlight is painted where the row is now: the highlight colour at the row's middle.
    const LevelRow* r = shown(*l, 45);
    EXPECT_EQ(desk.GetPixel(l->hDC(), 40, r->top + 1), HighlightFillColor(l->look().style, l->look().theme).color());
}

TEST_F(Scroll, AMnemonicBringsItsItemIntoViewBeforeItIsChosen) {
    auto m = c->menu(u"Tall");
    for (int k = 1; k <= 44; ++k) c->item(m, u"i" + u16(k), u"Item " + u16(k));
    c->item(m, u"z", u"&Zed");
    auto l = c->PopUpMenu(u"Tall", 1500, 3000);
    ASSERT_TRUE(l && l->scroller());
    input->TapKey('Z');
    ASSERT_EQ(c->names(), (std::vector<std::string>{"Click45"}));
    EXPECT_EQ(static_cast<std::size_t>(control->firstRowAtEvent), lastFirstRow(*l->scroll_));
}

TEST_F(Scroll, PointerHitsTheRowsAsShownAndEventsGiveThePointersScreenPlace) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    ASSERT_TRUE(l->scroller()->ScrollRows(7));
    const LevelRow* r = shown(*l, 10);
    ASSERT_TRUE(r);
    const int y = (r->top + r->bottom) / 2;
    EXPECT_EQ(l->ItemFromY(static_cast<float>(y)), 10);
    EXPECT_EQ(l->ItemFromY(3.0f), 0);  // the top area holds no item
    EXPECT_EQ(l->ItemFromY(static_cast<float>(bottomAreaY(*l))), 0);
    moveTo(*l, 40, y);
    EXPECT_EQ(l->m_CurItem, 10);
    Rect rc;
    desk.GetWindowRect(l->hWnd(), rc);
    input->PressButton(vk::VK_LBUTTON);
    input->ReleaseButton(vk::VK_LBUTTON);
    ASSERT_EQ(c->names(), (std::vector<std::string>{"Move10", "Down10", "Up10", "Click10"}));
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(c->events[k].x, (rc.left + 40) * 15.0f);
        EXPECT_EQ(c->events[k].y, (rc.top + y) * 15.0f);
    }
}

TEST_F(Scroll, AChildFromAScrolledRowOpensBesideThatRow) {
    auto l = tall(45, 40);
    ASSERT_TRUE(l && l->scroller());
    EXPECT_FALSE(shown(*l, 40));
    // Half way down, so that the child has room below its row.
    ASSERT_TRUE(l->scroller()->ScrollRows(20));
    const LevelRow* r = shown(*l, 40);
    ASSERT_TRUE(r);
    Rect parent;
    desk.GetWindowRect(l->hWnd(), parent);
    moveTo(*l, 40, (r->top + r->bottom) / 2);
    ASSERT_GT(l->m_hWndChild, 0);
    Rect child;
    desk.GetWindowRect(l->m_hWndChild, child);
    EXPECT_EQ(child.top, parent.top + r->top);
    EXPECT_EQ(child.left, parent.left + static_cast<int>(roundHalfEven(l->ScaleWidth() - 4.0)));

    // By the keyboard: the row is brought into view first and the child opens beside it.
    l->CloseChild();
    l->scroller()->ScrollRows(-40);
    input->MoveMouse(5, 5);
    input->Advance(20);
    for (int k = 0; k < 40; ++k) input->TapKey(vk::VK_DOWN);
    ASSERT_EQ(l->m_CurItem, 40);
    l->scroller()->ScrollRows(10);
    input->TapKey(vk::VK_RIGHT);
    ASSERT_GT(l->m_hWndChild, 0);
    r = shown(*l, 40);
    ASSERT_TRUE(r);
    desk.GetWindowRect(l->m_hWndChild, child);
    EXPECT_EQ(child.top, parent.top + r->top);
}

TEST_F(Scroll, AScreenReaderHearsTheShownPlacesAndWhichItemsAreScrolledOut) {
    auto l = tall(45);
    ASSERT_TRUE(l && l->scroller());
    auto face = desk.accessibleSource(l->hWnd());
    ASSERT_TRUE(face);
    EXPECT_EQ(face->childCount(), 45);
    l->scroller()->ScrollRows(5);
    Rect rc;
    desk.GetWindowRect(l->hWnd(), rc);
    AccessibleInfo six, one;
    ASSERT_TRUE(face->describe(6, six));
    EXPECT_EQ(six.location.top, rc.top + shown(*l, 6)->top);
    EXPECT_FALSE(six.state & acc::STATE_SYSTEM_OFFSCREEN);
    ASSERT_TRUE(face->describe(1, one));
    EXPECT_TRUE(one.state & acc::STATE_SYSTEM_OFFSCREEN);
    EXPECT_EQ(face->childAt(Point{rc.left + 40, rc.top + (shown(*l, 6)->top + shown(*l, 6)->bottom) / 2}), 6);
    EXPECT_EQ(face->childAt(Point{rc.left + 40, rc.top + 3}), acc::CHILDID_SELF);
}

// Each scroll of a few rows moves the pixels and draws what came in; a full repaint of the shown
// rows at the same place must then draw nothing new: not in the drawing with its highlight, not
// under the highlight (what moving it uncovers), not on the window.
TEST_F(Scroll, AScrollOfAFewRowsLeavesWhatAFullRepaintLeaves) {
    enum class Lit { None, Keyboard, Pointer };
    enum Step { Down = 1, Up = -1, NotchDown = 3, NotchUp = -3, KeyDown = 100, KeyUp = -100 };
    struct Case {
        const char* what;
        Lit lit;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"down one row and up one row, nothing lit", Lit::None, {Down, Up}},
        {"a notch down twice and back, the keyboard's item lit", Lit::Keyboard, {NotchDown, NotchDown, NotchUp, Up}},
        {"the keyboard walking below the shown rows", Lit::Keyboard,
         std::vector<Step>(40, KeyDown)},
        {"to the end of the range and back to its start, the pointer's row lit", Lit::Pointer,
         [] {
             std::vector<Step> s(30, Down);
             s.insert(s.end(), 30, Up);
             return s;
         }()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Separators, checks, disabled items, sub-menus and hot keys pass through the band.
        auto m = c->menu(u"Tall");
        for (int n = 1; n <= 50; ++n) {
            const std::u16string num = u16(n);
            if (n % 7 == 0) {
                c->item(m, u"s" + num, u"", tsMenuSeperator);
                continue;
            }
            const std::int16_t i = c->item(m, u"i" + num, u"Item " + num, n % 5 == 3 ? tsSubMenu : tsMenuCaption,
                                           n % 5 == 3 ? u"Sub" : u"", n % 4 == 1 ? u"Ctrl+" + num : u"", u"",
                                           n % 9 != 4);
            c->rec(m, i).cMIChecked = toVBool(n % 6 == 2);
        }
        c->item(c->menu(u"Sub"), u"x", u"&Xylo");
        input->MoveMouse(5, 5);  // on the desktop, left of where the level opens
        auto l = c->PopUpMenu(u"Tall", 1500, 3000);
        ASSERT_TRUE(l && l->scroller());
        const Handle h = l->hWnd();
        const int W = l->ScaleWidth(), H = l->ScaleHeight();
        if (k.lit == Lit::Keyboard) input->TapKey(vk::VK_DOWN);
        if (k.lit == Lit::Pointer) moveTo(*l, 40, (shown(*l, 4)->top + shown(*l, 4)->bottom) / 2);
        ASSERT_EQ(l->m_CurItem > 0, k.lit != Lit::None);
        auto image = [&] {
            std::vector<Color> px;
            desk.ReadPixels(l->hDC(), Rect{0, 0, W, H}, px);
            return px;
        };
        auto window = [&] {
            desk.UpdateWindow(h);
            std::vector<Color> px;
            const Handle dc = desk.GetDC(h);
            desk.ReadPixels(dc, Rect{0, 0, W, H}, px);
            desk.ReleaseDC(h, dc);
            return px;
        };
        int moves = 0;
        for (std::size_t n = 0; n < k.steps.size(); ++n) {
            SCOPED_TRACE(::testing::Message() << "step " << n << " from first row " << first(*l));
            const Step st = k.steps[n];
            const std::size_t was = first(*l);
            if (st == KeyDown || st == KeyUp)
                input->TapKey(st == KeyDown ? vk::VK_DOWN : vk::VK_UP);
            else
                l->scroller()->ScrollRows(st);
            if (first(*l) == was) continue;
            ++moves;
            // Only the highlight's band waits for the window: the rest came by moving and drawing.
            Rect pending;
            if (desk.GetUpdateRect(h, pending)) {
                ASSERT_NE(k.lit, Lit::None) << "something waits to be painted with nothing lit";
                EXPECT_LT(pending.height(), H / 4) << "the whole window waits: the rows were repainted";
            }
            const std::vector<Color> lit = image(), shownLit = window();
            l->EraseHighlight();
            const std::vector<Color> base = image(), shownBase = window();
            l->scroller()->Repaint();
            ASSERT_EQ(image(), lit);
            ASSERT_EQ(window(), shownLit);
            ASSERT_EQ(shownLit, lit);
            l->EraseHighlight();
            ASSERT_EQ(image(), base);
            ASSERT_EQ(window(), shownBase);
        }
        EXPECT_GE(moves, 2);
        if (k.lit == Lit::Pointer) EXPECT_TRUE(l->scroller()->atStart());
        input->TapKey(vk::VK_ESCAPE);
        ASSERT_EQ(levelCount(), 0u);
        c->store = MenuStore();
    }
}

TEST_F(Scroll, A120ItemLevelAndOneOf2000ShowAndScrollToTheirEnd) {
    for (int n : {120, 2000}) {
        auto l = tall(n);
        ASSERT_TRUE(l && l->scroller()) << n;
        EXPECT_TRUE(desk.IsWindowVisible(l->hWnd()));
        input->TapKey(vk::VK_END);
        EXPECT_EQ(l->m_CurItem, n);
        EXPECT_TRUE(l->scroller()->atEnd());
        EXPECT_EQ(l->rows().rows.back().item, n);
        input->TapKey(vk::VK_ESCAPE);
        EXPECT_EQ(levelCount(), 0u);
        c->store = MenuStore();
    }
}

}  // namespace
}  // namespace vm::test
