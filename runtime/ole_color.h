// OLE_COLOR: a value with the top bit set names a system colour by the index in its low byte;
// any other value is an RGB colour (red in the low byte).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vm {

using OleColor = std::uint32_t;

constexpr bool isSystemColor(OleColor c) { return (c & 0x80000000u) != 0; }
constexpr OleColor systemColor(int index) { return 0x80000000u | static_cast<std::uint32_t>(index & 0xFF); }

// The RGB value to draw with: system colours through the platform's GetSysColor.
Color resolveOleColor(OleColor c);

}  // namespace vm
