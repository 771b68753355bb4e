// Levels taller than the screen on the real desktop, driven with real input: a 45-item level fits
// between the screen's top and bottom edges, and every item is reached and chosen by pointer and
// by key; a 120-item level shows and scrolls.
#include <set>

#include "tests/e2e/host_fixture.h"

namespace vm::e2e {
namespace {

class Scroll : public HostedControl {
protected:
    // A menu "Tall" of n captions "Item k".
    void tall(int n) {
        auto items = c().Menus()->Add(u"Tall")->MenuItems();
        for (int k = 1; k <= n; ++k) {
            std::u16string caption = u"Item ";
            for (char ch : std::to_string(k)) caption += static_cast<char16_t>(ch);
            items->Add(tsMenuCaption, caption);
        }
    }
    // Pops "Tall" up at y: a scrolling level from the screen's top edge to its bottom; 0 when not.
    Handle popUpOnTheWholeScreen(int y) {
        const Handle h = popUp(u"Tall", 150, y);
        if (!h) return 0;
        const Rect r = rectOf(h);
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.bottom, p().ScreenHeight());
        return level(h)->scroller() ? h : 0;
    }
    static const LevelRow* shown(Handle h, int item) { return level(h)->rows().find(static_cast<std::int16_t>(item)); }
    // The pointer on the middle of the item's row as it is now shown.
    void pointAtRow(Handle h, int item) {
        const LevelRow* r = shown(h, item);
        ASSERT_TRUE(r) << "item " << item << " is not shown";
        pointAt(h, 40, (r->top + r->bottom) / 2);
    }
    // Rests the pointer on the bottom scroll area until the item is shown.
    bool scrollDownTo(Handle h, int item) {
        if (shown(h, item)) return true;
        auto l = level(h);
        pointAt(h, 40, l->ScaleHeight() - 4 - l->scroll_->areaHeight / 2);
        if (!input().WaitFor([&] { return shown(h, item) != nullptr; }, kBound)) return false;
        // Off the area, so that the rows stand still before the pointer goes to one of them.
        pointAt(h, 40, l->ScaleHeight() / 2);
        return input().WaitFor([&] { return !l->scroller()->stepping(); }, kBound) && shown(h, item);
    }
    void chosen(int item) {
        ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") == 1; }, kBound)) << "item " << item;
        EXPECT_EQ(log.events.back().item, item);
        EXPECT_EQ(menuWindowsLoaded(), 0u);
        log.events.clear();
    }
};

// Items chosen from a fresh level each: the first rows, those at the first screenful's end and
// just past it, and the last ones.
const int kChosen[] = {1, 2, 33, 34, 44, 45};

TEST_F(Scroll, A45ItemLevelFitsTheScreenAndEveryItemIsReachedAndChosenByPointer) {
    tall(45);
    const Handle h = popUpOnTheWholeScreen(150);
    ASSERT_NE(h, 0);
    for (int k = 1; k <= 45; ++k) {
        ASSERT_TRUE(scrollDownTo(h, k)) << "item " << k << " never scrolled into view";
        pointAtRow(h, k);
        ASSERT_TRUE(input().WaitFor([&] { return level(h)->m_CurItem == k; }, kBound)) << "item " << k;
    }
    EXPECT_TRUE(level(h)->scroller()->atEnd());
    EXPECT_TRUE(waitPainted(h)) << "the scrolled rows are not what the screen shows";
    std::set<int> moved;
    for (const Event& e : log.events)
        if (e.name == "Move") moved.insert(e.item);
    EXPECT_EQ(moved.size(), 45u);
    EXPECT_EQ(*moved.begin(), 1);
    EXPECT_EQ(*moved.rbegin(), 45);
    log.events.clear();
    input().TapKey(vk::VK_ESCAPE);

    for (int k : kChosen) {
        SCOPED_TRACE(k);
        const Handle t = popUp(u"Tall", 150, 150);
        ASSERT_NE(t, 0);
        ASSERT_TRUE(scrollDownTo(t, k));
        pointAtRow(t, k);
        ASSERT_TRUE(input().WaitFor([&] { return level(t)->m_CurItem == k; }, kBound));
        input().PressButton(vk::VK_LBUTTON);
        input().ReleaseButton(vk::VK_LBUTTON);
        chosen(k);
    }
}

TEST_F(Scroll, A45ItemLevelHasEveryItemReachedAndChosenByKey) {
    tall(45);
    const Handle h = popUp(u"Tall", 150, 150);
    ASSERT_NE(h, 0);
    // Down through every item and once more round to the first; Up wraps back to the last.
    for (int k = 1; k <= 46; ++k) {
        input().TapKey(vk::VK_DOWN);
        const int want = k <= 45 ? k : 1;
        ASSERT_TRUE(input().WaitFor([&] { return level(h)->m_CurItem == want; }, kBound)) << k;
        EXPECT_TRUE(shown(h, want)) << want;
    }
    input().TapKey(vk::VK_UP);
    ASSERT_TRUE(input().WaitFor([&] { return level(h)->m_CurItem == 45; }, kBound));
    EXPECT_TRUE(shown(h, 45));
    EXPECT_TRUE(waitPainted(h));
    input().TapKey(vk::VK_ESCAPE);
    EXPECT_TRUE(hostKeys.empty());

    for (int k : kChosen) {
        SCOPED_TRACE(k);
        ASSERT_NE(popUp(u"Tall", 150, 150), 0);
        if (k > 40) {
            input().TapKey(vk::VK_END);
            for (int n = 45; n > k; --n) input().TapKey(vk::VK_UP);
        } else {
            for (int n = 0; n < k; ++n) input().TapKey(vk::VK_DOWN);
        }
        input().TapKey(vk::VK_RETURN);
        chosen(k);
    }
    EXPECT_TRUE(hostKeys.empty());
}

TEST_F(Scroll, A120ItemLevelShowsAndScrolls) {
    tall(120);
    const Handle h = popUpOnTheWholeScreen(400);
    ASSERT_NE(h, 0);
    auto l = level(h);
    ASSERT_TRUE(l && l->scroller());
    // Resting on the bottom area moves the rows, and the screen follows.
    pointAt(h, 40, l->ScaleHeight() - 4 - l->scroll_->areaHeight / 2);
    ASSERT_TRUE(input().WaitFor([&] { return l->scroller()->view().first >= 3; }, kBound));
    pointAt(h, 40, l->ScaleHeight() / 2);
    EXPECT_TRUE(waitPainted(h));
    input().TapKey(vk::VK_END);
    ASSERT_TRUE(input().WaitFor([&] { return l->m_CurItem == 120; }, kBound));
    EXPECT_TRUE(l->scroller()->atEnd());
    EXPECT_TRUE(waitPainted(h));
    pointAtRow(h, 118);
    ASSERT_TRUE(input().WaitFor([&] { return l->m_CurItem == 118; }, kBound));
    input().PressButton(vk::VK_LBUTTON);
    input().ReleaseButton(vk::VK_LBUTTON);
    chosen(118);
}

// Real wheel turns with the focus on the host: over a scrolling level they scroll that level
// (Wine hands them to the window under the pointer; a system that gives them to the focus window
// has the host monitor pass them on), away from the level the host has them as before.
TEST_F(Scroll, TheWheelOverA120ItemLevelScrollsItAndOverTheHostReachesTheHost) {
    tall(120);
    const Handle h = popUpOnTheWholeScreen(400);
    ASSERT_NE(h, 0);
    auto l = level(h);
    ASSERT_EQ(p().GetFocus(), host);
    pointAtRow(h, 10);
    input().TurnWheel(-120);
    ASSERT_TRUE(input().WaitFor([&] { return l->scroller()->view().first == LevelScroll::kRowsPerNotch; }, kBound));
    input().TurnWheel(-240);
    ASSERT_TRUE(input().WaitFor([&] { return l->scroller()->view().first == 3 * LevelScroll::kRowsPerNotch; }, kBound));
    input().TurnWheel(120);
    ASSERT_TRUE(input().WaitFor([&] { return l->scroller()->view().first == 2 * LevelScroll::kRowsPerNotch; }, kBound));
    EXPECT_TRUE(waitPainted(h));
    // The rows under the pointer are the scrolled ones.
    pointAtRow(h, 20);
    ASSERT_TRUE(input().WaitFor([&] { return l->m_CurItem == 20; }, kBound));

    // Over the host, off the level: the level stays where it is and the host gets the turn.
    const Rect r = rectOf(h), hr = rectOf(host);
    ASSERT_TRUE(hr.right > r.right + 20) << "the host must show beside the level";
    input().MoveMouse(r.right + 10, hr.top + 200);
    const std::size_t before = wheels.size();
    input().TurnWheel(-120);
    ASSERT_TRUE(input().WaitFor([&] { return wheels.size() == before + 1; }, kBound));
    EXPECT_EQ(wheels.back(), host);
    EXPECT_EQ(l->scroller()->view().first, 2 * LevelScroll::kRowsPerNotch);
}

}  // namespace
}  // namespace vm::e2e
