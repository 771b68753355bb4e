// The IUnknown of a COM object that lives on the heap: one reference count, deleted by its last
// Release, and a QueryInterface that answers from the object's own interfaceFor. Every COM object
// of the server and of this backend is one of these; what differs between them is only which
// interfaces they answer.
#pragma once

#include <windows.h>
#include <unknwn.h>

namespace vm::win32 {

template <class Primary, class... Others>
class ComObject : public Primary, public Others... {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = interfaceFor(riid);
        if (!*ppv) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG r = InterlockedDecrement(&refs_);
        if (r == 0) delete this;
        return static_cast<ULONG>(r);
    }

protected:
    ComObject() = default;
    virtual ~ComObject() = default;
    ComObject(const ComObject&) = delete;
    ComObject& operator=(const ComObject&) = delete;
    // The pointer for riid (IUnknown included), or nullptr for an interface the object lacks.
    virtual void* interfaceFor(REFIID riid) = 0;
    // The primary interface for IUnknown and iid, else nullptr: the whole answer of a one-interface
    // object.
    void* primaryFor(REFIID riid, REFIID iid) {
        return IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, iid) ? static_cast<Primary*>(this) : nullptr;
    }

private:
    LONG refs_ = 1;
};

}  // namespace vm::win32
