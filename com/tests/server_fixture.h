// Shared by the suites that drive the registered server: the built .ocx registered with the
// bitness's regsvr32 in the test's prefix (so a fresh machine needs nothing beforehand), COM on
// the test thread, and late-bound calls (the VARIANT makers are in variant_values.h).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>
#include <oleauto.h>
#include <ocidl.h>
#include <olectl.h>

#include "com/tests/child_process.h"
#include "com/tests/variant_values.h"

#include <map>
#include <string>
#include <vector>

namespace vm::test {

// Runs a command line and waits (bounded); the exit code, or 9999 when it could not start.
inline DWORD runProcess(std::wstring cmd, DWORD boundMs = 120000, std::string* output = nullptr) {
    SECURITY_ATTRIBUTES sa{sizeof(sa), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (output && !CreatePipe(&readEnd, &writeEnd, &sa, 0)) return 9999;
    if (readEnd) SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    if (output) {
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdOutput = writeEnd;
        si.hStdError = writeEnd;
        si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    }
    PROCESS_INFORMATION pi{};
    BOOL ok = CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, output != nullptr, 0, nullptr, nullptr, &si, &pi);
    if (writeEnd) CloseHandle(writeEnd);
    if (!ok) {
        if (readEnd) CloseHandle(readEnd);
        return 9999;
    }
    // Read while the process runs, not until the pipe closes: services that the child starts
    // (the COM service, the desktop) inherit the write end and outlive it.
    const DWORD start = GetTickCount();
    bool exited = false;
    for (;;) {
        exited = WaitForSingleObject(pi.hProcess, output ? 20 : boundMs) == WAIT_OBJECT_0;
        if (output) {
            DWORD avail = 0;
            while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &avail, nullptr) && avail > 0) {
                char buf[4096];
                DWORD n = 0;
                if (!ReadFile(readEnd, buf, avail < sizeof(buf) ? avail : sizeof(buf), &n, nullptr) || n == 0) break;
                output->append(buf, n);
            }
        }
        if (exited || GetTickCount() - start > boundMs) break;
    }
    if (readEnd) CloseHandle(readEnd);
    DWORD code = 9998;
    if (exited) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return code;
}

// The pointer to screen pixel (x, y) through SendInput, as a user moves it.
inline void mouseTo(int x, int y) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>((x * 65535.0) / (GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>((y * 65535.0) / (GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof(in));
}

inline DWORD registerServer() {
    return runProcess(L"regsvr32.exe /s \"" + unixToWine(VM_OCX_PATH) + L"\"");
}

// IDispatch::Invoke by name, as a late-bound client calls, with arguments in call order (they are
// cleared afterwards). A property let or set passes its value as the named argument.
inline HRESULT callByName(IDispatch* d, const wchar_t* name, WORD flags, std::vector<VARIANT> args,
                          VARIANT* result = nullptr, EXCEPINFO* ex = nullptr) {
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    HRESULT hr = d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    if (SUCCEEDED(hr)) {
        std::vector<VARIANT> rg(args.rbegin(), args.rend());
        DISPID put = DISPID_PROPERTYPUT;
        DISPPARAMS dp{rg.empty() ? nullptr : rg.data(), nullptr, static_cast<UINT>(rg.size()), 0};
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            dp.rgdispidNamedArgs = &put;
            dp.cNamedArgs = 1;
        }
        UINT argErr = 0;
        hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, result, ex, &argErr);
    }
    for (auto& a : args) VariantClear(&a);
    return hr;
}

// A standard font object as a host makes one (size in CY units, points times 10000).
inline IFontDisp* makeFont(const wchar_t* name, LONGLONG sizeTimes10000, bool bold) {
    FONTDESC fd{};
    fd.cbSizeofstruct = sizeof(fd);
    fd.lpstrName = const_cast<LPOLESTR>(name);
    fd.cySize.int64 = sizeTimes10000;
    fd.sWeight = bold ? FW_BOLD : FW_NORMAL;
    IFontDisp* f = nullptr;
    OleCreateFontIndirect(&fd, IID_IFontDisp, reinterpret_cast<void**>(&f));
    return f;
}

struct FontText {
    std::wstring name;
    LONGLONG size = 0;
    BOOL bold = FALSE;
};
inline FontText readFont(IFontDisp* fd) {
    FontText t;
    IFont* f = nullptr;
    if (!fd || FAILED(fd->QueryInterface(IID_IFont, reinterpret_cast<void**>(&f)))) return t;
    BSTR n = nullptr;
    f->get_Name(&n);
    t.name = wstr(n);
    SysFreeString(n);
    CY cy{};
    f->get_Size(&cy);
    t.size = cy.int64;
    f->get_Bold(&t.bold);
    f->Release();
    return t;
}

// Error information the last failing call left on the thread.
struct ErrorText {
    std::wstring source, description;
};
inline ErrorText takeErrorInfo() {
    ErrorText t;
    IErrorInfo* ei = nullptr;
    if (GetErrorInfo(0, &ei) == S_OK && ei) {
        BSTR s = nullptr, d = nullptr;
        ei->GetSource(&s);
        ei->GetDescription(&d);
        t.source = wstr(s);
        t.description = wstr(d);
        SysFreeString(s);
        SysFreeString(d);
        ei->Release();
    }
    return t;
}

// An in-memory property bag as a container keeps one.
class MemoryBag : public IPropertyBag {
public:
    std::map<std::wstring, VARIANT> values;
    ~MemoryBag() {
        for (auto& [k, v] : values) VariantClear(&v);
    }
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPropertyBag)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP Read(LPCOLESTR name, VARIANT* v, IErrorLog*) override {
        auto it = values.find(name);
        if (it == values.end()) return E_INVALIDARG;
        VARTYPE want = v->vt;
        VariantInit(v);
        if (want == VT_EMPTY || want == it->second.vt) return VariantCopy(v, &it->second);
        return VariantChangeType(v, &it->second, 0, want);
    }
    STDMETHODIMP Write(LPCOLESTR name, VARIANT* v) override {
        VARIANT& slot = values[name];
        VariantClear(&slot);
        return VariantCopy(&slot, v);
    }
};

}  // namespace vm::test
