#include "com/collection_objects.h"

// The project's headers first: their constants share names with Windows macros.
#include "control/collections/collections.h"
#include "com/dual_object.h"
#include "com/qorBrackenly30.h"
#include "com/variant_bridge.h"

#include <new>

namespace vm::com {

namespace {

enum : DISPID {
    kMenusAdd = 0x60030004, kMenusClear = 0x60030005, kMenusCount = 0x68030001, kMenusExists = 0x68030000,
    kItem = 0, kMenusRemove = 0x60030006,
    kMenuItems = 0x68030000,
    kItemsAdd = 0x60030003, kItemsClear = 0x60030004, kItemsCount = 0x68030000, kItemsRemove = 0x60030005,
};

void replaceStr(VARIANT& v, const std::u16string& s) {
    VariantClear(&v);
    v.vt = VT_BSTR;
    v.bstrVal = toBstr(s);
}

[[noreturn]] void noMember() { throw runtimeFault(438); }

// An Index as the collections read it. A Date or an Error value is no number (IsNumeric is False
// for both), so it reaches them as its text and is looked up as a key.
Variant indexOf(const VARIANT& in) {
    const VARIANT* v = &in;
    while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
    const VARTYPE vt = v->vt & ~VT_BYREF;
    if (vt == VT_DATE) {
        VARIANT text;
        VariantInit(&text);
        if (FAILED(VariantChangeType(&text, const_cast<VARIANT*>(v), 0, VT_BSTR))) throw runtimeFault(13);
        Variant out = Variant::string(fromBstr(text.bstrVal));
        VariantClear(&text);
        return out;
    }
    if (vt == VT_ERROR) {
        const SCODE code = (v->vt & VT_BYREF) ? *v->pscode : v->scode;
        if (code != DISP_E_PARAMNOTFOUND) return Variant::string(u"Error " + u16(std::to_string(code & 0xFFFF)));
    }
    return fromVariant(in);
}

class MenusObject : public DualObject<_cPopMenus, &IID__cPopMenus> {
public:
    explicit MenusObject(std::shared_ptr<cPopMenus> m) : m_(std::move(m)) {}

    STDMETHODIMP Add(BSTR Key, short Style, VARIANT_BOOL DisplayInfrequents, _cPopMenu** result) override {
        if (!result) return E_POINTER;  // before the menu is added: a refused call changes nothing
        VtCall c(kMenusAdd, INVOKE_FUNC);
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
        c.arg(argI4(*Style)).arg(s(Caption)).arg(argBool(Checked ? *Checked : VARIANT_FALSE));
        c.arg(argBool(Enabled ? *Enabled : VARIANT_TRUE)).arg(argI2(Icon ? *Icon : -1));
        c.arg(argI2(IconDisabled ? *IconDisabled : -1)).arg(argI2(IconHover ? *IconHover : -1));
        c.arg(argBool(Infrequent ? *Infrequent : VARIANT_FALSE)).arg(s(SubMenuName)).arg(s(Key));
        c.arg(argI2(Indent ? *Indent : 0)).arg(argVar(ItemData)).arg(s(Tag)).arg(s(ToolTipText)).arg(s(HotKey));
        HRESULT hr = c.run(*this, IID__cPopMenuItems);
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

enum : DISPID {
    kCaption = 0x6803000E, kChecked = 0x6803000D, kEnabled = 0x6803000C, kForeColor = 0x6803000B,
    kFontBold = 0x6803000A, kFontItalic = 0x68030009, kFontStrike = 0x68030008, kFontUnderline = 0x68030007,
    kHotKey = 0x68030006, kIconIndex = 0x68030005, kInfrequent = 0x68030004, kKey = 0x68030003, kTag = 0x68030002,
    kToolTipText = 0x68030001, kVisible = 0x68030000,
};

class MenuItemObject : public DualObject<_cPopMenuItem, &IID__cPopMenuItem> {
public:
    explicit MenuItemObject(std::shared_ptr<cPopMenuItem> m) : m_(std::move(m)) {}

#define VM_BOOL_PROP(Name, Id)                                                                           \
    STDMETHODIMP get_##Name(VARIANT_BOOL* v) override {                                                 \
        return get(Id, [&](VARIANT& r) { return takeBool(r, v); });                                      \
    }                                                                                                    \
    STDMETHODIMP put_##Name(VARIANT_BOOL v) override { return put(Id, argBool(v)); }
#define VM_STR_PROP(Name, Id)                                                                            \
    STDMETHODIMP get_##Name(BSTR* v) override {                                                         \
        return get(Id, [&](VARIANT& r) { return takeStr(r, v); });                                       \
    }                                                                                                    \
    STDMETHODIMP put_##Name(BSTR v) override { return put(Id, argStr(v)); }

