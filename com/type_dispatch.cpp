/*
 * Answers late-bound IDispatch calls from an interface's type information. The TypeDispatch
 * constructor turns that description into a table of members keyed by id and kind of call, and
 * invoke looks a member up there. The caller's DISPPARAMS are then matched to the declared
 * parameters, coerced to their types and placed in an Invocation, which the DispatchHandler reads
 * and fills with a result. Afterwards changed by-reference arguments go back to the caller and the
 * result is moved out. Failures inside travel as exceptions and become an HRESULT through
 * reportFault before control returns to the COM caller.
 */
#include "com/type_dispatch.h"

#include <olectl.h>

namespace vm::com {

// ---- Invocation ----

Invocation::Invocation() { VariantInit(&result); }

// The Invocation owns its arguments and its result. Code that moves a value out must blank the
// source with VariantInit, or it is freed here while the new owner still uses it.
Invocation::~Invocation() {
    for (auto& a : args) VariantClear(&a);
    VariantClear(&result);
}

// True only for an omitted optional Variant without a default, where invokeMember leaves this
// marker; other omitted parameters arrive as their default or as a converted Empty. An index past
// the arguments makes at() throw.
bool Invocation::missing(std::size_t i) const {
    const VARIANT& v = args.at(i);
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

// Like the other return methods, clears the old result first, so a handler may set it more than
// once without leaking a string or an object.
void Invocation::returnI2(std::int16_t v) {
    VariantClear(&result);
    result.vt = VT_I2;
    result.iVal = v;
}
void Invocation::returnI4(std::int32_t v) {
    VariantClear(&result);
    result.vt = VT_I4;
    result.lVal = v;
}
void Invocation::returnUI4(std::uint32_t v) {
    VariantClear(&result);
    result.vt = VT_UI4;
    result.ulVal = v;
}
void Invocation::returnBool(bool v) {
    VariantClear(&result);
    result.vt = VT_BOOL;
    result.boolVal = v ? VARIANT_TRUE : VARIANT_FALSE;
}
void Invocation::returnStr(const std::u16string& s) {
    VariantClear(&result);
    result.vt = VT_BSTR;
    result.bstrVal = toBstr(s);
}
// Takes over the caller's reference without an AddRef, and the destructor releases it. A handler
// that wants to keep its own pointer must AddRef before the call. Null gives Nothing.
void Invocation::returnDispatch(IDispatch* d) {
    VariantClear(&result);
    result.vt = VT_DISPATCH;
    result.pdispVal = d;
}
// VariantCopy duplicates strings and adds a reference to objects, so the caller still owns v.
void Invocation::returnVariant(const VARIANT& v) {
    VariantClear(&result);
    VariantCopy(&result, const_cast<VARIANT*>(&v));
}

// ---- coercion ----

namespace {

// Bounded: a caller's chain of references may loop (soundCallerVariant refuses it afterwards).
const VARIANT* deref(const VARIANT* v) {
    // What comes back can still be a reference to a VARIANT, either with a null pointer or after
    // 16 hops. isMissing runs before the soundness check, so this loop must end by itself.
    for (int depth = 0; depth < 16 && v && v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal; ++depth) v = v->pvarVal;
    return v;
}

}  // namespace

// Looks only at type words and null pointers along the chain and never reads the data itself. A
// VT_BYREF | VT_VARIANT leading to a VT_BYREF | VT_I2 passes when the second pointer is not null.
bool soundCallerVariant(const VARIANT& given) {
    const VARIANT* v = &given;
    for (int depth = 0; depth < 16; ++depth) {
        const VARTYPE vt = v->vt;
        // An exact match, so a by-reference array of VARIANTs is not followed as a link; it is
        // judged by the switch below.
        if (vt == (VT_BYREF | VT_VARIANT)) {
            if (!v->pvarVal) return false;
            v = v->pvarVal;
            continue;
        }
        if (vt & ~(VT_BYREF | VT_ARRAY | VT_TYPEMASK)) return false;  // vectors and reserved bits
        switch (vt & VT_TYPEMASK) {
            case VT_EMPTY: case VT_NULL:
                if (vt & (VT_BYREF | VT_ARRAY)) return false;
                break;
            case VT_I2: case VT_I4: case VT_R4: case VT_R8: case VT_CY: case VT_DATE: case VT_BSTR:
            case VT_DISPATCH: case VT_ERROR: case VT_BOOL: case VT_UNKNOWN: case VT_I1: case VT_UI1:
            case VT_UI2: case VT_UI4: case VT_I8: case VT_UI8: case VT_INT: case VT_UINT:
                break;
            case VT_DECIMAL:
                break;
            case VT_VARIANT:  // only as an array or by reference
                if (!(vt & (VT_BYREF | VT_ARRAY))) return false;
                break;
            default:
                return false;  // records and the types no VARIANT may hold
        }
        // The pointer members of a VARIANT share one union slot, so this single test covers piVal,
        // pbstrVal, ppdispVal and the rest.
        return !(vt & VT_BYREF) || v->byref != nullptr;
    }
    return false;  // a chain of references this long is a loop
}

namespace {

// Unlike Invocation::missing, looks through references, so a marker held in a caller's variable
// counts as left out too. v must not be null.
bool isMissing(const VARIANT* v) {
    v = deref(v);
    return v->vt == VT_ERROR && v->scode == DISP_E_PARAMNOTFOUND;
}

// VARIANTs have no destructor, so callers must clear the ones they hold before raising.
[[noreturn]] void raise(std::int32_t number) { throw runtimeFault(number); }

// Same type and value (strings by content, objects by identity).
bool sameValue(const VARIANT& a, const VARIANT& b) {
    // A change of type alone counts as a change: Integer 1 replaced by Long 1 is written back.
    if (a.vt != b.vt) return false;
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL: return true;
        case VT_BSTR:
            // SysStringLen gives 0 for a null BSTR, so null and empty strings are equal. Comparing
            // by length also copes with embedded null characters.
            return SysStringLen(a.bstrVal) == SysStringLen(b.bstrVal) &&
                   (SysStringLen(a.bstrVal) == 0 ||
                    memcmp(a.bstrVal, b.bstrVal, SysStringLen(a.bstrVal) * sizeof(OLECHAR)) == 0);
        case VT_DISPATCH:
        case VT_UNKNOWN: return a.punkVal == b.punkVal;
        case VT_ERROR: return a.scode == b.scode;
        default: break;
    }
    // Arrays and references are not compared, so they count as changed and go to writeBack each
    // time.
    if (a.vt & (VT_ARRAY | VT_BYREF)) return false;
    // An error from VarCmp is not VARCMP_EQ either, so a type it cannot compare counts as changed.
    return VarCmp(const_cast<VARIANT*>(&a), const_cast<VARIANT*>(&b), LOCALE_USER_DEFAULT, 0) == VARCMP_EQ;
}

// Resolves a declared type: aliases followed, enums as VT_I4, interface pointers as objects.
// byRef tells that one level of pointer is the by-reference marker of the argument.
VARTYPE resolveType(ITypeInfo* ti, const TYPEDESC& td, bool* byRef) {
    // BSTR* yields VT_BSTR with byRef set. A pointer to a dispatch interface yields VT_DISPATCH
    // with byRef untouched, since that pointer is the object itself; a second level of pointer,
    // the caller's object variable, sets it.
    if (td.vt == VT_PTR && td.lptdesc) {
        bool inner = false;
        VARTYPE pointee = resolveType(ti, *td.lptdesc, &inner);
        if ((pointee == VT_DISPATCH || pointee == VT_UNKNOWN) && td.lptdesc->vt == VT_USERDEFINED) {
            return pointee;  // an interface pointer passed by value
        }
        if (byRef) *byRef = true;
        return pointee;
    }
    if (td.vt == VT_USERDEFINED) {
        ITypeInfo* ref = nullptr;
        // VT_VARIANT is the fallback for types that cannot be resolved, and coerceArgument passes
        // such arguments on without converting them.
        if (FAILED(ti->GetRefTypeInfo(td.hreftype, &ref))) return VT_VARIANT;
        TYPEATTR* ta = nullptr;
        VARTYPE out = VT_VARIANT;
        if (SUCCEEDED(ref->GetTypeAttr(&ta))) {
            switch (ta->typekind) {
                case TKIND_ENUM: out = VT_I4; break;
                // Type handles are relative to the ITypeInfo they came from, so the alias target
                // must be resolved against ref and not ti.
                case TKIND_ALIAS: out = resolveType(ref, ta->tdescAlias, nullptr); break;
                case TKIND_DISPATCH:
                case TKIND_COCLASS: out = VT_DISPATCH; break;
                case TKIND_INTERFACE:
                    out = (ta->wTypeFlags & (TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FDUAL)) ? VT_DISPATCH : VT_UNKNOWN;
                    break;
                case TKIND_RECORD: out = VT_RECORD; break;
                default: break;
            }
            ref->ReleaseTypeAttr(ta);
        }
        ref->Release();
        return out;
    }
    if (td.vt == VT_HRESULT) return VT_ERROR;
    if (td.vt == VT_INT) return VT_I4;
    // Once mapped to VT_UI4, such a parameter also gets coerceArgument's fallback for negative
    // Longs.
    if (td.vt == VT_UINT) return VT_UI4;
    return td.vt;
}

}  // namespace

// Produces a by-value copy that the caller of this function must clear. On failure it throws error
// 13, 94 or 6 and leaves out as Empty, so an Invocation can be destroyed at any point.
void coerceArgument(const VARIANT& given, VARTYPE target, VARIANT& out) {
    VariantInit(&out);
    if (!soundCallerVariant(given)) raise(13);
    const VARIANT* src = deref(&given);
    VARIANT value;
    VariantInit(&value);
    // Also resolves the last typed reference, such as VT_BYREF | VT_I2, which deref leaves in
    // place.
    if (FAILED(VariantCopyInd(&value, const_cast<VARIANT*>(src)))) raise(13);
    if (target == VT_VARIANT) {
        // Ownership moves with the plain assignment, so value must not be cleared. Returning here,
        // ahead of the Null test, lets a Variant parameter receive Null.
        out = value;
        return;
    }
    if (value.vt == VT_NULL) {
        VariantClear(&value);
        raise(94);
    }
    if (target == VT_DISPATCH && (value.vt == VT_EMPTY || ((value.vt == VT_DISPATCH) && !value.pdispVal))) {
        VariantClear(&value);
        out.vt = VT_DISPATCH;
        out.pdispVal = nullptr;  // Nothing
        return;
    }
    HRESULT hr = VariantChangeTypeEx(&out, &value, LOCALE_USER_DEFAULT, 0, target);
    if (hr == DISP_E_OVERFLOW && target == VT_UI4) {
        // Script hosts have no unsigned Long: a colour such as &H80000018 arrives as a negative
        // Long and stands for the same 32 bits.
        VARIANT asLong;
        VariantInit(&asLong);
        // &H80000018 is the Long -2147483624 and becomes 2147483672. A number outside the Long
        // range as well, such as -3000000000, fails here too, and hr stays an overflow, reported
        // as error 6.
        if (SUCCEEDED(VariantChangeTypeEx(&asLong, &value, LOCALE_USER_DEFAULT, 0, VT_I4))) {
            VariantInit(&out);
            out.vt = VT_UI4;
            out.ulVal = static_cast<ULONG>(asLong.lVal);
            hr = S_OK;
        }
    }
    VariantClear(&value);
    if (FAILED(hr)) {
        VariantInit(&out);
        raise(hr == DISP_E_OVERFLOW ? 6 : 13);
    }
}

// Converts to the type of the caller's variable, which need not be the parameter's type. A failed
// conversion is silent: 70000 for an Integer variable overflows and leaves the old value in place.
void writeBack(const VARIANT& value, VARIANT& callerRef) {
    if (!(callerRef.vt & VT_BYREF)) return;
    VARTYPE base = callerRef.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        VARIANT* target = callerRef.pvarVal;
        if (!target) return;
        // A variable that itself holds a reference is written through that reference.
        if (target->vt & VT_BYREF) {
            writeBack(value, *target);
            return;
        }
        VARIANT copy;
        VariantInit(&copy);
        // Copied before the target is cleared, so a failure keeps the old value, and an object
        // held by both sides stays alive in between.
        if (FAILED(VariantCopy(&copy, const_cast<VARIANT*>(&value)))) return;
        VariantClear(target);
        *target = copy;
        return;
    }
    VARIANT conv;
    VariantInit(&conv);
    if (FAILED(VariantChangeTypeEx(&conv, const_cast<VARIANT*>(&value), LOCALE_USER_DEFAULT, 0, base))) return;
    switch (base) {
        case VT_I2: *callerRef.piVal = conv.iVal; break;
        case VT_UI2: *callerRef.puiVal = conv.uiVal; break;
        case VT_I4: *callerRef.plVal = conv.lVal; break;
        case VT_UI4: *callerRef.pulVal = conv.ulVal; break;
        case VT_I1: *callerRef.pcVal = conv.cVal; break;
        case VT_UI1: *callerRef.pbVal = conv.bVal; break;
        case VT_R4: *callerRef.pfltVal = conv.fltVal; break;
        case VT_R8: *callerRef.pdblVal = conv.dblVal; break;
        case VT_BOOL: *callerRef.pboolVal = conv.boolVal; break;
        case VT_CY: *callerRef.pcyVal = conv.cyVal; break;
        case VT_DATE: *callerRef.pdate = conv.date; break;
        case VT_ERROR: *callerRef.pscode = conv.scode; break;
        case VT_BSTR:
            SysFreeString(*callerRef.pbstrVal);
            *callerRef.pbstrVal = conv.bstrVal;
            conv.vt = VT_EMPTY;  // ownership moved
            break;
        case VT_DISPATCH:
            // conv already holds a reference of its own, so releasing the old pointer is harmless
            // even if both are the same object. Marking conv Empty stops the final VariantClear
            // from releasing the stored one.
            if (*callerRef.ppdispVal) (*callerRef.ppdispVal)->Release();
            *callerRef.ppdispVal = conv.pdispVal;
            conv.vt = VT_EMPTY;
            break;
        case VT_UNKNOWN:
            if (*callerRef.ppunkVal) (*callerRef.ppunkVal)->Release();
            *callerRef.ppunkVal = conv.punkVal;
            conv.vt = VT_EMPTY;
            break;
        default: break;
    }
    VariantClear(&conv);
}

