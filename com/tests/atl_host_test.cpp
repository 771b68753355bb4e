// The control in a real OLE container: Wine's ATL host window (window class AtlAxWin of
// atl.dll). The container sites and activates the control in place, answers its ambient
// properties, reloads it from a stream, and a connection-point sink receives MenuItemClick after
// real input (SendInput) on a popped-up menu. A small container of the suite's own answers the
// ambient UserMode, so that the control's window can be seen in design mode and at run time.
#include "com/tests/atl_container.h"

#include <map>
#include <memory>
#include <vector>

using namespace vm::test;

namespace {

constexpr COLORREF kFormColour = RGB(40, 170, 90);  // no system colour: any paint of the control's shows

// Whether every screen pixel of r has colour c; the pixel at the middle goes to seen.
bool screenShows(const RECT& r, COLORREF c, COLORREF& seen) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    const bool read = BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY) != FALSE;
    GdiFlush();
    bool all = read;
    const auto* px = static_cast<const DWORD*>(bits);
    auto colourAt = [&](int i) { return RGB((px[i] >> 16) & 0xFF, (px[i] >> 8) & 0xFF, px[i] & 0xFF); };
    for (int i = 0; all && i < w * h; ++i) all = colourAt(i) == c;
    seen = read ? colourAt((h / 2) * w + w / 2) : CLR_INVALID;
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return all;
}

// The window procedure of a container window that paints its whole client area in the form's
// colour, as a form paints its background; the window's property "VmPreviousProc" holds the
// procedure it replaced in a window of another class.
LRESULT CALLBACK formColouredProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ERASEBKGND) {
        RECT r;
        GetClientRect(h, &r);
        HBRUSH b = CreateSolidBrush(kFormColour);
        FillRect(reinterpret_cast<HDC>(w), &r, b);
        DeleteObject(b);
        return 1;
    }
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(h, L"VmPreviousProc"));
    if (m == WM_NCDESTROY) RemovePropW(h, L"VmPreviousProc");
    return previous ? CallWindowProcW(previous, h, m, w, l) : DefWindowProcW(h, m, w, l);
}

void paintInFormColour(HWND container) {
    SetWindowLongPtrW(container, GWL_STYLE, GetWindowLongPtrW(container, GWL_STYLE) | WS_CLIPCHILDREN);
    SetPropW(container, L"VmPreviousProc", reinterpret_cast<HANDLE>(GetWindowLongPtrW(container, GWLP_WNDPROC)));
    SetWindowLongPtrW(container, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&formColouredProc));
}

