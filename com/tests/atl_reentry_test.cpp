// Calls a host makes from inside the control's events, through the COM face of the control sited
// in a real container (Wine's AtlAxWin): every event the control raises to a connection-point
// sink after real input (the pointer's move, press, release and click on a top level and on a
// child level, Enter, and a Ctrl hot key pressed in the host) against every call a handler makes
// late-bound through IDispatch (showing a menu again, HideMenus, removing the reported item or its
// menu, clearing, changing the look, releasing the host's last reference with the container's
// site, destroying the form).
//
// Each call works as it would outside the handler; nothing crashes. Afterwards no level is on the
// screen and none is left loaded, no timer runs and no event comes, keys reach the host (no hook
// swallows them), no event names an item the user did not act on, a control the host let go is
// really gone, and a control that lives on shows a fresh menu and answers its hot key.
#include "com/tests/atl_container.h"

#include <ostream>
#include <string>
#include <vector>

using namespace vm::test;

namespace {

constexpr DWORD kBound = 3000;  // ms: the most any awaited condition may take
// ms of pumping in which nothing may happen: the levels' own timers run every 10 and 25 ms.
constexpr DWORD kQuiet = 60;
enum : DISPID { kClick = 6, kDown = 7, kMove = 8, kUp = 9 };
constexpr POINT kParked{1000, 740};   // away from the form and every level
constexpr POINT kFileAt{300, 200};    // where the File menu pops up, in pixels
constexpr POINT kAgainAt{600, 420};   // where a handler pops up the Edit menu

enum class Input { TopPointer, ChildPointer, Enter, HotKey };

struct Row {
    const char* name;
    DISPID event;  // the event whose handler makes the call
    Input input;
    bool press;  // the pointer goes down and up on the item after reaching it
};

void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }

// Sees whether the control object still holds it: the object lets its property-notify sinks go
// only as it is destroyed, and the host never unadvises this one.
class LifeWitness : public IPropertyNotifySink {
public:
    LONG refs = 0;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyNotifySink)) {
            *ppv = static_cast<IPropertyNotifySink*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP OnChanged(DISPID) override { return S_OK; }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }
};

std::string narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// A property or member of a late-bound object, read as a variant.
Var* get(IDispatch* d, const wchar_t* name, std::vector<VARIANT> args, Var& out) {
    EXPECT_EQ(S_OK, callByName(d, name, DISPATCH_PROPERTYGET | DISPATCH_METHOD, std::move(args), &out))
        << narrow(name);
    return &out;
}

LONG countOf(IDispatch* collection) {
    Var n;
    get(collection, L"Count", {}, n);
    return n.vt == VT_I4 ? n.lVal : -1;
}

bool visible(HWND h) { return h && IsWindow(h) && IsWindowVisible(h); }

HWND levelAt(POINT at) {
    for (HWND h : controlTopLevels(true)) {
        RECT rc{};
        GetWindowRect(h, &rc);
        if (rc.left == at.x && rc.top == at.y) return h;
    }
    return nullptr;
}

class AtlReentry : public ::testing::TestWithParam<Row> {
protected:
    // What a handler knows when it makes its call.
    struct Reported {
        IDispatch* control;
        SHORT menu, item;  // MenuIndex and MenuItemIndex of the event
        HWND level;        // the level that showed the reported item
    };
    struct Call {
        const char* name;
        void (AtlReentry::*run)(const Reported&);
        bool endsControl;
        bool levelStays;  // the reported level stays up, so the input's other events still come
    };