// ---- TypeDispatch ----

TypeDispatch::TypeDispatch(ITypeInfo* ti, REFIID iid) : iid_(iid) {
    // Work from the vtable description of a dual interface: its functions carry the [retval]
    // parameters and the declared argument types.
    TYPEATTR* ta = nullptr;
    // ti_ holds its own reference, which the destructor releases.
    ti->AddRef();
    ti_ = ti;
    if (SUCCEEDED(ti->GetTypeAttr(&ta))) {
        bool dispatchKind = ta->typekind == TKIND_DISPATCH && (ta->wTypeFlags & TYPEFLAG_FDUAL);
        ti->ReleaseTypeAttr(ta);
        if (dispatchKind) {
            HREFTYPE href;
            ITypeInfo* vt = nullptr;
            // Index -1 asks a dual dispinterface for its vtable side. If either call fails, the
            // dispatch description stays in use.
            if (SUCCEEDED(ti->GetRefTypeOfImplType(-1, &href)) && SUCCEEDED(ti->GetRefTypeInfo(href, &vt))) {
                ti_->Release();
                // GetRefTypeInfo already returned a counted reference, so no AddRef follows.
                ti_ = vt;
            }
        }
    }
    // Leaves the table empty, after which invoke answers DISP_E_MEMBERNOTFOUND to any id.
    if (FAILED(ti_->GetTypeAttr(&ta))) return;
    for (UINT f = 0; f < ta->cFuncs; ++f) {
        FUNCDESC* fd = nullptr;
        if (FAILED(ti_->GetFuncDesc(f, &fd))) continue;
        Member m;
        m.id = fd->memid;
        m.kind = fd->invkind;
        for (SHORT p = 0; p < fd->cParams; ++p) {
            const ELEMDESC& ed = fd->lprgelemdescParam[p];
            USHORT flags = ed.paramdesc.wParamFlags;
            bool byRef = false;
            VARTYPE vt = resolveType(ti_, ed.tdesc, &byRef);
            // A getter declared with a single [out, retval] long* therefore has no parameters and
            // the result type VT_I4.
            if (flags & PARAMFLAG_FRETVAL) {
                m.resultVt = vt;
                continue;
            }
            Param prm;
            prm.vt = vt;
            prm.byRef = byRef;
            prm.optional = (flags & PARAMFLAG_FOPT) != 0 || (flags & PARAMFLAG_FHASDEFAULT) != 0;
            VariantInit(&prm.defaultValue);
            if ((flags & PARAMFLAG_FHASDEFAULT) && ed.paramdesc.pparamdescex) {
                prm.hasDefault = true;
                // Needs a copy of its own, because the description is released at the end of this
                // turn.
                VariantCopy(&prm.defaultValue, &ed.paramdesc.pparamdescex->varDefaultValue);
            }
            m.params.push_back(prm);
        }
        if (fd->elemdescFunc.tdesc.vt != VT_HRESULT && fd->elemdescFunc.tdesc.vt != VT_VOID && m.resultVt == VT_EMPTY)
            m.resultVt = resolveType(ti_, fd->elemdescFunc.tdesc, nullptr);
        // The kind is part of the key because the get and the put of a property share one id.
        members_[{m.id, static_cast<int>(m.kind)}] = std::move(m);
        ti_->ReleaseFuncDesc(fd);
    }
    ti_->ReleaseTypeAttr(ta);
}

