// A host that ends threads and itself while the registered control is in use, as background STA
// threads, script engines and test runners do. Each mode runs in a process of its own (the
// lifetime suite starts it); the process must end by itself, in time, with exit code 0, and print
// "done" last. A fault at thread or process end shows as another code, or as no end at all.
//
//   worker       a worker STA thread creates the control, reads a property, shows a menu, releases
//                the control, uninitializes COM and ends; the main thread then does the same
//   worker-open  as worker, but the thread releases the control while the menu is still up
//   worker-leak  the worker thread ends with the control and its menu still alive
//   exit-alive   the process returns from main with a started control and its menu alive
//   exit-worker  the process returns from main while a worker thread still runs a live control
#include <windows.h>
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "com/qorBrackenly30.h"

namespace {

enum class End { Release, ReleaseWhileOpen, Leak };

void pump(DWORD ms) {
    const DWORD start = GetTickCount();
    MSG m;
    while (GetTickCount() - start < ms) {
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

// Any visible window of this thread other than the control's own: the menu level.
HWND shownLevel() {
    struct Find {
        HWND found = nullptr;
        static BOOL CALLBACK each(HWND h, LPARAM p) {
            if (IsWindowVisible(h)) {
                reinterpret_cast<Find*>(p)->found = h;
                return FALSE;
            }
            return TRUE;
        }
    } f;
    EnumThreadWindows(GetCurrentThreadId(), &Find::each, reinterpret_cast<LPARAM>(&f));
    return f.found;
}

#define CHECK(expr)                                                                  \
    do {                                                                             \
        HRESULT hr_ = (expr);                                                        \
        if (FAILED(hr_)) {                                                           \
            std::printf("failed: %s = 0x%08lX\n", #expr, static_cast<unsigned long>(hr_)); \
            std::fflush(stdout);                                                     \
            return false;                                                            \
        }                                                                            \
    } while (0)

// Creates a control, reads a property, adds a menu of three items and pops it up; ends as asked.
// The control stays referenced (and the menu up) when the end is Leak.
bool useControl(End end, _Velmora30** kept = nullptr) {
    _Velmora30* ctl = nullptr;
    CHECK(CoCreateInstance(CLSID_Velmora30, nullptr, CLSCTX_INPROC_SERVER, IID__Velmora30,
                           reinterpret_cast<void**>(&ctl)));
    SHORT spacing = 0;
    CHECK(ctl->get_MenuItemSpacing(&spacing));
    _cPopMenus* menus = nullptr;
    CHECK(ctl->get_Menus(&menus));
    BSTR key = SysAllocString(L"File");
    _cPopMenu* menu = nullptr;
    CHECK(menus->Add(key, 0, VARIANT_FALSE, &menu));
    _cPopMenuItems* items = nullptr;
    CHECK(menu->get_MenuItems(&items));
    for (const wchar_t* caption : {L"Open", L"Save", L"Close"}) {
        ::PopMenuItemStyleConstants style = tsMenuCaption;
        BSTR c = SysAllocString(caption);
        _cPopMenuItem* item = nullptr;
        CHECK(items->Add(&style, &c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr, &item));
        item->Release();
        SysFreeString(c);
    }
    items->Release();
    menu->Release();
    menus->Release();
    CHECK(ctl->PopUpMenu(key, 1500.0f, 1500.0f));
    SysFreeString(key);
    // Long enough for the level to be painted and its timers to run.
    const DWORD start = GetTickCount();
    while (!shownLevel() && GetTickCount() - start < 5000) pump(20);
    if (!shownLevel()) {
        std::printf("failed: no menu level shown\n");
        return false;
    }
    pump(200);
    if (end == End::Release) CHECK(ctl->HideMenus());
    if (end == End::Leak) {
        if (kept) *kept = ctl;
        return true;
    }
    ctl->Release();
    pump(50);
    return true;
}

struct Job {
    End end;
    bool ok = false;
    HANDLE ready = nullptr;  // set, when given, once the control is up; the thread then runs on
};

DWORD WINAPI worker(void* p) {
    auto* job = static_cast<Job*>(p);
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    job->ok = useControl(job->end);
    if (job->ready) {
        SetEvent(job->ready);
        for (;;) pump(1000);
    }
    if (job->end != End::Leak) CoUninitialize();
    return 0;
}

bool onWorker(End end) {
    Job job{end};
    HANDLE t = CreateThread(nullptr, 0, &worker, &job, 0, nullptr);
    if (!t) return false;
    const bool ended = WaitForSingleObject(t, 20000) == WAIT_OBJECT_0;
    CloseHandle(t);
    if (!ended) std::printf("failed: the worker thread did not end\n");
    return ended && job.ok;
}

// A fault the loader would swallow at thread or process end (it then hangs or exits quietly)
// ends the process with code 3 instead, so that the suite sees it.
LONG CALLBACK onFault(EXCEPTION_POINTERS* e) {
    const DWORD code = e->ExceptionRecord->ExceptionCode;
    if (code != EXCEPTION_ACCESS_VIOLATION && code != STATUS_HEAP_CORRUPTION && code != EXCEPTION_ILLEGAL_INSTRUCTION &&
        code != EXCEPTION_STACK_OVERFLOW && code != EXCEPTION_INT_DIVIDE_BY_ZERO)
        return EXCEPTION_CONTINUE_SEARCH;
    std::printf("fault 0x%08lX at %p\n", static_cast<unsigned long>(code), e->ExceptionRecord->ExceptionAddress);
    void* frames[32];
    USHORT n = CaptureStackBackTrace(0, 32, frames, nullptr);
    for (USHORT i = 0; i < n; ++i) {
        HMODULE m = nullptr;
        char name[MAX_PATH] = "?";
        if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                               static_cast<LPCSTR>(frames[i]), &m))
            GetModuleFileNameA(m, name, MAX_PATH);
        std::printf("  %s+0x%llx\n", std::strrchr(name, '\\') ? std::strrchr(name, '\\') + 1 : name,
                    static_cast<unsigned long long>(static_cast<char*>(frames[i]) - reinterpret_cast<char*>(m)));
    }
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    AddVectoredExceptionHandler(1, &onFault);
    bool ok = false;
    if (mode == "worker" || mode == "worker-open" || mode == "worker-leak") {
        const End end = mode == "worker" ? End::Release : mode == "worker-open" ? End::ReleaseWhileOpen : End::Leak;
        ok = onWorker(end);
        std::printf("worker ended: %s\n", ok ? "ok" : "failed");
        // The process goes on: a control on the main thread, after the worker's state is gone.
        if (ok) {
            CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
            ok = useControl(End::Release);
            CoUninitialize();
        }
    } else if (mode == "exit-alive") {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        _Velmora30* kept = nullptr;
        ok = useControl(End::Leak, &kept);
        // Returns with the control, its menu and its timers alive: the exit-time teardown runs.
    } else if (mode == "exit-worker") {
        static Job job{End::Leak};
        job.ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        HANDLE t = CreateThread(nullptr, 0, &worker, &job, 0, nullptr);
        ok = t && WaitForSingleObject(job.ready, 20000) == WAIT_OBJECT_0 && job.ok;
    } else {
        std::printf("unknown mode '%s'\n", mode.c_str());
        return 2;
    }
    std::printf("%s\n", ok ? "done" : "failed");
    return ok ? 0 : 1;
}
