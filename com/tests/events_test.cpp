// The reference's section on events, read as a host reads them: the registered control sited in
// Wine's ATL container, a connection-point sink, real input (SendInput) on the levels it pops up.
// Each test is one statement of docs/reference.md: the units of X and Y, the values of Button and
// Shift with Shift, Ctrl and Alt held, item 0 after a click that chose nothing, the keyboard on a
// sub-menu item, the release that runs the item shown highlighted, a click on a scroll arrow, and
// SetImageList with a handle of pointer width.
#include "com/tests/atl_container.h"

#include <commctrl.h>
#include <oleacc.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace vm::test;

namespace {

constexpr DWORD kBound = 3000;  // ms: the most any awaited condition may take
enum : DISPID { kClick = 6, kDown = 7, kMove = 8, kUp = 9 };
constexpr POINT kParked{1000, 740};  // away from the form and every level
constexpr POINT kMenuAt{300, 150};   // where the menus pop up, in pixels

struct ItemSpec {
    PopMenuItemStyleConstants style;
    const wchar_t* caption;
    const wchar_t* key;
    const wchar_t* sub;
    bool enabled;
};

// The levels of the control on the screen, topmost windows of its class.
std::vector<HWND> levelsShown() {
    std::vector<HWND> out;
    for (HWND h : controlTopLevels(true))
        if (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) out.push_back(h);
    return out;
}

class Events : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareAtlContainer(); }
    void SetUp() override {
        OleInitialize(nullptr);
        form = newHostForm();
        ASSERT_TRUE(form);
        ctl = siteByProgId(form);
        ASSERT_TRUE(ctl);
        IConnectionPointContainer* cpc = nullptr;
        ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
        ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID___Velmora30, &cp));
        cpc->Release();
        ASSERT_EQ(S_OK, cp->Advise(&sink, &cookie));
        HDC screen = GetDC(nullptr);
        tppX = 1440.0f / static_cast<float>(GetDeviceCaps(screen, LOGPIXELSX));
        tppY = 1440.0f / static_cast<float>(GetDeviceCaps(screen, LOGPIXELSY));
        ReleaseDC(nullptr, screen);
        // File: Open, Save, a separator, a disabled Print, the sub-menu More (opening Sub).
        addMenu(L"File", {{tsMenuCaption, L"&Open", L"open", nullptr, true},
                          {tsMenuCaption, L"&Save", L"save", nullptr, true},
                          {tsMenuSeperator, L"", L"sep", nullptr, true},
                          {tsMenuCaption, L"&Print", L"print", nullptr, false},
                          {tsSubMenu, L"&More", L"more", L"Sub", true}});
        addMenu(L"Sub", {{tsMenuCaption, L"&Inner", L"inner", nullptr, true}});
        mouseTo(kParked.x, kParked.y);
        SetForegroundWindow(form);
        pump(50);
    }
    void TearDown() override {
        if (ctl) ctl->HideMenus();
        if (cp) {
            cp->Unadvise(cookie);
            cp->Release();
        }
        if (ctl) ctl->Release();
        if (form) DestroyWindow(form);
        for (int vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
            if (GetAsyncKeyState(vk) & 0x8000) keyEvent(static_cast<WORD>(vk), true);
        pump(20);
        OleUninitialize();
    }

    void addMenu(const wchar_t* key, const std::vector<ItemSpec>& specs) {
        _cPopMenus* menus = nullptr;
        ASSERT_EQ(S_OK, ctl->get_Menus(&menus));
        BSTR k = SysAllocString(key);
        _cPopMenu* menu = nullptr;
        ASSERT_EQ(S_OK, menus->Add(k, 0, VARIANT_FALSE, &menu));
        SysFreeString(k);
        _cPopMenuItems* items = nullptr;
        ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
        for (const ItemSpec& s : specs) {
            PopMenuItemStyleConstants style = s.style;
            BSTR caption = SysAllocString(s.caption), itemKey = SysAllocString(s.key);
            BSTR sub = s.sub ? SysAllocString(s.sub) : nullptr;
            VARIANT_BOOL enabled = s.enabled ? VARIANT_TRUE : VARIANT_FALSE;
            _cPopMenuItem* it = nullptr;
            EXPECT_EQ(S_OK, items->Add(&style, &caption, nullptr, &enabled, nullptr, nullptr, nullptr, nullptr,
                                       sub ? &sub : nullptr, &itemKey, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &it));
            if (it) it->Release();
            SysFreeString(caption);
            SysFreeString(itemKey);
            SysFreeString(sub);
        }
        items->Release();
        menu->Release();
        menus->Release();
    }

    // Pops the menu up at kMenuAt and waits for its level; the sink starts empty.
    HWND popUp(const wchar_t* key) {
        BSTR k = SysAllocString(key);
        EXPECT_EQ(S_OK, ctl->PopUpMenu(k, static_cast<float>(kMenuAt.x) * tppX, static_cast<float>(kMenuAt.y) * tppY));
        SysFreeString(k);
        HWND level = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (level = findMenuWindow(form)) != nullptr; }, kBound)) << "a level";
        settle();
        sink.events.clear();
        return level;
    }

    // Where the level shows its n-th visible item (separators count), in screen pixels, as a
    // screen reader reads it; empty when the item is scrolled out of view.
    static RECT placeOf(HWND level, LONG n) {
        RECT r{};
        IAccessible* a = nullptr;
        if (FAILED(AccessibleObjectFromWindow(level, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                              reinterpret_cast<void**>(&a))) || !a)
            return r;
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = n;
        LONG x = 0, y = 0, w = 0, h = 0;
        if (SUCCEEDED(a->accLocation(&x, &y, &w, &h, child))) r = RECT{x, y, x + w, y + h};
        a->Release();
        return r;
    }
    // The middle of an item's rows.
    static POINT middleOf(HWND level, LONG n) {
        const RECT r = placeOf(level, n);
        return POINT{r.left + 30, (r.top + r.bottom) / 2};
    }
    // A separator's own row: the one below the item above it, where the next item's band starts
    // one row further down.
    static POINT separatorRow(HWND level, LONG n) {
        const RECT r = placeOf(level, n);
        return POINT{r.left + 30, r.bottom - 1};
    }

    // The pointer to p, then the events it brought.
    void moveTo(POINT p) {
        mouseTo(p.x, p.y);
        settle();
    }
    void click(DWORD down, DWORD up) {
        mouseButton(down);
        settle();
        mouseButton(up);
        settle();
    }
    // Waits for MenuItemClick, or for the bound when none comes.
    const EventSink::Event* awaitClick() {
        pumpUntil([&] { return sink.last(kClick) != nullptr; }, kBound);
        return sink.last(kClick);
    }
    std::vector<DISPID> ids() const {
        std::vector<DISPID> v;
        for (const EventSink::Event& e : sink.events) v.push_back(e.id);
        return v;
    }
    static std::vector<std::wstring> head(const EventSink::Event& e) {
        return std::vector<std::wstring>(e.args.begin(), e.args.begin() + 4);
    }

    HWND form = nullptr;
    _Velmora30* ctl = nullptr;
    IConnectionPoint* cp = nullptr;
    EventSink sink;
    DWORD cookie = 0;
    float tppX = 15, tppY = 15;
};

