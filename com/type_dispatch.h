// IDispatch driven by the type library: names and members come from the ITypeInfo of a dual
// interface; arguments are coerced to the declared types with the automation rules before the
// member runs, so script hosts may pass variables by reference and literals by value alike.
// By-reference arguments are written back to the caller after the call.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "com/com_errors.h"

namespace vm::com {

// One call as the member sees it: the input arguments in declaration order (the value of a
// property put last), each already of its declared type (VT_VARIANT arguments as given), and the
// result to fill in the declared return type. A member writes a by-reference argument back by
// changing args[i]; the dispatcher converts it to the caller's variable.
struct Invocation {
    DISPID id = 0;
    INVOKEKIND kind = INVOKE_FUNC;
    std::vector<VARIANT> args;
    VARIANT result;

    Invocation();
    ~Invocation();
    Invocation(const Invocation&) = delete;
    Invocation& operator=(const Invocation&) = delete;

    std::size_t count() const { return args.size(); }
    // A VARIANT argument that the caller left out (optional, no default).
    bool missing(std::size_t i) const;
    std::int16_t i2(std::size_t i) const { return args.at(i).iVal; }
    std::int32_t i4(std::size_t i) const { return args.at(i).lVal; }
    std::uint32_t ui4(std::size_t i) const { return args.at(i).ulVal; }
    float r4(std::size_t i) const { return args.at(i).fltVal; }
    bool boolean(std::size_t i) const { return args.at(i).boolVal != VARIANT_FALSE; }
    std::u16string str(std::size_t i) const { return fromBstr(args.at(i).bstrVal); }
    IDispatch* disp(std::size_t i) const { return args.at(i).pdispVal; }
    VARIANT& var(std::size_t i) { return args.at(i); }

    // Replace argument i (for write-back) or the result.
    void setArgI2(std::size_t i, std::int16_t v) { args.at(i).iVal = v; }
    void setArgI4(std::size_t i, std::int32_t v) { args.at(i).lVal = v; }
    void returnI2(std::int16_t v);
    void returnI4(std::int32_t v);
    void returnUI4(std::uint32_t v);
    void returnBool(bool v);
    void returnStr(const std::u16string& s);
    void returnDispatch(IDispatch* d);  // takes over the reference (may be null: Nothing)
    void returnVariant(const VARIANT& v);  // copies
};

class DispatchHandler {
public:
    virtual ~DispatchHandler() = default;
    // Runs the member; throws Fault or vm::AutomationError to fail.
    virtual void invokeMember(Invocation& call) = 0;
};

class TypeDispatch {
public:
    // ti: the type information of the dual interface (either kind; the vtable one is used).
    TypeDispatch(ITypeInfo* ti, REFIID iid);
    ~TypeDispatch();
    TypeDispatch(const TypeDispatch&) = delete;
    TypeDispatch& operator=(const TypeDispatch&) = delete;

    ITypeInfo* typeInfo() const { return ti_; }
    REFIID iid() const { return iid_; }

    HRESULT getTypeInfo(UINT index, ITypeInfo** out);
    HRESULT getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
    HRESULT invoke(DispatchHandler& h, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* excep, UINT* argErr);

    // A vtable call: runs the member inside the error guard (IErrorInfo on failure).
    HRESULT call(DispatchHandler& h, Invocation& inv);

    struct Param {
        VARTYPE vt = VT_EMPTY;  // declared base type (enums as VT_I4, aliases resolved)
        bool byRef = false;
        bool optional = false;
        bool hasDefault = false;
        VARIANT defaultValue;
    };
    struct Member {
        DISPID id = 0;
        INVOKEKIND kind = INVOKE_FUNC;
        std::vector<Param> params;  // input parameters only
        VARTYPE resultVt = VT_EMPTY;  // VT_EMPTY: no result
    };
    // The member for an id and invoke kind, nullptr when the interface has none.
    const Member* find(DISPID id, INVOKEKIND kind) const;

private:
    HRESULT invokeMember(DispatchHandler& h, const Member& m, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* excep, UINT* argErr);

    ITypeInfo* ti_ = nullptr;
    IID iid_;
    std::map<std::pair<DISPID, int>, Member> members_;
};

// Whether a caller's VARIANT may go to the platform's variant functions: a known type (alone, as
// an array, or by reference), no null by-reference pointer, and by-reference variants that are
// sound themselves. Those functions trust what they are given and crash on the rest.
bool soundCallerVariant(const VARIANT& v);

// Coerces a value (by reference or not) to the declared type with the automation rules.
// Throws Fault 13 / 6 / 94 when the value cannot be converted.
void coerceArgument(const VARIANT& given, VARTYPE target, VARIANT& out);
// Stores value into the caller's by-reference variable (VT_BYREF|x), converting it to x.
void writeBack(const VARIANT& value, VARIANT& callerRef);

}  // namespace vm::com
