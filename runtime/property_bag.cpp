// The in-memory property bag.
#include "runtime/property_bag.h"

#include <algorithm>

namespace vm {

Variant MemoryPropertyBag::ReadProperty(const std::u16string& name, const Variant& defaultValue) {
    readOrder.push_back(name);
    auto it = entries.find(name);
    return it == entries.end() ? defaultValue : it->second;
}

void MemoryPropertyBag::WriteProperty(const std::u16string& name, const Variant& value, const Variant& defaultValue) {
    writeOrder.erase(std::remove(writeOrder.begin(), writeOrder.end(), name), writeOrder.end());
    writeOrder.push_back(name);
    if (value.sameValue(defaultValue)) {
        entries.erase(name);
        return;
    }
    entries[name] = value;
}

}  // namespace vm
