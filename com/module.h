// The in-process server's module state: instance handle, lock count, and the type library that
// the module carries as resource TYPELIB 1.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <string>

namespace vm::com {

HINSTANCE moduleInstance();  // the DLL, or the executable when the kit is linked into one
void setModuleInstance(HINSTANCE h);
void lockModule();
void unlockModule();
LONG moduleLockCount();
std::wstring modulePath();

// The type library of this module (cached per thread; the server is apartment threaded).
HRESULT moduleTypeLib(ITypeLib** out);
HRESULT moduleTypeInfo(REFGUID guid, ITypeInfo** out);

// Reference counting shared by the server's objects: every live object holds the module.
class ModuleRef {
public:
    ModuleRef() { lockModule(); }
    ~ModuleRef() { unlockModule(); }
    ModuleRef(const ModuleRef&) = delete;
    ModuleRef& operator=(const ModuleRef&) = delete;
};

}  // namespace vm::com
