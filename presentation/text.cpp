/*
 * Measures and draws item text on a caller's device context, through the wide or the ANSI platform
 * calls as a per-thread flag decides. Widths and heights come from one shared extent helper. The
 * arrow width needs a font of its own, so it is measured once per desktop, pixel size and style
 * and then served from a per-thread cache.
 */
#include "presentation/text.h"

#include <vector>

#include "presentation/arrow_glyph.h"
#include "runtime/automation.h"

namespace vm {

// Returns a reference, so assigning to the result switches the path, for the calling thread only.
bool& UseWideText() {
    thread_local bool wide = true;
    return wide;
}

bool WideTextFromVersion(const VersionInfo& v) { return v.platformId > 1; }

namespace {

Size extent(Handle hdc, const std::u16string& text) {
    Size s;
    if (UseWideText())
        platform().GetTextExtentPoint32W(hdc, text, s);
    else
        platform().GetTextExtentPoint32A(hdc, toAnsi(text), s);
    return s;
}

}  // namespace

std::int32_t MeasureTextWidth(Handle hdc, const std::u16string& text) {
    if (text.empty()) return 0;
    return extent(hdc, text).cx;
}

std::int32_t MeasureTextHeight(Handle hdc, const std::u16string& text) { return extent(hdc, text).cy; }

std::int32_t MeasureLineHeight(Handle hdc) { return MeasureTextHeight(hdc, u"Qq"); }

std::int32_t SubMenuArrowWidth(Handle hdc, const Font& itemFont) {
    struct Entry {
        Platform* desktop;
        double twipsPerPixelY;
        bool bold, italic, underline, strikethrough;
        std::int32_t width;
    };
    thread_local std::vector<Entry> cache;
    Platform& p = platform();
    const double tpy = p.TwipsPerPixelY();
    // Name and size are not compared because both are overwritten below.
    for (const Entry& e : cache)
        if (e.desktop == &p && e.twipsPerPixelY == tpy && e.bold == itemFont.bold && e.italic == itemFont.italic &&
            e.underline == itemFont.underline && e.strikethrough == itemFont.strikethrough)
            return e.width;
    Font marlett = itemFont;
    marlett.name = u"Marlett";
    marlett.size = 10;
    const Handle hf = p.CreateFont(platformFontDesc(marlett));
    // A failed creation is not cached, so the next call tries again.
    if (!hf) return 0;
    const Handle prev = p.SelectObject(hdc, hf);
    const Size s = arrowGlyphExtent(hdc, "4");
    // The old font goes back first: GDI does not delete a font that is still selected into a DC.
    p.SelectObject(hdc, prev);
    p.DeleteObject(hf);
    cache.push_back(Entry{&p, tpy, itemFont.bold, itemFont.italic, itemFont.underline, itemFont.strikethrough, s.cx});
    return s.cx;
}

void DrawItemText(Handle hdc, const std::u16string& text, std::int32_t left, std::int32_t right, std::int32_t top,
                  std::int32_t bottom, std::uint32_t format) {
    Rect r{left, top, right, bottom};
    if (UseWideText())
        platform().DrawTextW(hdc, text, r, format);
    else
        platform().DrawTextA(hdc, toAnsi(text), r, format);
}

}  // namespace vm
