// Automation errors on the COM boundary: number -> HRESULT, error information for vtable callers
// (IErrorInfo) and late-bound callers (EXCEPINFO).
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <string>

namespace vm::com {

// An error raised by the COM layer itself (argument coercion) or translated from the control.
struct Fault {
    std::int32_t number;
    std::u16string source;
    std::u16string description;
};

// The source given to errors that carry none (the runtime's own 6, 9, 13 ...).
extern const char16_t* const kDefaultErrorSource;

// Below 65536: &H800A0000 + number; top bit set: the number itself.
HRESULT hresultFromNumber(std::int32_t number);
// The inverse, as a late-bound caller reads it back (Err.Number).
std::int32_t numberFromHresult(HRESULT hr);

// Usual English text of the runtime errors the COM layer raises itself.
std::u16string runtimeDescription(std::int32_t number);
Fault runtimeFault(std::int32_t number);

// Converts whatever the callee threw into a Fault (vm::AutomationError, Fault, std::bad_alloc ...).
Fault currentFault();

// Publishes the fault through SetErrorInfo and returns its HRESULT.
HRESULT reportFault(const Fault& f, REFIID iid);
// Fills EXCEPINFO (and the thread's error info) and returns DISP_E_EXCEPTION.
HRESULT reportFault(const Fault& f, REFIID iid, EXCEPINFO* excep);

BSTR toBstr(const std::u16string& s);
std::u16string fromBstr(BSTR b);

}  // namespace vm::com
