// A screen reader's view of the real control under Wine: a client in this process reads the open
// levels through AccessibleObjectFromWindow, AccessibleChildren and AccessibleObjectFromPoint, and
// listens with an out-of-context SetWinEventHook (its callback runs while the thread pumps
// messages, and asks the object about the state each event announces). Real input throughout.
#include "tests/e2e/host_fixture.h"

// The interface first: the system headers' function-name macros would rename its members.
#include <windows.h>
#include <oleacc.h>

#undef SendMessage
#undef PostMessage

#include <algorithm>
#include <string>
#include <vector>

namespace vm::e2e {
namespace {

HWND hwndOf(Handle h) { return reinterpret_cast<HWND>(h); }

// Wraps a child id the way IAccessible takes it: CHILDID_SELF (0) means the popup itself, 1 and up
// its items.
VARIANT child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes the getter as a member pointer, so one helper serves name, shortcut, description and
// default action. S_FALSE with a null string is the interface's way of saying there is no such
// text, and comes back as an empty string.
std::u16string textOf(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    const HRESULT hr = (a->*get)(child(id), &b);
    EXPECT_TRUE(hr == S_OK || (hr == S_FALSE && !b)) << std::hex << hr;
    std::u16string s;
    if (b) s.assign(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
    // The caller owns the returned string; freeing a null one does nothing.
    SysFreeString(b);
    return s;
}

LONG numberOf(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = (a->*get)(child(id), &out);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    // A failed call leaves the VARIANT empty, so the result is -1 and the test goes on after
    // recording the failure.
    return out.vt == VT_I4 ? out.lVal : -1;
}

struct Heard {
    DWORD event;
    HWND hwnd;
    LONG idChild;
    LONG state;  // for the focus: the item's state asked from inside the callback
};
// The hook callback has no parameter for user data, so the running test's list is reached through
// this pointer. It is null outside a test, and the callback then does nothing.
std::vector<Heard>* g_heard = nullptr;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    if (!g_heard || idObject != OBJID_CLIENT) return;
    // The hook takes one continuous range of event numbers, so the many others between the first
    // and the last wanted event are dropped here.
    if (event != EVENT_SYSTEM_MENUPOPUPSTART && event != EVENT_SYSTEM_MENUPOPUPEND && event != EVENT_OBJECT_FOCUS)
        return;
    Heard h{event, hwnd, idChild, -1};
    if (event == EVENT_OBJECT_FOCUS) {
        IAccessible* a = nullptr;
        VARIANT v;
        VariantInit(&v);
        // For a simple element this returns the popup's object and puts the item's id in v, which
        // is why the state is asked with v and not with CHILDID_SELF.
        if (AccessibleObjectFromEvent(hwnd, idObject, idChild, &a, &v) == S_OK && a) {
            VARIANT st;
            VariantInit(&st);
            if (a->get_accState(v, &st) == S_OK && st.vt == VT_I4) h.state = st.lVal;
            a->Release();
        }
    }
    g_heard->push_back(h);
}

// Hosts the control with the sample menus and records the events announced while a test runs.
// TearDown also runs when an assertion in SetUp fails, so it tests what was really acquired.
class AccessibilityClient : public HostedControl {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        HostedControl::SetUp();
        sampleMenus();
        // Set before the hook exists, so the first event already has a list to go to.
        g_heard = &heard;
        hook_ = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_FOCUS, nullptr, onWinEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
    }
    void TearDown() override {
        // The object goes before the host is torn down and before OleUninitialize, since COM
        // pointers must not outlive COM on the thread.
        if (object_) object_->Release();
        if (hook_) UnhookWinEvent(hook_);
        g_heard = nullptr;
        HostedControl::TearDown();
        OleUninitialize();
    }
    // The returned pointer carries a reference the caller must release; it is null when the call
    // fails.
    IAccessible* objectOf(Handle h) {
        IAccessible* a = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(hwndOf(h), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&a)),
                  S_OK);
        return a;
    }
    // Searches everything heard since SetUp, so an event that arrived before this call counts as
    // well. Waiting pumps messages, which lets the callback run.
    bool heardEvent(DWORD event, Handle h, LONG id = CHILDID_SELF) {
        return input().WaitFor([&] {
            for (const Heard& e : heard)
                if (e.event == event && e.hwnd == hwndOf(h) && e.idChild == id) return true;
            return false;
        }, kBound);
    }
    // "File" popped up at (150, 150) and the client's object for it, released when the test ends.
    IAccessible* openFile() {
        // Call once per test: a second call would overwrite object_ without releasing the first
        // object.
        top = popUp(u"File", 150, 150);
        if (top) object_ = objectOf(top);
        return object_;
    }
    std::vector<Heard> heard;
    Handle top = 0;

