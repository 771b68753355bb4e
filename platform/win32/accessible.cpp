// The accessibility object of a window with an accessible source: an IAccessible handed out
// through WM_GETOBJECT / LresultFromObject for OBJID_CLIENT. It holds the source weakly: once the
// window's registration is gone (the level closed), every call fails with RPC_E_DISCONNECTED and
// nothing of the level is touched, however long a client keeps the object.
#include "platform/win32/win32_platform.h"
#include "platform/win32/com_object.h"

#include <oleacc.h>

namespace vm::win32 {

namespace {

using Sources = std::unordered_map<HWND, std::shared_ptr<AccessibleSource>>;

Sources& sources() {
    thread_local Sources s;
    return s;
}

HRESULT answerText(const std::u16string& text, BSTR* out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (text.empty()) return S_FALSE;
    *out = SysAllocStringLen(reinterpret_cast<const OLECHAR*>(text.data()), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}

void setI4(VARIANT* v, LONG value) {
    VariantInit(v);
    v->vt = VT_I4;
    v->lVal = value;
}

class LevelAccessible final : public ComObject<IAccessible> {
public:
    LevelAccessible(HWND hwnd, std::weak_ptr<AccessibleSource> source) : hwnd_(hwnd), source_(std::move(source)) {}

    void* interfaceFor(REFIID iid) override {
        return IsEqualIID(iid, IID_IDispatch) ? static_cast<IAccessible*>(this) : primaryFor(iid, __uuidof(IAccessible));
    }

    // IDispatch: clients of this object use the vtable; late binding is not offered.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        if (!n) return E_POINTER;
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override {
        if (out) *out = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!source_.lock()) return RPC_E_DISCONNECTED;
        return AccessibleObjectFromWindow(hwnd_, static_cast<DWORD>(OBJID_WINDOW), IID_IDispatch,
                                          reinterpret_cast<void**>(out));
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* out) override {
        if (!out) return E_POINTER;
        *out = 0;
        auto s = source_.lock();
        const std::int32_t n = s ? s->childCount() : -1;
        if (n < 0) return RPC_E_DISCONNECTED;
        *out = n;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        // The items are simple elements: the client addresses them through this object.
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* out) override {
        return text(child, out, &AccessibleInfo::name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* out) override {
        static const std::u16string none;
        if (!out) return E_POINTER;
        *out = nullptr;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        return FAILED(hr) ? hr : answerText(none, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return text(child, out, &AccessibleInfo::description);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* out) override {
        return number(child, out, &AccessibleInfo::role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return number(child, out, &AccessibleInfo::state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        if (!file || !topic) return E_POINTER;
        *file = nullptr;
        *topic = 0;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        return FAILED(hr) ? hr : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return text(child, out, &AccessibleInfo::keyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        auto s = source_.lock();
        const std::int32_t f = s ? s->focusedChild() : -1;
        if (f < 0) return RPC_E_DISCONNECTED;
        if (f == 0) return S_FALSE;
        setI4(out, f);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        return source_.lock() ? S_FALSE : RPC_E_DISCONNECTED;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return text(child, out, &AccessibleInfo::defaultAction);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT child) override {
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        return FAILED(hr) ? hr : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* w, long* h, VARIANT child) override {
        if (!x || !y || !w || !h) return E_POINTER;
        *x = *y = *w = *h = 0;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        if (FAILED(hr)) return hr;
        *x = info.location.left;
        *y = info.location.top;
        *w = info.location.width();
        *h = info.location.height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long dir, VARIANT start, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        AccessibleInfo info;
        const HRESULT hr = describe(start, info);
        if (FAILED(hr)) return hr;
        auto s = source_.lock();
        const LONG n = s ? s->childCount() : -1, id = start.lVal;
        if (n < 0) return RPC_E_DISCONNECTED;
        LONG to = 0;
        switch (dir) {
            case NAVDIR_FIRSTCHILD: to = id == CHILDID_SELF ? 1 : 0; break;
            case NAVDIR_LASTCHILD: to = id == CHILDID_SELF ? n : 0; break;
            case NAVDIR_NEXT: case NAVDIR_DOWN: to = id != CHILDID_SELF ? id + 1 : 0; break;
            case NAVDIR_PREVIOUS: case NAVDIR_UP: to = id != CHILDID_SELF ? id - 1 : 0; break;
            default: return E_INVALIDARG;
        }
        if (to < 1 || to > n) return S_FALSE;
        setI4(out, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* out) override {
        if (!out) return E_POINTER;
        VariantInit(out);
        auto s = source_.lock();
        if (!s || s->childCount() < 0) return RPC_E_DISCONNECTED;
        const std::int32_t c = s->childAt(Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)});
        if (c < 0) return S_FALSE;
        setI4(out, c);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        if (FAILED(hr)) return hr;
        auto s = source_.lock();  // the action may close the level: keep the source for this call
        if (!s) return RPC_E_DISCONNECTED;
        return s->doDefaultAction(child.lVal) ? S_OK : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // The child a VARIANT names (VT_I4; VT_EMPTY counts as the object itself, as some clients pass it).
    HRESULT describe(const VARIANT& child, AccessibleInfo& info) {
        auto s = source_.lock();
        if (!s) return RPC_E_DISCONNECTED;
        LONG id = CHILDID_SELF;
        if (child.vt == VT_I4)
            id = child.lVal;
        else if (child.vt != VT_EMPTY)
            return E_INVALIDARG;
        if (s->describe(id, info)) return S_OK;
        return s->childCount() < 0 ? RPC_E_DISCONNECTED : E_INVALIDARG;
    }
    HRESULT text(const VARIANT& child, BSTR* out, std::u16string AccessibleInfo::*field) {
        if (!out) return E_POINTER;
        *out = nullptr;
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        return FAILED(hr) ? hr : answerText(info.*field, out);
    }
    HRESULT number(const VARIANT& child, VARIANT* out, std::uint32_t AccessibleInfo::*field) {
        if (!out) return E_POINTER;
        VariantInit(out);
        AccessibleInfo info;
        const HRESULT hr = describe(child, info);
        if (FAILED(hr)) return hr;
        setI4(out, static_cast<LONG>(info.*field));
        return S_OK;
    }

    HWND hwnd_;
    std::weak_ptr<AccessibleSource> source_;
};

}  // namespace

LRESULT answerGetObject(HWND hwnd, WPARAM w, LPARAM l) {
    if (static_cast<LONG>(l) != static_cast<LONG>(OBJID_CLIENT)) return 0;
    auto it = sources().find(hwnd);
    if (it == sources().end()) return 0;
    auto* object = new LevelAccessible(hwnd, it->second);
    const LRESULT r = LresultFromObject(__uuidof(IAccessible), w, static_cast<IAccessible*>(object));
    object->Release();  // the marshalled reference, if any, keeps it
    return r > 0 ? r : 0;
}

void forgetAccessibleSource(HWND hwnd) { sources().erase(hwnd); }

void Win32Platform::SetAccessibleSource(Handle hwnd, std::shared_ptr<AccessibleSource> source) {
    if (!::IsWindow(hwndOf(hwnd))) return;
    if (source)
        sources()[hwndOf(hwnd)] = std::move(source);
    else
        forgetAccessibleSource(hwndOf(hwnd));
}

void Win32Platform::NotifyWinEvent(std::uint32_t event, Handle hwnd, std::int32_t idObject, std::int32_t idChild) {
    ::NotifyWinEvent(event, hwndOf(hwnd), idObject, idChild);
}

}  // namespace vm::win32
