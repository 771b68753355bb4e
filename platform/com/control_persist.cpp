// The control object's persistence: IPersistStreamInit (and IPersistStream) over the memory
// property bag's bytes, IPersistPropertyBag over the container's bag.
#include "platform/com/control_object.h"
#include "platform/com/persist_bags.h"

namespace vm::com {

STDMETHODIMP ControlObject::GetClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = CLSID_Velmora30;
    return S_OK;
}

// Both results are success codes, so a caller has to compare with S_OK.
STDMETHODIMP ControlObject::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

STDMETHODIMP ControlObject::InitNew() {
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    // Marked before the site check, so a second InitNew or Load is turned away whether the start
    // is held or runs now.
    held_ = Held::InitNew;
    if (!site_->clientSite()) return S_OK;  // starts when the client site arrives
    return guarded(IID_IPersistStreamInit, [&] { start(); });
}

STDMETHODIMP ControlObject::Load(LPSTREAM stream) {
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    // The stream is read at once into a local bag. If that fails, held_ and heldBag_ are untouched
    // and the container may still call InitNew or Load.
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
    // The body given to guarded returns nothing, so a stream failure travels out in saved. Either
    // kind of failure leaves dirty_ as it was.
    HRESULT saved = S_OK;
    HRESULT hr = guarded(IID_IPersistStreamInit, [&] {
        MemoryPropertyBag bag;
        // Saving needs the live property values, so it starts a control that has not started yet.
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
    // The size is measured by writing the properties to a temporary bag, which likewise starts the
    // control if needed.
    return guarded(IID_IPersistStreamInit, [&] {
        MemoryPropertyBag bag;
        control().WriteProperties(bag);
        size->QuadPart = savedStreamSize(bag);
    });
}

STDMETHODIMP ControlObject::Load(IPropertyBag* bag, IErrorLog* log) {
    if (!bag) return E_POINTER;
    if (initialised_ || held_ != Held::Nothing) return CO_E_ALREADYINITIALIZED;
    // A bag is read at once, with whatever site there is: the container's bag is not kept.
    ComPropertyBag pb(bag, log);
    // pb lives on this call's stack, so start() must finish reading it before returning.
    return guarded(IID_IPersistPropertyBag, [&] { start(&pb); });
}

STDMETHODIMP ControlObject::Save(IPropertyBag* bag, BOOL clearDirty, BOOL) {
    if (!bag) return E_POINTER;
    ComPropertyBag pb(bag, nullptr);
    HRESULT hr = guarded(IID_IPersistPropertyBag, [&] { control().WriteProperties(pb); });
    // The dirty mark goes only after a successful write and only if the caller asked for it.
    if (SUCCEEDED(hr) && clearDirty) dirty_ = false;
    return hr;
}

}  // namespace vm::com