private:
    HWINEVENTHOOK hook_ = nullptr;
    IAccessible* object_ = nullptr;
};

TEST_F(AccessibilityClient, ReadsRolesNamesKeysAndStatesOfEveryItem) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(numberOf(a, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_MENUPOPUP);
    long count = 0;
    ASSERT_EQ(a->get_accChildCount(&count), S_OK);
    // Fatal on purpose, as the arrays and the loop below are sized for five children.
    ASSERT_EQ(count, 5);

    VARIANT kids[5];
    LONG got = 0;
    ASSERT_EQ(AccessibleChildren(a, 0, 5, kids, &got), S_OK);
    ASSERT_EQ(got, 5);
    struct Want {
        LONG role;
        std::u16string name, shortcut, description;
        LONG state;
    };
    const LONG item = STATE_SYSTEM_FOCUSABLE;
    // In menu order. The separator has a child id of its own, so ids equal item positions: Recent
    // is 4, not 3. Open's name keeps the tab and the key text, while its shortcut is the letter
    // alone.
    const Want want[] = {
        {ROLE_SYSTEM_MENUITEM, u"New", u"N", u"", item},
        {ROLE_SYSTEM_MENUITEM, u"Open\tCtrl+O", u"O", u"Opens a file", item},
        {ROLE_SYSTEM_SEPARATOR, u"", u"", u"", 0},
        {ROLE_SYSTEM_MENUITEM, u"Recent", u"R", u"", item | static_cast<LONG>(STATE_SYSTEM_HASPOPUP)},
        {ROLE_SYSTEM_MENUITEM, u"Exit", u"x", u"", item},
    };
    for (LONG n = 1; n <= 5; ++n) {
        ASSERT_EQ(kids[n - 1].vt, VT_I4) << "items are simple elements of the popup";
        EXPECT_EQ(kids[n - 1].lVal, n);
        const Want& w = want[n - 1];
        EXPECT_EQ(numberOf(a, n, &IAccessible::get_accRole), w.role) << n;
        EXPECT_EQ(numberOf(a, n, &IAccessible::get_accState), w.state) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accName), w.name) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accKeyboardShortcut), w.shortcut) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accDescription), w.description) << n;
    }
    EXPECT_EQ(textOf(a, 1, &IAccessible::get_accDefaultAction), u"Execute");
    BSTR b = nullptr;
    // One past the last item: an unknown id must be refused, not answered with an empty name.
    EXPECT_EQ(a->get_accName(child(6), &b), E_INVALIDARG);
}

TEST_F(AccessibilityClient, LocationsAndHitTestingAreInScreenPixels) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    const Rect win = rectOf(top);
    const std::vector<int> bands = fileBands(top);
    long x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(a->accLocation(&x, &y, &w, &h, child(2)), S_OK);  // Open
    EXPECT_EQ(x, win.left);
    EXPECT_EQ(w, win.width());
    // Bands count from 0 and child ids from 1, so item 2 starts at bands[1].
    EXPECT_EQ(y, win.top + bands[1]);
    EXPECT_EQ(y + h, win.top + bands[3] - 3) << "down to the separator's rows";
    VARIANT hit;
    VariantInit(&hit);
    // Sends a point inside the reported rectangle back, 20 pixels in and halfway down, so location
    // and hit test must agree on item 2.
    ASSERT_EQ(a->accHitTest(x + 20, y + h / 2, &hit), S_OK);
    EXPECT_EQ(hit.vt, VT_I4);
    EXPECT_EQ(hit.lVal, 2);
    // A client that knows only a screen point finds the same item.
    IAccessible* at = nullptr;
    VARIANT which;
    VariantInit(&which);
    ASSERT_EQ(AccessibleObjectFromPoint(POINT{x + 20, y + h / 2}, &at, &which), S_OK);
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(which.vt, VT_I4);
    EXPECT_EQ(which.lVal, 2);
    // The object found is the popup, with the item given only by its id in which.
    EXPECT_EQ(numberOf(at, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_MENUPOPUP);
    // The fixture releases only object_, so this second reference is dropped here.
    at->Release();
}

