#include "platform/com/control_object.h"

namespace vm::com {

// The control class (vm::Velmora30) is not part of the build yet: the server registers and
// serves its type library, and refuses to create instances until the control can be wrapped.
HRESULT createControlObject(REFIID, void** out) {
    if (out) *out = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

}  // namespace vm::com
