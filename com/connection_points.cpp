/*
 * Keeps the sinks that clients connect to an object and calls them when an event or a property
 * change is fired. Advise stores a sink under a cookie and Unadvise removes it by that cookie.
 * fireEvent and firePropertyChanged go over a snapshot, so sinks can come and go during the calls.
 * Enumerators work on copies of the lists and hold their own references to the items.
 */
#include "com/connection_points.h"

#include <new>

#include "com/module.h"
#include "platform/win32/com_object.h"

namespace vm::com {

namespace {

// One enumerator for both list types; the addRef and release overloads hide whether an item is a
// pointer or a CONNECTDATA. It holds one reference to each item from construction to destruction.
template <class Iface, class Item, const IID* IfaceIid>
class ListEnum : public win32::ComObject<Iface> {
public:
    explicit ListEnum(std::vector<Item> items, std::size_t pos = 0) : items_(std::move(items)), pos_(pos) {
        for (auto& i : items_) addRef(i);
    }
    ~ListEnum() override {
        for (auto& i : items_) release(i);
    }
    void* interfaceFor(REFIID riid) override { return this->primaryFor(riid, *IfaceIid); }
    // Every item handed out carries a reference for the caller. Asking for 3 with 2 left gives 2
    // items and S_FALSE.
    STDMETHODIMP Next(ULONG n, Item* out, ULONG* fetched) override {
        if (!out) return E_POINTER;
        ULONG got = 0;
        while (got < n && pos_ < items_.size()) {
            out[got] = items_[pos_++];
            addRef(out[got]);
            ++got;
        }
        if (fetched) *fetched = got;
        return got == n ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG n) override {
        // Against what is left, never by adding: a count near ULONG's end would wrap a 32-bit
        // position back to the start.
        const std::size_t left = items_.size() - pos_;
        // With 5 items and position 3, Skip(2) ends at 5 with S_OK, and Skip(3) also ends at 5 but
        // returns S_FALSE.
        if (n > left) {
            pos_ = items_.size();
            return S_FALSE;
        }
        pos_ += n;
        return S_OK;
    }
    STDMETHODIMP Reset() override {
        pos_ = 0;
        return S_OK;
    }
    // The copy starts at the current position and then moves independently.
    STDMETHODIMP Clone(Iface** out) override {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) ListEnum(items_, pos_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    static void addRef(IConnectionPoint* p) { p->AddRef(); }
    static void release(IConnectionPoint* p) { p->Release(); }
    static void addRef(CONNECTDATA& c) { c.pUnk->AddRef(); }
    static void release(CONNECTDATA& c) { c.pUnk->Release(); }
    std::vector<Item> items_;
    std::size_t pos_;
    ModuleRef module_;
};

using ConnectionEnum = ListEnum<IEnumConnections, CONNECTDATA, &IID_IEnumConnections>;
using PointEnum = ListEnum<IEnumConnectionPoints, IConnectionPoint*, &IID_IEnumConnectionPoints>;

}  // namespace

// owner and container are kept without AddRef: the point lives inside its owner, so a counted
// reference back would keep the object alive forever.
ConnectionPoint::ConnectionPoint(REFIID iid, IUnknown* owner, IConnectionPointContainer* container)
    : iid_(iid), owner_(owner), container_(container) {}

ConnectionPoint::~ConnectionPoint() { unadviseAll(); }

STDMETHODIMP ConnectionPoint::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
        *ppv = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}
STDMETHODIMP_(ULONG) ConnectionPoint::AddRef() { return owner_->AddRef(); }
STDMETHODIMP_(ULONG) ConnectionPoint::Release() { return owner_->Release(); }

STDMETHODIMP ConnectionPoint::GetConnectionInterface(IID* iid) {
    if (!iid) return E_POINTER;
    *iid = iid_;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** out) {
    if (!out) return E_POINTER;
    container_->AddRef();
    *out = container_;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    IUnknown* s = nullptr;
    // Event sinks that only answer IDispatch (script engines' sinks) are accepted as well.
    if (FAILED(sink->QueryInterface(iid_, reinterpret_cast<void**>(&s)))) {
        // IPropertyNotifySink gets no IDispatch fallback, as firePropertyChanged needs OnChanged
        // itself.
        if (IsEqualIID(iid_, IID_IPropertyNotifySink) ||
            FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&s))))
            return CONNECT_E_CANNOTCONNECT;
    }
    // Cookies start at 1, so the 0 set above stays a sign of no connection. The reference from
    // QueryInterface stays with the map until Unadvise or unadviseAll releases it.
    DWORD c = nextCookie_++;
    sinks_[c] = s;
    *cookie = c;
    return S_OK;
}

STDMETHODIMP ConnectionPoint::Unadvise(DWORD cookie) {
    auto it = sinks_.find(cookie);
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IUnknown* s = it->second;
    // Removed before the release, because Release may run sink code that calls back into this map.
    sinks_.erase(it);
    s->Release();
    return S_OK;
}

STDMETHODIMP ConnectionPoint::EnumConnections(IEnumConnections** out) {
    if (!out) return E_POINTER;
    std::vector<CONNECTDATA> list;
    for (auto& [c, s] : sinks_) list.push_back(CONNECTDATA{s, c});
    *out = new (std::nothrow) ConnectionEnum(std::move(list));
    return *out ? S_OK : E_OUTOFMEMORY;
}

std::vector<IUnknown*> ConnectionPoint::snapshot() const {
    std::vector<IUnknown*> out;
    for (auto& [c, s] : sinks_) {
        s->AddRef();
        out.push_back(s);
    }
    return out;
}

// The map is emptied before the first Release, so a sink that calls Unadvise meanwhile gets
// CONNECT_E_NOCONNECTION and not a second release.
void ConnectionPoint::unadviseAll() {
    auto sinks = std::move(sinks_);
    sinks_.clear();
    for (auto& [c, s] : sinks) s->Release();
}

// Takes over args and clears them at the end. reversed holds bitwise copies of the same variants,
// so clearing it too would free their strings twice.
void fireEvent(ConnectionPoint& cp, DISPID id, std::vector<VARIANT> args) {
    // DISPPARAMS holds the arguments last to first.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    DISPPARAMS dp = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
    for (IUnknown* s : cp.snapshot()) {
        IDispatch* d = nullptr;
        if (SUCCEEDED(s->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) {
            VARIANT result;
            VariantInit(&result);
            // The HRESULT is ignored, so a failing sink doesn't keep the event from the next one.
            d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &dp, &result, nullptr, nullptr);
            VariantClear(&result);
            d->Release();
        }
        s->Release();
    }
    for (auto& a : args) VariantClear(&a);
}

void firePropertyChanged(ConnectionPoint& cp, DISPID id) {
    for (IUnknown* s : cp.snapshot()) {
        IPropertyNotifySink* p = nullptr;
        if (SUCCEEDED(s->QueryInterface(IID_IPropertyNotifySink, reinterpret_cast<void**>(&p)))) {
            p->OnChanged(id);
            p->Release();
        }
        s->Release();
    }
}

HRESULT createConnectionPointEnum(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out) {
    if (!out) return E_POINTER;
    *out = new (std::nothrow) PointEnum(points);
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace vm::com
