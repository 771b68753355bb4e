// Shared by the suites that site the registered control in a real OLE container: Wine's ATL host
// window (window class AtlAxWin of atl.dll), a host form to put it on, a message pump that notes
// what it dispatched, a connection-point sink that records every event, and the level windows the
// control shows, found among the thread's top-level windows.
#pragma once

#include "com/tests/server_fixture.h"

#include <ocidl.h>
#include <olectl.h>

#include <functional>
#include <string>
#include <vector>

#include "com/qorBrackenly30.h"

namespace vm::test {

using AxWinInitFn = BOOL(WINAPI*)();
using AxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
using AxCreateControlExFn = HRESULT(WINAPI*)(LPCOLESTR, HWND, IStream*, IUnknown**, IUnknown**, REFIID, IUnknown*);

struct Atl {
    HMODULE dll = nullptr;
    AxWinInitFn init = nullptr;
    AxGetControlFn getControl = nullptr;
    AxCreateControlExFn createEx = nullptr;
};

inline Atl& atl() {
    static Atl a = [] {
        Atl x;
        x.dll = LoadLibraryW(L"atl.dll");
        if (x.dll) {
            x.init = reinterpret_cast<AxWinInitFn>(reinterpret_cast<void*>(GetProcAddress(x.dll, "AtlAxWinInit")));
            x.getControl =
                reinterpret_cast<AxGetControlFn>(reinterpret_cast<void*>(GetProcAddress(x.dll, "AtlAxGetControl")));
            x.createEx = reinterpret_cast<AxCreateControlExFn>(
                reinterpret_cast<void*>(GetProcAddress(x.dll, "AtlAxCreateControlEx")));
        }
        return x;
    }();
    return a;
}

// What the pump has dispatched since it was last cleared: timer messages and key presses, to any
// window of the thread.
struct PumpTally {
    int timers = 0;
    std::vector<WPARAM> keysDown;
    void clear() { *this = PumpTally(); }
};
inline PumpTally& pumpTally() {
    static PumpTally t;
    return t;
}

// Dispatches every message waiting for the thread, none of them waited for; how many there were.
inline int drainMessages() {
    MSG m;
    int n = 0;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_TIMER) ++pumpTally().timers;
        if (m.message == WM_KEYDOWN) pumpTally().keysDown.push_back(m.wParam);
        TranslateMessage(&m);
        DispatchMessageW(&m);
        ++n;
    }
    return n;
}

// Dispatches messages until done() or the bound passes.
inline bool pumpUntil(const std::function<bool()>& done, DWORD boundMs) {
    const DWORD start = GetTickCount();
    while (!done()) {
        if (GetTickCount() - start > boundMs) return false;
        drainMessages();
        if (done()) break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

inline void pump(DWORD ms) {
    pumpUntil([] { return false; }, ms);
}

inline void mouseButton(DWORD flag) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    SendInput(1, &in, sizeof(in));
}

// Dispatches messages until none has come for a moment (within a small bound): input takes a
// round trip through the server, and X under Wine, before it is all delivered.
inline void settle() {
    const DWORD start = GetTickCount();
    DWORD quietSince = start;
    while (GetTickCount() - start < 300) {
        // Never peek without removing: that runs the keyboard hooks, and a hook that swallows a
        // key there discards it.
        if (drainMessages() > 0)
            quietSince = GetTickCount();
        else if (GetTickCount() - quietSince >= 20)
            break;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 2, QS_ALLINPUT);
    }
}

// A key goes down or up as the user presses it; the key is delivered before this returns, so a
// hook that reads the state of another key sees it as it was. Before it, what is pending is
// delivered too: under Wine the X focus events of a window just activated re-sync the key state,
// and one handled after a key-down would lift the key again.
inline void keyEvent(WORD vk, bool up) {
    settle();
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    const bool extended = vk == VK_UP || vk == VK_DOWN || vk == VK_LEFT || vk == VK_RIGHT;
    in.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &in, sizeof(in));
    settle();
}

inline void tapKey(WORD vk) {
    keyEvent(vk, false);
    keyEvent(vk, true);
}

