// A C++ COM host: a window with the control sited in an ATL container (the AtlAxWin window class
// of atl.dll), a File menu with a sub-menu, icons from an image list, a check mark, hot keys and
// tooltips, popped up with the right mouse button, and the control's events received through a
// connection point.
//
//   com_host_sample.exe           right-click the window for the menu; File > Exit ends it
//   com_host_sample.exe --popup   pops the menu up at once and ends after the first click
//
// Needs qorVelmora30.ocx registered (regsvr32) for this program's bitness. Build: any Windows C++
// compiler; link ole32, oleaut32, uuid, comctl32, user32, gdi32. qorBrackenly30.h and
// qorBrackenly30_i.c come with the package (include/).
#include <windows.h>
#include <commctrl.h>
#include <ocidl.h>

#include <cstdio>
#include <string>

#include "qorBrackenly30.h"

namespace {

// Prints each MenuItemClick; ends the program on File > Exit, or on any click with --popup.
class MenuEvents : public IDispatch {
public:
    bool endOnClick = false;
    HWND mainWindow = nullptr;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID___Velmora30)) {
            *ppv = static_cast<IDispatch*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }  // lives as long as main()
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    // Events arrive by DISPID with their arguments in reverse order (the last one first).
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT*, EXCEPINFO*, UINT*) override {
        const DISPID kMenuItemClick = 6;
        if (id != kMenuItemClick || dp->cArgs != 4) return S_OK;
        const short menuIndex = dp->rgvarg[3].iVal, itemIndex = dp->rgvarg[1].iVal;
        const std::wstring menuKey(dp->rgvarg[2].bstrVal, SysStringLen(dp->rgvarg[2].bstrVal));
        const std::wstring itemKey(dp->rgvarg[0].bstrVal, SysStringLen(dp->rgvarg[0].bstrVal));
        std::printf("MenuItemClick %d %ls %d %ls\n", menuIndex, menuKey.c_str(), itemIndex, itemKey.c_str());
        std::fflush(stdout);
        if (endOnClick || itemKey == L"exit") PostMessageW(mainWindow, WM_CLOSE, 0, 0);
        return S_OK;
    }
};

// Adds one item; omitted arguments are passed as null (the type library's defaults apply).
void addItem(_cPopMenuItems* items, PopMenuItemStyleConstants style, const wchar_t* caption, const wchar_t* key,
             short icon = -1, const wchar_t* hotKey = nullptr, const wchar_t* tip = nullptr, bool checked = false,
             const wchar_t* subMenu = nullptr) {
    BSTR c = SysAllocString(caption), k = SysAllocString(key), h = hotKey ? SysAllocString(hotKey) : nullptr;
    BSTR t = tip ? SysAllocString(tip) : nullptr, s = subMenu ? SysAllocString(subMenu) : nullptr;
    VARIANT_BOOL check = checked ? VARIANT_TRUE : VARIANT_FALSE;
    _cPopMenuItem* item = nullptr;
    items->Add(&style, &c, &check, nullptr, &icon, nullptr, nullptr, nullptr, s ? &s : nullptr, &k, nullptr, nullptr,
               nullptr, t ? &t : nullptr, h ? &h : nullptr, &item);
    if (item) item->Release();
    for (BSTR b : {c, k, h, t, s}) SysFreeString(b);
}

_cPopMenuItems* addMenu(_cPopMenus* menus, const wchar_t* key) {
    BSTR k = SysAllocString(key);
    _cPopMenu* menu = nullptr;
    _cPopMenuItems* items = nullptr;
    if (SUCCEEDED(menus->Add(k, 0, VARIANT_FALSE, &menu)) && menu) {
        menu->get_MenuItems(&items);
        menu->Release();
    }
    SysFreeString(k);
    return items;
}

// Three 16 x 16 icons drawn as coloured squares (a real host loads its own).
HIMAGELIST makeIcons() {
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 3, 0);
    HDC screen = GetDC(nullptr);
    const COLORREF colours[] = {RGB(60, 110, 200), RGB(240, 190, 50), RGB(40, 160, 70)};
    for (COLORREF colour : colours) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bmp = CreateCompatibleBitmap(screen, 16, 16);
        HGDIOBJ old = SelectObject(dc, bmp);
        RECT all{0, 0, 16, 16}, inner{2, 2, 14, 14};
        HBRUSH mask = CreateSolidBrush(RGB(255, 0, 255)), fill = CreateSolidBrush(colour);
        FillRect(dc, &all, mask);
        FillRect(dc, &inner, fill);
        DeleteObject(mask);
        DeleteObject(fill);
        SelectObject(dc, old);
        DeleteDC(dc);
        ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
        DeleteObject(bmp);
    }
    ReleaseDC(nullptr, screen);
    return list;
}