    static void SetUpTestSuite() { prepareAtlContainer(); }
    void SetUp() override {
        OleInitialize(nullptr);
        HDC screen = GetDC(nullptr);
        tppX_ = 1440.0f / GetDeviceCaps(screen, LOGPIXELSX);
        tppY_ = 1440.0f / GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    void TearDown() override {
        letControlGo();
        if (form_) DestroyWindow(form_);
        drainMessages();
        OleUninitialize();
    }

    // ---- the host: a form, the container on it, the control with the sink and the witness ----

    bool activateForm() {
        SetForegroundWindow(form_);
        return pumpUntil([&] { return GetForegroundWindow() == form_; }, kBound);
    }
    void ensureHost() {
        if (!form_) {
            form_ = newHostForm();
            ASSERT_TRUE(form_);
        }
        ASSERT_TRUE(activateForm()) << "the form never became active";
        if (ctl_) return;
        ctl_ = siteByProgId(form_, &ax_);
        ASSERT_TRUE(ctl_);
        LONG h = 0;
        ASSERT_EQ(S_OK, ctl_->get_hWnd(&h));
        ctlWindow_ = reinterpret_cast<HWND>(static_cast<INT_PTR>(h));
        IConnectionPointContainer* cpc = nullptr;
        ASSERT_EQ(S_OK, ctl_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
        IConnectionPoint* notify = nullptr;
        ASSERT_EQ(S_OK, cpc->FindConnectionPoint(IID_IPropertyNotifySink, &notify));
        DWORD witnessCookie = 0;
        ASSERT_EQ(S_OK, notify->Advise(&witness_, &witnessCookie));
        notify->Release();
        ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID___Velmora30, &cp_));
        cpc->Release();
        ASSERT_EQ(S_OK, cp_->Advise(&sink_, &cookie_));
        ASSERT_EQ(S_OK, ctl_->put_AutoSelectTheme(VARIANT_FALSE));
    }
    // The host's references go: the event sink is unadvised, the interfaces released.
    void letControlGo() {
        if (cp_) {
            EXPECT_EQ(S_OK, cp_->Unadvise(cookie_));
            cp_->Release();
            cp_ = nullptr;
        }
        if (ctl_) ctl_->Release();
        ctl_ = nullptr;
    }

    void addItem(_cPopMenuItems* items, const wchar_t* caption, const wchar_t* key, const wchar_t* subMenu = nullptr,
                 const wchar_t* hotKey = nullptr) {
        ::PopMenuItemStyleConstants style = subMenu ? tsSubMenu : tsMenuCaption;
        BSTR c = SysAllocString(caption), k = SysAllocString(key);
        BSTR s = subMenu ? SysAllocString(subMenu) : nullptr, h = hotKey ? SysAllocString(hotKey) : nullptr;
        _cPopMenuItem* it = nullptr;
        EXPECT_EQ(S_OK, items->Add(&style, &c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, s ? &s : nullptr,
                                   &k, nullptr, nullptr, nullptr, nullptr, h ? &h : nullptr, &it));
        if (it) it->Release();
        for (BSTR b : {c, k, s, h}) SysFreeString(b);
    }
    _cPopMenuItems* addMenu(_cPopMenus* menus, const wchar_t* key) {
        BSTR k = SysAllocString(key);
        _cPopMenu* menu = nullptr;
        EXPECT_EQ(S_OK, menus->Add(k, 0, VARIANT_FALSE, &menu));
        SysFreeString(k);
        _cPopMenuItems* items = nullptr;
        if (menu) {
            EXPECT_EQ(S_OK, menu->get_MenuItems(&items));
            menu->Release();
        }
        return items;
    }
    // File: New (Ctrl+N), Open, Recent (the menu Recent: One, Two), Exit; Edit: Again. Through the
    // vtable, from an empty control.
    void buildMenus() {
        ASSERT_EQ(S_OK, ctl_->ClearAll());
        _cPopMenus* menus = nullptr;
        ASSERT_EQ(S_OK, ctl_->get_Menus(&menus));
        if (_cPopMenuItems* file = addMenu(menus, L"File")) {
            addItem(file, L"New", L"new", nullptr, L"Ctrl+N");
            addItem(file, L"Open", L"open");
            addItem(file, L"Recent", L"recent", L"Recent");
            addItem(file, L"Exit", L"exit");
            file->Release();
        }
        if (_cPopMenuItems* recent = addMenu(menus, L"Recent")) {
            addItem(recent, L"One", L"one");
            addItem(recent, L"Two", L"two");
            recent->Release();
        }
        if (_cPopMenuItems* edit = addMenu(menus, L"Edit")) {
            addItem(edit, L"Again", L"again");
            edit->Release();
        }
        menus->Release();
    }
    HWND popUp(const wchar_t* key, POINT at) {
        BSTR k = SysAllocString(key);
        EXPECT_EQ(S_OK, ctl_->PopUpMenu(k, at.x * tppX_, at.y * tppY_));
        SysFreeString(k);
        HWND level = nullptr;
        pumpUntil([&] { return (level = levelAt(at)) != nullptr; }, kBound);
        return level;
    }

