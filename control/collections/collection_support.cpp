#include "control/collections/collection_support.h"

#include <string>

#include "control/velmora30.h"
#include "model/control_error.h"

namespace vm {

Velmora30& getControlOf(std::int32_t hWndControl, const char16_t* tag) {
    Velmora30* ctl = Velmora30::FromWindow(hWndControl);
    if (!ctl) RaiseControlError(code::ObjectUnloaded, tag);
    return *ctl;
}

std::int16_t ResolveIndex(const Variant& Index, const std::function<std::int16_t()>& count,
                          const std::function<std::int16_t(const std::u16string&)>& find) {
    if (isNumeric(Index)) {
        double value = Index.toDouble();
        if (!(value > 0 && value <= count())) RaiseControlError(code::IndexOutOfRange, tag::Velmora30);
        return static_cast<std::int16_t>(roundHalfEven(value));
    }
    return find(Index.toString());
}

std::u16string GeneratedKey(const char16_t* prefix, std::int16_t count,
                            const std::function<bool(const std::u16string&)>& inUse) {
    // At most count keys are in use, so one of count + 1 .. 2 count + 1 is free.
    for (std::int64_t n = static_cast<std::int64_t>(count) + 1;; ++n) {
        std::u16string key = std::u16string(prefix) + u16(std::to_string(n));
        if (!inUse(key)) return key;
    }
}

}  // namespace vm
