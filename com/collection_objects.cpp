/*
 * Lets COM callers reach the menu model, both through the interfaces' own methods and through
 * late-bound dispatch. An interface method packs its arguments into a VtCall, which runs the
 * object's invokeMember with a member id. invokeMember unpacks them by position, calls the model
 * and stores the result, and the method then takes that result out into the caller's pointer. What
 * a member does is therefore decided in invokeMember alone. Model objects that come back are
 * wrapped by the factories at the end, which leads a caller from the menus to one menu, its items
 * and a single item.
 */
#include "com/collection_objects.h"

// The project's headers first: their constants share names with Windows macros.
#include "control/collections/collections.h"
#include "com/dual_object.h"
#include "com/qorBrackenly30.h"
#include "com/variant_bridge.h"

#include <new>

namespace vm::com {

namespace {

// Ids mean something only within one class, which tests them in its own invokeMember: 0x68030000
// is Exists on the menus, MenuItems on a menu and Count on the items. Id 0 is Automation's default
// member, so a late-bound caller can leave out the name Item.
enum : DISPID {
    kMenusAdd = 0x60030004, kMenusClear = 0x60030005, kMenusCount = 0x68030001, kMenusExists = 0x68030000,
    kItem = 0, kMenusRemove = 0x60030006,
    kMenuItems = 0x68030000,
    kItemsAdd = 0x60030003, kItemsClear = 0x60030004, kItemsCount = 0x68030000, kItemsRemove = 0x60030005,
};

// Puts a new string in an argument slot that owns its BSTR. The old value is cleared first, since
// overwriting bstrVal alone would leak it.
void replaceStr(VARIANT& v, const std::u16string& s) {
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = toBstr(s);
}

[[noreturn]] void noMember() { throw runtimeFault(438); }

// An Index as the collections read it. A Date or an Error value is no number (IsNumeric is False
// for both), so it reaches them as its text and is looked up as a key.
Variant indexOf(const VARIANT& in) {
    // A Variant may refer to another Variant, so the loop goes inward until it meets a real value
    // or a null pointer.
    const VARIANT* v = &in;
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    const VARTYPE vt = v->vt & ~VT_BYREF;
    if (vt == VT_DATE) {
        VARIANT text;
        VariantInit(&text);
        if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR))) throw runtimeFault(13);
        // The text is copied before VariantClear frees the BSTR.
        Variant out = Variant::string(fromBstr(text.bstrVal));
        VariantClear(&text);
        return out;
    }
    if (vt == VT_ERROR) {
        // Only the low 16 bits go into the key: 0x800A000D gives 13 and so the key "Error 13".
        // DISP_E_PARAMNOTFOUND marks an omitted argument, not an error value, and goes on to
        // fromVariant instead.
        const SCODE code = (v->vt & VT_BYREF) ? *v->pscode : v->scode;
        if (code != DISP_E_PARAMNOTFOUND) return Variant::string(u"Error " + u16(std::to_string(code & 0xFFFF)));
    }
    return fromVariant(in);
}

// The menus collection. Add and Item hand out a wrapper for one menu; Exists, Item and Remove pass
// their Index through indexOf, so they agree on what a key is.
class MenusObject : public DualObject<_cPopMenus, &IID__cPopMenus> {
public:
    explicit MenusObject(std::shared_ptr<cPopMenus> m) : m_(std::move(m)) {}

    STDMETHODIMP Add(BSTR Key, short Style, VARIANT_BOOL DisplayInfrequents, _cPopMenu** result) override {
        if (!result) return E_POINTER;  // before the menu is added: a refused call changes nothing
        VtCall c(kMenusAdd, INVOKE_FUNC);
        // Appended in declaration order, as invokeMember reads them back by position: Key 0, Style
        // 1, DisplayInfrequents 2.
        c.arg(argStr(Key)).arg(argI2(Style)).arg(argBool(DisplayInfrequents));
        HRESULT hr = c.run(*this, IID__cPopMenus);
        return FAILED(hr) ? hr : takeIface(c.inv.result, IID__cPopMenu, reinterpret_cast<void**>(result));
    }
    STDMETHODIMP Clear() override { return VtCall(kMenusClear, INVOKE_FUNC).run(*this, IID__cPopMenus); }
    STDMETHODIMP get_Count(LONG* value) override {
        return get(kMenusCount, [&](VARIANT& r) { return takeI4(r, value); });
    }
    STDMETHODIMP get_Exists(VARIANT* Index, VARIANT_BOOL* value) override {
        VtCall c(kMenusExists, INVOKE_PROPERTYGET);
        c.arg(argVar(Index));
        HRESULT hr = c.run(*this, IID__cPopMenus);
        return FAILED(hr) ? hr : takeBool(c.inv.result, value);
    }
    STDMETHODIMP get_Item(VARIANT* Index, _cPopMenu** result) override {
        VtCall c(kItem, INVOKE_PROPERTYGET);
        c.arg(argVar(Index));
        HRESULT hr = c.run(*this, IID__cPopMenus);
        return FAILED(hr) ? hr : takeIface(c.inv.result, IID__cPopMenu, reinterpret_cast<void**>(result));
    }
    STDMETHODIMP Remove(VARIANT* Index) override {
        VtCall c(kMenusRemove, INVOKE_FUNC);
        c.arg(argVar(Index));
        return c.run(*this, IID__cPopMenus);
    }

