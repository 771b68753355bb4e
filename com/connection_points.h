// Connection points of a server object: one per outgoing interface (the event dispinterface and
// IPropertyNotifySink). A connection point lives inside its object and shares its reference count.
#pragma once

#include <windows.h>
#include <ocidl.h>
#include <olectl.h>

#include <map>
#include <vector>

namespace vm::com {

class ConnectionPoint : public IConnectionPoint {
public:
    // owner: the object's controlling IUnknown and its IConnectionPointContainer.
    ConnectionPoint(REFIID iid, IUnknown* owner, IConnectionPointContainer* container);
    ~ConnectionPoint();
    ConnectionPoint(const ConnectionPoint&) = delete;
    ConnectionPoint& operator=(const ConnectionPoint&) = delete;

    // IUnknown (delegates the count to the owner)
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IConnectionPoint
    STDMETHODIMP GetConnectionInterface(IID* iid) override;
    STDMETHODIMP GetConnectionPointContainer(IConnectionPointContainer** out) override;
    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override;
    STDMETHODIMP Unadvise(DWORD cookie) override;
    STDMETHODIMP EnumConnections(IEnumConnections** out) override;

    REFIID iid() const { return iid_; }
    std::size_t sinkCount() const { return sinks_.size(); }
    // The sinks at this moment, each with a reference the caller releases; a sink may unadvise
    // while an event runs.
    std::vector<IUnknown*> snapshot() const;
    void unadviseAll();

private:
    IID iid_;
    IUnknown* owner_;
    IConnectionPointContainer* container_;
    std::map<DWORD, IUnknown*> sinks_;
    DWORD nextCookie_ = 1;
};

// Calls DISPID id on every IDispatch sink of cp with args in declaration order.
void fireEvent(ConnectionPoint& cp, DISPID id, std::vector<VARIANT> args);
// IPropertyNotifySink::OnChanged on every sink.
void firePropertyChanged(ConnectionPoint& cp, DISPID id);

// An IEnumConnectionPoints over a fixed list.
HRESULT createConnectionPointEnum(const std::vector<IConnectionPoint*>& points, IEnumConnectionPoints** out);

}  // namespace vm::com
