// The class object handed out by DllGetClassObject.
#pragma once

#include <windows.h>
#include <unknwn.h>

#include "com/module.h"
#include "platform/win32/com_object.h"

namespace vm::com {

using CreateInstanceFn = HRESULT (*)(REFIID iid, void** out);

class ClassFactory : public win32::ComObject<IClassFactory> {
public:
    explicit ClassFactory(CreateInstanceFn create) : create_(create) {}
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override;
    STDMETHODIMP LockServer(BOOL lock) override;

private:
    ~ClassFactory() override = default;
    void* interfaceFor(REFIID riid) override { return primaryFor(riid, IID_IClassFactory); }
    CreateInstanceFn create_;
    ModuleRef module_;  // a live class object keeps the module loaded
};

}  // namespace vm::com
