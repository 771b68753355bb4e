// A screen reader in a process of its own, for com_accessibility: it reads one level window
// through AccessibleObjectFromWindow(OBJID_CLIENT) and, when asked, listens to the level's
// process with an out-of-context SetWinEventHook.
//
//   accessibility_reader <level hwnd> [<pid to listen to>]
//
// A level hwnd of 0 (with a pid) reads the first level whose opening it hears, as a screen reader
// reads a popup when it is announced.
//
// Output, one line each, flushed as written (texts UTF-8, with \\, \t, \r and \n escaped):
//   popup <role> <child count>
//   item <id> <role> <state> <x> <y> <w> <h>          for the popup (id 0) and each child
//   name|shortcut|description <id> <text>             for each child
//   read                                              the level's reading is complete
//   ready                                             listening (only with a pid)
//   start|end <hwnd> <child>                          a popup opened / closed
//   focus <hwnd> <child> <state>                      an item took the focus, its state as read then
//   error <what> <hresult>                            and the exit code is 1
// With a pid it exits after the first "end", else at once; a watchdog ends it after kBoundMs
// whatever a call is waiting for (exit code 2), so the test never waits on a stuck reader.
#include <windows.h>
#include <oleacc.h>

#include "com/tests/accessible_child.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD kBoundMs = 20000;

void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string hex(HRESULT hr) {
    char b[16];
    std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(hr));
    return b;
}

[[noreturn]] void fail(const std::string& what, HRESULT hr) {
    say("error " + what + " " + hex(hr));
    std::exit(1);
}

std::string escaped(const BSTR b) {
    std::string s;
    if (!b) return s;
    const int wide = static_cast<int>(SysStringLen(b));
    std::string utf8(static_cast<std::size_t>(wide) * 4, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, b, wide, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
    for (char c : utf8) {
        switch (c) {
            case '\\': s += "\\\\"; break;
            case '\t': s += "\\t"; break;
            case '\r': s += "\\r"; break;
            case '\n': s += "\\n"; break;
            default: s += c;
        }
    }
    return s;
}

using vm::test::child;

LONG number(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*),
            const char* what) {
    VARIANT out;
    VariantInit(&out);
    const HRESULT hr = (a->*get)(child(id), &out);
    if (hr != S_OK) fail(std::string(what) + " " + std::to_string(id), hr);
    if (out.vt != VT_I4) fail(std::string(what) + " " + std::to_string(id) + " not VT_I4", E_UNEXPECTED);
    return out.lVal;
}

void text(IAccessible* a, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), const char* what) {
    BSTR b = nullptr;
    const HRESULT hr = (a->*get)(child(id), &b);
    // S_FALSE: the item has none of it.
    if (hr != S_OK && hr != S_FALSE) fail(std::string(what) + " " + std::to_string(id), hr);
    say(std::string(what) + " " + std::to_string(id) + " " + escaped(b));
    SysFreeString(b);
}

void item(IAccessible* a, LONG id) {
    long x = 0, y = 0, w = 0, h = 0;
    const HRESULT hr = a->accLocation(&x, &y, &w, &h, child(id));
    if (hr != S_OK) fail("location " + std::to_string(id), hr);
    const LONG role = number(a, id, &IAccessible::get_accRole, "role");
    const LONG state = number(a, id, &IAccessible::get_accState, "state");
    say("item " + std::to_string(id) + " " + std::to_string(role) + " " + std::to_string(state) + " " +
        std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
}

void readLevel(HWND level) {
    IAccessible* a = nullptr;
    HRESULT hr = AccessibleObjectFromWindow(level, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                            reinterpret_cast<void**>(&a));
    if (hr != S_OK || !a) fail("object", hr);
    long count = 0;
    hr = a->get_accChildCount(&count);
    if (hr != S_OK) fail("count", hr);
    say("popup " + std::to_string(number(a, CHILDID_SELF, &IAccessible::get_accRole, "role")) + " " +
        std::to_string(count));
    item(a, CHILDID_SELF);
    for (LONG id = 1; id <= count; ++id) {
        item(a, id);
        text(a, id, &IAccessible::get_accName, "name");
        text(a, id, &IAccessible::get_accKeyboardShortcut, "shortcut");
        text(a, id, &IAccessible::get_accDescription, "description");
    }
    a->Release();
    say("read");
}

struct Heard {
    DWORD event;
    HWND hwnd;
    LONG idChild;
};
std::vector<Heard> g_heard;

// Only noted here: the callback runs inside the reader's message loop and asks the level nothing,
// so a cross-process call never waits on a control thread that is itself delivering the event.
void CALLBACK onWinEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG idObject, LONG idChild, DWORD, DWORD) {
    if (idObject == OBJID_CLIENT) g_heard.push_back({event, hwnd, idChild});
}