// A container of the suite's own that answers the ambient UserMode, with or without an in-place
// site: its window is a child of the host form. It sites the registered control as a container
// does (client site, InitNew, in-place activation at its window's top-left corner). Its
// references are counted and never delete it.
class AmbientContainer : public IOleClientSite, public IOleInPlaceSite, public IDispatch {
public:
    AmbientContainer(HWND form, bool userMode, bool inPlace) : userMode_(userMode), inPlace_(inPlace) {
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = formColouredProc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"VmAmbientContainer";
            return RegisterClassW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        window = CreateWindowExW(0, L"VmAmbientContainer", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 10, 10, 200, 100, form,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~AmbientContainer() {
        if (object) {
            object->Close(OLECLOSE_NOSAVE);
            object->SetClientSite(nullptr);
            object->Release();
        }
        DestroyWindow(window);
    }
    // The control, created, sited, initialised and activated in place.
    HRESULT site() {
        HRESULT hr = CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                      reinterpret_cast<void**>(&object));
        if (FAILED(hr)) return hr;
        if (FAILED(hr = object->SetClientSite(this))) return hr;
        IPersistStreamInit* ps = nullptr;
        if (FAILED(hr = object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&ps)))) return hr;
        hr = ps->InitNew();
        ps->Release();
        return FAILED(hr) ? hr : activate(OLEIVERB_INPLACEACTIVATE);
    }
    HRESULT activate(LONG verb) {
        const RECT pos = placed();
        return object->DoVerb(verb, nullptr, this, 0, window, &pos);
    }
    HWND window = nullptr;
    IOleObject* object = nullptr;

    // ---- IUnknown ----
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = nullptr;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (inPlace_ && (IsEqualIID(riid, IID_IOleInPlaceSite) || IsEqualIID(riid, IID_IOleWindow)))
            *ppv = static_cast<IOleInPlaceSite*>(this);
        else if (IsEqualIID(riid, IID_IDispatch))
            *ppv = static_cast<IDispatch*>(this);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs_); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs_); }

    // ---- IOleClientSite ----
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** out) override {
        *out = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP GetContainer(IOleContainer** out) override {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // ---- IOleWindow, IOleInPlaceSite ----
    STDMETHODIMP GetWindow(HWND* out) override {
        *out = window;
        return S_OK;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override {
        *frame = nullptr;
        *doc = nullptr;
        *pos = *clip = placed();
        info->fMDIApp = FALSE;
        info->hwndFrame = GetParent(window);
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return S_OK; }
    STDMETHODIMP DeactivateAndUndo() override { return S_OK; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // ---- IDispatch: the ambient properties ----
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT* result, EXCEPINFO*, UINT*) override {
        if (id != DISPID_AMBIENT_USERMODE || !result) return DISP_E_MEMBERNOTFOUND;
        VariantInit(result);
        result->vt = VT_BOOL;
        result->boolVal = userMode_ ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    static RECT placed() { return RECT{20, 15, 60, 55}; }
    bool userMode_, inPlace_;
    LONG refs_ = 0;
};

// A control's menu "File" (Open, Save, Close: keys open, save, close) and a connection-point sink
// on its events, undone when it goes.
struct ClickFixture {
    explicit ClickFixture(_Velmora30* c) : ctl(c) {}
    void build() {
        IConnectionPointContainer* cpc = nullptr;
        ASSERT_EQ(S_OK, ctl->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc)));
        ASSERT_EQ(S_OK, cpc->FindConnectionPoint(DIID___Velmora30, &cp));
        cpc->Release();
        ASSERT_EQ(S_OK, cp->Advise(&sink, &cookie));
        ASSERT_EQ(S_OK, ctl->get_Menus(&menus));
        ASSERT_EQ(S_OK, menus->Add(key, 0, VARIANT_FALSE, &menu));
        ASSERT_EQ(S_OK, menu->get_MenuItems(&items));
        const wchar_t* captions[] = {L"Open", L"Save", L"Close"};
        const wchar_t* keys[] = {L"open", L"save", L"close"};
        for (int i = 0; i < 3; ++i) {
            ::PopMenuItemStyleConstants style = tsMenuCaption;
            BSTR caption = SysAllocString(captions[i]);
            BSTR k = SysAllocString(keys[i]);
            _cPopMenuItem* it = nullptr;
            ASSERT_EQ(S_OK, items->Add(&style, &caption, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &k, nullptr, nullptr, nullptr, nullptr, nullptr, &it));
            it->Release();
            SysFreeString(caption);
            SysFreeString(k);
        }
    }
    // With form in front, pops File up with its top-left corner at screen pixel (x, y); its window,
    // null when none came.
    HWND popUp(HWND form, int x, int y) {
        SetForegroundWindow(form);
        pump(50);
        HDC screen = GetDC(nullptr);
        const float tppX = 1440.0f / GetDeviceCaps(screen, LOGPIXELSX);
        const float tppY = 1440.0f / GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
        EXPECT_EQ(S_OK, ctl->PopUpMenu(key, x * tppX, y * tppY));
        HWND level = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (level = findMenuWindow(form)) != nullptr; }, 3000)) << "a menu window";
        return level;
    }
    // Walks the pointer down the level from its top until the control reports it over Save.
    bool pointAtSave(const RECT& level) {
        for (int y = level.top + 2; y < level.bottom - 2; y += 2) {
            mouseTo(level.left + 30, y);
            pumpUntil([&] { return false; }, 30);
            const EventSink::Event* e = sink.last(8);  // MenuItemMouseMove
            if (e && e->args.size() == 8 && e->args[2] == L"2") return true;
        }
        return false;
    }
    ~ClickFixture() {
        if (cp) {
            EXPECT_EQ(S_OK, cp->Unadvise(cookie));
            cp->Release();
        }
        if (items) items->Release();
        if (menu) menu->Release();
        if (menus) menus->Release();
        SysFreeString(key);
    }
    _Velmora30* ctl;
    EventSink sink;
    BSTR key = SysAllocString(L"File");
    IConnectionPoint* cp = nullptr;
    DWORD cookie = 0;
    _cPopMenus* menus = nullptr;
    _cPopMenu* menu = nullptr;
    _cPopMenuItems* items = nullptr;
};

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
    EXPECT_FALSE(IsWindowVisible(own)) << "at run time the control shows only its menus";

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
    ClickFixture f(ctl);
    ASSERT_NO_FATAL_FAILURE(f.build());
    EventSink& sink = f.sink;
    HWND menuWnd = nullptr;
    ASSERT_NO_FATAL_FAILURE(menuWnd = f.popUp(form, 300, 200));
    RECT rc{};
    GetWindowRect(menuWnd, &rc);
    EXPECT_EQ(300, rc.left);
    EXPECT_EQ(200, rc.top);

    // Walk down the menu until the pointer is over its second item, then click there.
    ASSERT_TRUE(f.pointAtSave(rc)) << "MenuItemMouseMove for item 2 while the pointer crossed the menu";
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
}

