#include "com/dual_call.h"

#include <map>
#include <memory>

#include "com/module.h"

namespace vm::com {

namespace {

struct IidLess {
    bool operator()(const IID& a, const IID& b) const { return memcmp(&a, &b, sizeof(IID)) < 0; }
};

}  // namespace

TypeDispatch* typeDispatchOf(REFIID iid) {
    thread_local std::map<IID, std::unique_ptr<TypeDispatch>, IidLess> cache;
    auto it = cache.find(iid);
    if (it != cache.end()) return it->second.get();
    ITypeInfo* ti = nullptr;
    if (FAILED(moduleTypeInfo(iid, &ti)) || !ti) return nullptr;
    auto td = std::make_unique<TypeDispatch>(ti, iid);
    ti->Release();
    TypeDispatch* out = td.get();
    cache.emplace(iid, std::move(td));
    return out;
}

HRESULT dualTypeInfo(REFIID iid, UINT index, ITypeInfo** out) {
    TypeDispatch* td = typeDispatchOf(iid);
    if (!td) {
        if (out) *out = nullptr;
        return TYPE_E_CANTLOADLIBRARY;
    }
    return td->getTypeInfo(index, out);
}

HRESULT dualIdsOfNames(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids) {
    TypeDispatch* td = typeDispatchOf(iid);
    return td ? td->getIDsOfNames(names, count, ids) : TYPE_E_CANTLOADLIBRARY;
}

HRESULT dualInvoke(REFIID iid, DispatchHandler& h, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* argErr) {
    if (!IsEqualIID(riid, IID_NULL)) return DISP_E_UNKNOWNINTERFACE;
    TypeDispatch* td = typeDispatchOf(iid);
    return td ? td->invoke(h, id, flags, params, result, excep, argErr) : TYPE_E_CANTLOADLIBRARY;
}

namespace {
VARIANT make(VARTYPE vt) {
    VARIANT v;
    VariantInit(&v);
    v.vt = vt;
    return v;
}
}  // namespace

VARIANT argBool(VARIANT_BOOL b) {
    VARIANT v = make(VT_BOOL);
    v.boolVal = b ? VARIANT_TRUE : VARIANT_FALSE;
    return v;
}
VARIANT argI2(short x) {
    VARIANT v = make(VT_I2);
    v.iVal = x;
    return v;
}
VARIANT argI4(LONG x) {
    VARIANT v = make(VT_I4);
    v.lVal = x;
    return v;
}
VARIANT argUI4(ULONG x) {
    VARIANT v = make(VT_UI4);
    v.ulVal = x;
    return v;
}
VARIANT argR4(float x) {
    VARIANT v = make(VT_R4);
    v.fltVal = x;
    return v;
}
VARIANT argStr(BSTR s) {
    VARIANT v = make(VT_BSTR);
    v.bstrVal = s ? SysAllocStringLen(s, SysStringLen(s)) : SysAllocString(L"");
    return v;
}
VARIANT argDisp(IDispatch* d) {
    VARIANT v = make(VT_DISPATCH);
    v.pdispVal = d;
    if (d) d->AddRef();
    return v;
}
VARIANT argVar(const VARIANT* in) {
    VARIANT v;
    VariantInit(&v);
    if (!in) {
        v.vt = VT_ERROR;
        v.scode = DISP_E_PARAMNOTFOUND;
        return v;
    }
    if (!soundCallerVariant(*in)) {
        v.vt = VT_ILLEGAL;  // holds nothing; the member's conversion raises Type mismatch on it
        return v;
    }
    const VARIANT* src = in;
    while (src->vt == (VT_BYREF | VT_VARIANT) && src->pvarVal) src = src->pvarVal;
    if (FAILED(VariantCopyInd(&v, const_cast<VARIANT*>(src)))) VariantInit(&v);
    return v;
}

HRESULT VtCall::run(DispatchHandler& h, REFIID iid) {
    TypeDispatch* td = typeDispatchOf(iid);
    if (!td) return TYPE_E_CANTLOADLIBRARY;
    return td->call(h, inv);
}

namespace {
HRESULT change(VARIANT& r, VARTYPE vt, VARIANT& out) {
    VariantInit(&out);
    return VariantChangeType(&out, &r, 0, vt);
}
}  // namespace

HRESULT takeBool(VARIANT& r, VARIANT_BOOL* out) {
    if (!out) return E_POINTER;
    VARIANT v;
    HRESULT hr = change(r, VT_BOOL, v);
    *out = SUCCEEDED(hr) ? v.boolVal : VARIANT_FALSE;
    return hr;
}
HRESULT takeI2(VARIANT& r, short* out) {
    if (!out) return E_POINTER;
    VARIANT v;
    HRESULT hr = change(r, VT_I2, v);
    *out = SUCCEEDED(hr) ? v.iVal : 0;
    return hr;
}
HRESULT takeI4(VARIANT& r, LONG* out) {
    if (!out) return E_POINTER;
    VARIANT v;
    HRESULT hr = change(r, VT_I4, v);
    *out = SUCCEEDED(hr) ? v.lVal : 0;
    return hr;
}
HRESULT takeUI4(VARIANT& r, ULONG* out) {
    if (!out) return E_POINTER;
    if (r.vt == VT_I4) {
        *out = static_cast<ULONG>(r.lVal);
        return S_OK;
    }
    VARIANT v;
    HRESULT hr = change(r, VT_UI4, v);
    *out = SUCCEEDED(hr) ? v.ulVal : 0;
    return hr;
}
HRESULT takeStr(VARIANT& r, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (r.vt == VT_BSTR) {
        *out = r.bstrVal;
        r.vt = VT_EMPTY;  // ownership moves to the caller
        return S_OK;
    }
    VARIANT v;
    HRESULT hr = change(r, VT_BSTR, v);
    if (SUCCEEDED(hr)) *out = v.bstrVal;
    return hr;
}
HRESULT takeVar(VARIANT& r, VARIANT* out) {
    if (!out) return E_POINTER;
    VariantInit(out);
    *out = r;
    VariantInit(&r);
    return S_OK;
}
HRESULT takeIface(VARIANT& r, REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if ((r.vt == VT_DISPATCH || r.vt == VT_UNKNOWN) && r.punkVal) return r.punkVal->QueryInterface(iid, out);
    return S_OK;
}

}  // namespace vm::com
