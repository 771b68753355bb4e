// A screen reader's view of the real control under Wine: a client in this process reads the open
// levels through AccessibleObjectFromWindow, AccessibleChildren and AccessibleObjectFromPoint, and
// listens with an out-of-context SetWinEventHook (its callback runs while the thread pumps
// messages, and asks the object about the state each event announces). accessibility_reader does
// the same from a process of its own, of this bitness and of the other, as screen readers do: its
// calls are marshalled and served by this thread while the test pumps. Real input throughout.
#include "tests/e2e/host_fixture.h"

// The interface first: the system headers' function-name macros would rename its members.
#include <windows.h>
#include <oleacc.h>

#include "com/tests/accessible_child.h"
#include "com/tests/child_process.h"

#undef SendMessage
#undef PostMessage

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace vm::e2e {
namespace {

HWND hwndOf(Handle h) { return reinterpret_cast<HWND>(h); }

// What a client reads of each item of "File" (the sample menus), in order.
struct ItemWant {
    LONG role;
    std::u16string name, shortcut, description;
    LONG state;
};
constexpr LONG kItem = STATE_SYSTEM_FOCUSABLE;
const ItemWant kFileItems[] = {
    {ROLE_SYSTEM_MENUITEM, u"New", u"N", u"", kItem},
    {ROLE_SYSTEM_MENUITEM, u"Open\tCtrl+O", u"O", u"Opens a file", kItem},
    {ROLE_SYSTEM_SEPARATOR, u"", u"", u"", 0},
    {ROLE_SYSTEM_MENUITEM, u"Recent", u"R", u"", kItem | static_cast<LONG>(STATE_SYSTEM_HASPOPUP)},
    {ROLE_SYSTEM_MENUITEM, u"Exit", u"x", u"", kItem},
};

using vm::test::child;

std::u16string textOf(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
    BSTR b = nullptr;
    const HRESULT hr = (a->*get)(child(id), &b);
    EXPECT_TRUE(hr == S_OK || (hr == S_FALSE && !b)) << std::hex << hr;
    std::u16string s;
    if (b) s.assign(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
    SysFreeString(b);
    return s;
}

LONG numberOf(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = (a->*get)(child(id), &out);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(out.vt, VT_I4);
    return out.vt == VT_I4 ? out.lVal : -1;
}

struct Heard {
    DWORD event;
    HWND hwnd;
    LONG idChild;
    LONG state;  // for the focus: the item's state asked from inside the callback
};
std::vector<Heard>* g_heard = nullptr;

void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    if (!g_heard || idObject != OBJID_CLIENT) return;
    if (event != EVENT_SYSTEM_MENUPOPUPSTART && event != EVENT_SYSTEM_MENUPOPUPEND && event != EVENT_OBJECT_FOCUS)
        return;
    Heard h{event, hwnd, idChild, -1};
    if (event == EVENT_OBJECT_FOCUS) {
        IAccessible* a = nullptr;
        VARIANT v;
        VariantInit(&v);
        if (AccessibleObjectFromEvent(hwnd, idObject, idChild, &a, &v) == S_OK && a) {
            VARIANT st;
            VariantInit(&st);
            if (a->get_accState(v, &st) == S_OK && st.vt == VT_I4) h.state = st.lVal;
            a->Release();
        }
    }
    g_heard->push_back(h);
}

class AccessibilityClient : public HostedControl {
protected:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
        HostedControl::SetUp();
        sampleMenus();
        g_heard = &heard;
        hook_ = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_FOCUS, nullptr, onWinEvent,
                                GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(hook_, nullptr);
    }
    void TearDown() override {
        if (object_) object_->Release();
        if (hook_) UnhookWinEvent(hook_);
        g_heard = nullptr;
        HostedControl::TearDown();
        OleUninitialize();
    }
    IAccessible* objectOf(Handle h) {
        IAccessible* a = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(hwndOf(h), static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&a)),
                  S_OK);
        return a;
    }
    bool heardEvent(DWORD event, Handle h, LONG id = CHILDID_SELF) {
        return input().WaitFor([&] {
            for (const Heard& e : heard)
                if (e.event == event && e.hwnd == hwndOf(h) && e.idChild == id) return true;
            return false;
        }, kBound);
    }
    // "File" popped up at (150, 150) and the client's object for it, released when the test ends.
    IAccessible* openFile() {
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
    ASSERT_EQ(count, 5);

    VARIANT kids[5];
    LONG got = 0;
    ASSERT_EQ(AccessibleChildren(a, 0, 5, kids, &got), S_OK);
    ASSERT_EQ(got, 5);
    for (LONG n = 1; n <= 5; ++n) {
        ASSERT_EQ(kids[n - 1].vt, VT_I4) << "items are simple elements of the popup";
        EXPECT_EQ(kids[n - 1].lVal, n);
        const ItemWant& w = kFileItems[n - 1];
        EXPECT_EQ(numberOf(a, n, &IAccessible::get_accRole), w.role) << n;
        EXPECT_EQ(numberOf(a, n, &IAccessible::get_accState), w.state) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accName), w.name) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accKeyboardShortcut), w.shortcut) << n;
        EXPECT_EQ(textOf(a, n, &IAccessible::get_accDescription), w.description) << n;
    }
    EXPECT_EQ(textOf(a, 1, &IAccessible::get_accDefaultAction), u"Execute");
    BSTR b = nullptr;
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
    EXPECT_EQ(y, win.top + bands[1]);
    EXPECT_EQ(y + h, win.top + bands[3] - 3) << "down to the separator's rows";
    VARIANT hit;
    VariantInit(&hit);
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
    EXPECT_EQ(numberOf(at, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_MENUPOPUP);
    at->Release();
}

