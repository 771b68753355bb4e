// The control in a real OLE container: Wine's ATL host window (window class AtlAxWin of
// atl.dll). The container sites and activates the control in place, answers its ambient
// properties, reloads it from a stream, and a connection-point sink receives MenuItemClick after
// real input (SendInput) on a popped-up menu.
#include "com/tests/atl_container.h"

#include <map>
#include <vector>

using namespace vm::test;

namespace {

class AtlHost : public ::testing::Test {
protected:
    static void SetUpTestSuite() { prepareAtlContainer(); }
    void SetUp() override {
        OleInitialize(nullptr);
        form = newHostForm();
        ASSERT_TRUE(form);
        SetForegroundWindow(form);
        pump(50);
    }
    void TearDown() override {
        if (ctl) ctl->Release();
        if (form) DestroyWindow(form);
        pump(20);
        OleUninitialize();
    }
    // A control in an AtlAxWin child of the form, created from its ProgID.
    _Velmora30* hostByProgId(HWND* axOut = nullptr) { return siteByProgId(form, axOut); }
    HWND form = nullptr;
    _Velmora30* ctl = nullptr;
};

TEST_F(AtlHost, TheContainerSitesTheControlInPlaceWithItsOwnChildWindowInUserMode) {
    HWND ax = nullptr;
    ctl = hostByProgId(&ax);
    ASSERT_TRUE(ctl);
    LONG h = 0;
    ASSERT_EQ(S_OK, ctl->get_hWnd(&h));
    HWND own = reinterpret_cast<HWND>(static_cast<INT_PTR>(h));
    ASSERT_TRUE(IsWindow(own));
    EXPECT_EQ(ax, GetParent(own)) << "a child of the container's window";
    EXPECT_TRUE(GetWindowLongW(own, GWL_STYLE) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(own));

    // The container answers the ambient UserMode itself; the control runs in user mode: its
    // collections reach it (in design mode every member would raise 364).
    IOleObject* ole = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(&ole)));
    IOleClientSite* site = nullptr;
    ASSERT_EQ(S_OK, ole->GetClientSite(&site));
    ASSERT_TRUE(site) << "the container set its client site";
    IDispatch* ambient = nullptr;
    // Wine's host answers no ambient property (its site has no IDispatch): no answer means user
    // mode. A container that answers is held to True here.
    if (SUCCEEDED(site->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&ambient))) && ambient) {
        DISPPARAMS none{};
        Var mode;
        if (SUCCEEDED(ambient->Invoke(DISPID_AMBIENT_USERMODE, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &mode,
                                      nullptr, nullptr)))
            EXPECT_EQ(VARIANT_TRUE, mode.boolVal);
        ambient->Release();
    }
    site->Release();
    _cPopMenus* m = nullptr;
    ASSERT_EQ(S_OK, ctl->get_Menus(&m));
    _cPopMenu* menu = nullptr;
    EXPECT_EQ(S_OK, m->Add(nullptr, 0, VARIANT_FALSE, &menu));
    LONG n = 0;
    EXPECT_EQ(S_OK, m->get_Count(&n));
    EXPECT_EQ(1, n);
    if (menu) menu->Release();
    m->Release();

    SIZEL ext{};
    EXPECT_EQ(S_OK, ole->GetExtent(DVASPECT_CONTENT, &ext));
    EXPECT_EQ(900, ext.cx) << "510 twips in HIMETRIC";
    EXPECT_EQ(873, ext.cy) << "495 twips in HIMETRIC";
    ole->Release();
}

