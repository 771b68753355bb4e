// The component's bitmap resources as pixel data, for backends that have no resource section
// (the offscreen desktop). The Windows builds carry the same pictures as real bitmap resources.
#pragma once

#include <cstdint>
#include <string_view>

namespace vm {

struct EmbeddedBitmap {
    const char16_t* name;   // "MENU_MARGINS_BITMAPS", "INFREQARROW_BITMAPS", "#30000"
    int width, height;
    const std::uint32_t* pixels;  // width * height, top row first, each 0x00RRGGBB
};

// nullptr when the component has no bitmap of that name.
const EmbeddedBitmap* findEmbeddedBitmap(std::u16string_view name);

}  // namespace vm
