// Registration of the control class, its ProgIDs and the type library, and its clean removal.
#pragma once

#include <windows.h>

namespace vm::com {

HRESULT registerServer();
HRESULT unregisterServer();

}  // namespace vm::com
