// The container's property bag (IPropertyBag) as the control's vm::PropertyBag, and the stream
// form of a saved control (IPersistStreamInit): a Long byte count, then the memory bag's bytes.
#pragma once

#include "runtime/property_bag.h"

#include <windows.h>
#include <ocidl.h>
#include <oaidl.h>

namespace vm::com {

class ComPropertyBag : public PropertyBag {
public:
    ComPropertyBag(IPropertyBag* bag, IErrorLog* log) : bag_(bag), log_(log) {}
    // A missing entry, or one the container cannot give in the kind the default has (a font entry
    // that holds no font object), reads as the default. Font objects become vm::Font values.
    Variant ReadProperty(const std::u16string& name, const Variant& defaultValue) override;
    // Nothing is written for a value equal to its default; fonts go out as OLE font objects.
    void WriteProperty(const std::u16string& name, const Variant& value, const Variant& defaultValue) override;

private:
    IPropertyBag* bag_;
    IErrorLog* log_;
};

HRESULT saveBagToStream(const MemoryPropertyBag& bag, IStream* stream);
// Reads exactly what saveBagToStream wrote; E_FAIL for bytes that are no saved bag.
HRESULT loadBagFromStream(IStream* stream, MemoryPropertyBag& bag);
ULONG savedStreamSize(const MemoryPropertyBag& bag);

}  // namespace vm::com
