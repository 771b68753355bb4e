// A COM object with one dual interface I (IID *Iid) whose members all run through the object's
// invokeMember, on both faces; ISupportErrorInfo answers for I and IDispatch.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include "com/dual_call.h"
#include "com/module.h"
#include "platform/win32/com_object.h"

namespace vm::com {

template <class I, const IID* Iid>
class DualObject : public win32::ComObject<I, ISupportErrorInfo>, public DispatchHandler {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 1;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT index, LCID, ITypeInfo** out) override { return dualTypeInfo(*Iid, index, out); }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return dualIdsOfNames(*Iid, names, count, ids);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* excep, UINT* argErr) override {
        return dualInvoke(*Iid, *this, id, riid, flags, params, result, excep, argErr);
    }
    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID riid) override {
        return IsEqualIID(riid, *Iid) || IsEqualIID(riid, IID_IDispatch) ? S_OK : S_FALSE;
    }

protected:
    DualObject() = default;
    ~DualObject() override = default;
    void* interfaceFor(REFIID riid) override {
        if (IsEqualIID(riid, IID_IDispatch)) return static_cast<I*>(this);
        if (IsEqualIID(riid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
        return this->primaryFor(riid, *Iid);
    }
    // Helpers for the vtable one-liners.
    template <class Fn>
    HRESULT get(DISPID id, Fn take) {
        return vtGet(*this, *Iid, id, take);
    }
    HRESULT put(DISPID id, VARIANT value) { return vtPut(*this, *Iid, id, value); }

private:
    ModuleRef module_;
};

}  // namespace vm::com
