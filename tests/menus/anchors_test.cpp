// Where a child level opens, what is gone before a level is built, the order of a close-first
// click (menus closed and pending messages run before the host hears of it, and nothing raised
// for a control that was destroyed meanwhile), and the order in which Terminate lets go.
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Anchors = Menus;

TEST_F(Anchors, AChildLevelOpensBesideItsItemsBandTop) {
    // An even spacing (stored 3, S = 10) as well as the default one.
    for (std::int16_t stored : {std::int16_t{2}, std::int16_t{3}}) {
        SCOPED_TRACE(::testing::Message() << "stored spacing " << stored);
        Velmora30& c = newControl();
        c.m_MenuItemSpacing = static_cast<std::int16_t>(stored + 7);
        sampleMenus(c);
        const Handle top = popUp(c, u"File");
        ASSERT_NE(top, 0);
        auto parent = level(top);
        Rect pr, cr;
        desk.GetWindowRect(top, pr);
        const int recentTop = parent->ItemBandTop(4);

        // By the pointer: at the parent's width less 4, level with the item's band top.
        moveTo(top, 30, recentTop + 8);
        DoEvents();
        ASSERT_NE(parent->m_hWndChild, 0);
        desk.GetWindowRect(parent->m_hWndChild, cr);
        EXPECT_EQ(cr.left, pr.left + static_cast<int>(roundHalfEven(parent->ScaleWidth() - 4.0)));
        EXPECT_EQ(cr.top, pr.top + recentTop);

        // By the keyboard: Right opens it at the width less 6, at the same band top.
        parent->CloseChild();
        parent->m_CurItem = 4;
        input->TapKey(vk::VK_RIGHT);
        ASSERT_NE(parent->m_hWndChild, 0);
        desk.GetWindowRect(parent->m_hWndChild, cr);
        EXPECT_EQ(cr.left, pr.left + static_cast<int>(parent->ScaleWidth()) - 6);
        EXPECT_EQ(cr.top, pr.top + recentTop);
        c.HideMenus();
    }
}

TEST_F(Anchors, ATooltipIsGoneBeforeTheNextLevelIsBuilt) {
    Velmora30& c = newControl();
    sampleMenus(c);
    ASSERT_TRUE(c.ShowToolTip(u"tip", 50, 50));
    bool tipUpWhileBuilding = true;
    // The first window the new level creates is its own: by then the tooltip must be gone.
    auto factory = menuWindowFactory();
    menuWindowFactory() = [&]() -> std::shared_ptr<frmMenu> {
        tipUpWhileBuilding = static_cast<bool>(c.m_ToolTipForm);
        return factory();
    };
    ASSERT_NE(popUp(c, u"File"), 0);
    menuWindowFactory() = factory;
    EXPECT_FALSE(tipUpWhileBuilding);
}

// A level that tells when it unloads.
class WatchedLevel : public MenuLevel {
public:
    std::function<void()> onUnload;

protected:
    void OnUnload() override {
        if (onUnload) onUnload();
        MenuLevel::OnUnload();
    }
};

// A window of the host's that notes a posted message and may run a handler for it.
struct Mailbox {
    Mailbox(OffscreenPlatform& desk) {
        WindowDesc d;
        d.visible = false;
        d.rect = Rect{0, 0, 10, 10};
        d.proc = [this](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
            if (m == kMessage) {
                ++delivered;
                if (onMessage) onMessage();
            }
            return 0;
        };
        hwnd = desk.CreateWindowV(d);
    }
    static constexpr std::uint32_t kMessage = 0x0400 + 77;
    Handle hwnd = 0;
    int delivered = 0;
    std::function<void()> onMessage;
};

// Pops up "File" with levels that post a message to the box as they unload, so that the message
// is pending when the closing is done, and highlights its first item by the keyboard.
Handle popUpPostingOnUnload(Velmora30& c, Mailbox& box, OffscreenPlatform& desk, OffscreenDriver& input) {
    auto factory = menuWindowFactory();
    menuWindowFactory() = [&box, &desk]() -> std::shared_ptr<frmMenu> {
        auto l = std::make_shared<WatchedLevel>();
        l->onUnload = [&box, &desk] { desk.PostMessage(box.hwnd, Mailbox::kMessage, 0, 0); };
        return l;
    };
    c.PopUpMenu(u"File", 1500, 1500);
    DoEvents();
    menuWindowFactory() = factory;
    input.TapKey(vk::VK_DOWN);
    return c.m_OpenMenus.empty() ? 0 : c.m_OpenMenus.back();
}

