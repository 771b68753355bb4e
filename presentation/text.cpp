#include "presentation/text.h"

#include <vector>

#include "presentation/arrow_glyph.h"
#include "runtime/automation.h"
#include "runtime/drawing_objects.h"

namespace vm {

bool& UseWideText() {
    thread_local bool wide = true;
    return wide;
}

bool WideTextFromVersion(const VersionInfo& v) { return v.platformId > 1; }

bool& UseShortTextPath() {
    thread_local bool shortPath = true;
    return shortPath;
}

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
    for (const Entry& e : cache)
        if (e.desktop == &p && e.twipsPerPixelY == tpy && e.bold == itemFont.bold && e.italic == itemFont.italic &&
            e.underline == itemFont.underline && e.strikethrough == itemFont.strikethrough)
            return e.width;
    Font marlett = itemFont;
    marlett.name = u"Marlett";
    marlett.size = 10;
    const DrawingObject hf(p.CreateFont(platformFontDesc(marlett)));
    if (!hf) return 0;
    const Selection marlettIn(hdc, hf.get());
    const Size s = arrowGlyphExtent(hdc, "4");
    cache.push_back(Entry{&p, tpy, itemFont.bold, itemFont.italic, itemFont.underline, itemFont.strikethrough, s.cx});
    return s.cx;
}

namespace {

constexpr std::size_t kNoMnemonic = std::u16string::npos;

// The text DrawText would show for a caption that makes one plain line: the prefixes taken out
// ("&&" shows one "&"), and the position of the one underlined character. False for what this
// short path does not reproduce: line breaks, tabs and other control characters, more than one
// mnemonic, a lone "&" at the end, and scripts whose shaping or direction may move characters.
bool plainLine(const std::u16string& text, std::u16string& shown, std::size_t& mnemonic) {
    auto plain = [](char16_t c) { return c >= 0x20 && c != 0x7F && c < 0x0590; };
    shown.clear();
    mnemonic = kNoMnemonic;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'&') {
            if (i + 1 == text.size()) return false;
            c = text[++i];
            if (c != u'&') {
                if (mnemonic != kNoMnemonic) return false;
                mnemonic = shown.size();
            }
        }
        if (!plain(c)) return false;
        shown.push_back(c);
    }
    return true;
}

// One line that fits its rectangle, drawn as DrawText draws it (top left, or right-aligned
// with DT_RIGHT, clipped to the rectangle) with one measure and one ExtTextOutW: the mnemonic's
// underscore is the pen line DrawText adds on the row below the ascent, from the character's
// start to one short of its end. False, having drawn nothing, when the line would not fit.
bool drawPlainLine(Handle hdc, const std::u16string& text, const Rect& r, std::uint32_t format) {
    thread_local std::u16string shown;
    thread_local std::vector<int> extents;
    std::size_t mnemonic = kNoMnemonic;
    if (!plainLine(text, shown, mnemonic)) return false;
    Platform& p = platform();
    Size s;
    if (!p.GetTextExtentExPointW(hdc, shown, extents, s)) return false;
    if (s.cx > r.right - r.left || s.cy > r.bottom - r.top) return false;  // DrawText would cut it
    const int x = (format & dt::DT_RIGHT) ? r.right - s.cx : r.left;
    p.ExtTextOutW(hdc, x, r.top, r, shown);
    if (mnemonic != kNoMnemonic) {
        FontMetrics m;
        p.GetTextMetricsW(hdc, m);
        const int row = r.top + m.ascent + 1;
        const int start = x + (mnemonic > 0 ? extents[mnemonic - 1] : 0);
        p.DrawLine(hdc, start, row, x + extents[mnemonic] - 1, row, p.GetTextColor(hdc));
    }
    return true;
}

}  // namespace

void DrawItemText(Handle hdc, const std::u16string& text, std::int32_t left, std::int32_t right, std::int32_t top,
                  std::int32_t bottom, std::uint32_t format) {
    Rect r{left, top, right, bottom};
    // The item formats (left or right, with or without the word ellipsis) on one line that fits
    // need no line breaking or ellipsis, and DrawText costs several calls more under some systems.
    const bool oneLineFormat = (format & ~(dt::DT_RIGHT | dt::DT_WORD_ELLIPSIS)) == 0;
    if (UseWideText() && UseShortTextPath() && oneLineFormat && drawPlainLine(hdc, text, r, format)) return;
    if (UseWideText())
        platform().DrawTextW(hdc, text, r, format);
    else
        platform().DrawTextA(hdc, toAnsi(text), r, format);
}

}  // namespace vm
