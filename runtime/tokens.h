// Tables of live objects: a 32-bit token stands for an object in a window property and resolves
// back to it only while the object lives. A token is never a memory address.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace vm {

template <class T>
class TokenTable {
public:
    std::int32_t add(T* obj) {
        std::int32_t t = next_++;
        if (next_ <= 0) next_ = 1;
        live_[t] = obj;
        return t;
    }
    void remove(std::int32_t token) { live_.erase(token); }
    T* resolve(std::int32_t token) const {
        auto it = live_.find(token);
        return it == live_.end() ? nullptr : it->second;
    }
    std::size_t size() const { return live_.size(); }

private:
    std::int32_t next_ = 0x1000;
    std::unordered_map<std::int32_t, T*> live_;
};

// One table per type and per thread.
template <class T>
TokenTable<T>& tokenTable() {
    thread_local TokenTable<T> table;
    return table;
}

}  // namespace vm
