// A memory property bag as bytes, for stream persistence (IPersistStreamInit and friends).
// Format, little-endian: "VMPB", version u16 = 1, entry count u32, then per entry the name
// (u32 length + UTF-16 units), a type byte (Variant::Type) and the value: Boolean / Integer /
// Byte / Long as i32, Single as f32, Double as f64, String as u32 length + UTF-16 units, Font as
// name, size f64, flag byte (1 bold, 2 italic, 4 underline, 8 strikethrough) and charset i32.
// Empty and Null carry no value. Objects and arrays cannot be saved (13 "Type mismatch").
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/property_bag.h"

namespace vm {

std::vector<std::uint8_t> savePropertyBag(const MemoryPropertyBag& bag);
// Replaces the bag's entries; false (and the bag unchanged) for bytes that are not a saved bag.
bool loadPropertyBag(const std::vector<std::uint8_t>& bytes, MemoryPropertyBag& bag);

}  // namespace vm
