/*
 * Translates failures between C++ and COM. Inside a catch block, currentFault turns the exception
 * in flight into a Fault, and reportFault then publishes it as error information and gives the
 * HRESULT to return. hresultFromNumber and numberFromHresult convert between runtime error numbers
 * and HRESULTs.
 */
#include "com/com_errors.h"

#include <new>

#include "runtime/automation.h"

namespace vm::com {

const char16_t* const kDefaultErrorSource = u"qorBrackenly30";

// Negative numbers are HRESULTs already and pass unchanged; 13 becomes 0x800A000D and 0 becomes
// 0x800A0000.
HRESULT hresultFromNumber(std::int32_t number) {
    if (number < 0) return static_cast<HRESULT>(number);
    // Number 0 too is below 65536: an error raised with it must still fail the call.
    return static_cast<HRESULT>(0x800A0000u + (static_cast<std::uint32_t>(number) & 0xFFFFu));
}

std::int32_t numberFromHresult(HRESULT hr) {
    auto u = static_cast<std::uint32_t>(hr);
    // 0x800A000D gives 13 again, while a code outside that range, such as 0x80004005, stays as it
    // is.
    if ((u & 0xFFFF0000u) == 0x800A0000u) return static_cast<std::int32_t>(u & 0xFFFFu);
    return static_cast<std::int32_t>(u);
}

std::u16string runtimeDescription(std::int32_t number) {
    switch (number) {
        case 5: return u"Invalid procedure call or argument";
        case 6: return u"Overflow";
        case 7: return u"Out of memory";
        case 9: return u"Subscript out of range";
        case 13: return u"Type mismatch";
        case 91: return u"Object variable or With block variable not set";
        case 94: return u"Invalid use of Null";
        case 424: return u"Object required";
        case 438: return u"Object doesn't support this property or method";
        case 448: return u"Named argument not found";
        case 449: return u"Argument not optional";
        case 450: return u"Wrong number of arguments or invalid property assignment";
        default: return u"";
    }
}

Fault runtimeFault(std::int32_t number) { return Fault{number, kDefaultErrorSource, runtimeDescription(number)}; }

// Call it only while an exception is being handled: the bare throw rethrows that exception to sort
// it by type, and with none in flight it ends the program.
Fault currentFault() {
    try {
        throw;
    } catch (const Fault& f) {
        Fault out = f;
        if (out.source.empty()) out.source = kDefaultErrorSource;
        return out;
    } catch (const vm::AutomationError& e) {
        Fault out{e.number, e.source, e.description};
        if (out.source.empty()) out.source = kDefaultErrorSource;
        // Tests e.source because out.source has its default by now: the standard text is added
        // only when the error came with neither source nor description.
        if (out.description.empty() && out.number > 0 && out.number < 65536 && e.source.empty())
            out.description = runtimeDescription(out.number);
        return out;
    } catch (const std::bad_alloc&) {
        return runtimeFault(7);
    } catch (...) {
        return Fault{static_cast<std::int32_t>(E_UNEXPECTED), kDefaultErrorSource, u"Unexpected failure"};
    }
}

// The length is passed, so embedded nulls survive. The caller owns the BSTR.
BSTR toBstr(const std::u16string& s) {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR*>(s.data()), static_cast<UINT>(s.size()));
}

std::u16string fromBstr(BSTR b) {
    if (!b) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(b), SysStringLen(b));
}

HRESULT reportFault(const Fault& f, REFIID iid) {
    ICreateErrorInfo* cei = nullptr;
    if (SUCCEEDED(CreateErrorInfo(&cei))) {
        cei->SetGUID(iid);
        cei->SetSource(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(f.source.c_str())));
        cei->SetDescription(const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR*>(f.description.c_str())));
        IErrorInfo* ei = nullptr;
        if (SUCCEEDED(cei->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&ei)))) {
            // SetErrorInfo takes its own reference, so ei is released here.
            SetErrorInfo(0, ei);
            ei->Release();
        }
        cei->Release();
    }
    return hresultFromNumber(f.number);
}

// Without an EXCEPINFO the HRESULT itself is returned; with one, it goes into scode and the caller
// has to free the strings.
HRESULT reportFault(const Fault& f, REFIID iid, EXCEPINFO* excep) {
    HRESULT hr = reportFault(f, iid);
    if (!excep) return hr;
    ZeroMemory(excep, sizeof(*excep));
    excep->scode = hr;
    excep->bstrSource = toBstr(f.source);
    excep->bstrDescription = toBstr(f.description);
    return DISP_E_EXCEPTION;
}

}  // namespace vm::com