void defineMenus(_Velmora30* control) {
    _cPopMenus* menus = nullptr;
    if (FAILED(control->get_Menus(&menus)) || !menus) return;
    if (_cPopMenuItems* file = addMenu(menus, L"File")) {
        // Icon numbers count from 1 (the image list's first image); -1 is no icon.
        addItem(file, tsMenuCaption, L"&New", L"new", 1, L"Ctrl+N", L"Start a new document");
        addItem(file, tsMenuCaption, L"&Open...", L"open", 2, L"Ctrl+O", L"Open a document");
        addItem(file, tsMenuCaption, L"&Save", L"save", 3, L"Ctrl+S", L"Save the document");
        addItem(file, tsMenuSeperator, L"", L"sep1");
        addItem(file, tsMenuCaption, L"&Auto save", L"autosave", -1, nullptr, nullptr, true);
        addItem(file, tsSubMenu, L"&Recent files", L"recent", -1, nullptr, nullptr, false, L"Recent");
        addItem(file, tsMenuSeperator, L"", L"sep2");
        addItem(file, tsMenuCaption, L"E&xit", L"exit", -1, L"Ctrl+Q");
        file->Release();
    }
    if (_cPopMenuItems* recent = addMenu(menus, L"Recent")) {
        addItem(recent, tsMenuCaption, L"&1 report.txt", L"r1");
        addItem(recent, tsMenuCaption, L"&2 notes.md", L"r2");
        recent->Release();
    }
    menus->Release();
}

_Velmora30* g_control = nullptr;

// PopUpMenu takes screen twips.
void popUpAt(POINT screen) {
    HDC dc = GetDC(nullptr);
    const float twipsX = 1440.0f / GetDeviceCaps(dc, LOGPIXELSX), twipsY = 1440.0f / GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    BSTR key = SysAllocString(L"File");
    g_control->PopUpMenu(key, screen.x * twipsX, screen.y * twipsY);
    SysFreeString(key);
}

LRESULT CALLBACK mainProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
        case WM_RBUTTONUP: {
            POINT p{static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
            ClientToScreen(w, &p);
            if (g_control) popUpAt(p);
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
    const bool popup = argc > 1 && std::string(argv[1]) == "--popup";
    OleInitialize(nullptr);
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&icc);

    // atl.dll provides the container window class AtlAxWin; AtlAxWinInit registers it.
    HMODULE atl = LoadLibraryW(L"atl.dll");
    auto axInit = reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxWinInit")));
    auto axGetControl = reinterpret_cast<HRESULT(WINAPI*)(HWND, IUnknown**)>(
        reinterpret_cast<void*>(GetProcAddress(atl, "AtlAxGetControl")));
    if (!axInit || !axGetControl || !axInit()) {
        std::fprintf(stderr, "atl.dll with AtlAxWinInit and AtlAxGetControl is needed\n");
        return 1;
    }

    WNDCLASSW wc{};
    wc.lpfnWndProc = mainProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = L"VelmoraComHostSample";
    RegisterClassW(&wc);
    HWND form = CreateWindowExW(0, wc.lpszClassName, L"Velmora30 COM host: right-click for the menu",
                                WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 60, 480, 320, nullptr, nullptr, wc.hInstance,
                                nullptr);
    // The window text of an AtlAxWin window is the ProgID of the control it creates and sites.
    HWND site = CreateWindowExW(0, L"AtlAxWin", L"qorBrackenly30.Velmora30", WS_CHILD | WS_VISIBLE, 8, 8, 34, 33,
                                form, nullptr, wc.hInstance, nullptr);
    IUnknown* unknown = nullptr;
    if (!site || FAILED(axGetControl(site, &unknown)) || !unknown ||
        FAILED(unknown->QueryInterface(IID__Velmora30, reinterpret_cast<void**>(&g_control)))) {
        std::fprintf(stderr, "the control could not be created: is qorVelmora30.ocx registered?\n");
        return 1;
    }
    unknown->Release();

    // Events: advise a sink on the control's connection point for __Velmora30.
    MenuEvents events;
    events.endOnClick = popup;
    events.mainWindow = form;
    IConnectionPointContainer* points = nullptr;
    IConnectionPoint* point = nullptr;
    DWORD cookie = 0;
    if (SUCCEEDED(g_control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
        if (SUCCEEDED(points->FindConnectionPoint(DIID___Velmora30, &point))) point->Advise(&events, &cookie);
        points->Release();
    }

    HIMAGELIST icons = makeIcons();
    VARIANT list;
    VariantInit(&list);
#ifdef _WIN64
    list.vt = VT_I8;  // the image-list handle at its full width
    list.llVal = reinterpret_cast<LONGLONG>(icons);
#else
    list.vt = VT_I4;  // an image-list handle as a Long
    list.lVal = reinterpret_cast<LONG>(icons);
#endif
    g_control->SetImageList(&list);
    g_control->put_Theme(XPBlue);
    g_control->put_VisualStyle(tsMS2003);
    defineMenus(g_control);

    // Hot keys (Ctrl+N, Ctrl+Q, ...) act while this window is the active one.
    SetForegroundWindow(form);
    SetFocus(form);
    if (popup) {
        POINT at{200, 120};
        ClientToScreen(form, &at);
        popUpAt(at);
        std::printf("menu shown at %ld %ld; this window is %s\n", at.x, at.y,
                    GetForegroundWindow() == form ? "in the foreground" : "not in the foreground");
        std::fflush(stdout);
    }

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }

    if (point) {
        point->Unadvise(cookie);
        point->Release();
    }
    g_control->Release();
    ImageList_Destroy(icons);
    OleUninitialize();
    return 0;
}
