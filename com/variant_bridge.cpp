/*
 * Converts values between VARIANT and Variant and calls IDispatch objects by member name.
 * fromVariant takes a private copy of a caller's value, picks the Variant kind by its type tag,
 * and hands arrays to arrayFrom, which calls fromVariant again for the elements. toVariant goes
 * the other way, recursing for arrays of variants, and leaves the result owned by whoever holds
 * the VARIANT. DispatchObject::invoke uses both: arguments go out through toVariant, are cleared
 * after the call, and the result comes back through fromVariant. Conversion errors are thrown,
 * while fonts fall back to defaults or null.
 */
#include "com/variant_bridge.h"
#include "com/com_errors.h"
#include "com/type_dispatch.h"

namespace vm::com {

namespace {

// The bytes one element of each kind a caller's variant may hold takes in an array (0: a kind the
// control cannot read, records among them).
std::size_t elementSize(VARTYPE elem) {
    // arrayFrom compares this size with the array's own cbElements, so a kind added here must also
    // be one that fromVariant can read by reference.
    switch (elem) {
        case VT_I1: case VT_UI1: return 1;
        case VT_I2: case VT_UI2: case VT_BOOL: return 2;
        case VT_I4: case VT_UI4: case VT_INT: case VT_UINT: case VT_R4: case VT_ERROR: return 4;
        case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
        // Pointers, so 4 bytes in a 32-bit build and 8 in a 64-bit one.
        case VT_BSTR: case VT_DISPATCH: case VT_UNKNOWN: return sizeof(void*);
        case VT_DECIMAL: return sizeof(DECIMAL);
        case VT_VARIANT: return sizeof(VARIANT);
        default: return 0;
    }
}

// Holds a SAFEARRAY's data in place while its elements are read or written.
class ArrayData {
public:
    explicit ArrayData(SAFEARRAY* sa) {
        // A throw here leaves the object unconstructed, so the destructor does not run and no
        // unmatched SafeArrayUnaccessData is made.
        if (FAILED(SafeArrayAccessData(sa, &data_))) raiseTypeMismatch();
        sa_ = sa;
    }
    ~ArrayData() { SafeArrayUnaccessData(sa_); }
    ArrayData(const ArrayData&) = delete;
    ArrayData& operator=(const ArrayData&) = delete;
    // The stride is the array's own element size: element 3 of a VT_I4 array starts at byte 12.
    // The index counts from 0 whatever the lower bound is, and is not range checked.
    void* at(std::size_t i) const { return static_cast<char*>(data_) + i * sa_->cbElements; }

private:
    SAFEARRAY* sa_ = nullptr;
    void* data_ = nullptr;
};

// Copies a one-dimensional SAFEARRAY into a new VariantArray with the same lower bound. The array
// stays the caller's; a null one or one with more dimensions raises a type mismatch.
std::shared_ptr<VariantArray> arrayFrom(SAFEARRAY* sa, VARTYPE elem) {
    if (!sa || SafeArrayGetDim(sa) != 1) raiseTypeMismatch();
    const std::size_t size = elementSize(elem);
    // The tag and the array's real stride must agree. An array tagged VT_I4 whose elements take 2
    // bytes would otherwise have 4 read from each slot, running past the data at the end.
    if (size == 0 || sa->cbElements != size) raiseTypeMismatch();
    auto out = std::make_shared<VariantArray>();
    out->lowerBound = sa->rgsabound[0].lLbound;
    // Only BSTR arrays stay typed. An array of VT_I4 comes out as a Variant array whose elements
    // are Longs.
    out->elementType = elem == VT_BSTR ? VariantArray::ElementType::String : VariantArray::ElementType::Variant;
    // Walked by its element count: the bounds of an array at the ends of a Long wrap (an empty one
    // at INT_MIN has the upper bound INT_MAX), and the count is what the data holds.
    const ULONG count = sa->rgsabound[0].cElements;
    if (count == 0) return out;
    ArrayData data(sa);
    out->elements.reserve(count);
    for (ULONG i = 0; i < count; ++i) {
        // Each element read through a reference of its own kind, so that every kind (Decimal's
        // 16 bytes included) is copied from and into its own slot.
        VARIANT ref;
        VariantInit(&ref);
        // For VT_VARIANT elements this gives VT_BYREF|VT_VARIANT, which fromVariant follows to the
        // element itself, so nested arrays are converted by the same recursion.
        ref.vt = VT_BYREF | elem;
        ref.byref = data.at(i);
        out->elements.push_back(fromVariant(ref));
    }
    return out;
}

}  // namespace

Variant fromVariant(const VARIANT& in) {
    if (!soundCallerVariant(in)) raiseTypeMismatch();
    // VariantCopyInd resolves a single level of indirection, so chains of references to variants
    // are walked to the last one first. The soundness check has to come before this, since the
    // walk dereferences the caller's pointers.
    const VARIANT* v = &in;
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    VARIANT val;
    VariantInit(&val);
    // From here val owns a deep copy (its own string or array, or a counted reference), so each
    // way out below has to clear it.
    if (FAILED(VariantCopyInd(&val, const_cast<VARIANT*>(v)))) raiseTypeMismatch();
    Variant out;
    switch (val.vt) {
        case VT_EMPTY: break;
        case VT_NULL: out = Variant::null(); break;
        case VT_ERROR:
            // DISP_E_PARAMNOTFOUND is how automation passes an omitted optional argument; other
            // error codes are kept as their Long number.
            out = val.scode == DISP_E_PARAMNOTFOUND ? Variant::missing() : Variant::long_(val.scode);
            break;
        case VT_BOOL: out = Variant::boolean(val.boolVal != VARIANT_FALSE); break;
        case VT_UI1: out = Variant::byte(val.bVal); break;
        case VT_I2: out = Variant::integer(val.iVal); break;
        case VT_I4: out = Variant::long_(val.lVal); break;
        case VT_R4: out = Variant::single(val.fltVal); break;
        case VT_R8: out = Variant::double_(val.dblVal); break;
        case VT_BSTR: out = Variant::string(fromBstr(val.bstrVal)); break;
        case VT_DISPATCH:
        case VT_UNKNOWN: {
            IDispatch* d = nullptr;
            // One branch serves both tags because IDispatch derives from IUnknown and the two
            // pointers share the union's storage. A null pointer becomes a null object (Nothing),
            // while an object without IDispatch is refused.
            if (val.punkVal) val.punkVal->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d));
            if (!val.punkVal) {
                out = Variant::object(nullptr);
            } else if (!d) {
                VariantClear(&val);
                raiseTypeMismatch();
            } else {
                out = Variant::object(std::make_shared<DispatchObject>(d));
                // DispatchObject took its own reference in its constructor, so the one from
                // QueryInterface is given back.
                d->Release();
            }
            break;
        }
        default:
            // VT_TYPEMASK strips the VT_ARRAY flag and leaves the element type, so
            // VT_ARRAY|VT_BSTR is passed on as VT_BSTR.
            if (val.vt & VT_ARRAY) {
                try {
                    out = Variant::array(arrayFrom(val.parray, val.vt & VT_TYPEMASK));
                } catch (...) {
                    VariantClear(&val);
                    throw;
                }
                break;
            }
            {
                // Other numeric kinds (I1, UI2, UI4, CY, DATE, DECIMAL ...) travel as Double.
                VARIANT d;
                VariantInit(&d);
                // Currency 1.5, for example, arrives as the Double 1.5. A kind that the automation
                // rules cannot turn into a number ends as a type mismatch.
                if (FAILED(VariantChangeType(&d, &val, 0, VT_R8))) {
                    VariantClear(&val);
                    raiseTypeMismatch();
                }
                out = Variant::double_(d.dblVal);
            }
            break;
    }
    VariantClear(&val);
    return out;
}

