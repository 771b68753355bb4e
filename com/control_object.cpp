// The control object: creation and start, IUnknown, both faces of _Velmora30, events, error info.
#include "com/control_object.h"

#include <new>

#include "com/collection_objects.h"
#include "com/thread_platform.h"
#include "com/variant_bridge.h"

namespace vm::com {

namespace {

// A 64-bit host holds an HIMAGELIST in a LongPtr (VT_I8) or hands a machine int (VT_INT): the
// 64-bit server takes either as the handle, at the width it has. A 32-bit server has no wider
// handle to take, and a Long goes the designed way in both.
bool pointerWideHandle(const VARIANT& in, Handle& h) {
    if constexpr (sizeof(void*) < 8) {
        return false;
    } else {
        const VARIANT* v = &in;
        while (v->vt == (VT_BYREF | VT_VARIANT) && v->pvarVal) v = v->pvarVal;
        const bool byRef = (v->vt & VT_BYREF) != 0;
        if (byRef && !v->byref) return false;
        switch (v->vt & ~VT_BYREF) {
            case VT_I8:
                h = static_cast<Handle>(byRef ? *v->pllVal : v->llVal);
                return true;
            case VT_INT:
                h = static_cast<Handle>(byRef ? *v->pintVal : v->intVal);
                return true;
            default:
                return false;
        }
    }
}

enum : DISPID {
    kAutoSelectTheme = 0x6803002A, kDefaultMenuItemFont = 0x68030029, kDefaultMenuItemForeColor = 0x68030028,
    kDisabledMenuItemForeColor = 0x68030027, kEnabled = 0x68030026, kHWnd = 0x68030025,
    kHotKeyConstant = 0x68030024, kHotKeyConstants = 0x68030023, kHighlightInfrequents = 0x68030022,
    kMenuItemSpacing = 0x68030021, kMenuShadows = 0x68030020, kRightToLeft = 0x6803001F, kTheme = 0x6803001E,
    kToolTipBackColor = 0x6803001D, kToolTipForeColor = 0x6803001C, kToolTipBorderColor = 0x6803001B,
    kToolTipPreTime = 0x6803001A, kToolTipPostTime = 0x68030019, kToolTipFont = 0x68030018,
    kVisualStyle = 0x68030017, kMenus = 0x68030016, kAbout = 0x6003002B, kPopUpMenu = 0x60030033,
    kHideMenus = 0x60030039, kSetImageList = 0x60030056, kClearAll = 0x6003005D,
};

// The events of __Velmora30.
enum : DISPID { kEvMenuItemClick = 6, kEvMenuItemMouseDown = 7, kEvMenuItemMouseMove = 8, kEvMenuItemMouseUp = 9 };

struct NamedId {
    const char16_t* name;
    DISPID id;
};
// The properties whose let or set notifies, by the name the control reports.
constexpr NamedId kNotifying[] = {
    {u"AutoSelectTheme", kAutoSelectTheme}, {u"DefaultMenuItemFont", kDefaultMenuItemFont},
    {u"DefaultMenuItemForeColor", kDefaultMenuItemForeColor},
    {u"DisabledMenuItemForeColor", kDisabledMenuItemForeColor}, {u"Enabled", kEnabled},
    {u"HighlightInfrequents", kHighlightInfrequents}, {u"MenuItemSpacing", kMenuItemSpacing},
    {u"MenuShadows", kMenuShadows}, {u"RightToLeft", kRightToLeft}, {u"Theme", kTheme},
    {u"ToolTipBackColor", kToolTipBackColor}, {u"ToolTipForeColor", kToolTipForeColor},
    {u"ToolTipBorderColor", kToolTipBorderColor}, {u"ToolTipPreTime", kToolTipPreTime},
    {u"ToolTipPostTime", kToolTipPostTime}, {u"ToolTipFont", kToolTipFont}, {u"VisualStyle", kVisualStyle},
};

VARIANT evStr(const std::u16string& s) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = toBstr(s);
    return v;
}

}  // namespace

HRESULT createControlObject(REFIID iid, void** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    auto* o = new (std::nothrow) ControlObject();
    if (!o) return E_OUTOFMEMORY;
    HRESULT hr = o->QueryInterface(iid, out);
    o->Release();
    return hr;
}

