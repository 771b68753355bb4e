// What the four collection classes share: finding the control and resolving an Index.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "runtime/automation.h"

namespace vm {

class Velmora30;

// The live control of a window, or error code 1 (364 "Object has been unloaded.") with the tag.
Velmora30& getControlOf(std::int32_t hWndControl, const char16_t* tag);

// The position an Index names, 0 when none. A number (or text that reads as one) outside
// 1..count() raises error code 8 with the tag "Velmora30"; inside, it rounds half to even (so
// 0.4 gives 0). Anything else is converted to text and looked up with find (0 for no match).
std::int16_t ResolveIndex(const Variant& Index, const std::function<std::int16_t()>& count,
                          const std::function<std::int16_t(const std::u16string&)>& find);

// The generated key: prefix followed by count + 1 in decimal digits. After a removal that key may
// already be in use; then the next number whose key is free is taken, so no two records share one.
std::u16string GeneratedKey(const char16_t* prefix, std::int16_t count,
                            const std::function<bool(const std::u16string&)>& inUse);

}  // namespace vm