    VM_STR_PROP(Caption, kCaption)
    VM_BOOL_PROP(Checked, kChecked)
    VM_BOOL_PROP(Enabled, kEnabled)
    STDMETHODIMP get_ForeColor(OLE_COLOR* v) override {
        return get(kForeColor, [&](VARIANT& r) { return takeUI4(r, reinterpret_cast<ULONG*>(v)); });
    }
    STDMETHODIMP put_ForeColor(OLE_COLOR v) override { return put(kForeColor, argUI4(v)); }
    VM_BOOL_PROP(FontBold, kFontBold)
    VM_BOOL_PROP(FontItalic, kFontItalic)
    VM_BOOL_PROP(FontStrikeThrough, kFontStrike)
    VM_BOOL_PROP(FontUnderline, kFontUnderline)
    VM_STR_PROP(HotKey, kHotKey)
    STDMETHODIMP get_IconIndex(LONG* v) override {
        return get(kIconIndex, [&](VARIANT& r) { return takeI4(r, v); });
    }
    STDMETHODIMP put_IconIndex(LONG v) override { return put(kIconIndex, argI4(v)); }
    VM_BOOL_PROP(Infrequent, kInfrequent)
    STDMETHODIMP get_Key(BSTR* v) override {
        return get(kKey, [&](VARIANT& r) { return takeStr(r, v); });
    }
    VM_STR_PROP(Tag, kTag)
    VM_STR_PROP(ToolTipText, kToolTipText)
    VM_BOOL_PROP(Visible, kVisible)
#undef VM_BOOL_PROP
#undef VM_STR_PROP

    void invokeMember(Invocation& c) override {
        const bool put = c.kind == INVOKE_PROPERTYPUT;
        cPopMenuItem& m = *m_;
        auto b = [&](VBool v) { c.returnBool(v != VFalse); };
        switch (c.id) {
            case kCaption: put ? m.SetCaption(c.str(0)) : c.returnStr(m.Caption()); return;
            case kChecked: put ? m.SetChecked(c.args.at(0).boolVal) : b(m.Checked()); return;
            case kEnabled: put ? m.SetEnabled(c.args.at(0).boolVal) : b(m.Enabled()); return;
            case kForeColor:
                // A colour goes to late-bound callers as the Long of the same bits.
                put ? m.SetForeColor(c.ui4(0)) : c.returnI4(static_cast<std::int32_t>(m.ForeColor()));
                return;
            case kFontBold: put ? m.SetFontBold(c.args.at(0).boolVal) : b(m.FontBold()); return;
            case kFontItalic: put ? m.SetFontItalic(c.args.at(0).boolVal) : b(m.FontItalic()); return;
            case kFontStrike: put ? m.SetFontStrikeThrough(c.args.at(0).boolVal) : b(m.FontStrikeThrough()); return;
            case kFontUnderline: put ? m.SetFontUnderline(c.args.at(0).boolVal) : b(m.FontUnderline()); return;
            case kHotKey: put ? m.SetHotKey(c.str(0)) : c.returnStr(m.HotKey()); return;
            case kIconIndex: put ? m.SetIconIndex(c.i4(0)) : c.returnI4(m.IconIndex()); return;
            case kInfrequent: put ? m.SetInfrequent(c.args.at(0).boolVal) : b(m.Infrequent()); return;
            case kKey:
                if (put) noMember();
                c.returnStr(m.Key());
                return;
            case kTag: put ? m.SetTag(c.str(0)) : c.returnStr(m.Tag()); return;
            case kToolTipText: put ? m.SetToolTipText(c.str(0)) : c.returnStr(m.ToolTipText()); return;
            case kVisible: put ? m.SetVisible(c.args.at(0).boolVal) : b(m.Visible()); return;
            default: noMember();
        }
    }

private:
    std::shared_ptr<cPopMenuItem> m_;
};

template <class Obj, class Model>
IDispatch* make(std::shared_ptr<Model> m) {
    if (!m) return nullptr;
    auto* o = new (std::nothrow) Obj(std::move(m));
    if (!o) throw std::bad_alloc();
    return o;
}

}  // namespace

IDispatch* newMenusObject(std::shared_ptr<cPopMenus> m) { return make<MenusObject>(std::move(m)); }
IDispatch* newMenuObject(std::shared_ptr<cPopMenu> m) { return make<MenuObject>(std::move(m)); }
IDispatch* newMenuItemsObject(std::shared_ptr<cPopMenuItems> m) { return make<MenuItemsObject>(std::move(m)); }
IDispatch* newMenuItemObject(std::shared_ptr<cPopMenuItem> m) { return make<MenuItemObject>(std::move(m)); }

}  // namespace vm::com