    // ---- real input ----

    bool movedOnto(const wchar_t* menuKey, int item) const {
        const EventSink::Event* e = sink_.last(kMove);
        return e && e->args.size() == 8 && e->args[1] == menuKey && e->args[2] == std::to_wstring(item);
    }
    // Moves the pointer down the level from its top until the control reports it on item `item`
    // of menu `menuKey`, or the handler has run.
    bool pointAt(HWND level, const wchar_t* menuKey, int item) {
        RECT rc{};
        GetWindowRect(level, &rc);
        for (int y = rc.top + 2; y < rc.bottom - 2; y += 2) {
            mouseTo(rc.left + 30, y);
            drainMessages();
            if (called_ || movedOnto(menuKey, item)) return true;
        }
        return false;
    }
    // The row's input on the File level `top`; the level that shows the acted item goes to acted.
    void act(const Row& row, HWND top, HWND& acted) {
        acted = top;
        switch (row.input) {
            case Input::TopPointer:
            case Input::ChildPointer:
                ASSERT_TRUE(pointAt(top, L"File", row.input == Input::TopPointer ? 1 : 3));
                if (row.input == Input::ChildPointer && !called_) {
                    HWND child = nullptr;
                    ASSERT_TRUE(pumpUntil(
                        [&] {
                            for (HWND h : controlTopLevels(true))
                                if (h != top && h != levelAt(kAgainAt)) child = h;
                            return child != nullptr;
                        },
                        kBound))
                        << "the Recent child never opened";
                    acted = child;
                    ASSERT_TRUE(pointAt(child, L"Recent", 1));
                }
                if (row.press && !called_) {
                    mouseButton(MOUSEEVENTF_LEFTDOWN);
                    drainMessages();
                    mouseButton(MOUSEEVENTF_LEFTUP);
                    drainMessages();
                }
                mouseTo(kParked.x, kParked.y);
                break;
            case Input::Enter:
                tapKey(VK_DOWN);
                tapKey(VK_RETURN);
                break;
            case Input::HotKey:
                keyEvent(VK_CONTROL, false);
                tapKey('N');
                keyEvent(VK_CONTROL, true);
                break;
        }
        drainMessages();
    }

    // ---- the calls a handler makes, each with what it does outside a handler ----

