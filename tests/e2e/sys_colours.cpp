/*
 * Swaps system colours for the length of a scope: the constructor notes each index beside its old
 * colour, then sets all the new ones in one call, and the destructor writes the noted ones back.
 */
#include "tests/e2e/sys_colours.h"

#include <windows.h>

namespace vm::e2e {

ScopedSysColours::ScopedSysColours(const std::vector<std::pair<int, Color>>& colours) {
    std::vector<COLORREF> now;
    for (const auto& [index, colour] : colours) {
        which_.push_back(index);
        // Read before the change below, or the new colour would be the one restored.
        before_.push_back(::GetSysColor(index));
        now.push_back(colour);
    }
    ok_ = ::SetSysColors(static_cast<int>(which_.size()), which_.data(), now.data()) != 0;
}

ScopedSysColours::~ScopedSysColours() {
    if (!ok_) return;
    const std::vector<COLORREF> before(before_.begin(), before_.end());
    ::SetSysColors(static_cast<int>(which_.size()), which_.data(), before.data());
}

}  // namespace vm::e2e
