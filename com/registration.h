// Registration of the control class, its ProgIDs and the type library, and its clean removal.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace vm::com {

// What a container needs to site the control: set the client site before loading, activate when
// visible, and let the control paint its own window. GetMiscStatus answers the same.
constexpr DWORD kControlMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                                     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT;

HRESULT registerServer();
HRESULT unregisterServer();

}  // namespace vm::com
