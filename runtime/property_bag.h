// The container's property bag: named entries read with a default and written with a default,
// an entry equal to its default taking no room.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/automation.h"

namespace vm {

class PropertyBag {
public:
    virtual ~PropertyBag() = default;
    // The stored value, or defaultValue when the bag has no such entry.
    virtual Variant ReadProperty(const std::u16string& name, const Variant& defaultValue) = 0;
    // Stores value unless it equals defaultValue (then any earlier entry is removed).
    virtual void WriteProperty(const std::u16string& name, const Variant& value, const Variant& defaultValue) = 0;
};

// An in-memory bag: for C++ hosts, tests and the COM layer's stream persistence.
// A value equals its default by Variant::sameValue (numbers by value whatever their types, fonts by
// their attributes). Every WriteProperty call is recorded in writeOrder, also the ones that stored
// nothing because the value equalled its default; a name written again moves to the end.
class MemoryPropertyBag : public PropertyBag {
public:
    Variant ReadProperty(const std::u16string& name, const Variant& defaultValue) override;
    void WriteProperty(const std::u16string& name, const Variant& value, const Variant& defaultValue) override;
    bool has(const std::u16string& name) const { return entries.count(name) != 0; }
    std::map<std::u16string, Variant> entries;
    std::vector<std::u16string> writeOrder;  // names in the order they were last written
    std::vector<std::u16string> readOrder;   // names in the order they were read
};

}  // namespace vm
