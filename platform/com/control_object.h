// The Velmora30 control as a COM object.
#pragma once

#include <windows.h>

namespace vm::com {

// Creates a new control instance and returns the requested interface.
HRESULT createControlObject(REFIID iid, void** out);

}  // namespace vm::com