ControlObject::ControlObject()
    : events_(DIID___Velmora30, static_cast<_Velmora30*>(this), this),
      notify_(IID_IPropertyNotifySink, static_cast<_Velmora30*>(this), this) {}

ControlObject::~ControlObject() {
    if (ctl_) {
        ctl_->SetEventListener(nullptr);
        ctl_->OnPropertyChanged = nullptr;
        ctl_.reset();  // terminates: menus closed, window destroyed
    }
    if (inPlaceSite_) inPlaceSite_->Release();
    if (viewSink_) viewSink_->Release();
    if (oleAdvise_) oleAdvise_->Release();
    events_.unadviseAll();
    notify_.unadviseAll();
}

// ---- start ----

void ControlObject::start(PropertyBag* bag) {
    ensureThreadPlatform();
    auto ctl = std::make_unique<Velmora30>(site_);
    ctl->OnPropertyChanged = [this](const std::u16string& name) { propertyChanged(name); };
    ctl->SetEventListener(this);
    ctl_ = std::move(ctl);
    initialised_ = true;
    const Held held = held_;
    held_ = Held::Nothing;
    if (bag) {
        ctl_->ReadProperties(*bag);
    } else if (held == Held::Bag) {
        MemoryPropertyBag saved = std::move(heldBag_);
        heldBag_ = MemoryPropertyBag();
        ctl_->ReadProperties(saved);
    } else {
        ctl_->InitProperties();
    }
    dirty_ = false;
}

Velmora30& ControlObject::control() {
    if (!ctl_) start();
    return *ctl_;
}

HRESULT ControlObject::guarded(REFIID iid, const std::function<void()>& body) {
    try {
        body();
        return S_OK;
    } catch (...) {
        return reportFault(currentFault(), iid);
    }
}

// ---- IUnknown ----

void* ControlObject::interfaceFor(REFIID riid) {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID__Velmora30))
        return static_cast<_Velmora30*>(this);
    if (IsEqualIID(riid, IID_IConnectionPointContainer)) return static_cast<IConnectionPointContainer*>(this);
    if (IsEqualIID(riid, IID_IProvideClassInfo) || IsEqualIID(riid, IID_IProvideClassInfo2))
        return static_cast<IProvideClassInfo2*>(this);
    if (IsEqualIID(riid, IID_ISupportErrorInfo)) return static_cast<ISupportErrorInfo*>(this);
    // IPersistStream is IPersistStreamInit without InitNew at the end: the same vtable serves.
    if (IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IPersistStreamInit) ||
        IsEqualIID(riid, IID_IPersistStream))
        return static_cast<IPersistStreamInit*>(this);
    if (IsEqualIID(riid, IID_IPersistPropertyBag)) return static_cast<IPersistPropertyBag*>(this);
    if (IsEqualIID(riid, IID_IOleObject)) return static_cast<IOleObject*>(this);
    if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject))
        return static_cast<IOleInPlaceObject*>(this);
    if (IsEqualIID(riid, IID_IOleInPlaceActiveObject)) return static_cast<IOleInPlaceActiveObject*>(this);
    if (IsEqualIID(riid, IID_IOleControl)) return static_cast<IOleControl*>(this);
    if (IsEqualIID(riid, IID_IViewObject) || IsEqualIID(riid, IID_IViewObject2)) return static_cast<IViewObject2*>(this);
    return nullptr;
}

// ---- IDispatch ----

STDMETHODIMP ControlObject::GetTypeInfoCount(UINT* n) {
    if (!n) return E_POINTER;
    *n = 1;
    return S_OK;
}
STDMETHODIMP ControlObject::GetTypeInfo(UINT index, LCID, ITypeInfo** out) {
    return dualTypeInfo(IID__Velmora30, index, out);
}
STDMETHODIMP ControlObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
    return dualIdsOfNames(IID__Velmora30, names, count, ids);
}
STDMETHODIMP ControlObject::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                                   EXCEPINFO* excep, UINT* argErr) {
    // A handler of ours may release the last reference of the host's (an event sink that sets its
    // variable to Nothing): the object stays until the call is over.
    AddRef();
    HRESULT hr = dualInvoke(IID__Velmora30, *this, id, riid, flags, params, result, excep, argErr);
    Release();
    return hr;
}

// ---- _Velmora30, the vtable face ----

