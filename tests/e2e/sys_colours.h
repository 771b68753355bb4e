// System colours changed as a user's colour scheme changes them (SetSysColors), put back when
// the scope ends. Wine keeps no high-contrast flag, but it does keep a scheme's colours.
#pragma once

#include <utility>
#include <vector>

#include "platform/types.h"

namespace vm::e2e {

class ScopedSysColours {
public:
    // Pairs of a system colour index and the colour it takes.
    explicit ScopedSysColours(const std::vector<std::pair<int, Color>>& colours);
    ~ScopedSysColours();
    ScopedSysColours(const ScopedSysColours&) = delete;
    ScopedSysColours& operator=(const ScopedSysColours&) = delete;
    bool ok() const { return ok_; }

private:
    std::vector<int> which_;
    std::vector<Color> before_;
    bool ok_ = false;
};

}  // namespace vm::e2e
