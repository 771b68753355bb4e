// The project's headers first: their constants share names with Windows macros.
#include "runtime/font.h"
#include "runtime/property_bag_stream.h"
#include "com/persist_bags.h"
#include "com/variant_bridge.h"
#include "com/com_errors.h"

#include <olectl.h>

#include <vector>

namespace vm::com {

Variant ComPropertyBag::ReadProperty(const std::u16string& name, const Variant& defaultValue) {
    VARIANT v;
    VariantInit(&v);
    if (defaultValue.type() == Variant::Type::Font) v.vt = VT_DISPATCH;  // ask for the object itself
    std::wstring wname(name.begin(), name.end());
    HRESULT hr = bag_->Read(wname.c_str(), &v, log_);
    // A bag that refuses to give an object is asked again with an empty VARIANT, which leaves the
    // type to the bag.
    if (FAILED(hr) && v.vt == VT_DISPATCH) {
        VariantInit(&v);
        hr = bag_->Read(wname.c_str(), &v, log_);
    }
    if (FAILED(hr)) return defaultValue;
    Variant out = defaultValue;
    try {
        if (defaultValue.type() == Variant::Type::Font) {
            // Both kinds keep their pointer in the same union slot and IDispatch derives from
            // IUnknown, so punkVal serves for either. Anything else leaves the default in out.
            if ((v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN) && v.punkVal) {
                IFont* f = nullptr;
                if (SUCCEEDED(v.punkVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&f))) && f) {
                    out = Variant::font(fontFromOle(f));
                    f->Release();
                }
            }
        } else {
            out = fromVariant(v);
        }
    } catch (...) {
        out = defaultValue;  // a kind the control cannot hold
    }
    // Reached after a caught exception too, so what the bag put in v is released on both paths.
    VariantClear(&v);
    return out;
}

void ComPropertyBag::WriteProperty(const std::u16string& name, const Variant& value, const Variant& defaultValue) {
    // A skipped entry comes back only as ReadProperty's default, so loading must pass the same
    // default as saving.
    if (value.sameValue(defaultValue)) return;
    VARIANT v;
    toVariant(value, v);
    std::wstring wname(name.begin(), name.end());
    HRESULT hr = bag_->Write(wname.c_str(), &v);
    // Cleared before the throw, which would otherwise leak the converted value.
    VariantClear(&v);
    if (FAILED(hr)) throw Fault{static_cast<std::int32_t>(hr), u"", u""};
}

HRESULT saveBagToStream(const MemoryPropertyBag& bag, IStream* stream) {
    if (!stream) return E_POINTER;
    std::vector<std::uint8_t> bytes = savePropertyBag(bag);
    ULONG n = static_cast<ULONG>(bytes.size()), written = 0;
    HRESULT hr = stream->Write(&n, sizeof(n), &written);
    // A stream can report success yet take fewer bytes; that counts as a full medium.
    if (FAILED(hr) || written != sizeof(n)) return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
    if (n == 0) return S_OK;
    hr = stream->Write(bytes.data(), n, &written);
    if (FAILED(hr) || written != n) return FAILED(hr) ? hr : STG_E_MEDIUMFULL;
    return S_OK;
}

HRESULT loadBagFromStream(IStream* stream, MemoryPropertyBag& bag) {
    if (!stream) return E_POINTER;
    ULONG n = 0, got = 0;
    HRESULT hr = stream->Read(&n, sizeof(n), &got);
    if (FAILED(hr)) return hr;
    // The count is checked before it sizes the buffer: 64u << 20 is 67108864 bytes, and one more
    // is refused.
    if (got != sizeof(n) || n > (64u << 20)) return E_FAIL;
    std::vector<std::uint8_t> bytes(n);
    if (n) {
        hr = stream->Read(bytes.data(), n, &got);
        if (FAILED(hr)) return hr;
        // Read may succeed with fewer bytes at the end of the stream, so a truncated bag is caught
        // here.
        if (got != n) return E_FAIL;
    }
    return loadPropertyBag(bytes, bag) ? S_OK : E_FAIL;
}

ULONG savedStreamSize(const MemoryPropertyBag& bag) {
    // Serializes the whole bag to measure it: 100 bytes of bag give 104 with the count in front.
    return static_cast<ULONG>(sizeof(ULONG) + savePropertyBag(bag).size());
}

}  // namespace vm::com