TEST_F(AccessibilityClient, HearsTheLevelOpenTheFocusMoveAndTheLevelClose) {
    ASSERT_NE(openFile(), nullptr);
    EXPECT_TRUE(heardEvent(EVENT_SYSTEM_MENUPOPUPSTART, top));
    input().TapKey(VK_DOWN);
    ASSERT_TRUE(heardEvent(EVENT_OBJECT_FOCUS, top, 1)) << "no focus for the key";
    pointAtFileItem(top, 2);
    ASSERT_TRUE(heardEvent(EVENT_OBJECT_FOCUS, top, 2)) << "no focus for the pointer";
    for (const Heard& e : heard)
        if (e.event == EVENT_OBJECT_FOCUS)
            EXPECT_EQ(e.state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED)
                << "item " << e.idChild << " did not hold the focus when it was announced";
    // The submenu row: the child level opens and is announced too.
    pointAtFileItem(top, 4);
    Handle child = 0;
    ASSERT_TRUE(input().WaitFor([&] {
        auto l = level(top);
        child = l ? l->m_hWndChild : 0;
        return child > 0;
    }, kBound));
    EXPECT_TRUE(heardEvent(EVENT_SYSTEM_MENUPOPUPSTART, child));
    input().TapKey(VK_ESCAPE);
    // Both ends, announced on the control's window: the levels' own windows are gone by the time
    // a listener hears of it.
    const HWND control = hwndOf(static_cast<Handle>(c().m_hWnd));
    EXPECT_TRUE(input().WaitFor([&] {
        return std::count_if(heard.begin(), heard.end(), [&](const Heard& e) {
                   return e.event == EVENT_SYSTEM_MENUPOPUPEND && e.hwnd == control;
               }) == 2;
    }, kBound));
}

TEST_F(AccessibilityClient, TheDefaultActionChoosesTheItem) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->accDoDefaultAction(child(3)), DISP_E_MEMBERNOTFOUND);  // the separator
    ASSERT_EQ(a->accDoDefaultAction(child(1)), S_OK);
    ASSERT_TRUE(input().WaitFor([&] { return log.count("Click") > 0; }, kBound));
    EXPECT_EQ(log.names(), (std::vector<std::string>{"Click1.1"}));
    EXPECT_TRUE(input().WaitFor([] { return menuWindowsLoaded() == 0; }, kBound));
}

TEST_F(AccessibilityClient, AnObjectKeptPastItsLevelFailsCleanly) {
    IAccessible* a = openFile();
    ASSERT_NE(a, nullptr);
    input().TapKey(VK_ESCAPE);
    ASSERT_TRUE(input().WaitFor([&] { return !p().IsWindow(top); }, kBound));
    long count = 7;
    EXPECT_EQ(a->get_accChildCount(&count), RPC_E_DISCONNECTED);
    EXPECT_EQ(count, 0);
    BSTR b = nullptr;
    EXPECT_EQ(a->get_accName(child(1), &b), RPC_E_DISCONNECTED);
    EXPECT_EQ(b, nullptr);
    VARIANT hit;
    EXPECT_EQ(a->accHitTest(160, 160, &hit), RPC_E_DISCONNECTED);
    EXPECT_EQ(a->accDoDefaultAction(child(1)), RPC_E_DISCONNECTED);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(AccessibilityClient, AWindowWithoutALevelKeepsTheSystemsObject) {
    IAccessible* a = objectOf(host);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(numberOf(a, CHILDID_SELF, &IAccessible::get_accRole), ROLE_SYSTEM_CLIENT);
    a->Release();
}

// ---- a reader in another process ----

// Starting a process under Wine (the other bitness's loader among it) takes longer than a window
// event: the bound for the reader to start, read and end.
constexpr std::uint32_t kReaderBound = 15000;

using vm::test::unixToWine;

std::u16string unescaped(const std::string& s) {
    std::string utf8;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            utf8 += s[i];
            continue;
        }
        const char c = s[++i];
        utf8 += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    std::wstring w(utf8.size(), L'\0');
    w.resize(static_cast<std::size_t>(
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), static_cast<int>(w.size()))));
    return std::u16string(w.begin(), w.end());
}

