// The control object's persistence: IPersistStreamInit (and IPersistStream) over the memory
// property bag's bytes, IPersistPropertyBag over the container's bag.
#include "com/control_object.h"
#include "com/persist_bags.h"

namespace vm::com {

namespace {

// The entries a saved control may hold in a container's bag; true for a font object.
constexpr std::pair<const char16_t*, bool> kSavedEntries[] = {
    {u"MenuItemSpacing", false},      {u"ToolTipPreTime", false},       {u"ToolTipPostTime", false},
    {u"ToolTipBackColor", false},     {u"ToolTipForeColor", false},     {u"ToolTipBorderColor", false},
    {u"ToolTipFont", true},           {u"HighlightInfrequents", false}, {u"AutoSelectTheme", false},
    {u"VisualStyle", false},          {u"Theme", false},                {u"MenuShadows", false},
    {u"RightToLeft", false},          {u"DefaultMenuItemFont", true},   {u"DefaultMenuItemForeColor", false},
    {u"Enabled", false},              {u"DisabledMenuItemForeColor", false},
};

// The container's bag is not kept past Load: what it holds is copied for a start that waits for the
// client site. Entries it does not have stay missing, so they read as their defaults.
MemoryPropertyBag copyOf(ComPropertyBag& bag) {
    MemoryPropertyBag out;
    for (const auto& [name, isFont] : kSavedEntries) {
        const Variant v = bag.ReadProperty(name, isFont ? Variant::font(nullptr) : Variant::missing());
        if (isFont ? v.fontObj() != nullptr : !v.isMissing()) out.entries[name] = v;
    }
    return out;
}

}  // namespace

STDMETHODIMP ControlObject::GetClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = CLSID_Velmora30;
    return S_OK;
}

STDMETHODIMP ControlObject::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP ControlObject::InitNew() {
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    held_ = Held::InitNew;
    if (!site_->clientSite()) return S_OK;  // starts when the client site arrives
    return guarded(IID_IPersistStreamInit, [&] { start(); });
}

STDMETHODIMP ControlObject::Load(LPSTREAM stream) {
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    MemoryPropertyBag bag;
    HRESULT hr = loadBagFromStream(stream, bag);
    if (FAILED(hr)) return hr;
    heldBag_ = std::move(bag);
    held_ = Held::Bag;
    if (!site_->clientSite()) return S_OK;
    return guarded(IID_IPersistStreamInit, [&] { start(); });
}

STDMETHODIMP ControlObject::Save(LPSTREAM stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    HRESULT saved = S_OK;
    HRESULT hr = guarded(IID_IPersistStreamInit, [&] {
        MemoryPropertyBag bag;
        control().WriteProperties(bag);
        saved = saveBagToStream(bag, stream);
    });
    if (FAILED(hr)) return hr;
    if (FAILED(saved)) return saved;
    if (clearDirty) dirty_ = false;
    return S_OK;
}

STDMETHODIMP ControlObject::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    return guarded(IID_IPersistStreamInit, [&] {
        MemoryPropertyBag bag;
        control().WriteProperties(bag);
        size->QuadPart = savedStreamSize(bag);
    });
}

STDMETHODIMP ControlObject::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    ComPropertyBag pb(bag, log);
    if (site_->clientSite()) return guarded(IID_IPersistPropertyBag, [&] { start(&pb); });
    // Like InitNew and the stream Load, the start waits for the client site: a control started
    // now would have no ambient UserMode and no host window.
    HRESULT hr = guarded(IID_IPersistPropertyBag, [&] { heldBag_ = copyOf(pb); });
    if (FAILED(hr)) return hr;
    held_ = Held::Bag;
    return S_OK;
}

STDMETHODIMP ControlObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    ComPropertyBag pb(bag, nullptr);
    HRESULT hr = guarded(IID_IPersistPropertyBag, [&] { control().WriteProperties(pb); });
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

}  // namespace vm::com