TypeDispatch::~TypeDispatch() {
    for (auto& [k, m] : members_)
        for (auto& p : m.params) VariantClear(&p.defaultValue);
    if (ti_) ti_->Release();
}

const TypeDispatch::Member* TypeDispatch::find(DISPID id, INVOKEKIND kind) const {
    auto it = members_.find({id, static_cast<int>(kind)});
    return it == members_.end() ? nullptr : &it->second;
}

HRESULT TypeDispatch::getTypeInfo(UINT index, ITypeInfo** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (index != 0) return DISP_E_BADINDEX;
    ti_->AddRef();
    *out = ti_;
    return S_OK;
}

HRESULT TypeDispatch::getIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) {
    if (!names || !ids) return E_POINTER;
    // Names after the first are parameter names, and their ids are zero-based positions, which
    // invokeMember uses as indexes for named arguments.
    return ti_->GetIDsOfNames(names, count, ids);
}

// For callers that fill the Invocation themselves: nothing is coerced or written back, and the
// result stays in inv. Catching everything keeps C++ exceptions from crossing into COM.
HRESULT TypeDispatch::call(DispatchHandler& h, Invocation& inv) {
    try {
        h.invokeMember(inv);
        return S_OK;
    } catch (...) {
        return reportFault(currentFault(), iid_);
    }
}