    void invokeMember(Invocation& c) override {
        switch (c.id) {
            // at(2) throws when the third argument is absent. boolVal is read without conversion,
            // so the slot must already hold a VT_BOOL.
            case kMenusAdd: c.returnDispatch(newMenuObject(m_->Add(c.str(0), c.i2(1), c.args.at(2).boolVal))); return;
            case kMenusClear: m_->Clear(); return;
            case kMenusCount: c.returnI4(m_->Count()); return;
            case kMenusExists: c.returnBool(m_->Exists(indexOf(c.var(0))) != VFalse); return;
            case kItem: c.returnDispatch(newMenuObject(m_->Item(indexOf(c.var(0))))); return;
            case kMenusRemove: m_->Remove(indexOf(c.var(0))); return;
            default: noMember();
        }
    }

private:
    std::shared_ptr<cPopMenus> m_;
};

// One menu, whose only member is MenuItems; a different id ends in fault 438. Each read wraps the
// items collection in a new COM object.
class MenuObject : public DualObject<_cPopMenu, &IID__cPopMenu> {
public:
    explicit MenuObject(std::shared_ptr<cPopMenu> m) : m_(std::move(m)) {}
    STDMETHODIMP get_MenuItems(_cPopMenuItems** result) override {
        return get(kMenuItems, [&](VARIANT& r) {
            return takeIface(r, IID__cPopMenuItems, reinterpret_cast<void**>(result));
        });
    }
    void invokeMember(Invocation& c) override {
        if (c.id != kMenuItems) noMember();
        c.returnDispatch(newMenuItemsObject(m_->MenuItems()));
    }

private:
    std::shared_ptr<cPopMenu> m_;
};

// The items of one menu. The fifteen argument positions of Add are used in three places: the order
// of the arg calls, the reads and write-backs in the private add, and the two icon indexes read
// after the call. A change to one position has to be made in all of them.
class MenuItemsObject : public DualObject<_cPopMenuItems, &IID__cPopMenuItems> {
public:
    explicit MenuItemsObject(std::shared_ptr<cPopMenuItems> m) : m_(std::move(m)) {}

    // Every argument by reference; a null pointer is an omitted argument.
    STDMETHODIMP Add(::PopMenuItemStyleConstants* Style, BSTR* Caption, VARIANT_BOOL* Checked, VARIANT_BOOL* Enabled,
                     short* Icon, short* IconDisabled, short* IconHover, VARIANT_BOOL* Infrequent,
                     BSTR* SubMenuName, BSTR* Key, short* Indent, VARIANT* ItemData, BSTR* Tag, BSTR* ToolTipText,
                     BSTR* HotKey, _cPopMenuItem** result) override {
        if (!Style || !result) return E_POINTER;  // before the item is added
        VtCall c(kItemsAdd, INVOKE_FUNC);
        auto s = [](BSTR* p) { return argStr(p ? *p : nullptr); };
        // Omitted arguments get their defaults here, before the dispatch: Enabled is True, Checked
        // and Infrequent are False, the three icons are -1 and Indent is 0. Style has no default,
        // hence the null check above.
        c.arg(argI4(*Style)).arg(s(Caption)).arg(argBool(Checked ? *Checked : VARIANT_FALSE));
        c.arg(argBool(Enabled ? *Enabled : VARIANT_TRUE)).arg(argI2(Icon ? *Icon : -1));
        c.arg(argI2(IconDisabled ? *IconDisabled : -1)).arg(argI2(IconHover ? *IconHover : -1));
        c.arg(argBool(Infrequent ? *Infrequent : VARIANT_FALSE)).arg(s(SubMenuName)).arg(s(Key));
        c.arg(argI2(Indent ? *Indent : 0)).arg(argVar(ItemData)).arg(s(Tag)).arg(s(ToolTipText)).arg(s(HotKey));
        HRESULT hr = c.run(*this, IID__cPopMenuItems);
        // A failed call returns before the icon variables are written, so they keep what the
        // caller put in them.
        if (FAILED(hr)) return hr;
        // The member adjusts the icon defaults; the caller's variables receive them.
        if (IconDisabled) *IconDisabled = c.inv.args[5].iVal;
        if (IconHover) *IconHover = c.inv.args[6].iVal;
        return takeIface(c.inv.result, IID__cPopMenuItem, reinterpret_cast<void**>(result));
    }
    STDMETHODIMP Clear() override { return VtCall(kItemsClear, INVOKE_FUNC).run(*this, IID__cPopMenuItems); }
    STDMETHODIMP get_Count(LONG* value) override {
        return get(kItemsCount, [&](VARIANT& r) { return takeI4(r, value); });
    }
    STDMETHODIMP get_Item(VARIANT* Index, _cPopMenuItem** result) override {
        VtCall c(kItem, INVOKE_PROPERTYGET);
        c.arg(argVar(Index));
        HRESULT hr = c.run(*this, IID__cPopMenuItems);
        return FAILED(hr) ? hr : takeIface(c.inv.result, IID__cPopMenuItem, reinterpret_cast<void**>(result));
    }
    STDMETHODIMP Remove(VARIANT* Index) override {
        VtCall c(kItemsRemove, INVOKE_FUNC);
        c.arg(argVar(Index));
        return c.run(*this, IID__cPopMenuItems);
    }