// "X, Y are screen twips": the pointer's place on the screen, in pixels times the screen's twips
// per pixel, for the press, the release and the move alike.
TEST_F(Events, XAndYAreTheScreenPositionInTwips) {
    HWND level = popUp(L"File");
    ASSERT_TRUE(level);
    const POINT save = middleOf(level, 2);
    moveTo(save);
    click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(awaitClick());
    for (DISPID id : {kMove, kDown, kUp}) {
        SCOPED_TRACE(id);
        const EventSink::Event* e = sink.last(id);
        ASSERT_TRUE(e && e->args.size() == 8);
        EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"2", L"save"}), head(*e));
        EXPECT_FLOAT_EQ(static_cast<float>(save.x) * tppX, std::stof(e->args[6]));
        EXPECT_FLOAT_EQ(static_cast<float>(save.y) * tppY, std::stof(e->args[7]));
    }
}

// "Button: 1 left, 2 right, 4 middle; Shift: 1 Shift, 2 Ctrl, 4 Alt", with the key held while the
// button goes down and up.
TEST_F(Events, ButtonAndShiftCarryTheButtonAndTheKeysHeld) {
    struct Case {
        const char* name;
        WORD key;  // 0: none
        DWORD down, up;
        int button, shift;
    } cases[] = {
        {"left", 0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, 0},
        {"right", 0, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 2, 0},
        {"middle", 0, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 4, 0},
        {"Shift", VK_SHIFT, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, 1},
        {"Ctrl", VK_CONTROL, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, 2},
        {"Alt", VK_MENU, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetForegroundWindow(form);
        HWND level = popUp(L"File");
        ASSERT_TRUE(level);
        moveTo(middleOf(level, 1));
        if (k.key) keyEvent(k.key, false);
        click(k.down, k.up);
        const EventSink::Event* chosen = awaitClick();
        if (k.key) keyEvent(k.key, true);
        ASSERT_TRUE(chosen) << "MenuItemClick";
        EXPECT_EQ(L"1", chosen->args[2]);
        for (DISPID id : {kDown, kUp}) {
            const EventSink::Event* e = sink.last(id);
            ASSERT_TRUE(e && e->args.size() == 8) << id;
            EXPECT_EQ(std::to_wstring(k.button), e->args[4]) << "Button of " << id;
            EXPECT_EQ(std::to_wstring(k.shift), e->args[5]) << "Shift of " << id;
        }
        moveTo(kParked);
    }
}

// "MenuItemClick with item 0 and an empty key when a click chose nothing": a separator, a
// disabled item, a sub-menu item. Every level closes all the same.
TEST_F(Events, AClickThatChoseNothingRaisesMenuItemClickWithItemZero) {
    struct Case {
        const char* name;
        LONG child;
        bool separator;
    } cases[] = {{"separator", 3, true}, {"disabled item", 4, false}, {"sub-menu item", 5, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND level = popUp(L"File");
        ASSERT_TRUE(level);
        moveTo(k.separator ? separatorRow(level, k.child) : middleOf(level, k.child));
        click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
        const EventSink::Event* chosen = awaitClick();
        ASSERT_TRUE(chosen) << "MenuItemClick";
        EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"0", L""}), chosen->args);
        EXPECT_EQ(nullptr, sink.last(kDown));
        EXPECT_EQ(nullptr, sink.last(kUp));
        EXPECT_TRUE(levelsShown().empty());
        moveTo(kParked);
    }
}

