#include "com/font_links.h"

#include <new>

#include "com/module.h"
#include "platform/win32/com_object.h"
#include "com/variant_bridge.h"

namespace vm::com {

namespace {

// Copies the OLE font's attributes into the linked font whenever the host changes one. It holds
// the font weakly and the OLE object not at all: the link owns both and unadvises first.
class FontSink : public win32::ComObject<IPropertyNotifySink> {
public:
    FontSink(std::weak_ptr<Font> font, IUnknown* ole) : font_(std::move(font)), ole_(ole) {}
    void* interfaceFor(REFIID riid) override { return primaryFor(riid, IID_IPropertyNotifySink); }
    STDMETHODIMP OnChanged(DISPID) override {
        if (auto f = font_.lock()) {
            FontRef now = fontFromOle(ole_);
            *f = *now;
        }
        return S_OK;
    }
    STDMETHODIMP OnRequestEdit(DISPID) override { return S_OK; }

private:
    virtual ~FontSink() = default;
    std::weak_ptr<Font> font_;
    IUnknown* ole_;
    ModuleRef module_;
};

IUnknown* identityOf(IUnknown* p) {
    IUnknown* u = nullptr;
    if (p) p->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&u));
    return u;  // one reference
}

}  // namespace

FontLinks::~FontLinks() {
    for (auto& l : links_) drop(l);
}

void FontLinks::drop(Link& l) {
    if (l.cp) {
        l.cp->Unadvise(l.cookie);
        l.cp->Release();
    }
    if (l.disp) l.disp->Release();
    if (l.identity) l.identity->Release();
    l = Link{};
}

FontLinks::Link* FontLinks::add(const FontRef& font, IUnknown* ole) {
    Link l;
    l.font = font;
    l.identity = identityOf(ole);
    if (!l.identity || FAILED(ole->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(&l.disp)))) {
        drop(l);
        return nullptr;
    }
    IConnectionPointContainer* cpc = nullptr;
    if (SUCCEEDED(ole->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&cpc))) && cpc) {
        if (SUCCEEDED(cpc->FindConnectionPoint(IID_IPropertyNotifySink, &l.cp)) && l.cp) {
            auto* sink = new (std::nothrow) FontSink(font, l.identity);
            if (!sink || FAILED(l.cp->Advise(sink, &l.cookie))) {
                l.cp->Release();
                l.cp = nullptr;
            }
            if (sink) sink->Release();
        }
        cpc->Release();
    }
    links_.push_back(l);
    return &links_.back();
}

IFontDisp* FontLinks::oleFor(const FontRef& f) {
    if (!f) return nullptr;
    for (auto& l : links_) {
        if (l.font == f) {
            l.disp->AddRef();
            return l.disp;
        }
    }
    IFontDisp* made = fontToOle(*f);
    if (!made) return nullptr;
    Link* l = add(f, made);
    made->Release();
    if (!l) return nullptr;
    l->disp->AddRef();
    return l->disp;
}

FontRef FontLinks::fontFor(IUnknown* ole) {
    IUnknown* id = identityOf(ole);
    if (!id) return nullptr;
    for (auto& l : links_) {
        if (l.identity == id) {
            id->Release();
            return l.font;
        }
    }
    id->Release();
    IFont* probe = nullptr;
    if (FAILED(ole->QueryInterface(IID_IFont, reinterpret_cast<void**>(&probe))) || !probe) return nullptr;
    probe->Release();
    FontRef f = fontFromOle(ole);
    if (!add(f, ole)) return nullptr;
    return f;
}

void FontLinks::keepOnly(const std::vector<FontRef>& inUse) {
    for (auto it = links_.begin(); it != links_.end();) {
        bool used = false;
        for (auto& f : inUse) used = used || (f && f == it->font);
        if (used) {
            ++it;
        } else {
            drop(*it);
            it = links_.erase(it);
        }
    }
}

}  // namespace vm::com