    void invokeMember(Invocation& c) override {
        switch (c.id) {
            case kItemsAdd: add(c); return;
            case kItemsClear: m_->Clear(); return;
            case kItemsCount: c.returnI4(m_->Count()); return;
            case kItem: c.returnDispatch(newMenuItemObject(m_->Item(indexOf(c.var(0))))); return;
            case kItemsRemove: m_->Remove(indexOf(c.var(0))); return;
            default: noMember();
        }
    }

private:
    // Does the work of Add for both kinds of caller. The arguments are copied into locals that the
    // model may change, and are then written back by the same positions.
    void add(Invocation& c) {
        std::int32_t style = c.i4(0);
        std::u16string caption = c.str(1), subMenu = c.str(8), key = c.str(9), tag = c.str(12), tip = c.str(13),
                       hotKey = c.str(14);
        VBool checked = c.args.at(2).boolVal, enabled = c.args.at(3).boolVal, infrequent = c.args.at(7).boolVal;
        std::int16_t icon = c.i2(4), iconDisabled = c.i2(5), iconHover = c.i2(6), indent = c.i2(10);
        Variant itemData = fromVariant(c.var(11));
        auto item = m_->Add(style, caption, checked, enabled, icon, iconDisabled, iconHover, infrequent, subMenu, key,
                            indent, itemData, tag, tip, hotKey);
        // By reference: whatever the model changed goes back to the caller.
        c.setArgI4(0, style);
        replaceStr(c.var(1), caption);
        // These slots already hold a VT_BOOL, so changing boolVal is enough; the strings need
        // replaceStr because the slot owns their memory.
        c.var(2).boolVal = checked;
        c.var(3).boolVal = enabled;
        c.setArgI2(4, icon);
        c.setArgI2(5, iconDisabled);
        c.setArgI2(6, iconHover);
        c.var(7).boolVal = infrequent;
        replaceStr(c.var(8), subMenu);
        replaceStr(c.var(9), key);
        c.setArgI2(10, indent);
        replaceStr(c.var(12), tag);
        replaceStr(c.var(13), tip);
        replaceStr(c.var(14), hotKey);
        c.returnDispatch(newMenuItemObject(item));
    }
    std::shared_ptr<cPopMenuItems> m_;
};

// How each kind of item property travels: its type in the interface's methods, how a call
// through those methods packs and unpacks it, and how the dispatch reads a written value and
// answers a read.
template <class Kind>
struct Wire;

// take and arg serve the interface's methods, read and answer the dispatch. A get runs answer and
// then take on the same result, and a put runs arg and then read, so each pair has to understand
// the other's variant.
template <>
struct Wire<itemkind::String> {
    using Raw = BSTR;
    static HRESULT take(VARIANT& r, BSTR* v) { return takeStr(r, v); }
    static VARIANT arg(BSTR v) { return argStr(v); }
    static std::u16string read(Invocation& c) { return c.str(0); }
    static void answer(Invocation& c, const std::u16string& v) { c.returnStr(v); }
};

template <>
struct Wire<itemkind::Boolean> {
    using Raw = VARIANT_BOOL;
    static HRESULT take(VARIANT& r, VARIANT_BOOL* v) { return takeBool(r, v); }
    static VARIANT arg(VARIANT_BOOL v) { return argBool(v); }
    static VBool read(Invocation& c) { return c.args.at(0).boolVal; }
    static void answer(Invocation& c, VBool v) { c.returnBool(v != VFalse); }
};

