#include "interaction/menu_owner.h"

#include "platform/platform.h"
#include "runtime/subclass_server.h"
#include "runtime/tokens.h"

namespace vm {

std::function<MenuOwner*(std::int32_t)>& menuOwnerResolver() {
    thread_local std::function<MenuOwner*(std::int32_t)> resolver = [](std::int32_t token) {
        return tokenTable<MenuOwner>().resolve(token);
    };
    return resolver;
}

MenuOwner* resolveMenuOwner(std::int32_t token) {
    if (token == 0) return nullptr;
    // An installed but empty std::function resolves nothing instead of throwing on the call.
    auto& r = menuOwnerResolver();
    return r ? r(token) : nullptr;
}

MenuOwner* menuOwnerOfWindow(Handle hWndControl) {
    if (hWndControl == 0 || !platform().IsWindow(hWndControl)) return nullptr;
    const std::int32_t token =
        subclassServer().GetWindowProperty(static_cast<std::int32_t>(hWndControl), kControlTokenProperty);
    return resolveMenuOwner(token);
}

}  // namespace vm