TEST_F(AccessibilityClient, HearsTheLevelOpenTheFocusMoveAndTheLevelClose) {
    ASSERT_NE(openFile(), nullptr);
    EXPECT_TRUE(heardEvent(EVENT_SYSTEM_MENUPOPUPSTART, top));
    // With nothing selected yet, Down is expected to reach item 1; the pointer then moves the
    // focus to item 2, so the two sources can be told apart by id.
    input().TapKey(VK_DOWN);
    ASSERT_TRUE(heardEvent(EVENT_OBJECT_FOCUS, top, 1)) << "no focus for the key";
    pointAtFileItem(top, 2);
    ASSERT_TRUE(heardEvent(EVENT_OBJECT_FOCUS, top, 2)) << "no focus for the pointer";
    // Each focus event carries the state read inside the callback. Masking leaves out other bits,
    // such as focusable, that may be set too.
    for (const Heard& e : heard)
        if (e.event == EVENT_OBJECT_FOCUS)
            EXPECT_EQ(e.state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED)
                << "item " << e.idChild << " did not hold the focus when it was announced";
    // The submenu row: the child level opens and is announced too.
    pointAtFileItem(top, 4);
    // This local hides the child() helper for the rest of the test.
    Handle child = 0;
    ASSERT_TRUE(input().WaitFor([&] {
        // The level is looked up again on every poll, and a missing one counts as not open yet.
        auto l = level(top);
        child = l ? l->m_hWndChild : 0;
        return child > 0;
    }, kBound));
    EXPECT_TRUE(heardEvent(EVENT_SYSTEM_MENUPOPUPSTART, child));
    input().TapKey(VK_ESCAPE);
    // Both ends, announced on the control's window: the levels' own windows are gone by the time
    // a listener hears of it.
    const HWND control = hwndOf(static_cast<Handle>(c().m_hWnd));
    // One Escape has to end both levels, the submenu and File, hence exactly two end events.
    EXPECT_TRUE(input().WaitFor([&] {
        return std::count_if(heard.begin(), heard.end(), [&](const Heard& e) {
                   return e.event == EVENT_SYSTEM_MENUPOPUPEND && e.hwnd == control;
               }) == 2;
    }, kBound));
}

TEST_F(AccessibilityClient, TheDefaultActionChoosesTheItem) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    // Tried before the real choice, while the menu is still open; a separator has no action to
    // perform.
    EXPECT_EQ(a->accDoDefaultAction(child(3)), DISP_E_MEMBERNOTFOUND);  // the separator
    ASSERT_EQ(a->accDoDefaultAction(child(1)), S_OK);
    // The click may arrive after the call has returned, so it is waited for. The full list is then
    // compared, which also rules out a second event.
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"Click1.1"}));
    EXPECT_TRUE(input().WaitFor([] { return menuWindowsLoaded() == 0; }, kBound));
}

TEST_F(AccessibilityClient, AnObjectKeptPastItsLevelFailsCleanly) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    input().TapKey(VK_ESCAPE);
    // The object must be used only after its window is gone; the reference in object_ keeps it
    // alive past that point.
    ASSERT_TRUE(input().WaitFor([&] { return !p().IsWindow(top); }, kBound));
    // Starts away from 0, so the check below proves that the failing call cleared it.
    long count = 7;
    EXPECT_EQ(a->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(count, 0);
    BSTR b = nullptr;
    EXPECT_EQ(a->get_accName(child(1), &b), RPC_E_DISCONNECTED);
    EXPECT_EQ(b, nullptr);
    VARIANT hit;
    EXPECT_EQ(a->accHitTest(160, 160, &hit), RPC_E_DISCONNECTED);
    EXPECT_EQ(a->accDoDefaultAction(child(1)), RPC_E_DISCONNECTED);
    // Neither the Escape nor the refused default action may reach the host as an event.
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AccessibilityClient, AWindowWithoutALevelKeepsTheSystemsObject) {
    // The host window shows no menu level, so the standard client object is expected, recognised
    // by its role.
    IAccessible* a = objectOf(host);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(numberOf(a, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_CLIENT);
    a->Release();
}

}  // namespace
}  // namespace vm::e2e