template <>
struct Wire<itemkind::Colour> {
    using Raw = OLE_COLOR;
    // The result arrives as the signed Long that answer stores: the colour 0x8000000F comes as
    // -2147483633 and has to become the same unsigned bits again here.
    static HRESULT take(VARIANT& r, OLE_COLOR* v) { return takeUI4(r, reinterpret_cast<ULONG*>(v)); }
    static VARIANT arg(OLE_COLOR v) { return argUI4(v); }
    static OleColor read(Invocation& c) { return c.ui4(0); }
    // A colour goes to late-bound callers as the Long of the same bits.
    static void answer(Invocation& c, OleColor v) { c.returnI4(static_cast<std::int32_t>(v)); }
};

template <>
struct Wire<itemkind::Long> {
    using Raw = LONG;
    static HRESULT take(VARIANT& r, LONG* v) { return takeI4(r, v); }
    static VARIANT arg(LONG v) { return argI4(v); }
    static std::int32_t read(Invocation& c) { return c.i4(0); }
    static void answer(Invocation& c, std::int32_t v) { c.returnI4(v); }
};

// One menu item, with its properties generated from the VM_ITEM_PROPERTIES list. The list is
// expanded twice, here for the interface's methods and in invokeMember for the dispatch, so a
// property added to it gets both.
class MenuItemObject : public DualObject<_cPopMenuItem, &IID__cPopMenuItem> {
public:
    explicit MenuItemObject(std::shared_ptr<cPopMenuItem> m) : m_(std::move(m)) {}

    // The interface's get_/put_ methods, each a call through invokeMember with the property's id.
#define VM_ITEM_GET(Name, Routine, Field, Type, Kind, Dispid)                    \
    STDMETHODIMP get_##Name(Wire<Kind>::Raw* v) override {                      \
        return get(Dispid, [&](VARIANT& r) { return Wire<Kind>::take(r, v); }); \
    }
// A writable property builds its getter from VM_ITEM_GET, so that macro must still be defined when
// the list is expanded.
#define VM_ITEM_GET_PUT(Name, Routine, Field, Type, ArgType, Store, Kind, Dispid) \
    VM_ITEM_GET(Name, Routine, Field, Type, Kind, Dispid)                         \
    STDMETHODIMP put_##Name(Wire<Kind>::Raw v) override { return put(Dispid, Wire<Kind>::arg(v)); }
    VM_ITEM_PROPERTIES(VM_ITEM_GET_PUT, VM_ITEM_GET)
#undef VM_ITEM_GET_PUT
#undef VM_ITEM_GET

    void invokeMember(Invocation& c) override {
        const bool put = c.kind == INVOKE_PROPERTYPUT;
        // m_ isn't null here, since make creates no object for a null model.
        cPopMenuItem& m = *m_;
        switch (c.id) {
// A write to a read-only property ends in fault 438 before the model is touched.
#define VM_ITEM_READ_CASE(Name, Routine, Field, Type, Kind, Dispid) \
    case Dispid:                                                    \
        if (put) noMember();                                        \
        Wire<Kind>::answer(c, m.Name());                            \
        return;
#define VM_ITEM_CASE(Name, Routine, Field, Type, ArgType, Store, Kind, Dispid)    \
    case Dispid:                                                                  \
        put ? m.Set##Name(Wire<Kind>::read(c)) : Wire<Kind>::answer(c, m.Name()); \
        return;
            VM_ITEM_PROPERTIES(VM_ITEM_CASE, VM_ITEM_READ_CASE)
#undef VM_ITEM_CASE
#undef VM_ITEM_READ_CASE
            default: noMember();
        }
    }

private:
    std::shared_ptr<cPopMenuItem> m_;
};

// Shared by the four factories. A null model gives null, not an empty wrapper, which is what lets
// the classes use m_ without a check. A failed allocation becomes std::bad_alloc, which
// currentFault turns into fault 7.
template <class Obj, class Model>
IDispatch* make(std::shared_ptr<Model> m) {
    if (!m) return nullptr;
    auto* o = new (std::nothrow) Obj(std::move(m));
    if (!o) throw std::bad_alloc();
    return o;
}

}  // namespace

// The factories are declared in the header, so a class above can wrap a model whose own wrapper
// class is defined further down.
IDispatch* newMenusObject(std::shared_ptr<cPopMenus> m) { return make<MenusObject>(std::move(m)); }
IDispatch* newMenuObject(std::shared_ptr<cPopMenu> m) { return make<MenuObject>(std::move(m)); }
IDispatch* newMenuItemsObject(std::shared_ptr<cPopMenuItems> m) { return make<MenuItemsObject>(std::move(m)); }
IDispatch* newMenuItemObject(std::shared_ptr<cPopMenuItem> m) { return make<MenuItemObject>(std::move(m)); }

}  // namespace vm::com
