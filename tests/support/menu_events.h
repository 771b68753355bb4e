// Shared by the suites that open menus: an item event as the host heard it, and how many menu
// windows are loaded.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/form.h"

namespace vm::test {

struct HeardEvent {
    std::string name;  // Click, Down, Move, Up
    int menu = 0, item = 0;
    std::u16string menuKey, itemKey;
    int button = 0, shift = 0;
    float x = 0, y = 0;
    std::size_t levelsLoaded = 0;  // menu windows still loaded when it was raised
};

// Menu windows (forms tagged "qorVelmora") loaded on this thread now.
inline std::size_t menuWindowsLoaded() {
    std::size_t n = 0;
    for (Form* f : loadedForms())
        if (f->isLoaded() && f->Tag == u"qorVelmora") ++n;
    return n;
}

}  // namespace vm::test
