/*
 * Answers the control's questions about its container from the OLE client site it holds. Ambient
 * properties go through the site's IDispatch, and UserMode and AmbientFont have a default for when
 * the site is missing or gives no answer. The parent comes from the container's extender if
 * possible, otherwise from the window tree. The site's reference is held until setClientSite
 * replaces it or the object is destroyed.
 */
#include "com/com_site.h"

#include <olectl.h>

#include "com/variant_bridge.h"
#include "runtime/user_control.h"

namespace vm::com {

ComSite::~ComSite() { setClientSite(nullptr); }

// The new site is counted before the old one is released, so passing the same site again can't
// destroy it in between.
void ComSite::setClientSite(IOleClientSite* site) {
    if (site) site->AddRef();
    if (site_) site_->Release();
    site_ = site;
}

IOleInPlaceSite* ComSite::inPlaceSite() const {
    IOleInPlaceSite* ips = nullptr;
    if (site_) site_->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ips));
    return ips;
}

// On false, out is empty and needs no clearing; on true, the caller must clear it.
bool ComSite::ambient(DISPID id, VARIANT& out) const {
    VariantInit(&out);
    if (!site_) return false;
    IDispatch* d = nullptr;
    if (FAILED(site_->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))) || !d) return false;
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    HRESULT hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none, &out, nullptr, nullptr);
    d->Release();
    if (FAILED(hr)) {
        VariantClear(&out);
        return false;
    }
    return true;
}

bool ComSite::UserMode() {
    VARIANT v;
    if (!ambient(DISPID_AMBIENT_USERMODE, v)) return true;  // no answer means user mode
    VARIANT b;
    VariantInit(&b);
    bool user = true;
    // A container may answer with another type, so the value is converted; if that fails, user
    // stays true.
    if (SUCCEEDED(VariantChangeType(&b, &v, 0, VT_BOOL))) user = b.boolVal != VARIANT_FALSE;
    VariantClear(&v);
    return user;
}

FontRef ComSite::AmbientFont() {
    VARIANT v;
    if (ambient(DISPID_AMBIENT_FONT, v)) {
        // punkVal and pdispVal share storage, so one read serves both types.
        if ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal) {
            FontRef f = fontFromOle(v.punkVal);
            VariantClear(&v);
            return f;
        }
        VariantClear(&v);
    }
    return std::make_shared<Font>();
}

namespace {
Handle containerWindowOf(IOleInPlaceSite* ips) {
    HWND h = nullptr;
    if (ips && FAILED(ips->GetWindow(&h))) h = nullptr;
    return reinterpret_cast<Handle>(h);
}
}  // namespace

Handle ComSite::ContainerWindow() {
    IOleInPlaceSite* ips = inPlaceSite();
    Handle h = containerWindowOf(ips);
    if (ips) ips->Release();
    return h;
}

std::shared_ptr<AutomationObject> hostFormOf(HWND hwnd) {
    if (!hwnd) return nullptr;
    // The walk starts at hwnd itself, so an MDI child window passed in is its own host form.
    for (HWND w = hwnd; w; w = GetParent(w)) {
        if (GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_MDICHILD)
            return std::make_shared<HostForm>(reinterpret_cast<Handle>(w), true);
    }
    HWND root = GetAncestor(hwnd, GA_ROOT);
    return std::make_shared<HostForm>(reinterpret_cast<Handle>(root ? root : hwnd),
                                      false);
}

std::shared_ptr<AutomationObject> ComSite::Parent() {
    // The container's extender, when it has one, knows the form that holds the control.
    IOleControlSite* cs = nullptr;
    if (site_ && SUCCEEDED(site_->QueryInterface(IID_IOleControlSite, reinterpret_cast<void**>(&cs))) && cs) {
        IDispatch* ext = nullptr;
        HRESULT hr = cs->GetExtendedControl(&ext);
        cs->Release();
        if (SUCCEEDED(hr) && ext) {
            DispatchObject extender(ext);
            ext->Release();
            try {
                std::vector<Variant> none;
                Variant parent = extender.invoke(u"Parent", InvokeKind::PropertyGet, none);
                // A Parent that isn't an object, or is null, falls through to the window tree as
                // well.
                if (parent.isObject() && parent.obj()) return parent.obj();
            } catch (...) {
                // An extender without Parent: fall back on the window tree.
            }
        }
    }
    Handle w = ContainerWindow();
    return hostFormOf(reinterpret_cast<HWND>(w));
}

}  // namespace vm::com
