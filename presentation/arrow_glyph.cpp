/*
 * Asks on each call whether the DC's selected face is Marlett and takes the text path or the shape
 * path accordingly. Measuring and drawing both size the substitute from marlettCell, so a shape
 * fits the extent reported for it. Callers select the arrow font into the DC first.
 */
#include "presentation/arrow_glyph.h"

#include <algorithm>
#include <cmath>

namespace vm {

namespace {

constexpr double kArrowPoints = 10;  // the arrow font's size

// Folds only A to Z, so the comparison does not depend on the locale.
bool sameFace(const std::u16string& a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

// At 15 twips per pixel this is 96 pixels per inch, and 10 * 96 / 72 rounds to 13.
int marlettCell() {
    const double pixelsPerInch = 1440.0 / platform().TwipsPerPixelY();
    return std::max(1, static_cast<int>(std::lround(kArrowPoints * pixelsPerInch / 72.0)));
}

}  // namespace

bool marlettSelected(Handle hdc) { return sameFace(platform().GetTextFace(hdc), u"Marlett"); }

Size arrowGlyphExtent(Handle hdc, std::string_view glyph) {
    Size s;
    if (marlettSelected(hdc) && platform().GetTextExtentPoint32A(hdc, glyph, s)) return s;
    const int e = marlettCell();
    return Size{e, e};
}

void drawArrowGlyph(Handle hdc, int x, int y, char glyph) {
    Platform& p = platform();
    if (marlettSelected(hdc)) {
        p.TextOutA(hdc, x, y, std::string_view(&glyph, 1));
        return;
    }
    // Marlett's arrows: a solid triangle centred in the cell, its base 2 * half + 1 pixels long
    // and half + 1 deep.
    const Color ink = p.SetTextColor(hdc, 0);
    // The colour is read by setting black and taking the old value, so it must be put back at
    // once.
    p.SetTextColor(hdc, ink);
    // A 13-pixel cell gives mid 6, half 3 and base 5: the right arrow fills columns 5 to 8 with 7,
    // 5, 3 and 1 pixels.
    const int e = marlettCell(), mid = e / 2, half = std::max(1, e / 4), base = mid - half / 2;
    for (int k = 0; k <= half; ++k) {
        const int from = mid - (half - k), to = mid + (half - k) + 1;  // the line across, k from the base
        switch (glyph) {
            case '4': p.FillSolidRect(hdc, Rect{x + base + k, y + from, x + base + k + 1, y + to}, ink); break;
            case '3': p.FillSolidRect(hdc, Rect{x + e - 1 - base - k, y + from, x + e - base - k, y + to}, ink); break;
            case '6': p.FillSolidRect(hdc, Rect{x + from, y + base + k, x + to, y + base + k + 1}, ink); break;
            case '5': p.FillSolidRect(hdc, Rect{x + from, y + e - 1 - base - k, x + to, y + e - base - k}, ink); break;
            default: return;
        }
    }
}

}  // namespace vm