// The control's window on its form: hidden at run time, where the form shows through its place
// (the container's window here paints itself in the form's colour); shown in a container's
// designer (ambient UserMode False), which needs to see and select it. Through in-place
// activation in Wine's ATL host (no ambient answer: user mode) and in a container that answers,
// through the activation without an in-place site, and again after a second activation.
TEST_F(AtlHost, TheControlsWindowShowsOnItsFormInDesignModeOnly) {
    enum class Container { Atl, AnswersInPlace, AnswersWithoutInPlaceSite };
    struct Case {
        const char* name;
        Container container;
        bool userMode;
    } cases[] = {
        {"ATL host, user mode", Container::Atl, true},
        {"in-place site, user mode", Container::AnswersInPlace, true},
        {"in-place site, design mode", Container::AnswersInPlace, false},
        {"no in-place site, user mode", Container::AnswersWithoutInPlaceSite, true},
        {"no in-place site, design mode", Container::AnswersWithoutInPlaceSite, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        HWND container = nullptr;
        HWND own = nullptr;
        std::unique_ptr<AmbientContainer> answering;
        _Velmora30* atlControl = nullptr;
        if (k.container == Container::Atl) {
            atlControl = siteByProgId(form, &container);
            ASSERT_TRUE(atlControl);
            paintInFormColour(container);
            LONG h = 0;
            ASSERT_EQ(S_OK, atlControl->get_hWnd(&h));
            own = reinterpret_cast<HWND>(static_cast<INT_PTR>(h));
        } else {
            answering = std::make_unique<AmbientContainer>(form, k.userMode,
                                                           k.container == Container::AnswersInPlace);
            container = answering->window;
            ASSERT_EQ(S_OK, answering->site());
            IOleWindow* w = nullptr;
            ASSERT_EQ(S_OK, answering->object->QueryInterface(IID_IOleWindow, reinterpret_cast<void**>(&w)));
            ASSERT_EQ(S_OK, w->GetWindow(&own));
            w->Release();
        }
        ASSERT_TRUE(IsWindow(own));
        EXPECT_EQ(container, GetParent(own));

        for (int activation = 1; activation <= 2; ++activation) {
            SCOPED_TRACE(activation == 1 ? "first activation" : "activated again");
            if (activation == 2) {
                if (!answering) break;  // the ATL host activates once
                ASSERT_EQ(S_OK, answering->activate(OLEIVERB_SHOW));
            }
            EXPECT_EQ(!k.userMode, IsWindowVisible(own) != FALSE);
            RECT box{};
            ASSERT_TRUE(GetWindowRect(own, &box));
            ASSERT_GT(box.right - box.left, 0);
            // The form repaints and erases at once, children and all: a visible control's window
            // then paints its own background over the form's.
            RedrawWindow(container, nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_ERASENOW | RDW_UPDATENOW);
            COLORREF seen = CLR_INVALID;
            // At run time every pixel of the control's place is the form's; in design mode the
            // control's window shows something of its own there.
            EXPECT_TRUE(pumpUntil(
                [&] { return screenShows(box, kFormColour, seen) == k.userMode && seen != CLR_INVALID; }, 2000))
                << std::hex << "the control's place shows 0x" << seen;
        }
        if (atlControl) {
            atlControl->Release();
            DestroyWindow(container);
        }
        answering.reset();
        pump(20);
    }
}

// Hidden at run time, the control's window takes no click of its own; a host may still give it the
// mouse capture, as one that pops a menu up on a press does. The moves and the release it then
// receives reach the level under the pointer: dragging with the button held highlights and
// chooses there, and Shift carries the message's key-state flags (MK_LBUTTON).
TEST_F(AtlHost, ADragThatTheHiddenControlWindowCapturesChoosesOnTheMenu) {
    ctl = hostByProgId();
    ASSERT_TRUE(ctl);
    LONG h = 0;
    ASSERT_EQ(S_OK, ctl->get_hWnd(&h));
    HWND own = reinterpret_cast<HWND>(static_cast<INT_PTR>(h));
    ASSERT_FALSE(IsWindowVisible(own));
    ClickFixture f(ctl);
    ASSERT_NO_FATAL_FAILURE(f.build());
    HWND level = nullptr;
    ASSERT_NO_FATAL_FAILURE(level = f.popUp(form, 300, 200));
    RECT rc{};
    GetWindowRect(level, &rc);

    mouseTo(rc.left + 30, rc.top + 2);
    settle();
    SetCapture(own);
    ASSERT_EQ(own, GetCapture()) << "the hidden window takes the capture";
    f.sink.events.clear();
    mouseButton(MOUSEEVENTF_LEFTDOWN);
    settle();
    const bool overSave = f.pointAtSave(rc);
    mouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(pumpUntil([&] { return f.sink.last(6) != nullptr; }, 3000)) << "MenuItemClick";
    if (GetCapture() == own) ReleaseCapture();
    ASSERT_TRUE(overSave) << "no MenuItemMouseMove for item 2 while the held pointer crossed the menu";
    const EventSink::Event* move = f.sink.last(8);
    EXPECT_EQ(L"1", move->args[4]) << "Button: the left button held";
    EXPECT_EQ(L"1", move->args[5]) << "Shift: MK_LBUTTON";
    EXPECT_EQ(nullptr, f.sink.last(7)) << "the press went to the control's window, not the level";
    const EventSink::Event* up = f.sink.last(9);
    ASSERT_NE(nullptr, up) << "MenuItemMouseUp";
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"2", L"save"}),
              std::vector<std::wstring>(up->args.begin(), up->args.begin() + 4));
    const EventSink::Event* click = f.sink.last(6);
    ASSERT_NE(nullptr, click);
    EXPECT_EQ((std::vector<std::wstring>{L"1", L"File", L"2", L"save"}), click->args);
    EXPECT_FALSE(IsWindow(level)) << "the menu closed on the choice";
}

}  // namespace