TEST_F(AtlHost, SavedThroughAStreamAndAPropertyBagAndReloaded) {
    ctl = hostByProgId();
    ASSERT_TRUE(ctl);
    ASSERT_EQ(S_OK, ctl->put_ToolTipPreTime(2500));
    ASSERT_EQ(S_OK, ctl->put_MenuItemSpacing(4));
    ASSERT_EQ(S_OK, ctl->put_ToolTipBackColor(0x00FF00u));
    ASSERT_EQ(S_OK, ctl->put_RightToLeft(VARIANT_TRUE));
    IFontDisp* fd = nullptr;
    ASSERT_EQ(S_OK, ctl->get_DefaultMenuItemFont(&fd));
    IFont* font = nullptr;
    ASSERT_EQ(S_OK, fd->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)));
    font->put_Bold(TRUE);
    font->Release();
    fd->Release();

    auto check = [](_Velmora30* c) {
        LONG pre = 0;
        short spacing = 0;
        OLE_COLOR back = 0;
        VARIANT_BOOL rtl = 0;
        EXPECT_EQ(S_OK, c->get_ToolTipPreTime(&pre));
        EXPECT_EQ(2500, pre);
        EXPECT_EQ(S_OK, c->get_MenuItemSpacing(&spacing));
        EXPECT_EQ(4, spacing);
        EXPECT_EQ(S_OK, c->get_ToolTipBackColor(&back));
        EXPECT_EQ(0x00FF00u, back);
        EXPECT_EQ(S_OK, c->get_RightToLeft(&rtl));
        EXPECT_EQ(VARIANT_TRUE, rtl);
        LONG post = 0;
        EXPECT_EQ(S_OK, c->get_ToolTipPostTime(&post));
        EXPECT_EQ(3000, post);
        IFontDisp* f = nullptr;
        ASSERT_EQ(S_OK, c->get_DefaultMenuItemFont(&f));
        IFont* fi = nullptr;
        ASSERT_EQ(S_OK, f->QueryInterface(IID_IFont, reinterpret_cast<void**>(&fi)));
        BOOL bold = FALSE;
        fi->get_Bold(&bold);
        EXPECT_TRUE(bold) << "the font travels with its attributes";
        fi->Release();
        f->Release();
    };

    {  // a stream: the container creates the next control from it (Load comes before the site)
        SCOPED_TRACE("stream");
        IPersistStreamInit* ps = nullptr;
        ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)));
        EXPECT_EQ(S_OK, ps->IsDirty());
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &stream));
        ASSERT_EQ(S_OK, ps->Save(stream, TRUE));
        EXPECT_EQ(S_FALSE, ps->IsDirty()) << "saved and cleared";
        ULARGE_INTEGER max{}, end{};
        EXPECT_EQ(S_OK, ps->GetSizeMax(&max));
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_CUR, &end);
        EXPECT_EQ(end.QuadPart, max.QuadPart);
        ps->Release();
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);

        HWND ax = CreateWindowExW(0, L"AtlAxWin", L"", WS_CHILD | WS_VISIBLE, 10, 120, 200, 100, form, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(ax);
        IUnknown* container = nullptr;
        IUnknown* unk = nullptr;
        ASSERT_EQ(S_OK, atl().createEx(L"qorBrackenly30.Velmora30", ax, stream, &container, &unk, IID_NULL, nullptr));
        _Velmora30* again = nullptr;
        ASSERT_EQ(S_OK, unk->QueryInterface(IID__Velmora30, reinterpret_cast<void**>(&again)));
        check(again);
        again->Release();
        unk->Release();
        if (container) container->Release();
        stream->Release();
    }
    {  // a property bag: only values that differ from their defaults take room
        SCOPED_TRACE("property bag");
        IPersistPropertyBag* pb = nullptr;
        ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IPersistPropertyBag, reinterpret_cast<void**>(&pb)));
        MemoryBag bag;
        ASSERT_EQ(S_OK, pb->Save(&bag, TRUE, FALSE));
        pb->Release();
        ASSERT_EQ(1u, bag.values.count(L"ToolTipPreTime"));
        EXPECT_EQ(2500, bag.values[L"ToolTipPreTime"].lVal);
        EXPECT_EQ(4, bag.values[L"MenuItemSpacing"].iVal);
        EXPECT_EQ(0u, bag.values.count(L"ToolTipPostTime")) << "a default is not written";
        EXPECT_EQ(0u, bag.values.count(L"VisualStyle"));
        ASSERT_EQ(1u, bag.values.count(L"DefaultMenuItemFont"));
        EXPECT_EQ(VT_DISPATCH, bag.values[L"DefaultMenuItemFont"].vt) << "a font object";

        IPersistPropertyBag* fresh = nullptr;
        ASSERT_EQ(S_OK, CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistPropertyBag,
                                         reinterpret_cast<void**>(&fresh)));
        ASSERT_EQ(S_OK, fresh->Load(&bag, nullptr));
        EXPECT_EQ(CO_E_ALREADYINITIALIZED, fresh->Load(&bag, nullptr)) << "loaded once";
        _Velmora30* again = nullptr;
        ASSERT_EQ(S_OK, fresh->QueryInterface(IID__Velmora30, reinterpret_cast<void**>(&again)));
        check(again);
        again->Release();
        fresh->Release();
    }
}

