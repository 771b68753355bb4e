// Start-up and tear-down: the window property and its token, design mode, the shared per-thread
// state of two controls, and what Terminate leaves behind.
#include "runtime/property_bag.h"
#include "runtime/subclass_server.h"
#include "runtime/tokens.h"
#include "presentation/text.h"
#include "tests/control/control_fixture.h"
#include "tests/support/hook_view.h"

namespace vm {
namespace {

using test::ControlTest;
using test::raisedBy;

using Lifecycle = ControlTest;

// Follows a control from construction to Terminate or destruction and compares the window
// property, the token table, the hook clients and the control's own fields at each stage. The
// window property holds a number, the token, and the token table turns it back into the control.
// Tests start with newControl when InitProperties has to have run, and with createdControl when
// construction alone is wanted. The token table and the hook registry are shared by controls, so
// handles and tokens are noted before a control goes and looked up afterwards.
std::int32_t propertyOf(Velmora30& c) {
    return subclassServer().GetWindowProperty(c.hWnd(), Velmora30::kObjectPtrProperty);
}

TEST_F(Lifecycle, UserModePublishesALiveTokenAndJoinsTheHookRegistry) {
    Velmora30& c = newControl();
    std::int32_t token = propertyOf(c);
    EXPECT_NE(token, 0);
    EXPECT_EQ(token, c.Token());
    EXPECT_EQ(tokenTable<Velmora30>().resolve(token), &c);
    EXPECT_EQ(Velmora30::FromWindow(c.hWnd()), &c);
    // The counts are asserted because the lines below index the first client.
    ASSERT_EQ(hookClientCount(), 1);
    ASSERT_EQ(hookClients().size(), 1u);
    EXPECT_EQ(hookClients()[0].token, token);
    EXPECT_EQ(hookClients()[0].window, c.hWnd());
    EXPECT_EQ(hookClients()[0].kind, hookkind::Control);
    EXPECT_NE(keyboardHook(), 0);
    EXPECT_TRUE(c.m_MemDCMargins && c.m_MemDCArrows);
}

TEST_F(Lifecycle, DesignModeHasNoPropertyNoHookEntryAndAfterInitPropertiesNoMemoryDCs) {
    // Has to be set before newControl, which already runs InitProperties.
    site->userMode = false;
    Velmora30& c = newControl();
    EXPECT_EQ(propertyOf(c), 0);
    EXPECT_EQ(Velmora30::FromWindow(c.hWnd()), nullptr);
    EXPECT_EQ(hookClientCount(), 0);
    EXPECT_EQ(keyboardHook(), 0);
    EXPECT_FALSE(c.m_MemDCMargins);
    EXPECT_FALSE(c.m_MemDCArrows);
    EXPECT_EQ(c.HotKeyConstant(17), u"Ctrl");  // the key names are built in design mode too
    // Nothing was published here, so Terminate has no property or hook entry to remove and must
    // still raise nothing.
    EXPECT_EQ(raisedBy([&] { c.Terminate(); }).number, 0);
}

TEST_F(Lifecycle, DesignModeAfterReadPropertiesStillHasItsMemoryDCsAndBitmaps) {
    site->userMode = false;
    // Construction only: ReadProperties takes the place of InitProperties here, and on this path
    // the memory DCs stay in design mode.
    Velmora30& c = createdControl();
    MemoryPropertyBag bag;
    c.ReadProperties(bag);
    EXPECT_EQ(propertyOf(c), 0);
    ASSERT_TRUE(c.m_MemDCMargins && c.m_MemDCArrows);
    // The bitmaps were loaded into them.
    EXPECT_EQ(c.m_MemDCMargins->Width(), 24);
    EXPECT_EQ(c.m_MemDCMargins->Height(), 41);
    EXPECT_EQ(c.m_MemDCArrows->Width(), 192);
    EXPECT_EQ(c.m_MemDCArrows->Height(), 16);
}

TEST_F(Lifecycle, TerminateReleasesEverything) {
    Velmora30& c = newControl();
    auto menus = c.Menus();
    menus->Add()->MenuItems()->Add(tsMenuCaption, u"x");
    // Two entries put in directly, so that a list emptied by Terminate differs from one that was
    // never filled.
    c.m_OpenMenus = {11, 12};
    // The local pointer keeps the form alive after the control drops its own, so that wasUnloaded
    // can still be asked.
    auto tip = std::make_shared<frmToolTip>();
    tip->Load();
    c.m_ToolTipForm = tip;
    // Token and host window are noted while the control is published; the checks below need the
    // old values.
    std::int32_t token = c.Token();
    Handle h = c.Host().hWnd();

    c.Terminate();
    EXPECT_TRUE(c.Terminated());
    EXPECT_EQ(p().GetProp(h, Velmora30::kObjectPtrProperty), 0);
    EXPECT_EQ(tokenTable<Velmora30>().resolve(token), nullptr);
    EXPECT_EQ(Velmora30::FromWindow(c.hWnd()), nullptr);
    EXPECT_EQ(hookClientCount(), 0);
    EXPECT_EQ(keyboardHook(), 0);
    EXPECT_EQ(c.MenuCount(), 0);
    EXPECT_TRUE(c.m_OpenMenus.empty());
    EXPECT_EQ(c.m_OpenMenuCount(), 0);
    EXPECT_FALSE(c.m_ToolTipForm);
    EXPECT_TRUE(tip->wasUnloaded());
    EXPECT_FALSE(c.m_DefaultMenuItemFont);
    EXPECT_FALSE(c.m_MemDCMargins);
    EXPECT_FALSE(c.m_MemDCArrows);
    // The collection outlives the release because the test holds it, but using it now raises 364.
    EXPECT_EQ(raisedBy([&] { menus->Count(); }).number, 364);
}

TEST_F(Lifecycle, TwoControlsShareTheKeyNamesAndTheHook) {
    Velmora30& a = newControl();
    // Changes a name after the first control built the table. If the second control built it
    // again, this change would be lost.
    a.SetHotKeyConstant(13, u"Return");
    Handle hook = keyboardHook();
    ASSERT_NE(hook, 0);

    Velmora30& b = newControl();  // finds the table built: the change stays
    EXPECT_EQ(b.HotKeyConstant(13), u"Return");
    EXPECT_EQ(keyboardHook(), hook);
    EXPECT_EQ(hookClientCount(), 2);
    EXPECT_NE(a.Token(), b.Token());

    a.Terminate();
    // Terminate takes away only the control's own entry. The hook stays while a client is left:
    // the count goes 2, 1, 0 and the handle becomes 0 with the last one.
    EXPECT_EQ(keyboardHook(), hook);
    EXPECT_EQ(hookClientCount(), 1);
    EXPECT_EQ(hookClients()[0].token, b.Token());
    EXPECT_EQ(Velmora30::FromWindow(b.hWnd()), &b);
    b.Terminate();
    EXPECT_EQ(keyboardHook(), 0);
    EXPECT_EQ(hookClientCount(), 0);
}

TEST_F(Lifecycle, DestroyingWithoutTerminateStillReleasesTheTokenAndTheHookEntry) {
    Velmora30& c = newControl();
    std::int32_t token = c.Token();
    Handle h = c.Host().hWnd();
    // Deletes the control, so the reference c must not be used after this line.
    destroy(c);
    EXPECT_FALSE(p().IsWindow(h));
    EXPECT_EQ(tokenTable<Velmora30>().resolve(token), nullptr);
    EXPECT_EQ(hookClientCount(), 0);
}

TEST_F(Lifecycle, InitializeTakesTheScreenMetrics) {
    Velmora30& c = createdControl();
    // The field has 16 bits: the expected value is rounded first and then narrowed, as a cast
    // alone would cut off the fraction.
    EXPECT_EQ(c.m_TwipsPerPixelX, static_cast<std::int16_t>(roundHalfEven(p().TwipsPerPixelX())));
    EXPECT_EQ(c.m_TwipsPerPixelY, static_cast<std::int16_t>(roundHalfEven(p().TwipsPerPixelY())));
    EXPECT_EQ(UseWideText(), p().GetVersionEx().platformId > 1);
    // Before InitProperties nothing is published.
    EXPECT_EQ(c.m_hWnd, 0);
    EXPECT_EQ(Velmora30::FromWindow(c.hWnd()), nullptr);
}

TEST_F(Lifecycle, TheHostWindowComesFromTheParentObject) {
    WindowDesc frame;
    // Builds a chain of three windows: frame, client inside it, and child form inside the client.
    frame.captioned = true;
    frame.toolWindow = false;
    frame.rect = Rect{0, 0, 300, 200};
    Handle frameWnd = p().CreateWindowV(frame);
    WindowDesc client;
    client.kind = WindowDesc::Kind::Child;
    client.parent = frameWnd;
    client.rect = Rect{0, 0, 300, 200};
    Handle clientWnd = p().CreateWindowV(client);
    WindowDesc child = client;
    child.parent = clientWnd;
    Handle childForm = p().CreateWindowV(child);

    // No parent gives 0 for both, and a plain form gives its own window as host. The child form
    // gives the frame for both, two parents up from its own window.
    struct Case {
        std::shared_ptr<AutomationObject> parent;
        std::int32_t host, mdi;
    } cases[] = {
        {nullptr, 0, 0},
        {std::make_shared<HostForm>(frameWnd, false), static_cast<std::int32_t>(frameWnd), 0},
        {std::make_shared<HostForm>(childForm, true), static_cast<std::int32_t>(frameWnd),
         static_cast<std::int32_t>(frameWnd)},
    };
    for (const Case& k : cases) {
        // Each case has its own site, with the parent set before the control is made.
        auto s = std::make_shared<SimpleContainerSite>();
        s->parent = k.parent;
        Velmora30& c = newControl(s);
        EXPECT_EQ(c.m_hWndParent, k.host);
        EXPECT_EQ(c.m_MDIhWndParent, k.mdi);
    }
}

// A parent object without the members a form has.
class NotAForm : public AutomationObject {
public:
    std::u16string typeName() const override { return u"Thing"; }
    // Raises for every member, so it does not matter which one the control asks for first.
    Variant invoke(const std::u16string&, InvokeKind, std::vector<Variant>&) override { raiseNotSupported(); }
};

TEST_F(Lifecycle, AParentObjectWithoutHWndGivesNoHostWindow) {
    site->parent = std::make_shared<NotAForm>();
    // Not wrapped in raisedBy: an error that escaped from the parent lookup would fail the test
    // here.
    Velmora30& c = newControl();
    EXPECT_EQ(c.m_hWndParent, 0);
    EXPECT_FALSE(c.IsMDIChildHost());
}

}  // namespace
}  // namespace vm
