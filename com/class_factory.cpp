/*
 * Serves COM creation requests through the stored function pointer and lets clients keep the
 * module loaded.
 */
#include "com/class_factory.h"

#include "com/module.h"

namespace vm::com {

STDMETHODIMP ClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    return create_(riid, ppv);
}

STDMETHODIMP ClassFactory::LockServer(BOOL lock) {
    // Clients must pair each TRUE with a later FALSE.
    if (lock) lockModule();
    else unlockModule();
    return S_OK;
}

}  // namespace vm::com
