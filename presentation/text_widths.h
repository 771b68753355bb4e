// Item text widths as sizing measures them, kept per UI thread for each font: showing a level
// measures only the texts its font has not measured before, so a long menu popped up again costs
// no text call per item. A width depends on nothing but the desktop, its pixel size, the font, the
// text path (wide or code page) and the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/platform.h"

namespace vm {

class TextWidths {
public:
    // Widths measured on hdc, which holds font. Without a font (the DC kept its own because the
    // font could not be made or selected) every width is measured and none is kept.
    TextWidths(Handle hdc, const FontDesc* font);
    std::int32_t operator()(const std::u16string& text);  // MeasureTextWidth's answer

    // What measure() gives for the first count items of the list whose content the store's
    // stamp names, measured once per font: a long menu shown again looks up no text at all.
    // Stamp 0 names nothing, and is measured every time.
    std::int32_t widestOf(std::uint64_t stamp, std::size_t count, const std::function<std::int32_t()>& measure);

    // Forgets every width of this thread.
    static void clear();

    using Table = std::unordered_map<std::u16string, std::int32_t>;
    using Lists = std::map<std::pair<std::uint64_t, std::size_t>, std::int32_t>;

private:
    Handle hdc_;
    Table* table_ = nullptr;
    Lists* lists_ = nullptr;
};

}  // namespace vm