// An event sink for __Velmora30 that records every event with its arguments as text and hands
// each to onEvent, the host's handler, while the control raises it. It counts the references the
// control holds on it, and is never deleted by them.
class EventSink : public IDispatch {
public:
    struct Event {
        DISPID id;
        std::vector<std::wstring> args;  // each argument as text
    };
    std::vector<Event> events;
    std::function<void(const Event&)> onEvent;
    LONG refs = 0;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, DIID___Velmora30)) {
            *ppv = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++refs); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--refs); }
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* dp, VARIANT*, EXCEPINFO*, UINT*) override {
        Event e{id, {}};
        for (UINT i = dp->cArgs; i-- > 0;) {  // rgvarg holds the last argument first
            Var text;
            VariantChangeType(&text, &dp->rgvarg[i], 0, VT_BSTR);
            e.args.push_back(text.vt == VT_BSTR ? wstr(text.bstrVal) : L"?");
            types.push_back(dp->rgvarg[i].vt);
        }
        events.push_back(e);
        if (onEvent) onEvent(events.back());
        return S_OK;
    }
    std::vector<VARTYPE> types;
    const Event* last(DISPID id) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->id == id) return &*it;
        return nullptr;
    }
};

struct ControlWindowSearch {
    bool visibleOnly;
    std::vector<HWND> found;
};

inline BOOL CALLBACK collectControlWindow(HWND h, LPARAM l) {
    auto* s = reinterpret_cast<ControlWindowSearch*>(l);
    wchar_t cls[64] = {};
    GetClassNameW(h, cls, 64);
    if (wcscmp(cls, L"Velmora30Window") == 0 && (!s->visibleOnly || IsWindowVisible(h))) s->found.push_back(h);
    return TRUE;
}

// The thread's top-level windows of the control's window class: its menu levels and its tooltip.
// (A named callback: a lambda has no stdcall conversion on 32-bit.)
inline std::vector<HWND> controlTopLevels(bool visibleOnly) {
    ControlWindowSearch s{visibleOnly, {}};
    EnumThreadWindows(GetCurrentThreadId(), collectControlWindow, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// A menu level on the screen: a visible topmost window of the control's class, other than except.
inline HWND findMenuWindow(HWND except) {
    for (HWND h : controlTopLevels(true))
        if (h != except && (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_TOPMOST)) return h;
    return nullptr;
}

// A captioned, visible top-level window for the container, of a class whose key presses the
// pump notes.
inline HWND newHostForm(int x = 40, int y = 40, int w = 500, int h = 400) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"VmAtlHostForm";
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
    return CreateWindowExW(0, L"VmAtlHostForm", L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// The control in a new AtlAxWin child of form, created from its ProgID; the container's window
// goes to axOut.
inline _Velmora30* siteByProgId(HWND form, HWND* axOut = nullptr, int x = 10, int y = 10) {
    HWND ax = CreateWindowExW(0, L"AtlAxWin", L"qorBrackenly30.Velmora30", WS_CHILD | WS_VISIBLE, x, y, 200, 100,
                              form, nullptr, GetModuleHandleW(nullptr), nullptr);
    EXPECT_TRUE(ax);
    if (!ax) return nullptr;
    if (axOut) *axOut = ax;
    IUnknown* unk = nullptr;
    EXPECT_EQ(S_OK, atl().getControl(ax, &unk));
    if (!unk) return nullptr;
    _Velmora30* c = nullptr;
    EXPECT_EQ(S_OK, unk->QueryInterface(IID__Velmora30, reinterpret_cast<void**>(&c)));
    unk->Release();
    return c;
}

// Registers the server and the container's window class, once per process.
inline void prepareAtlContainer() {
    ASSERT_EQ(0u, registerServer());
    ASSERT_TRUE(atl().init && atl().getControl && atl().createEx) << "atl.dll with the AtlAx entry points";
    ASSERT_TRUE(atl().init()) << "registers the AtlAxWin window class (once per process)";
}

}  // namespace vm::test
