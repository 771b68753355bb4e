// The table of live controls. Control tokens come from a number range of their own (from
// 0x40000000), apart from the menu levels' tokens (from 0x1000): the keyboard-hook registry tells
// its clients apart by token alone, so a control and a level holding the same number would
// shadow each other there (the level not added, or the control's entry removed with the level).
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/runtime/tokens.h"

namespace vm {

class Velmora30;

template <>
class TokenTable<Velmora30> {
public:
    static constexpr std::int32_t kFirst = 0x40000000;
    std::int32_t add(Velmora30* obj) {
        const std::int32_t t = next_++;
        if (next_ <= 0) next_ = kFirst;
        live_[t] = obj;
        return t;
    }
    void remove(std::int32_t token) { live_.erase(token); }
    Velmora30* resolve(std::int32_t token) const {
        auto it = live_.find(token);
        return it == live_.end() ? nullptr : it->second;
    }
    std::size_t size() const { return live_.size(); }

private:
    std::int32_t next_ = kFirst;
    std::unordered_map<std::int32_t, Velmora30*> live_;
};

}  // namespace vm