#define VM_GET(Id, Take) return vtGet(*this, IID__Velmora30, Id, [&](VARIANT& r) { return Take; })
#define VM_PUT(Id, Arg) return vtPut(*this, IID__Velmora30, Id, Arg)

STDMETHODIMP ControlObject::get_AutoSelectTheme(VARIANT_BOOL* v) { VM_GET(kAutoSelectTheme, takeBool(r, v)); }
STDMETHODIMP ControlObject::put_AutoSelectTheme(VARIANT_BOOL v) { VM_PUT(kAutoSelectTheme, argBool(v)); }
STDMETHODIMP ControlObject::get_DefaultMenuItemFont(IFontDisp** v) {
    VM_GET(kDefaultMenuItemFont, takeIface(r, IID_IFontDisp, reinterpret_cast<void**>(v)));
}
STDMETHODIMP ControlObject::putref_DefaultMenuItemFont(IFontDisp* v) {
    return vtPut(*this, IID__Velmora30, kDefaultMenuItemFont, argDisp(v), INVOKE_PROPERTYPUTREF);
}
STDMETHODIMP ControlObject::get_DefaultMenuItemForeColor(OLE_COLOR* v) {
    VM_GET(kDefaultMenuItemForeColor, takeUI4(r, reinterpret_cast<ULONG*>(v)));
}
STDMETHODIMP ControlObject::put_DefaultMenuItemForeColor(OLE_COLOR v) { VM_PUT(kDefaultMenuItemForeColor, argUI4(v)); }
STDMETHODIMP ControlObject::get_DisabledMenuItemForeColor(OLE_COLOR* v) {
    VM_GET(kDisabledMenuItemForeColor, takeUI4(r, reinterpret_cast<ULONG*>(v)));
}
STDMETHODIMP ControlObject::put_DisabledMenuItemForeColor(OLE_COLOR v) {
    VM_PUT(kDisabledMenuItemForeColor, argUI4(v));
}
STDMETHODIMP ControlObject::get_Enabled(VARIANT_BOOL* v) { VM_GET(kEnabled, takeBool(r, v)); }
STDMETHODIMP ControlObject::put_Enabled(VARIANT_BOOL v) { VM_PUT(kEnabled, argBool(v)); }
STDMETHODIMP ControlObject::get_hWnd(LONG* v) { VM_GET(kHWnd, takeI4(r, v)); }
STDMETHODIMP ControlObject::get_HotKeyConstant(short iKey, BSTR* v) {
    VtCall c(kHotKeyConstant, INVOKE_PROPERTYGET);
    c.arg(argI2(iKey));
    HRESULT hr = c.run(*this, IID__Velmora30);
    return FAILED(hr) ? hr : takeStr(c.inv.result, v);
}
STDMETHODIMP ControlObject::put_HotKeyConstant(short iKey, BSTR v) {
    VtCall c(kHotKeyConstant, INVOKE_PROPERTYPUT);
    c.arg(argI2(iKey)).arg(argStr(v));
    return c.run(*this, IID__Velmora30);
}
STDMETHODIMP ControlObject::get_HotKeyConstants(VARIANT* v) { VM_GET(kHotKeyConstants, takeVar(r, v)); }
STDMETHODIMP ControlObject::put_HotKeyConstants(VARIANT v) { VM_PUT(kHotKeyConstants, argVar(&v)); }
STDMETHODIMP ControlObject::get_HighlightInfrequents(VARIANT_BOOL* v) { VM_GET(kHighlightInfrequents, takeBool(r, v)); }
STDMETHODIMP ControlObject::put_HighlightInfrequents(VARIANT_BOOL v) { VM_PUT(kHighlightInfrequents, argBool(v)); }
STDMETHODIMP ControlObject::get_MenuItemSpacing(short* v) { VM_GET(kMenuItemSpacing, takeI2(r, v)); }
STDMETHODIMP ControlObject::put_MenuItemSpacing(short v) { VM_PUT(kMenuItemSpacing, argI2(v)); }
STDMETHODIMP ControlObject::get_MenuShadows(VARIANT_BOOL* v) { VM_GET(kMenuShadows, takeBool(r, v)); }
STDMETHODIMP ControlObject::put_MenuShadows(VARIANT_BOOL v) { VM_PUT(kMenuShadows, argBool(v)); }
STDMETHODIMP ControlObject::get_RightToLeft(VARIANT_BOOL* v) { VM_GET(kRightToLeft, takeBool(r, v)); }
STDMETHODIMP ControlObject::put_RightToLeft(VARIANT_BOOL v) { VM_PUT(kRightToLeft, argBool(v)); }
STDMETHODIMP ControlObject::get_Theme(::MbThemes* v) { VM_GET(kTheme, takeEnum(r, v)); }
STDMETHODIMP ControlObject::put_Theme(::MbThemes v) { VM_PUT(kTheme, argI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipBackColor(OLE_COLOR* v) {
    VM_GET(kToolTipBackColor, takeUI4(r, reinterpret_cast<ULONG*>(v)));
}
STDMETHODIMP ControlObject::put_ToolTipBackColor(OLE_COLOR v) { VM_PUT(kToolTipBackColor, argUI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipForeColor(OLE_COLOR* v) {
    VM_GET(kToolTipForeColor, takeUI4(r, reinterpret_cast<ULONG*>(v)));
}
STDMETHODIMP ControlObject::put_ToolTipForeColor(OLE_COLOR v) { VM_PUT(kToolTipForeColor, argUI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipBorderColor(OLE_COLOR* v) {
    VM_GET(kToolTipBorderColor, takeUI4(r, reinterpret_cast<ULONG*>(v)));
}
STDMETHODIMP ControlObject::put_ToolTipBorderColor(OLE_COLOR v) { VM_PUT(kToolTipBorderColor, argUI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipPreTime(LONG* v) { VM_GET(kToolTipPreTime, takeI4(r, v)); }
STDMETHODIMP ControlObject::put_ToolTipPreTime(LONG v) { VM_PUT(kToolTipPreTime, argI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipPostTime(LONG* v) { VM_GET(kToolTipPostTime, takeI4(r, v)); }
STDMETHODIMP ControlObject::put_ToolTipPostTime(LONG v) { VM_PUT(kToolTipPostTime, argI4(v)); }
STDMETHODIMP ControlObject::get_ToolTipFont(IFontDisp** v) {
    VM_GET(kToolTipFont, takeIface(r, IID_IFontDisp, reinterpret_cast<void**>(v)));
}
STDMETHODIMP ControlObject::putref_ToolTipFont(IFontDisp* v) {
    return vtPut(*this, IID__Velmora30, kToolTipFont, argDisp(v), INVOKE_PROPERTYPUTREF);
}
STDMETHODIMP ControlObject::get_VisualStyle(::MbVisualStyleConstants* v) { VM_GET(kVisualStyle, takeEnum(r, v)); }
STDMETHODIMP ControlObject::put_VisualStyle(::MbVisualStyleConstants v) { VM_PUT(kVisualStyle, argI4(v)); }
STDMETHODIMP ControlObject::get_Menus(_cPopMenus** v) {
    VM_GET(kMenus, takeIface(r, IID__cPopMenus, reinterpret_cast<void**>(v)));
}
STDMETHODIMP ControlObject::About() { return VtCall(kAbout, INVOKE_FUNC).run(*this, IID__Velmora30); }
STDMETHODIMP ControlObject::PopUpMenu(BSTR lMenuKey, float X, float Y) {
    VtCall c(kPopUpMenu, INVOKE_FUNC);
    c.arg(argStr(lMenuKey)).arg(argR4(X)).arg(argR4(Y));
    return c.run(*this, IID__Velmora30);
}
STDMETHODIMP ControlObject::HideMenus() { return VtCall(kHideMenus, INVOKE_FUNC).run(*this, IID__Velmora30); }
STDMETHODIMP ControlObject::SetImageList(VARIANT* ImageListControl) {
    VtCall c(kSetImageList, INVOKE_FUNC);
    c.arg(argVar(ImageListControl));
    return c.run(*this, IID__Velmora30);
}
STDMETHODIMP ControlObject::ClearAll() { return VtCall(kClearAll, INVOKE_FUNC).run(*this, IID__Velmora30); }

#undef VM_GET
#undef VM_PUT

// ---- _Velmora30, the members ----

void ControlObject::invokeMember(Invocation& c) {
    Velmora30& ctl = control();
    const bool put = c.kind == INVOKE_PROPERTYPUT || c.kind == INVOKE_PROPERTYPUTREF;
    auto b = [&](VBool v) { c.returnBool(v != VFalse); };
    // A colour goes to late-bound callers as the Long of the same bits, as script hosts compare it.
    auto color = [&](OleColor v) { c.returnI4(static_cast<std::int32_t>(v)); };
    auto boolArg = [&] { return static_cast<VBool>(c.args.at(0).boolVal); };
    auto fontArg = [&]() -> FontRef {
        IDispatch* d = c.disp(0);
        if (!d) raiseObjectRequired();
        FontRef f = fonts_.fontFor(d);
        if (!f) raiseTypeMismatch();
        return f;
    };
    auto fontOut = [&](const FontRef& f) { c.returnDispatch(fonts_.oleFor(f)); };
    switch (c.id) {
        case kAutoSelectTheme: put ? ctl.SetAutoSelectTheme(boolArg()) : b(ctl.AutoSelectTheme()); break;
        case kDefaultMenuItemFont:
            put ? ctl.SetDefaultMenuItemFont(fontArg()) : fontOut(ctl.DefaultMenuItemFont());
            break;
        case kDefaultMenuItemForeColor:
            put ? ctl.SetDefaultMenuItemForeColor(c.ui4(0)) : color(ctl.DefaultMenuItemForeColor());
            break;
        case kDisabledMenuItemForeColor:
            put ? ctl.SetDisabledMenuItemForeColor(c.ui4(0)) : color(ctl.DisabledMenuItemForeColor());
            break;
        case kEnabled: put ? ctl.SetEnabled(boolArg()) : b(ctl.Enabled()); break;
        case kHWnd: c.returnI4(ctl.hWnd()); break;
        case kHotKeyConstant:
            put ? ctl.SetHotKeyConstant(c.i2(0), c.str(1)) : c.returnStr(ctl.HotKeyConstant(c.i2(0)));
            break;
        case kHotKeyConstants:
            if (put) {
                ctl.SetHotKeyConstants(fromVariant(c.var(0)));
            } else {
                VARIANT v;
                toVariant(ctl.HotKeyConstants(), v);
                c.returnVariant(v);
                VariantClear(&v);
            }
            break;
        case kHighlightInfrequents: put ? ctl.SetHighlightInfrequents(boolArg()) : b(ctl.HighlightInfrequents()); break;
        case kMenuItemSpacing: put ? ctl.SetMenuItemSpacing(c.i2(0)) : c.returnI2(ctl.MenuItemSpacing()); break;
        case kMenuShadows: put ? ctl.SetMenuShadows(boolArg()) : b(ctl.MenuShadows()); break;
        case kRightToLeft: put ? ctl.SetRightToLeft(boolArg()) : b(ctl.RightToLeft()); break;
        case kTheme: put ? ctl.SetTheme(c.i4(0)) : c.returnI4(ctl.Theme()); break;
        case kToolTipBackColor: put ? ctl.SetToolTipBackColor(c.ui4(0)) : color(ctl.ToolTipBackColor()); break;
        case kToolTipForeColor: put ? ctl.SetToolTipForeColor(c.ui4(0)) : color(ctl.ToolTipForeColor()); break;
        case kToolTipBorderColor: put ? ctl.SetToolTipBorderColor(c.ui4(0)) : color(ctl.ToolTipBorderColor()); break;
        case kToolTipPreTime: put ? ctl.SetToolTipPreTime(c.i4(0)) : c.returnI4(ctl.ToolTipPreTime()); break;
        case kToolTipPostTime: put ? ctl.SetToolTipPostTime(c.i4(0)) : c.returnI4(ctl.ToolTipPostTime()); break;
        case kToolTipFont: put ? ctl.SetToolTipFont(fontArg()) : fontOut(ctl.ToolTipFont()); break;
        case kVisualStyle: put ? ctl.SetVisualStyle(c.i4(0)) : c.returnI4(ctl.VisualStyle()); break;
        case kMenus: c.returnDispatch(newMenusObject(ctl.Menus())); break;
        case kAbout: ctl.About(); break;
        case kPopUpMenu: ctl.PopUpMenu(c.str(0), c.r4(1), c.r4(2)); break;
        case kHideMenus: ctl.HideMenus(); break;
        case kSetImageList: {
            Handle h = 0;
            if (pointerWideHandle(c.var(0), h))
                ctl.SetImageListHandle(h);
            else
                ctl.SetImageList(fromVariant(c.var(0)));
            break;
        }
        case kClearAll: ctl.ClearAll(); break;
        default: throw runtimeFault(438);
    }
    if (c.id == kDefaultMenuItemFont || c.id == kToolTipFont) {
        // A font the control no longer holds needs no link.
        if (ctl_) fonts_.keepOnly({ctl_->DefaultMenuItemFont(), ctl_->ToolTipFont()});
    }
}

// ---- property change and events ----

void ControlObject::propertyChanged(const std::u16string& name) {
    dirty_ = true;
    for (const auto& n : kNotifying) {
        if (name == n.name) {
            firePropertyChanged(notify_, n.id);
            break;
        }
    }
}

void ControlObject::fire(DISPID id, std::vector<VARIANT> args) {
    if (frozen_ > 0) {
        for (auto& a : args) VariantClear(&a);
        return;
    }
    AddRef();  // a sink may release the host's last reference
    fireEvent(events_, id, std::move(args));
    Release();
}

void ControlObject::MenuItemClick(std::int16_t MenuIndex, const std::u16string& MenuID, std::int16_t MenuItemIndex,
                                  const std::u16string& MenuItemID) {
    fire(kEvMenuItemClick, {argI2(MenuIndex), evStr(MenuID), argI2(MenuItemIndex), evStr(MenuItemID)});
}

void ControlObject::mouseEvent(DISPID id, std::int16_t MenuIndex, const std::u16string& MenuID,
                               std::int16_t MenuItemIndex, const std::u16string& MenuItemID, std::int16_t Button,
                               std::int16_t Shift, float X, float Y) {
    fire(id, {argI2(MenuIndex), evStr(MenuID), argI2(MenuItemIndex), evStr(MenuItemID), argI2(Button), argI2(Shift),
              argR4(X), argR4(Y)});
}

void ControlObject::MenuItemMouseDown(std::int16_t m, const std::u16string& mk, std::int16_t i,
                                      const std::u16string& ik, std::int16_t b, std::int16_t s, float x, float y) {
    mouseEvent(kEvMenuItemMouseDown, m, mk, i, ik, b, s, x, y);
}
void ControlObject::MenuItemMouseMove(std::int16_t m, const std::u16string& mk, std::int16_t i,
                                      const std::u16string& ik, std::int16_t b, std::int16_t s, float x, float y) {
    mouseEvent(kEvMenuItemMouseMove, m, mk, i, ik, b, s, x, y);
}
void ControlObject::MenuItemMouseUp(std::int16_t m, const std::u16string& mk, std::int16_t i,
                                    const std::u16string& ik, std::int16_t b, std::int16_t s, float x, float y) {
    mouseEvent(kEvMenuItemMouseUp, m, mk, i, ik, b, s, x, y);
}

// ---- IConnectionPointContainer ----

STDMETHODIMP ControlObject::EnumConnectionPoints(IEnumConnectionPoints** out) {
    return createConnectionPointEnum({&events_, &notify_}, out);
}

STDMETHODIMP ControlObject::FindConnectionPoint(REFIID riid, IConnectionPoint** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    ConnectionPoint* cp = IsEqualIID(riid, DIID___Velmora30)          ? &events_
                          : IsEqualIID(riid, IID_IPropertyNotifySink) ? &notify_
                                                                      : nullptr;
    if (!cp) return CONNECT_E_NOCONNECTION;
    cp->AddRef();
    *out = cp;
    return S_OK;
}

// ---- IProvideClassInfo2 ----

STDMETHODIMP ControlObject::GetClassInfo(ITypeInfo** out) {
    if (!out) return E_POINTER;
    return moduleTypeInfo(CLSID_Velmora30, out);
}

STDMETHODIMP ControlObject::GetGUID(DWORD kind, GUID* out) {
    if (!out) return E_POINTER;
    if (kind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
        *out = GUID_NULL;
        return E_INVALIDARG;
    }
    *out = DIID___Velmora30;
    return S_OK;
}

// ---- ISupportErrorInfo ----

STDMETHODIMP ControlObject::InterfaceSupportsErrorInfo(REFIID riid) {
    IUnknown* probe = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || FAILED(QueryInterface(riid, reinterpret_cast<void**>(&probe))))
        return S_FALSE;
    probe->Release();
    return S_OK;
}

}  // namespace vm::com