// The VARIANT is initialised without being cleared, so anything it held before would leak; pass a
// fresh one.
void toVariant(const Variant& v, VARIANT& out) {
    VariantInit(&out);
    switch (v.type()) {
        case Variant::Type::Empty: break;
        case Variant::Type::Null: out.vt = VT_NULL; break;
        case Variant::Type::Missing:
            out.vt = VT_ERROR;
            out.scode = DISP_E_PARAMNOTFOUND;
            break;
        case Variant::Type::Boolean:
            out.vt = VT_BOOL;
            // VARIANT_TRUE is -1, not 1, so the bool is mapped rather than assigned.
            out.boolVal = v.toBoolean() ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        case Variant::Type::Byte:
            out.vt = VT_UI1;
            out.bVal = v.toByte();
            break;
        case Variant::Type::Integer:
            out.vt = VT_I2;
            out.iVal = v.toInteger();
            break;
        case Variant::Type::Long:
            out.vt = VT_I4;
            out.lVal = v.toLong();
            break;
        case Variant::Type::Single:
            out.vt = VT_R4;
            out.fltVal = v.toSingle();
            break;
        case Variant::Type::Double:
            out.vt = VT_R8;
            out.dblVal = v.toDouble();
            break;
        case Variant::Type::String:
            out.vt = VT_BSTR;
            out.bstrVal = toBstr(v.str());
            break;
        case Variant::Type::Font:
            out.vt = VT_DISPATCH;
            // The single reference that fontToOle returns passes to out. No font, or a failed
            // creation, gives a null VT_DISPATCH.
            out.pdispVal = v.fontObj() ? fontToOle(*v.fontObj()) : nullptr;
            break;
        case Variant::Type::Object: {
            out.vt = VT_DISPATCH;
            out.pdispVal = nullptr;
            // Only objects that wrap an IDispatch can cross; a null object or another kind of
            // AutomationObject goes out as Nothing. The reference added below is the one the
            // caller's VariantClear releases.
            if (auto* d = dynamic_cast<DispatchObject*>(v.obj().get())) {
                out.pdispVal = d->dispatch();
                out.pdispVal->AddRef();
            }
            break;
        }
        case Variant::Type::Array: {
            auto a = v.arr();
            bool strings = a->elementType == VariantArray::ElementType::String;
            SAFEARRAYBOUND b{static_cast<ULONG>(a->elements.size()), a->lowerBound};
            SAFEARRAY* sa = SafeArrayCreate(strings ? VT_BSTR : VT_VARIANT, 1, &b);
            if (!sa) throw Fault{7, u"", u"Out of memory"};
            try {
                // By position in the data, not by index: the last index of an array that starts
                // near the end of a Long does not fit in one.
                ArrayData data(sa);
                // data lives inside the try block, so its destructor unlocks the array before the
                // catch destroys it; SafeArrayDestroy refuses a locked array. Slots not yet filled
                // are still zero from SafeArrayCreate, so a partly filled array can be freed.
                for (std::size_t i = 0; i < a->elements.size(); ++i) {
                    if (strings) {
                        *static_cast<BSTR*>(data.at(i)) = toBstr(a->elements[i].toString());
                    } else {
                        toVariant(a->elements[i], *static_cast<VARIANT*>(data.at(i)));
                    }
                }
            } catch (...) {
                SafeArrayDestroy(sa);
                throw;
            }
            // The tag is set only once the array is complete, so after a throw out is still
            // VT_EMPTY and does not refer to the destroyed array.
            out.vt = VT_ARRAY | (strings ? VT_BSTR : VT_VARIANT);
            out.parray = sa;
            break;
        }
    }
}

