// The class object handed out by DllGetClassObject.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "com/module.h"

namespace vm::com {

using CreateInstanceFn = HRESULT (*)(REFIID iid, void** out);

class ClassFactory : public IClassFactory {
public:
    explicit ClassFactory(CreateInstanceFn create) : create_(create) {}
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    virtual ~ClassFactory() = default;
    CreateInstanceFn create_;
    LONG refs_ = 1;
    ModuleRef module_;  // a live class object keeps the module loaded
};

}  // namespace vm::com
