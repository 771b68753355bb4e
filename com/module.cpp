/*
 * Holds the module's instance handle and lock count for the whole process, and one type library
 * per thread. The library is loaded from the module's own file on a thread's first request, and
 * type info lookups go through that cached copy. Callers own each interface reference they get
 * back.
 */
#include "com/module.h"

namespace vm::com {

namespace {
HINSTANCE g_instance = nullptr;
LONG g_locks = 0;
thread_local ITypeLib* t_typeLib = nullptr;
}  // namespace

HINSTANCE moduleInstance() { return g_instance ? g_instance : GetModuleHandleW(nullptr); }
void setModuleInstance(HINSTANCE h) { g_instance = h; }
void lockModule() { InterlockedIncrement(&g_locks); }
void unlockModule() { InterlockedDecrement(&g_locks); }
LONG moduleLockCount() { return g_locks; }

std::wstring modulePath() {
    wchar_t buf[MAX_PATH * 2];
    DWORD n = GetModuleFileNameW(moduleInstance(), buf, static_cast<DWORD>(sizeof(buf) / sizeof(buf[0])));
    return std::wstring(buf, n);
}

HRESULT moduleTypeLib(ITypeLib** out) {
    if (!out) return E_POINTER;
    if (!t_typeLib) {
        // REGKIND_NONE loads the library without writing to the registry.
        HRESULT hr = LoadTypeLibEx(modulePath().c_str(), REGKIND_NONE, &t_typeLib);
        if (FAILED(hr)) {
            t_typeLib = nullptr;
            *out = nullptr;
            return hr;
        }
    }
    // The cache keeps the reference from loading; this one is the caller's.
    t_typeLib->AddRef();
    *out = t_typeLib;
    return S_OK;
}

HRESULT moduleTypeInfo(REFGUID guid, ITypeInfo** out) {
    ITypeLib* tl = nullptr;
    HRESULT hr = moduleTypeLib(&tl);
    if (FAILED(hr)) return hr;
    hr = tl->GetTypeInfoOfGuid(guid, out);
    tl->Release();
    return hr;
}

}  // namespace vm::com