    void popUpAgain(const Reported& r) {
        EXPECT_EQ(S_OK, callByName(r.control, L"PopUpMenu", DISPATCH_METHOD,
                                   {vStr(L"Edit"), vR4(kAgainAt.x * tppX_), vR4(kAgainAt.y * tppY_)}));
        EXPECT_NE(nullptr, levelAt(kAgainAt)) << "Edit is on the screen";
    }
    void hideMenus(const Reported& r) {
        EXPECT_EQ(S_OK, callByName(r.control, L"HideMenus", DISPATCH_METHOD, {}));
        EXPECT_TRUE(controlTopLevels(true).empty()) << "every level closed";
    }
    // The MenuItems of the reported menu, late-bound as a handler reaches them.
    static void reportedItems(const Reported& r, Var& items) {
        Var menus, menu;
        get(get(get(r.control, L"Menus", {}, menus)->pdispVal, L"Item", {vI2(r.menu)}, menu)->pdispVal, L"MenuItems",
            {}, items);
    }
    // Remove(index) on a collection takes one member, and closes the level that showed it.
    static void removeAndSeeTheLevelClose(const Var& collection, SHORT index, HWND level) {
        ASSERT_EQ(VT_DISPATCH, collection.vt);
        const LONG before = countOf(collection.pdispVal);
        EXPECT_EQ(S_OK, callByName(collection.pdispVal, L"Remove", DISPATCH_METHOD, {vI2(index)}));
        EXPECT_EQ(before - 1, countOf(collection.pdispVal));
        EXPECT_FALSE(visible(level)) << "the level that showed it closed";
    }
    void removeReportedItem(const Reported& r) {
        Var items;
        reportedItems(r, items);
        removeAndSeeTheLevelClose(items, r.item, r.level);
    }
    void removeReportedMenu(const Reported& r) {
        Var menus;
        removeAndSeeTheLevelClose(*get(r.control, L"Menus", {}, menus), r.menu, r.level);
    }
    // An item of File other than the reported one goes: File closes, and with it the Recent child
    // where it is open.
    void removeFromFile(const Reported& r) {
        Var menus, file, items;
        get(get(get(r.control, L"Menus", {}, menus)->pdispVal, L"Item", {vStr(L"File")}, file)->pdispVal,
            L"MenuItems", {}, items);
        removeAndSeeTheLevelClose(items, 4, levelAt(kFileAt));
        EXPECT_TRUE(controlTopLevels(true).empty()) << "File and its child closed";
    }
    void clearReportedMenu(const Reported& r) {
        Var items;
        reportedItems(r, items);
        ASSERT_EQ(VT_DISPATCH, items.vt);
        EXPECT_EQ(S_OK, callByName(items.pdispVal, L"Clear", DISPATCH_METHOD, {}));
        EXPECT_EQ(0, countOf(items.pdispVal));
        EXPECT_FALSE(visible(r.level)) << "the level that showed the items closed";
    }
    void clearMenus(const Reported& r) {
        Var menus;
        get(r.control, L"Menus", {}, menus);
        ASSERT_EQ(VT_DISPATCH, menus.vt);
        EXPECT_EQ(S_OK, callByName(menus.pdispVal, L"Clear", DISPATCH_METHOD, {}));
        EXPECT_EQ(0, countOf(menus.pdispVal));
    }
    void clearAll(const Reported& r) {
        EXPECT_EQ(S_OK, callByName(r.control, L"ClearAll", DISPATCH_METHOD, {}));
        Var menus;
        get(r.control, L"Menus", {}, menus);
        ASSERT_EQ(VT_DISPATCH, menus.vt);
        EXPECT_EQ(0, countOf(menus.pdispVal));
    }
    void changeLook(const Reported& r) {
        EXPECT_EQ(S_OK, callByName(r.control, L"Theme", DISPATCH_PROPERTYPUT, {vI4(XPSilver)}));
        EXPECT_EQ(S_OK, callByName(r.control, L"MenuItemSpacing", DISPATCH_PROPERTYPUT, {vI2(4)}));
        IFontDisp* font = makeFont(L"Tahoma", 140000, true);
        ASSERT_TRUE(font);
        EXPECT_EQ(S_OK, callByName(r.control, L"DefaultMenuItemFont", DISPATCH_PROPERTYPUTREF, {vDisp(font)}));
        font->Release();
        Var theme, spacing, now;
        get(r.control, L"Theme", {}, theme);
        get(r.control, L"MenuItemSpacing", {}, spacing);
        get(r.control, L"DefaultMenuItemFont", {}, now);
        EXPECT_EQ(XPSilver, theme.lVal);
        EXPECT_EQ(4, spacing.iVal);
        ASSERT_EQ(VT_DISPATCH, now.vt);
        IFontDisp* fd = nullptr;
        ASSERT_EQ(S_OK, now.pdispVal->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&fd)));
        const FontText t = readFont(fd);
        fd->Release();
        EXPECT_EQ(L"Tahoma", t.name);
        EXPECT_TRUE(t.bold);
    }
    // The host lets the control go as a form does when it unloads one: the sink is unadvised,
    // every reference released, and the container's site destroyed with its window.
    void releaseLastReference(const Reported&) {
        letControlGo();
        EXPECT_TRUE(DestroyWindow(ax_));
        ax_ = nullptr;
        // The control holds itself while it raises the event: it goes as the event returns, not
        // under the code that raises it.
        EXPECT_GT(witness_.refs, 0) << "the control object was destroyed while raising the event";
    }
    void destroyForm(const Reported&) {
        EXPECT_TRUE(DestroyWindow(form_));
        EXPECT_FALSE(IsWindow(form_));
        form_ = ax_ = nullptr;
    }

    // One container serves a row until a call ends its control; those calls come last.
    static std::vector<Call> calls() {
        return {
            {"PopUpMenu again", &AtlReentry::popUpAgain, false, true},
            {"HideMenus", &AtlReentry::hideMenus, false, false},
            {"remove the reported item", &AtlReentry::removeReportedItem, false, false},
            {"remove the reported item's menu", &AtlReentry::removeReportedMenu, false, false},
            {"remove File's Exit", &AtlReentry::removeFromFile, false, false},
            {"clear the reported menu's items", &AtlReentry::clearReportedMenu, false, false},
            {"Menus.Clear", &AtlReentry::clearMenus, false, false},
            {"ClearAll", &AtlReentry::clearAll, false, false},
            {"change the look", &AtlReentry::changeLook, false, true},
            {"release the last reference", &AtlReentry::releaseLastReference, true, false},
            {"destroy the form", &AtlReentry::destroyForm, true, false},
        };
    }

    // ---- one case ----

    void runCase(const Row& row, const Call& call) {
        ensureHost();
        if (HasFatalFailure()) return;
        buildMenus();
        mouseTo(kParked.x, kParked.y);
        drainMessages();
        // The control's own hidden windows (its tooltip), which may stay while it lives.
        const std::size_t ownWindows = controlTopLevels(false).size();

        const HWND top = popUp(L"File", kFileAt);
        ASSERT_TRUE(top) << "File never showed";
        const bool child = row.input == Input::ChildPointer;
        const std::wstring acted = child ? L"one" : L"new";
        HWND actedLevel = top;
        called_ = false;
        std::vector<EventSink::Event> after;
        sink_.events.clear();
        sink_.onEvent = [&](const EventSink::Event& e) {
            if (called_) {
                after.push_back(e);
                return;
            }
            if (e.id != row.event || e.args.size() < 4 || e.args[3] != acted) return;
            called_ = true;
            IDispatch* control = nullptr;
            ASSERT_EQ(S_OK, ctl_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control)));
            const Reported r{control, static_cast<SHORT>(std::stoi(e.args[0])),
                             static_cast<SHORT>(std::stoi(e.args[2])), actedLevel};
            control->Release();  // the host holds the control; the handler borrows it
            (this->*call.run)(r);
        };
        act(row, top, actedLevel);
        EXPECT_TRUE(pumpUntil([&] { return called_; }, kBound)) << "the handler never ran";
        sink_.onEvent = nullptr;  // it holds this case's locals
        if (HasFatalFailure()) return;
        // Whatever came after the call names the acted item, or no item at all; where the level
        // stays, the rest of the press comes as it would without the call.
        std::vector<DISPID> ids;
        for (const EventSink::Event& e : after) {
            ids.push_back(e.id);
            EXPECT_TRUE(e.args.size() >= 4 && (e.args[3] == acted || e.args[3].empty()))
                << "event " << e.id << " for item " << (e.args.size() >= 4 ? narrow(e.args[3]) : "?");
        }
        if (call.levelStays) {
            const std::vector<DISPID> owed = row.event == kDown ? std::vector<DISPID>{kUp, kClick}
                                             : row.event == kUp ? std::vector<DISPID>{kClick}
                                                                : std::vector<DISPID>{};
            EXPECT_EQ(owed, ids) << "the events the press still owed";
        }

        if (ctl_ && form_) EXPECT_EQ(S_OK, ctl_->HideMenus());
        EXPECT_TRUE(pumpUntil([] { return controlTopLevels(true).empty(); }, kBound)) << "a level stayed on the screen";
        if (ctl_ && !form_) {
            // The form went with the control's window. The host still holds the control: it closes
            // menus as before, and its collections know it is unloaded.
            EXPECT_EQ(S_OK, ctl_->HideMenus());
            _cPopMenus* menus = nullptr;
            EXPECT_EQ(S_OK, ctl_->get_Menus(&menus));
            LONG n = -1;
            if (menus) EXPECT_EQ(static_cast<HRESULT>(0x800A016C), menus->get_Count(&n)) << "364, unloaded";
            if (menus) menus->Release();
            // The host's own references go now.
            letControlGo();
        }
        if (call.endsControl) {
            EXPECT_TRUE(pumpUntil([&] { return witness_.refs == 0; }, kBound)) << "the control object lives on";
            EXPECT_FALSE(IsWindow(ctlWindow_));
            EXPECT_TRUE(controlTopLevels(false).empty()) << "a window of the control outlived it";
        } else {
            EXPECT_LE(controlTopLevels(false).size(), ownWindows) << "a level stayed loaded";
        }

        // Nothing runs on once the messages are pumped: no timer fires and no event comes.
        pumpTally().clear();
        const std::size_t events = sink_.events.size();
        pump(kQuiet);
        EXPECT_EQ(0, pumpTally().timers) << "a timer ran on";
        EXPECT_EQ(events, sink_.events.size()) << "an event came after the case";

        // Keys reach the host, the ones an open level takes among them: no hook and no level is
        // left listed to swallow them.
        if (!form_) {
            form_ = newHostForm();
            ASSERT_TRUE(form_);
        }
        ASSERT_TRUE(activateForm());
        pumpTally().clear();
        const std::vector<WPARAM> keys{VK_F8, VK_DOWN, VK_ESCAPE};
        for (WPARAM k : keys) tapKey(static_cast<WORD>(k));
        EXPECT_TRUE(pumpUntil([&] { return pumpTally().keysDown == keys; }, kBound)) << "a key never reached the host";

        if (ctl_) {
            // The control lives on: it shows a fresh menu, and its hot key raises the click.
            buildMenus();
            EXPECT_TRUE(popUp(L"File", kFileAt)) << "the control no longer shows menus";
            EXPECT_EQ(S_OK, ctl_->HideMenus());
            EXPECT_TRUE(controlTopLevels(true).empty());
            sink_.events.clear();
            pumpTally().clear();
            keyEvent(VK_CONTROL, false);
            tapKey('N');
            keyEvent(VK_CONTROL, true);
            EXPECT_TRUE(pumpUntil([&] { return sink_.last(kClick) != nullptr; }, kBound)) << "the hot key went unheard";
            if (const EventSink::Event* click = sink_.last(kClick))
                EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"1", L"new"}), click->args);
            for (WPARAM k : pumpTally().keysDown) EXPECT_NE(static_cast<WPARAM>('N'), k) << "the hot key is swallowed";
        } else {
            // No control: Ctrl+N is the host's.
            pumpTally().clear();
            keyEvent(VK_CONTROL, false);
            tapKey('N');
            keyEvent(VK_CONTROL, true);
            EXPECT_TRUE(pumpUntil(
                [] {
                    for (WPARAM k : pumpTally().keysDown)
                        if (k == 'N') return true;
                    return false;
                },
                kBound))
                << "Ctrl+N never reached the host";
        }
    }

    float tppX_ = 15, tppY_ = 15;
    HWND form_ = nullptr, ax_ = nullptr, ctlWindow_ = nullptr;
    _Velmora30* ctl_ = nullptr;
    IConnectionPoint* cp_ = nullptr;
    DWORD cookie_ = 0;
    EventSink sink_;
    LifeWitness witness_;
    bool called_ = false;
};

TEST_P(AtlReentry, EveryHostCallFromInsideTheEventLeavesNothingBehind) {
    for (const Call& call : calls()) {
        SCOPED_TRACE(std::string(GetParam().name) + " / " + call.name);
        runCase(GetParam(), call);
        if (HasFatalFailure()) return;
    }
}

const Row kRows[] = {
    {"Move", kMove, Input::TopPointer, false},
    {"Down", kDown, Input::TopPointer, true},
    {"Up", kUp, Input::TopPointer, true},
    {"Click", kClick, Input::TopPointer, true},
    {"ChildMove", kMove, Input::ChildPointer, false},
    {"ChildDown", kDown, Input::ChildPointer, true},
    {"ChildUp", kUp, Input::ChildPointer, true},
    {"ChildClick", kClick, Input::ChildPointer, true},
    {"Enter", kClick, Input::Enter, false},
    {"HotKey", kClick, Input::HotKey, false},
};

INSTANTIATE_TEST_SUITE_P(Events, AtlReentry, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

}  // namespace
