// Both faces of a dual interface run one member handler: IDispatch::Invoke through TypeDispatch
// (coercion, write-back, EXCEPINFO), and the vtable through VtCall, which packs the typed
// arguments into an Invocation and unpacks the result (IErrorInfo on failure).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

#include "com/type_dispatch.h"

namespace vm::com {

// The TypeDispatch of a dual interface of this module's type library, built once per thread.
// nullptr when the type library cannot be read.
TypeDispatch* typeDispatchOf(REFIID iid);

// The four IDispatch methods over typeDispatchOf(iid), for the objects' IDispatch overrides.
HRESULT dualTypeInfo(REFIID iid, UINT index, ITypeInfo** out);
HRESULT dualIdsOfNames(REFIID iid, LPOLESTR* names, UINT count, DISPID* ids);
HRESULT dualInvoke(REFIID iid, DispatchHandler& h, DISPID id, REFIID riid, WORD flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excep, UINT* argErr);

// Typed argument values, each in a fresh VARIANT the Invocation takes over.
VARIANT argBool(VARIANT_BOOL v);
VARIANT argI2(short v);
VARIANT argI4(LONG v);
VARIANT argUI4(ULONG v);
VARIANT argR4(float v);
VARIANT argStr(BSTR s);  // copies (null is "")
VARIANT argDisp(IDispatch* d);  // AddRef (null is Nothing)
VARIANT argVar(const VARIANT* v);  // a copy of the value (null or by-reference read through)

class VtCall {
public:
    VtCall(DISPID id, INVOKEKIND kind) {
        inv.id = id;
        inv.kind = kind;
    }
    VtCall& arg(VARIANT v) {
        inv.args.push_back(v);
        return *this;
    }
    // Runs the member; failures set IErrorInfo and return their HRESULT.
    HRESULT run(DispatchHandler& h, REFIID iid);
    Invocation inv;
};

// The result, converted to the vtable's out type. E_POINTER for a null out pointer.
HRESULT takeBool(VARIANT& r, VARIANT_BOOL* out);
HRESULT takeI2(VARIANT& r, short* out);
HRESULT takeI4(VARIANT& r, LONG* out);
HRESULT takeUI4(VARIANT& r, ULONG* out);  // a Long of the same bits is accepted (colours)
HRESULT takeStr(VARIANT& r, BSTR* out);
HRESULT takeVar(VARIANT& r, VARIANT* out);
HRESULT takeIface(VARIANT& r, REFIID iid, void** out);  // Nothing gives a null pointer

template <class E>
HRESULT takeEnum(VARIANT& r, E* out) {
    if (!out) return E_POINTER;
    LONG v = 0;
    HRESULT hr = takeI4(r, &v);
    if (SUCCEEDED(hr)) *out = static_cast<E>(v);
    return hr;
}

// A vtable property get or put in one line.
template <class Fn>
HRESULT vtGet(DispatchHandler& h, REFIID iid, DISPID id, Fn take) {
    VtCall c(id, INVOKE_PROPERTYGET);
    HRESULT hr = c.run(h, iid);
    return FAILED(hr) ? hr : take(c.inv.result);
}
inline HRESULT vtPut(DispatchHandler& h, REFIID iid, DISPID id, VARIANT value,
                     INVOKEKIND kind = INVOKE_PROPERTYPUT) {
    VtCall c(id, kind);
    c.arg(value);
    return c.run(h, iid);
}

}  // namespace vm::com