FontRef fontFromOle(IUnknown* unk) {
    auto f = std::make_shared<Font>();
    IFont* font = nullptr;
    // No object, or one that is not a font, yields a default Font rather than an error. Likewise,
    // a getter that fails below leaves that field at its default.
    if (!unk || FAILED(unk->QueryInterface(IID_IFont, reinterpret_cast<void**>(&font)))) return f;
    BSTR name = nullptr;
    if (SUCCEEDED(font->get_Name(&name))) f->name = fromBstr(name);
    SysFreeString(name);
    CY size{};
    // CY is an integer scaled by 10000, so 82500 is a size of 8.25.
    if (SUCCEEDED(font->get_Size(&size))) f->size = drawableFontSize(static_cast<double>(size.int64) / 10000.0);
    BOOL b = FALSE;
    if (SUCCEEDED(font->get_Bold(&b))) f->bold = b != FALSE;
    if (SUCCEEDED(font->get_Italic(&b))) f->italic = b != FALSE;
    if (SUCCEEDED(font->get_Underline(&b))) f->underline = b != FALSE;
    if (SUCCEEDED(font->get_Strikethrough(&b))) f->strikethrough = b != FALSE;
    SHORT cs = 0;
    if (SUCCEEDED(font->get_Charset(&cs))) f->charset = cs;
    font->Release();
    return f;
}

IFontDisp* fontToOle(const Font& f) {
    std::wstring name(f.name.begin(), f.name.end());
    FONTDESC fd{};
    fd.cbSizeofstruct = sizeof(fd);
    // FONTDESC only points at the name, so the local string has to outlive the
    // OleCreateFontIndirect call.
    fd.lpstrName = name.data();
    // Adding 0.5 before the cast rounds to the nearest unit instead of truncating: 8.25 gives
    // 82500.5 and is stored as 82500.
    fd.cySize.int64 = static_cast<LONGLONG>(drawableFontSize(f.size) * 10000.0 + 0.5);
    fd.sWeight = static_cast<SHORT>(f.bold ? FW_BOLD : FW_NORMAL);
    fd.sCharset = static_cast<SHORT>(f.charset);
    fd.fItalic = f.italic;
    fd.fUnderline = f.underline;
    fd.fStrikethrough = f.strikethrough;
    IFontDisp* out = nullptr;
    if (FAILED(OleCreateFontIndirect(&fd, IID_IFontDisp, reinterpret_cast<void**>(&out)))) return nullptr;
    return out;
}