TEST_F(AtlHost, APoppedUpMenuRaisesMenuItemClickToAConnectionPointSinkAfterRealInput) {
    ctl = hostByProgId();
    ASSERT_TRUE(ctl);
    IConnectionPointContainer* cpc = nullptr;
    ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
    IConnectionPoint* cp = nullptr;
    ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID___Velmora30, &cp));
    cpc->Release();
    EventSink sink;
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, cp->Advise(&sink, &cookie));

    _cPopMenus* m = nullptr;
    ASSERT_EQ(S_OK, ctl->get_Menus(&m));
    _cPopMenu* menu = nullptr;
    BSTR key = SysAllocString(L"File");
    ASSERT_EQ(S_OK, m->Add(key, 0, VARIANT_FALSE, &menu));
    _cPopMenuItems* items = nullptr;
    ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
    const wchar_t* captions[] = {L"Open", L"Save", L"Close"};
    const wchar_t* keys[] = {L"open", L"save", L"close"};
    for (int i = 0; i < 3; ++i) {
        ::PopMenuItemStyleConstants style = tsMenuCaption;
        BSTR caption = SysAllocString(captions[i]);
        BSTR k = SysAllocString(keys[i]);
        _cPopMenuItem* it = nullptr;
        ASSERT_EQ(S_OK, items->Add(&style, &caption, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &k,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, &it));
        it->Release();
        SysFreeString(caption);
        SysFreeString(k);
    }

    SetForegroundWindow(form);
    pump(50);
    // Screen twips of the menu's top-left corner.
    HDC screen = GetDC(nullptr);
    const float tppX = 1440.0f / GetDeviceCaps(screen, LOGPIXELSX), tppY = 1440.0f / GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(S_OK, ctl->PopUpMenu(key, 300 * tppX, 200 * tppY));
    HWND menuWnd = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (menuWnd = findMenuWindow(form)) != nullptr; }, 3000)) << "a menu window";
    RECT rc{};
    GetWindowRect(menuWnd, &rc);
    EXPECT_EQ(300, rc.left);
    EXPECT_EQ(200, rc.top);

    // Walk down the menu until the pointer is over its second item, then click there.
    const int x = rc.left + 30;
    bool overSave = false;
    for (int y = rc.top + 2; y < rc.bottom - 2 && !overSave; y += 2) {
        mouseTo(x, y);
        pumpUntil([&] { return false; }, 30);
        const EventSink::Event* e = sink.last(8);  // MenuItemMouseMove
        overSave = e && e->args.size() == 8 && e->args[2] == L"2";
    }
    ASSERT_TRUE(overSave) << "MenuItemMouseMove for item 2 while the pointer crossed the menu";
    const EventSink::Event* move = sink.last(8);
    EXPECT_EQ(L"1", move->args[0]);
    EXPECT_EQ(L"File", move->args[1]);
    EXPECT_EQ(L"save", move->args[3]);

    mouseButton(MOUSEEVENTF_LEFTDOWN);
    pump(50);
    mouseButton(MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(pumpUntil([&] { return sink.last(6) != nullptr; }, 3000)) << "MenuItemClick";
    const EventSink::Event* click = sink.last(6);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"2", L"save"}), click->args);
    EXPECT_NE(nullptr, sink.last(7)) << "MenuItemMouseDown came first";
    EXPECT_NE(nullptr, sink.last(9)) << "MenuItemMouseUp came first";
    EXPECT_FALSE(IsWindow(menuWnd)) << "every menu window is gone before the click reaches the host";

    EXPECT_EQ(S_OK, cp->Unadvise(cookie));
    cp->Release();
    items->Release();
    menu->Release();
    m->Release();
    SysFreeString(key);
}

}  // namespace