// The keyboard on a sub-menu item: Enter and the mnemonic choose it (MenuItemClick names it, no
// child opens); Right opens the child with nothing highlighted, where Enter does nothing until
// Down has highlighted an item.
TEST_F(Events, TheKeyboardOnASubMenuItem) {
    struct Case {
        const char* name;
        std::vector<WORD> keys;
    } cases[] = {{"Enter", {VK_UP, VK_RETURN}}, {"mnemonic", {'M'}}};  // Up from nothing: the last item
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(popUp(L"File"));
        for (WORD key : k.keys) tapKey(key);
        const EventSink::Event* chosen = awaitClick();
        ASSERT_TRUE(chosen);
        EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"5", L"more"}), chosen->args);
        EXPECT_TRUE(levelsShown().empty());
    }
    {
        SCOPED_TRACE("Right, Enter, Down, Enter");
        ASSERT_TRUE(popUp(L"File"));
        tapKey(VK_UP);
        tapKey(VK_RIGHT);
        ASSERT_TRUE(pumpUntil([] { return levelsShown().size() == 2; }, kBound)) << "the child opened";
        tapKey(VK_RETURN);
        pump(100);
        EXPECT_EQ(nullptr, sink.last(kClick)) << "Enter with nothing highlighted";
        EXPECT_EQ(2u, levelsShown().size());
        tapKey(VK_DOWN);
        tapKey(VK_RETURN);
        const EventSink::Event* chosen = awaitClick();
        ASSERT_TRUE(chosen);
        EXPECT_EQ((std::vector<std::wstring>{L"2", L"Sub", L"1", L"inner"}), chosen->args);
        EXPECT_TRUE(levelsShown().empty());
    }
}

