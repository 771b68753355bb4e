// Small VARIANT makers and a self-clearing VARIANT, for the suites and the COM fuzzer (no test
// framework here, so a program of its own can include it).
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>

namespace vm::test {

inline std::wstring wstr(BSTR b) { return b ? std::wstring(b, SysStringLen(b)) : std::wstring(); }

// A VARIANT that clears itself.
struct Var : VARIANT {
    Var() { VariantInit(this); }
    ~Var() { VariantClear(this); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    static void i4(VARIANT& v, LONG x) {
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = x;
    }
    static void i2(VARIANT& v, SHORT x) {
        VariantInit(&v);
        v.vt = VT_I2;
        v.iVal = x;
    }
    static void str(VARIANT& v, const wchar_t* s) {
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = SysAllocString(s);
    }
};

inline VARIANT vStr(const wchar_t* s) {
    VARIANT v;
    Var::str(v, s);
    return v;
}
inline VARIANT vI4(LONG x) {
    VARIANT v;
    Var::i4(v, x);
    return v;
}
inline VARIANT vI2(SHORT x) {
    VARIANT v;
    Var::i2(v, x);
    return v;
}
inline VARIANT vR4(float x) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R4;
    v.fltVal = x;
    return v;
}
inline VARIANT vDisp(IDispatch* d) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_DISPATCH;
    v.pdispVal = d;
    if (d) d->AddRef();
    return v;
}

}  // namespace vm::test
