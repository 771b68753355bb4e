// The table of short English names for virtual-key codes, one per UI thread and shared by every
// control on it. Nothing inside the control reads it; hosts read and replace it through the
// control's HotKeyConstant and HotKeyConstants properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/automation.h"

namespace vm {

struct KeyNameTable {
    std::int32_t lowerBound = 0;       // 0 unless a host replaced the table
    std::vector<std::u16string> names;  // names[i] is the name at lowerBound + i
    std::int32_t upperBound() const { return lowerBound + static_cast<std::int32_t>(names.size()) - 1; }
};

// The calling thread's table and its built flag.
KeyNameTable& KeyNames();
bool& KeyNamesReady();

// Writes the default names into the already allocated table and sets the built flag.
void BuildKeyNames();
// The start-up step: on the first call of a thread, allocates 257 empty names (0..256) and builds
// them; later calls leave the table, host changes included, as it is.
void EnsureKeyNames();

// 9 "Subscript out of range" when iKey lies outside the table's bounds.
std::u16string GetHotKeyConstant(std::int16_t iKey);
void LetHotKeyConstant(std::int16_t iKey, const std::u16string& name);

// A copy of the table as a String array with the table's bounds.
Variant GetHotKeyConstants();
// An array whose first upper bound is 256 replaces the table (its lower bound kept); any other
// upper bound is ignored. 13 "Type mismatch" for a value that holds no array, or an array with an
// element that cannot become a String; the table is then unchanged.
void LetHotKeyConstants(const Variant& table);

}  // namespace vm