HRESULT TypeDispatch::invoke(DispatchHandler& h, DISPID id, WORD flags, DISPPARAMS* params, VARIANT* result,
                             EXCEPINFO* excep, UINT* argErr) {
    static DISPPARAMS none = {nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    const Member* m = nullptr;
    if (flags & DISPATCH_PROPERTYPUTREF) {
        m = find(id, INVOKE_PROPERTYPUTREF);
        // Falls back to the other kind of put, so an assignment works whichever of the two the
        // interface declares.
        if (!m) m = find(id, INVOKE_PROPERTYPUT);
    } else if (flags & DISPATCH_PROPERTYPUT) {
        m = find(id, INVOKE_PROPERTYPUT);
        if (!m) m = find(id, INVOKE_PROPERTYPUTREF);
    } else {
        if (flags & DISPATCH_METHOD) m = find(id, INVOKE_FUNC);
        if (!m && (flags & DISPATCH_PROPERTYGET)) m = find(id, INVOKE_PROPERTYGET);
        // A call flagged only as a method may still read a property, since script syntax does not
        // always tell the two apart.
        if (!m && (flags & DISPATCH_METHOD)) m = find(id, INVOKE_PROPERTYGET);
    }
    if (!m) return DISP_E_MEMBERNOTFOUND;
    return invokeMember(h, *m, params, result, excep, argErr);
}

HRESULT TypeDispatch::invokeMember(DispatchHandler& h, const Member& m, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argErr) {
    const UINT nArgs = params->cArgs;
    const UINT nNamed = params->cNamedArgs;
    // Checked before anything is read, as the platform's own dispatch does.
    if ((nArgs && !params->rgvarg) || (nNamed && !params->rgdispidNamedArgs) || nNamed > nArgs) return E_INVALIDARG;
    const std::size_t nParams = m.params.size();
    const bool put = m.kind == INVOKE_PROPERTYPUT || m.kind == INVOKE_PROPERTYPUTREF;

    // Which caller argument (index into rgvarg) feeds each parameter; -1 when left out.
    std::vector<int> source(nParams, -1);
    UINT positional = nArgs - nNamed;
    if (put) {
        // The value of a put is rgvarg[0] (named DISPID_PROPERTYPUT, or given positionally by a
        // lenient caller); the property's own arguments precede it.
        if (nArgs == 0 || nParams == 0) return DISP_E_BADPARAMCOUNT;
        // Neither count is zero at this point, so the unsigned subtractions cannot wrap.
        if (nArgs - 1 > nParams - 1) return DISP_E_BADPARAMCOUNT;
        source[nParams - 1] = 0;
        // For Item(key) = value, rgvarg is {value, key}: source[1] is 0 and source[0] is 1. Index
        // arguments left out stay at -1.
        for (UINT p = 0; p + 1 < nArgs; ++p) source[p] = static_cast<int>(nArgs - 1 - p);
        // Keeps the positional mapping below from assigning the arguments of a put again.
        positional = 0;
    } else {
        for (UINT n = 0; n < nNamed; ++n) {
            DISPID pid = params->rgdispidNamedArgs[n];
            if (pid < 0 || static_cast<std::size_t>(pid) >= nParams) {
                if (argErr) *argErr = n;
                return DISP_E_PARAMNOTFOUND;
            }
            source[pid] = static_cast<int>(n);
        }
    }

    // A property get without parameters whose value is an object, called with arguments: the
    // arguments go to that object's default member (ctl.Menus("File") reads Menus, then Item).
    if (!put && positional > 0 && nParams == 0 && m.kind == INVOKE_PROPERTYGET && m.resultVt == VT_DISPATCH) {
        Invocation inv;
        inv.id = m.id;
        inv.kind = m.kind;
        try {
            h.invokeMember(inv);
        } catch (...) {
            return reportFault(currentFault(), iid_, excep);
        }
        // Error 91 says that an object was needed but the property gave none.
        if (inv.result.vt != VT_DISPATCH || !inv.result.pdispVal) return reportFault(runtimeFault(91), iid_, excep);
        // The caller's params go on unchanged. inv keeps the object alive until Invoke has
        // returned.
        return inv.result.pdispVal->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT,
                                           DISPATCH_METHOD | DISPATCH_PROPERTYGET, params, result, excep, argErr);
    }

    // Must follow the forwarding above, which takes arguments for a member with no parameters.
    // With one named and two positional arguments, rgvarg is {named, second, first}, so the
    // parameters read indexes 2 and 1.
    if (positional > nParams) return DISP_E_BADPARAMCOUNT;
    // rgvarg is in reverse order: the first positional argument is the last element.
    for (UINT p = 0; p < positional; ++p) source[p] = static_cast<int>(nArgs - 1 - p);

    Invocation inv;
    inv.id = m.id;
    inv.kind = m.kind;
    std::vector<VARIANT> before;  // by-reference arguments as the member received them
    inv.args.resize(nParams);
    for (auto& a : inv.args) VariantInit(&a);
    try {
        for (std::size_t i = 0; i < nParams; ++i) {
            const Param& prm = m.params[i];
            const VARIANT* given = source[i] >= 0 ? &params->rgvarg[source[i]] : nullptr;
            if (!given || isMissing(given)) {
                if (!prm.optional) {
                    if (argErr) *argErr = source[i] >= 0 ? static_cast<UINT>(source[i]) : 0;
                    return DISP_E_PARAMNOTOPTIONAL;
                }
                if (prm.hasDefault) {
                    coerceArgument(prm.defaultValue, prm.vt, inv.args[i]);
                } else if (prm.vt == VT_VARIANT) {
                    inv.args[i].vt = VT_ERROR;
                    inv.args[i].scode = DISP_E_PARAMNOTFOUND;
                } else {
                    // Converting Empty gives the type's neutral value: 0, an empty string, False
                    // or Nothing.
                    VARIANT empty;
                    VariantInit(&empty);
                    coerceArgument(empty, prm.vt, inv.args[i]);
                }
                continue;
            }
            try {
                coerceArgument(*given, prm.vt, inv.args[i]);
            } catch (...) {
                // Records which argument failed, then rethrows so that the outer handler fills in
                // the EXCEPINFO.
                if (argErr) *argErr = static_cast<UINT>(source[i]);
                throw;
            }
        }
        // Taken after coercion, so only the member's own changes count: a String "5" passed for a
        // by-reference Long stays a String if the member leaves the 5 alone.
        before.resize(nParams);
        for (std::size_t i = 0; i < nParams; ++i) {
            VariantInit(&before[i]);
            if (m.params[i].byRef) VariantCopy(&before[i], &inv.args[i]);
        }
        h.invokeMember(inv);
    } catch (...) {
        for (auto& b : before) VariantClear(&b);
        return reportFault(currentFault(), iid_, excep);
    }

    // Only what the member changed goes back: a variable it left alone keeps its value and type.
    for (std::size_t i = 0; i < nParams; ++i) {
        if (m.params[i].byRef && source[i] >= 0 && !sameValue(before[i], inv.args[i]))
            writeBack(inv.args[i], params->rgvarg[source[i]]);
    }
    for (auto& b : before) VariantClear(&b);
    if (result) {
        // Initialised and not cleared, because an output VARIANT may hold garbage on entry.
        VariantInit(result);
        if (inv.result.vt != VT_EMPTY) {
            *result = inv.result;
            // The caller owns the value now, so inv must forget it before its destructor runs.
            VariantInit(&inv.result);
        }
    }
    return S_OK;
}

}  // namespace vm::com
