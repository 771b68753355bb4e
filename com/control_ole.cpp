// The control object towards an OLE container: siting, in-place activation on the container's
// window, extents, the design-time picture, and the control-specific calls.
#include "com/control_object.h"

namespace vm::com {

namespace {

constexpr int kToolboxBitmap = 30000;

// Twips to HIMETRIC (0.01 mm): 1440 twips are 2540 units.
LONG himetric(double twips) { return static_cast<LONG>(twips * 2540.0 / 1440.0 + 0.5); }

}  // namespace

HWND ControlObject::controlWindow() const {
    return ctl_ ? reinterpret_cast<HWND>(static_cast<std::intptr_t>(ctl_->hWnd())) : nullptr;
}

SIZEL ControlObject::extentHimetric() const {
    return SIZEL{himetric(Velmora30::kWidthTwips), himetric(Velmora30::kHeightTwips)};
}

// ---- IOleObject ----

STDMETHODIMP ControlObject::SetClientSite(IOleClientSite* site) {
    site_->setClientSite(site);
    // An InitNew or stream Load that came before the site runs now, with the container's ambient
    // properties and window.
    if (site && held_ != Held::Nothing) return guarded(IID_IOleObject, [&] { start(); });
    return S_OK;
}

STDMETHODIMP ControlObject::GetClientSite(IOleClientSite** out) {
    if (!out) return E_POINTER;
    *out = site_->clientSite();
    if (*out) (*out)->AddRef();
    return S_OK;
}

STDMETHODIMP ControlObject::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

STDMETHODIMP ControlObject::Close(DWORD) {
    InPlaceDeactivate();
    if (oleAdvise_) oleAdvise_->SendOnClose();
    return S_OK;
}

STDMETHODIMP ControlObject::SetMoniker(DWORD, IMoniker*) { return E_NOTIMPL; }
STDMETHODIMP ControlObject::GetMoniker(DWORD, DWORD, IMoniker** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}
STDMETHODIMP ControlObject::InitFromData(IDataObject*, BOOL, DWORD) { return E_NOTIMPL; }
STDMETHODIMP ControlObject::GetClipboardData(DWORD, IDataObject** out) {
    if (out) *out = nullptr;
    return E_NOTIMPL;
}

STDMETHODIMP ControlObject::DoVerb(LONG verb, LPMSG, IOleClientSite* activeSite, LONG, HWND parent, LPCRECT pos) {
    switch (verb) {
        case OLEIVERB_PRIMARY:
        case OLEIVERB_SHOW:
        case OLEIVERB_INPLACEACTIVATE:
        case OLEIVERB_UIACTIVATE: {
            HRESULT hr = activateInPlace(activeSite, verb == OLEIVERB_UIACTIVATE);
            if (hr == E_NOINTERFACE && parent && pos) {
                // No in-place site: the caller's window and rectangle are all there is.
                hr = guarded(IID_IOleObject, [&] { control(); });
                if (FAILED(hr)) return hr;
                HWND h = controlWindow();
                SetWindowLongPtrW(h, GWL_STYLE, (GetWindowLongPtrW(h, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
                ::SetParent(h, parent);
                placeWindow(*pos);
                showOnForm();
                return S_OK;
            }
            return hr;
        }
        case OLEIVERB_HIDE:
            if (HWND h = controlWindow()) ShowWindow(h, SW_HIDE);
            return S_OK;
        default: return verb < 0 ? E_NOTIMPL : OLEOBJ_S_INVALIDVERB;
    }
}

HRESULT ControlObject::activateInPlace(IOleClientSite* activeSite, bool uiActivate) {
    HRESULT hr = guarded(IID_IOleObject, [&] { control(); });
    if (FAILED(hr)) return hr;
    IOleInPlaceSite* ips = inPlaceSite_;
    if (ips) {
        ips->AddRef();
    } else {
        IOleClientSite* s = activeSite ? activeSite : site_->clientSite();
        if (!s || FAILED(s->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&ips))) || !ips)
            return E_NOINTERFACE;
        if (ips->CanInPlaceActivate() != S_OK) {
            ips->Release();
            return E_FAIL;
        }
        ips->OnInPlaceActivate();
        inPlaceSite_ = ips;
        inPlaceSite_->AddRef();
    }
    HWND parent = nullptr;
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* doc = nullptr;
    RECT pos{}, clip{};
    OLEINPLACEFRAMEINFO info{};
    info.cb = sizeof(info);
    if (FAILED(ips->GetWindow(&parent)) || !parent ||
        FAILED(ips->GetWindowContext(&frame, &doc, &pos, &clip, &info))) {
        ips->Release();
        return E_FAIL;
    }
    // The control's own window becomes a child of the container's window.
    HWND h = controlWindow();
    if (GetParent(h) != parent) {
        SetWindowLongPtrW(h, GWL_STYLE,
                          (GetWindowLongPtrW(h, GWL_STYLE) & ~WS_POPUP) | WS_CHILD | WS_CLIPSIBLINGS);
        SetWindowLongPtrW(h, GWL_EXSTYLE, GetWindowLongPtrW(h, GWL_EXSTYLE) & ~WS_EX_TOOLWINDOW);
        ::SetParent(h, parent);
    }
    placeWindow(pos);
    showOnForm();
    if (uiActivate && !uiActive_) {
        uiActive_ = true;
        ips->OnUIActivate();
        if (frame) frame->SetActiveObject(this, L"Velmora30");
        if (doc) doc->SetActiveObject(this, L"Velmora30");
    }
    if (frame) frame->Release();
    if (doc) doc->Release();
    ips->Release();
    return S_OK;
}

void ControlObject::placeWindow(const RECT& pos) {
    if (!ctl_) return;
    // The control keeps its own size whatever the container asks; only the position follows.
    try {
        ctl_->Resize();
    } catch (...) {
    }
    SetWindowPos(controlWindow(), nullptr, pos.left, pos.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A container's designer shows the control's window to select it; at run time the control shows
// only its menus, and its window stays hidden where the form puts it.
void ControlObject::showOnForm() {
    if (!ctl_) return;
    ShowWindow(controlWindow(), ctl_->Host().visibleOnForm() ? SW_SHOWNA : SW_HIDE);
}

STDMETHODIMP ControlObject::EnumVerbs(IEnumOLEVERB** out) {
    if (!out) return E_POINTER;
    return OleRegEnumVerbs(CLSID_Velmora30, out);
}

STDMETHODIMP ControlObject::Update() { return S_OK; }
STDMETHODIMP ControlObject::IsUpToDate() { return S_OK; }

STDMETHODIMP ControlObject::GetUserClassID(CLSID* out) {
    if (!out) return E_POINTER;
    *out = CLSID_Velmora30;
    return S_OK;
}

STDMETHODIMP ControlObject::GetUserType(DWORD form, LPOLESTR* out) {
    if (!out) return E_POINTER;
    if (SUCCEEDED(OleRegGetUserType(CLSID_Velmora30, form, out))) return S_OK;
    static const wchar_t name[] = L"Velmora30";
    *out = static_cast<LPOLESTR>(CoTaskMemAlloc(sizeof(name)));
    if (!*out) return E_OUTOFMEMORY;
    memcpy(*out, name, sizeof(name));
    return S_OK;
}

STDMETHODIMP ControlObject::SetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // Any size asked for leaves the control at its own; GetExtent tells the container so.
    if (ctl_) {
        try {
            ctl_->Resize();
        } catch (...) {
        }
    }
    return S_OK;
}

STDMETHODIMP ControlObject::GetExtent(DWORD aspect, SIZEL* size) {
    if (!size) return E_POINTER;
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    *size = extentHimetric();
    return S_OK;
}

STDMETHODIMP ControlObject::Advise(IAdviseSink* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    if (!oleAdvise_ && FAILED(CreateOleAdviseHolder(&oleAdvise_))) return E_OUTOFMEMORY;
    return oleAdvise_->Advise(sink, cookie);
}

STDMETHODIMP ControlObject::Unadvise(DWORD cookie) {
    return oleAdvise_ ? oleAdvise_->Unadvise(cookie) : OLE_E_NOCONNECTION;
}

STDMETHODIMP ControlObject::EnumAdvise(IEnumSTATDATA** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    return oleAdvise_ ? oleAdvise_->EnumAdvise(out) : S_OK;
}

STDMETHODIMP ControlObject::GetMiscStatus(DWORD aspect, DWORD* status) {
    if (!status) return E_POINTER;
    *status = aspect == DVASPECT_CONTENT ? kControlMiscStatus : 0;
    return S_OK;
}

STDMETHODIMP ControlObject::SetColorScheme(LOGPALETTE*) { return E_NOTIMPL; }

// ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject ----

STDMETHODIMP ControlObject::GetWindow(HWND* out) {
    if (!out) return E_POINTER;
    *out = controlWindow();
    return *out ? S_OK : E_FAIL;
}

STDMETHODIMP ControlObject::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }

STDMETHODIMP ControlObject::InPlaceDeactivate() {
    if (!inPlaceSite_) return S_OK;
    UIDeactivate();
    if (HWND h = controlWindow()) ShowWindow(h, SW_HIDE);
    IOleInPlaceSite* ips = inPlaceSite_;
    inPlaceSite_ = nullptr;
    ips->OnInPlaceDeactivate();
    ips->Release();
    return S_OK;
}

STDMETHODIMP ControlObject::UIDeactivate() {
    if (!uiActive_) return S_OK;
    uiActive_ = false;
    if (inPlaceSite_) inPlaceSite_->OnUIDeactivate(FALSE);
    return S_OK;
}

STDMETHODIMP ControlObject::SetObjectRects(LPCRECT pos, LPCRECT) {
    if (!pos) return E_POINTER;
    placeWindow(*pos);
    return S_OK;
}

STDMETHODIMP ControlObject::ReactivateAndUndo() { return INPLACE_E_NOTUNDOABLE; }
STDMETHODIMP ControlObject::TranslateAccelerator(LPMSG) { return S_FALSE; }
STDMETHODIMP ControlObject::OnFrameWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP ControlObject::OnDocWindowActivate(BOOL) { return S_OK; }
STDMETHODIMP ControlObject::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return S_OK; }
STDMETHODIMP ControlObject::EnableModeless(BOOL) { return S_OK; }

// ---- IOleControl ----

STDMETHODIMP ControlObject::GetControlInfo(CONTROLINFO* info) {
    if (!info) return E_POINTER;
    if (info->cb < sizeof(CONTROLINFO)) return E_INVALIDARG;
    info->hAccel = nullptr;  // hot keys go through the control's keyboard hook, not the container
    info->cAccel = 0;
    info->dwFlags = 0;
    return S_OK;
}

STDMETHODIMP ControlObject::OnMnemonic(MSG*) { return S_OK; }

// The control reads its ambient properties when it starts; later changes do not reach it.
STDMETHODIMP ControlObject::OnAmbientPropertyChange(DISPID) { return S_OK; }

STDMETHODIMP ControlObject::FreezeEvents(BOOL freeze) {
    if (freeze)
        ++frozen_;
    else if (frozen_ > 0)
        --frozen_;
    return S_OK;
}

// ---- IViewObject2: the design-time picture ----

STDMETHODIMP ControlObject::Draw(DWORD aspect, LONG, void*, DVTARGETDEVICE*, HDC, HDC dc, LPCRECTL bounds, LPCRECTL,
                                 BOOL(STDMETHODCALLTYPE*)(ULONG_PTR), ULONG_PTR) {
    if (aspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    if (!dc || !bounds) return E_INVALIDARG;
    HBITMAP bmp = static_cast<HBITMAP>(
        LoadImageW(moduleInstance(), MAKEINTRESOURCEW(kToolboxBitmap), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!bmp) return E_FAIL;
    BITMAP bm{};
    GetObjectW(bmp, sizeof(bm), &bm);
    HDC mem = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(mem, bmp);
    int mode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, bounds->left, bounds->top, bounds->right - bounds->left, bounds->bottom - bounds->top, mem, 0, 0,
               bm.bmWidth, bm.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, mode);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(bmp);
    return S_OK;
}

STDMETHODIMP ControlObject::GetColorSet(DWORD, LONG, void*, DVTARGETDEVICE*, HDC, LOGPALETTE** out) {
    if (out) *out = nullptr;
    return S_FALSE;  // no palette
}
STDMETHODIMP ControlObject::Freeze(DWORD, LONG, void*, DWORD* out) {
    if (out) *out = 0;
    return E_NOTIMPL;
}
STDMETHODIMP ControlObject::Unfreeze(DWORD) { return E_NOTIMPL; }

STDMETHODIMP ControlObject::SetAdvise(DWORD aspects, DWORD flags, IAdviseSink* sink) {
    if (sink) sink->AddRef();
    if (viewSink_) viewSink_->Release();
    viewSink_ = sink;
    viewAspects_ = aspects;
    viewFlags_ = flags;
    return S_OK;
}

STDMETHODIMP ControlObject::GetAdvise(DWORD* aspects, DWORD* flags, IAdviseSink** sink) {
    if (aspects) *aspects = viewAspects_;
    if (flags) *flags = viewFlags_;
    if (sink) {
        *sink = viewSink_;
        if (viewSink_) viewSink_->AddRef();
    }
    return S_OK;
}

STDMETHODIMP ControlObject::GetExtent(DWORD aspect, LONG, DVTARGETDEVICE*, SIZEL* size) {
    return GetExtent(aspect, size);
}

}  // namespace vm::com