std::string handle(HWND h) { return std::to_string(static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(h))); }

// Reports what it hears until the first popup end; reads the first level announced when asked.
void listen(DWORD pid, bool readAnnounced) {
    // No WINEVENT_SKIPOWNPROCESS: it adds nothing to a hook on another process, and under Wine 8
    // such a hook with it hears nothing at all (the flag is checked against the watched process).
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_OBJECT_FOCUS, nullptr, onWinEvent, pid, 0,
                                         WINEVENT_OUTOFCONTEXT);
    if (!hook) fail("hook", HRESULT_FROM_WIN32(GetLastError()));
    say("ready");
    for (bool ended = false; !ended;) {
        MsgWaitForMultipleObjectsEx(0, nullptr, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        std::vector<Heard> heard;
        heard.swap(g_heard);
        for (const Heard& e : heard) {
            const std::string where = handle(e.hwnd) + " " + std::to_string(e.idChild);
            if (e.event == EVENT_SYSTEM_MENUPOPUPSTART) {
                say("start " + where);
                if (readAnnounced) readLevel(e.hwnd);
                readAnnounced = false;
            } else if (e.event == EVENT_SYSTEM_MENUPOPUPEND) {
                say("end " + where);
                ended = true;
            } else if (e.event == EVENT_OBJECT_FOCUS) {
                IAccessible* a = nullptr;
                VARIANT v;
                VariantInit(&v);
                const HRESULT hr = AccessibleObjectFromEvent(e.hwnd, OBJID_CLIENT, e.idChild, &a, &v);
                if (hr != S_OK || !a) fail("focus object", hr);
                VARIANT st;
                VariantInit(&st);
                const HRESULT got = a->get_accState(v, &st);
                if (got != S_OK || st.vt != VT_I4) fail("focus state", got);
                a->Release();
                say("focus " + where + " " + std::to_string(st.lVal));
            }
        }
    }
    UnhookWinEvent(hook);
}

DWORD WINAPI watchdog(void*) {
    Sleep(kBoundMs);
    say("error bound " + hex(HRESULT_FROM_WIN32(ERROR_TIMEOUT)));
    ExitProcess(2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        say("error usage " + hex(E_INVALIDARG));
        return 1;
    }
    CloseHandle(CreateThread(nullptr, 0, watchdog, nullptr, 0, nullptr));
    // Window handles are 32-bit values in processes of either bitness; a 64-bit one sign-extends.
    const HWND level = reinterpret_cast<HWND>(static_cast<LONG_PTR>(static_cast<LONG>(std::strtoul(argv[1], nullptr, 0))));
    if (level ? !IsWindow(level) : argc != 3) fail("window", HRESULT_FROM_WIN32(ERROR_INVALID_WINDOW_HANDLE));
    if (FAILED(CoInitialize(nullptr))) fail("com", E_FAIL);
    if (level) readLevel(level);
    if (argc == 3) listen(std::strtoul(argv[2], nullptr, 0), !level);
    CoUninitialize();
    return 0;
}