TEST_F(Anchors, AClickRaisedAfterClosingLetsPendingMessagesRunFirstAndOnlyForALiveControl) {
    for (bool destroyMeanwhile : {false, true}) {
        SCOPED_TRACE(destroyMeanwhile ? "the host destroys the control meanwhile" : "the control lives");
        Velmora30& c = newControl();
        sampleMenus(c);
        Mailbox box(desk);
        const Handle top = popUpPostingOnUnload(c, box, desk, *input);
        ASSERT_EQ(level(top)->m_CurItem, 1);
        const std::size_t mine = controls.size() - 1;
        if (destroyMeanwhile) box.onMessage = [&] { controls.at(mine).control.reset(); };
        int deliveredAtClick = -1;
        std::size_t levelsAtClick = 99;
        log(mine).onEvent = [&](const Event& e) {
            if (e.name != "Click") return;
            deliveredAtClick = box.delivered;
            levelsAtClick = e.levelsLoaded;
        };
        input->TapKey(vk::VK_RETURN);  // the click routine: close first, then raise
        EXPECT_EQ(box.delivered, 1);
        EXPECT_EQ(menuWindowsLoaded(), 0u);
        if (destroyMeanwhile) {
            EXPECT_TRUE(log(mine).events.empty()) << "an event came from a control that had gone";
            continue;
        }
        EXPECT_EQ(log(mine).names(), std::vector<std::string>{"Click1.1"});
        EXPECT_EQ(deliveredAtClick, 1) << "the message posted while closing ran before the host's handler";
        EXPECT_EQ(levelsAtClick, 0u);
        c.Terminate();
    }
}

TEST_F(Anchors, TerminateUnloadsEveryLevelBeforeItLetsGoOfAnythingElse) {
    Velmora30& c = newControl();
    sampleMenus(c);
    const std::int32_t hWnd = c.m_hWnd;
    // What each level sees of the control when it unloads.
    struct Seen {
        bool font, store, tooltip, memDCs, property, hookClient;
    };
    std::vector<Seen> seen;
    auto factory = menuWindowFactory();
    menuWindowFactory() = [&]() -> std::shared_ptr<frmMenu> {
        auto l = std::make_shared<WatchedLevel>();
        l->onUnload = [&] {
            seen.push_back(Seen{c.DefaultMenuItemFont() != nullptr, c.MenuCount() > 0, c.m_ToolTipForm != nullptr,
                                c.m_MemDCMargins != nullptr,
                                subclassServer().GetWindowProperty(hWnd, u"Velmora30:ObjectPtr") != 0,
                                hookClientCount() > 0});
        };
        return l;
    };
    const Handle top = popUp(c, u"File");
    moveTo(top, 30, kRecentY);
    DoEvents();
    menuWindowFactory() = factory;
    ASSERT_EQ(menuWindowsLoaded(), 2u);
    ASSERT_TRUE(c.ShowToolTip(u"tip", 50, 50));

    c.Terminate();
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_TRUE(s.font);
        EXPECT_TRUE(s.store);
        EXPECT_TRUE(s.tooltip);
        EXPECT_TRUE(s.memDCs);
        EXPECT_TRUE(s.property);
        EXPECT_TRUE(s.hookClient);
    }
    // And then everything is released.
    EXPECT_FALSE(c.DefaultMenuItemFont());
    EXPECT_EQ(c.MenuCount(), 0);
    EXPECT_FALSE(c.m_ToolTipForm);
    EXPECT_FALSE(c.m_MemDCMargins);
    EXPECT_EQ(subclassServer().GetWindowProperty(hWnd, u"Velmora30:ObjectPtr"), 0);
    EXPECT_EQ(hookClientCount(), 0);
}

}  // namespace
}  // namespace vm::test