// The lines of accessibility_reader (its format is in accessibility_reader.cpp), parsed.
struct ReaderItem {
    LONG role = -1, state = -1;
    long x = 0, y = 0, w = 0, h = 0;
    std::u16string name, shortcut, description;
};
struct ReaderEvent {
    std::string kind;  // start, focus, end
    std::string hwnd;
    LONG idChild = 0;
    LONG state = -1;   // for a focus
    bool operator==(const ReaderEvent& o) const {
        return kind == o.kind && hwnd == o.hwnd && idChild == o.idChild;
    }
};
void PrintTo(const ReaderEvent& e, std::ostream* os) { *os << e.kind << " " << e.hwnd << " " << e.idChild; }
struct Reading {
    LONG role = -1;
    long count = -1;
    std::map<LONG, ReaderItem> items;  // 0: the popup itself
    std::vector<ReaderEvent> events;
    std::vector<std::string> errors, unknown;
    bool ready = false;
    bool read = false;  // the level's reading came whole
};

Reading parse(const std::string& out) {
    Reading r;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string kind;
        in >> kind;
        if (kind == "popup") {
            in >> r.role >> r.count;
        } else if (kind == "item") {
            LONG id = -1;
            in >> id;
            ReaderItem& it = r.items[id];
            in >> it.role >> it.state >> it.x >> it.y >> it.w >> it.h;
        } else if (kind == "name" || kind == "shortcut" || kind == "description") {
            LONG id = -1;
            in >> id;
            // The text is all after the id and its one space (it may be empty).
            std::string rest;
            std::getline(in, rest);
            const std::u16string text = unescaped(rest.empty() ? rest : rest.substr(1));
            ReaderItem& it = r.items[id];
            (kind == "name" ? it.name : kind == "shortcut" ? it.shortcut : it.description) = text;
        } else if (kind == "start" || kind == "focus" || kind == "end") {
            ReaderEvent e{kind};
            in >> e.hwnd >> e.idChild;
            if (kind == "focus") in >> e.state;
            r.events.push_back(e);
        } else if (kind == "ready") {
            r.ready = true;
        } else if (kind == "read") {
            r.read = true;
        } else if (kind == "error") {
            r.errors.push_back(line);
        } else if (!line.empty()) {
            r.unknown.push_back(line);
        }
        if (in.fail()) r.unknown.push_back(line);
    }
    return r;
}

// A window handle as the reader takes and writes it: the 32-bit value either bitness shares.
std::string handleText(HWND h) { return std::to_string(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(h))); }

// The reader of this bitness, or of the other (VM_OTHER_READER, a Unix path; "" when not set).
std::wstring readerPath(bool otherBitness) {
    if (!otherBitness) return unixToWine(VM_READER_PATH);
    const char* other = std::getenv("VM_OTHER_READER");
    return other && *other ? unixToWine(other) : L"";
}

// Each case runs with the reader of this bitness and with the other's.
class ReaderInAnotherProcess : public AccessibilityClient, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        AccessibilityClient::SetUp();
        if (HasFatalFailure()) return;
        exe_ = readerPath(GetParam());
        if (exe_.empty())
            GTEST_SKIP() << "VM_OTHER_READER is not set: only the reader of this bitness runs (scripts/test-all.sh "
                            "sets it to the other tree's)";
        ASSERT_NE(GetFileAttributesW(exe_.c_str()), INVALID_FILE_ATTRIBUTES)
            << "no reader at " << std::string(exe_.begin(), exe_.end());
    }
    // Starts the reader with these arguments.
    void start(const std::string& args) {
        reader_ = std::make_unique<vm::test::Child>(L"\"" + exe_ + L"\" " + std::wstring(args.begin(), args.end()));
        ASSERT_TRUE(reader_->started()) << "could not start " << std::string(exe_.begin(), exe_.end());
    }
    // Pumps (the reader's calls are served here) until done(reading so far), within the bound.
    bool pumpUntil(const std::function<bool(const Reading&)>& done) {
        return input().WaitFor([&] { return done(parse(reader_->output())); }, kReaderBound);
    }
    const std::string& written() { return reader_->output(); }
    // Pumps until the reader ended; what it read, which must have come without an error.
    Reading finish() {
        const bool ended = input().WaitFor([&] {
            reader_->output();
            return reader_->ended();
        }, kReaderBound);
        EXPECT_TRUE(ended) << "the reader did not end within the bound; it wrote:\n" << reader_->output();
        EXPECT_EQ(reader_->exitCode(), 0u) << reader_->output();
        Reading r = parse(reader_->output());
        EXPECT_TRUE(r.errors.empty()) << reader_->output();
        EXPECT_TRUE(r.unknown.empty()) << reader_->output();
        return r;
    }
    // The reading of "File" agrees with the table and with this process's own object.
    void expectFile(const Reading& r, IAccessible* own) {
        EXPECT_TRUE(r.read);
        EXPECT_EQ(r.role, ROLE_SYSTEM_MENUPOPUP);
        ASSERT_EQ(r.count, 5);
        ASSERT_EQ(r.items.size(), 6u) << "the popup and each item";
        for (LONG n = 0; n <= 5; ++n) {
            SCOPED_TRACE("item " + std::to_string(n));
            const ReaderItem& got = r.items.at(n);
            long x = -1, y = -1, w = -1, h = -1;
            ASSERT_EQ(own->accLocation(&x, &y, &w, &h, child(n)), S_OK);
            EXPECT_EQ(std::vector<long>({got.x, got.y, got.w, got.h}), std::vector<long>({x, y, w, h}));
            if (n == 0) {
                EXPECT_EQ(got.role, ROLE_SYSTEM_MENUPOPUP);
                continue;
            }
            const ItemWant& want = kFileItems[n - 1];
            EXPECT_EQ(got.role, want.role);
            EXPECT_EQ(got.state, want.state);
            EXPECT_EQ(got.name, want.name);
            EXPECT_EQ(got.shortcut, want.shortcut);
            EXPECT_EQ(got.description, want.description);
        }
    }

