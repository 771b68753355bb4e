// Registration of the control class, its ProgIDs and the type library, and its clean removal.
#pragma once

#include <windows.h>
#include <ole2.h>

namespace vm::com {

// What a container needs to site the control: set the client site before loading, activate when
// visible, and let the control paint its own window. GetMiscStatus answers the same.
constexpr DWORD kControlMiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_ACTIVATEWHENVISIBLE |
                                     OLEMISC_RECOMPOSEONRESIZE | OLEMISC_CANTLINKINSIDE | OLEMISC_INSIDEOUT;

// Where the registration goes: the machine's classes (regsvr32, as an administrator) or the
// current user's (regsvr32 /n /i:user, no administrator needed).
enum class Hive { machine, user };

HRESULT registerServer(Hive hive = Hive::machine);
HRESULT unregisterServer(Hive hive = Hive::machine);
// DllInstall: the command line "user" registers (or, uninstalling, unregisters) for the current
// user; any other is refused with E_INVALIDARG.
HRESULT install(bool doInstall, const wchar_t* commandLine);

}  // namespace vm::com