// The release runs the item shown highlighted: pressed on Open, dragged to Save, released there.
// Pressed on Open and released outside the level, Open runs (its highlight stays).
TEST_F(Events, TheReleaseRunsTheItemShownHighlighted) {
    struct Case {
        const char* name;
        LONG to;  // where the pointer goes with the button held: 0 outside the level
        std::vector<std::wstring> chosen;
    } cases[] = {
        {"dragged to Save", 2, {L"1", L"File", L"2", L"save"}},
        {"released outside", 0, {L"1", L"File", L"1", L"open"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND level = popUp(L"File");
        ASSERT_TRUE(level);
        moveTo(middleOf(level, 1));
        mouseButton(MOUSEEVENTF_LEFTDOWN);
        settle();
        const POINT to = middleOf(level, k.to ? k.to : 1);
        moveTo(k.to ? to : POINT{to.x, placeOf(level, 5).bottom + 40});
        pump(40);  // longer than the leave test
        mouseButton(MOUSEEVENTF_LEFTUP);
        const EventSink::Event* chosen = awaitClick();
        ASSERT_TRUE(chosen);
        EXPECT_EQ(k.chosen, chosen->args);
        const EventSink::Event* down = sink.last(kDown);
        const EventSink::Event* up = sink.last(kUp);
        ASSERT_TRUE(down && up);
        EXPECT_EQ(L"open", down->args[3]);
        EXPECT_EQ(k.chosen, head(*up));
        moveTo(kParked);
    }
}

// A click on a scroll arrow scrolls and keeps the menu: no press, release or click reaches the
// host. The top arrow at the start of the range does nothing at all.
TEST_F(Events, AClickOnAScrollArrowScrollsAndChoosesNothing) {
    std::vector<ItemSpec> many;
    std::vector<std::wstring> keys;
    for (int k = 1; k <= 70; ++k) keys.push_back(L"i" + std::to_wstring(k));
    for (const std::wstring& key : keys) many.push_back({tsMenuCaption, key.c_str(), key.c_str(), nullptr, true});
    addMenu(L"Long", many);
    HWND level = popUp(L"Long");
    ASSERT_TRUE(level);
    RECT rc{};
    GetWindowRect(level, &rc);
    ASSERT_GE(rc.bottom - rc.top, GetSystemMetrics(SM_CYSCREEN) - 8) << "a level as tall as the screen scrolls";
    const RECT first = placeOf(level, 1);
    ASSERT_GT(first.bottom, first.top);
    const int x = first.left + 40;

    moveTo(POINT{x, rc.top + 5});  // the top arrow, nothing above
    click(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
    pump(100);
    EXPECT_EQ(first.top, placeOf(level, 1).top) << "nothing moved";

    moveTo(POINT{x, rc.bottom - 14});  // the bottom arrow
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    ASSERT_TRUE(pumpUntil([&] { return placeOf(level, 1).bottom <= placeOf(level, 1).top; }, kBound))
        << "the press scrolled";
    // Held there it goes on, one row a step.
    EXPECT_TRUE(pumpUntil([&] { return placeOf(level, 3).bottom <= placeOf(level, 3).top; }, kBound));
    mouseButton(MOUSEEVENTF_LEFTUP);
    settle();
    pump(100);
    EXPECT_TRUE(IsWindow(level) && IsWindowVisible(level)) << "the menu stays open";
    for (DISPID id : {kDown, kUp, kClick}) EXPECT_EQ(nullptr, sink.last(id)) << "event " << id;
}

// SetImageList takes an HIMAGELIST as a 64-bit host holds it (a LongPtr, VT_I8, or VT_INT) in the
// 64-bit server: the rows grow to the images' height. The 32-bit server refuses both as the
// design says for anything but an object or a Long.
TEST_F(Events, SetImageListTakesAHandleOfPointerWidthInThe64BitServer) {
    HIMAGELIST iml = ImageList_Create(16, 40, ILC_COLOR24, 1, 1);
    ASSERT_TRUE(iml);
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 40);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(0, ImageList_Add(iml, bmp, nullptr));
    DeleteObject(bmp);

    HWND level = popUp(L"File");
    ASSERT_TRUE(level);
    const RECT plain = placeOf(level, 1);
    ctl->HideMenus();
    pump(20);

    const auto handle = reinterpret_cast<INT_PTR>(iml);
    for (VARTYPE vt : {VARTYPE(VT_I8), VARTYPE(VT_INT)}) {
        SCOPED_TRACE(vt);
        if (vt == VT_INT && static_cast<INT_PTR>(static_cast<INT>(handle)) != handle) continue;
        Var list;
        list.vt = vt;
        if (vt == VT_I8)
            list.llVal = handle;
        else
            list.intVal = static_cast<INT>(handle);
        const HRESULT hr = ctl->SetImageList(&list);
        if (sizeof(void*) == 8) {
            ASSERT_EQ(S_OK, hr);
            level = popUp(L"File");
            ASSERT_TRUE(level);
            const RECT r = placeOf(level, 1);
            EXPECT_GE(r.bottom - r.top, 40) << "the rows take the images' height";
            EXPECT_GT(r.bottom - r.top, plain.bottom - plain.top);
        } else {
            EXPECT_EQ(static_cast<HRESULT>(0x80040419), hr);
            EXPECT_EQ(L"ImageList property expects Orrery object or Long hImageList handle.",
                      takeErrorInfo().description);
        }
        ctl->HideMenus();
        Var none;
        Var::i4(none, 0);
        EXPECT_EQ(S_OK, ctl->SetImageList(&none));
    }
    // An Integer still refuses in both servers.
    Var five;
    Var::i2(five, 5);
    EXPECT_EQ(static_cast<HRESULT>(0x80040419), ctl->SetImageList(&five));
    ImageList_Destroy(iml);
}

// The statements of docs/reference.md the tests above hold the control to, as the reference
// words them: a reference that says something else again fails here, until the tests that check
// the new words are written.
TEST(EventReference, TheReferenceSaysWhatTheseTestsCheck) {
    const std::wstring path = unixToWine(VM_REFERENCE_PATH);
    std::ifstream in(std::string(path.begin(), path.end()));
    ASSERT_TRUE(in) << VM_REFERENCE_PATH;
    std::stringstream all;
    all << in.rdbuf();
    std::string text, word;
    for (std::istringstream words(all.str()); words >> word;) text += (text.empty() ? "" : " ") + word;
    const char* statements[] = {
        "`X` and `Y` are the pointer's place in **screen twips**",                          // XAndY...
        "`Button` is 1 for the left button, 2 the right, 4 the middle",                     // ButtonAndShift...
        "`Shift` is 1 Shift, 2 Ctrl, 4 Alt",                                                // ButtonAndShift...
        "raises `MenuItemClick` with `MenuItemIndex` 0 and an empty `MenuItemID`",          // AClickThatChoseNothing...
        "On a sub-menu item too: `MenuItemClick` names the sub-menu item and its menu does not open.",  // TheKeyboard...
        "Opens the menu of the highlighted enabled sub-menu item, with nothing highlighted in it: Enter there "
        "does nothing",                                                                     // TheKeyboard...
        "the enabled caption item shown highlighted at that moment, else the enabled caption item the button "
        "went down on",                                                                     // TheRelease...
        "A click on a scroll area raises nothing.",                                         // AClickOnAScrollArrow...
        "the 64-bit server also takes the handle as a `LongPtr` (`VT_I8`) or `VT_INT`",     // SetImageList...
        "a host may give it the mouse capture (`SetCapture` on `hWnd`",                     // com_atl_host: ADrag...
        "carry in `Shift` the window message's key-state flags",                           // com_atl_host: ADrag...
    };
    for (const char* st : statements) EXPECT_NE(std::string::npos, text.find(st)) << "the reference no longer says: " << st;
    EXPECT_EQ(std::string::npos, text.find("pixels in the menu window")) << "the events give screen twips";
}

}  // namespace