private:
    std::wstring exe_;
    std::unique_ptr<vm::test::Child> reader_;
};

TEST_P(ReaderInAnotherProcess, ReadsTheLevelAsTheControlsOwnProcessDoes) {
    IAccessible* own = openFile();
    ASSERT_NE(own, nullptr);
    ASSERT_NO_FATAL_FAILURE(start(handleText(hwndOf(top))));
    const Reading r = finish();
    expectFile(r, own);
    // Where the popup is on the screen, as the level's window says.
    const Rect win = rectOf(top);
    ASSERT_EQ(r.items.count(0), 1u);
    EXPECT_EQ(r.items.at(0).x, win.left);
    EXPECT_EQ(r.items.at(0).y, win.top);
    EXPECT_EQ(r.items.at(0).w, win.width());
    EXPECT_EQ(r.items.at(0).h, win.height());
}

// Hooked before the level opens: the reader hears it open, reads it then, hears the focus the
// key moves (and finds the item focused when it asks), and hears it close.
TEST_P(ReaderInAnotherProcess, HearsTheLevelOpenTheFocusMoveAndTheLevelClose) {
    ASSERT_NO_FATAL_FAILURE(start("0 " + std::to_string(GetCurrentProcessId())));
    ASSERT_TRUE(pumpUntil([](const Reading& r) { return r.ready || !r.errors.empty(); })) << written();
    IAccessible* own = openFile();
    ASSERT_NE(own, nullptr);
    const std::string level = handleText(hwndOf(top));
    ASSERT_TRUE(pumpUntil([](const Reading& r) { return r.read || !r.errors.empty(); }))
        << "the announced level was not read:\n" << written();
    expectFile(parse(written()), own);  // while the level is open: this process's object answers
    input().TapKey(VK_DOWN);
    ASSERT_TRUE(pumpUntil([&](const Reading& r) {
        return std::count(r.events.begin(), r.events.end(), ReaderEvent{"focus", level, 1}) || !r.errors.empty();
    })) << "no focus for the key:\n" << written();
    input().TapKey(VK_ESCAPE);
    const Reading r = finish();

    const std::string control = handleText(hwndOf(static_cast<Handle>(c().m_hWnd)));
    const std::vector<ReaderEvent> want = {{"start", level, 0}, {"focus", level, 1}, {"end", control, 0}};
    EXPECT_EQ(r.events, want);
    for (const ReaderEvent& e : r.events)
        if (e.kind == "focus")
            EXPECT_EQ(e.state & (STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED), STATE_SYSTEM_FOCUSED | STATE_SYSTEM_HOTTRACKED)
                << "item " << e.idChild << " did not hold the focus when the reader asked";
    // The same as this process heard.
    std::vector<ReaderEvent> here;
    for (const Heard& e : heard) {
        const char* kind = e.event == EVENT_SYSTEM_MENUPOPUPSTART ? "start" : e.event == EVENT_OBJECT_FOCUS ? "focus" : "end";
        here.push_back({kind, handleText(e.hwnd), e.idChild});
    }
    EXPECT_EQ(here, want);
}

INSTANTIATE_TEST_SUITE_P(Bitness, ReaderInAnotherProcess, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "OtherBitness" : "ThisBitness"; });

}  // namespace
}  // namespace vm::e2e