// Takes its own reference and leaves the caller's alone; d must not be null, as it is used
// unchecked here and in the destructor.
DispatchObject::DispatchObject(IDispatch* d) : d_(d) { d_->AddRef(); }
DispatchObject::~DispatchObject() { d_->Release(); }

std::u16string DispatchObject::typeName() const {
    // TypeName(): the name of the object's class as its type information gives it.
    ITypeInfo* ti = nullptr;
    std::u16string out = u"Object";
    // Objects without type information keep the name "Object". MEMBERID_NIL asks for the name of
    // the type itself rather than of a member, and "_Collection" is reported as "Collection".
    if (SUCCEEDED(d_->GetTypeInfo(0, LOCALE_USER_DEFAULT, &ti)) && ti) {
        BSTR name = nullptr;
        if (SUCCEEDED(ti->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr)) && name) {
            out = fromBstr(name);
            if (!out.empty() && out[0] == u'_') out.erase(0, 1);  // the class behind its default interface
        }
        SysFreeString(name);
        ti->Release();
    }
    return out;
}

Variant DispatchObject::invoke(const std::u16string& member, InvokeKind kind, std::vector<Variant>& args) {
    std::wstring wname(member.begin(), member.end());
    LPOLESTR names[1] = {wname.data()};
    DISPID id = 0;
    // A failed lookup of any sort is reported as run-time error 438, before any argument is
    // converted.
    if (FAILED(d_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id))) raiseRuntimeError(438);
    std::vector<VARIANT> rg(args.size());
    // DISPPARAMS holds arguments last to first. With args {index, value} rg[0] gets the value and
    // rg[1] the index, which also puts a property's new value in the first slot, where the named
    // argument belongs.
    for (std::size_t i = 0; i < args.size(); ++i) toVariant(args[i], rg[args.size() - 1 - i]);
    DISPID putId = DISPID_PROPERTYPUT;
    // Reads pass both flags because late-bound syntax does not tell a method from a property with
    // arguments; the object decides.
    WORD flags = kind == InvokeKind::Method        ? DISPATCH_METHOD | DISPATCH_PROPERTYGET
                 : kind == InvokeKind::PropertyGet ? DISPATCH_PROPERTYGET | DISPATCH_METHOD
                 : kind == InvokeKind::PropertyPut ? DISPATCH_PROPERTYPUT
                                                   : DISPATCH_PROPERTYPUTREF;
    bool put = kind == InvokeKind::PropertyPut || kind == InvokeKind::PropertyPutRef;
    // Automation requires the new value of a property put to be named DISPID_PROPERTYPUT; other
    // calls name no arguments.
    DISPPARAMS dp{rg.empty() ? nullptr : rg.data(), put ? &putId : nullptr, static_cast<UINT>(rg.size()),
                  put ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO ex{};
    HRESULT hr = d_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &dp, &result, &ex, nullptr);
    // The arguments went as copies and are freed whether or not the call succeeded; changes the
    // member makes to them do not reach args.
    for (auto& v : rg) VariantClear(&v);
    if (FAILED(hr)) {
        if (hr == DISP_E_EXCEPTION) {
            // A server may postpone filling in the details, so this has to run before any field is
            // read.
            if (ex.pfnDeferredFillIn) ex.pfnDeferredFillIn(&ex);
            // Servers report through either scode or wCode, leaving the other zero.
            HRESULT code = ex.scode ? ex.scode : static_cast<HRESULT>(ex.wCode);
            std::u16string src = fromBstr(ex.bstrSource), desc = fromBstr(ex.bstrDescription);
            // The three strings belong to the caller of Invoke and are freed once copied.
            SysFreeString(ex.bstrSource);
            SysFreeString(ex.bstrDescription);
            SysFreeString(ex.bstrHelpFile);
            throw AutomationError(numberFromHresult(code), src, desc);
        }
        throw AutomationError(numberFromHresult(hr), u"", u"");
    }
    Variant out = fromVariant(result);
    VariantClear(&result);
    return out;
}

}  // namespace vm::com
