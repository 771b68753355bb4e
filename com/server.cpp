// The in-process server's entry points.
// The control's headers first: their constants share names with Windows macros.
#include "com/control_object.h"

#include <windows.h>
#include <olectl.h>

#include <new>

#include "com/class_factory.h"
#include "com/module.h"
#include "com/qorBrackenly30.h"
#include "com/registration.h"

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        // Until this is stored, moduleInstance falls back to the executable, and modulePath would
        // name that file.
        vm::com::setModuleInstance(instance);
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_Velmora30)) return CLASS_E_CLASSNOTAVAILABLE;
    auto* factory = new (std::nothrow) vm::com::ClassFactory(&vm::com::createControlObject);
    if (!factory) return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(iid, ppv);
    // Drops the creating reference: after a successful QueryInterface the caller's own keeps the
    // factory alive, and after a failed one this frees it.
    factory->Release();
    return hr;
}

// A live ModuleRef keeps the count above zero, so COM leaves the DLL loaded.
STDAPI DllCanUnloadNow() { return vm::com::moduleLockCount() == 0 ? S_OK : S_FALSE; }

// The default hive is the machine's; per-user registration comes through DllInstall.
STDAPI DllRegisterServer() { return vm::com::registerServer(); }

STDAPI DllUnregisterServer() { return vm::com::unregisterServer(); }

}  // extern "C"
