// Fonts and text of the offscreen desktop: the fixed metrics of text_metrics.h, extents, DrawText
// (alignment, single and multiple lines, DT_CALCRECT, ampersand prefixes, DT_WORD_ELLIPSIS and
// DT_END_ELLIPSIS), TextOutA and ExtTextOutW, with glyphs drawn in the text colour.
//
// DrawText details that follow the real call:
//  - "&x" draws x underlined, "&&" draws one "&", a lone "&" at the very end is drawn as it is;
//    with several prefixes the last one is underlined. DT_NOPREFIX draws every "&". The
//    underscore is a pen line on the row below the ascent, from x's start to one short of its end.
//  - DT_CALCRECT sets right = left + widest line and bottom = top + total height, whatever the
//    alignment, and draws nothing. The result is the height of the text.
//  - DT_WORD_ELLIPSIS, when a line is wider than the rectangle: the longest run of leading
//    characters that fits together with "..." is kept and "..." appended ("Hello worl..."); when
//    not even one character fits, "..." alone. The prefix is taken out first. DT_END_ELLIPSIS
//    cuts the same way (the real call cuts a word only with it; here both cut characters).
//  - DT_CENTER puts the line at (left + right - width) / 2, DT_RIGHT at right - width;
//    DT_VCENTER (single line) at top + (height of rectangle - line height) / 2.
//  - Output is clipped to the rectangle; in the opaque background mode (the default) the text's
//    cell is filled with the DC's background colour first.
#include <algorithm>
#include <cmath>

#include "platform/offscreen/offscreen_platform.h"
#include "platform/offscreen/text_metrics.h"

namespace vm {

using offscreen::DcObj;
using offscreen::TextMetrics;

namespace offscreen {

namespace {
const unsigned char kWidths11[95] = {
    3, 3, 4, 8, 6, 10, 6, 2, 4, 4, 6, 8, 3, 4, 3, 4,   // 0x20
    6, 6, 6, 6, 6, 6,  6, 6, 6, 6, 3, 3, 8, 8, 8, 5,   // 0x30
    10, 6, 6, 7, 7, 6, 5, 7, 7, 3, 4, 6, 5, 8, 7, 8,   // 0x40
    6, 8, 7, 6, 6, 7,  6, 11, 6, 6, 6, 4, 4, 4, 8, 6,  // 0x50
    6, 6, 6, 5, 6, 6,  3, 6, 6, 2, 3, 5, 2, 8, 6, 6,   // 0x60
    6, 6, 4, 5, 4, 6,  5, 8, 5, 5, 5, 5, 4, 5, 8,      // 0x70
};

bool sameName(const std::u16string& a, const char16_t* b) {
    std::u16string_view bv(b);
    if (a.size() != bv.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = bv[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}
}  // namespace

TextMetrics metricsOf(const FontDesc& f) {
    TextMetrics m;
    m.bold = f.bold;
    m.underline = f.underline;
    m.strikethrough = f.strikethrough;
    if (sameName(f.name, u"System")) {
        m.em = 13;
        m.height = 16;
        m.ascent = 13;
        return m;
    }
    double points = std::max(1.0, std::floor(f.sizePoints));
    m.em = static_cast<int>(std::floor(points * 96.0 / 72.0 + 0.5));
    if (sameName(f.name, u"Marlett")) {
        m.symbol = true;
        m.height = m.ascent = m.em;
        return m;
    }
    m.height = static_cast<int>(std::floor(m.em * 1.2 + 0.5));
    m.ascent = m.height - static_cast<int>(std::floor(m.em * 0.2 + 0.5));
    return m;
}

int charWidth(char16_t c, const TextMetrics& m) {
    if (c < 0x20 || c == 0x7F) return 0;
    if (m.symbol) return m.em;
    int base = c <= 0x7E ? kWidths11[c - 0x20] : c <= 0xFF ? (c < 0xA0 ? 7 : 6) : 7;
    int w = std::max(1, static_cast<int>(std::floor(base * m.em / 11.0 + 0.5)));
    return w + (m.bold ? 1 : 0);
}

int textWidth(std::u16string_view s, const TextMetrics& m) {
    int w = 0;
    for (char16_t c : s) w += charWidth(c, m);
    return w;
}

}  // namespace offscreen

namespace {
std::u16string widen(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (char c : s) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return out;
}

// Marlett's glyphs the control draws (the arrows and the check), by character; others as a box.
bool marlettPixel(char16_t c, int x, int y, int size) {
    const int mid = size / 2, half = std::max(1, size / 4);
    switch (c) {
        case u'4': return x >= mid - half / 2 && x - (mid - half / 2) <= half - std::abs(y - mid) && std::abs(y - mid) <= half;
        case u'3': return x <= mid + half / 2 && (mid + half / 2) - x <= half - std::abs(y - mid) && std::abs(y - mid) <= half;
        case u'6': return y >= mid - half / 2 && y - (mid - half / 2) <= half - std::abs(x - mid) && std::abs(x - mid) <= half;
        case u'5': return y <= mid + half / 2 && (mid + half / 2) - y <= half - std::abs(x - mid) && std::abs(x - mid) <= half;
        case u'a': {  // check mark
            int bx = size / 4, by = mid;
            if (x >= bx && x < bx + 3 && y >= by && y < by + 3 && y - by <= x - bx + 1) return true;
            int len = size / 2;
            int cx = bx + 2, cy = by + 2;
            return x > cx && x <= cx + len && std::abs((cy - (x - cx)) - y) <= 1 && y >= size / 4;
        }
        case u'h': return std::abs(x - mid) + std::abs(y - mid) <= half;  // bullet
        default: return x >= size / 4 && x < size - size / 4 && y >= size / 4 && y < size - size / 4;
    }
}
}  // namespace

const FontDesc& OffscreenPlatform::dcFont(const DcObj& d) const {
    offscreen::GdiObj* f = obj(d.font);
    if (!f || f->kind != offscreen::ObjKind::Font) f = obj(stockFont_);
    return f->font.desc;
}

namespace {
std::u16string lowered(const std::u16string& s) {
    std::u16string out = s;
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
}

// The faces of the desktop; the mapper gives any other the default face.
bool knownFace(const std::u16string& lower) {
    static const char16_t* const kFaces[] = {
        u"ms sans serif", u"microsoft sans serif", u"ms shell dlg", u"ms shell dlg 2", u"tahoma", u"marlett",
        u"system", u"arial", u"courier new", u"courier", u"verdana", u"times new roman", u"segoe ui",
        u"symbol", u"wingdings", u"lucida console", u"fixedsys", u"terminal", u"small fonts"};
    for (const char16_t* f : kFaces)
        if (lower == f) return true;
    return false;
}
}  // namespace

void OffscreenPlatform::removeFace(const std::u16string& face) { removedFaces_.insert(lowered(face)); }

Handle OffscreenPlatform::CreateFont(const FontDesc& desc) {
    auto g = std::make_unique<offscreen::GdiObj>();
    Handle h = g->handle = newHandle();
    g->kind = offscreen::ObjKind::Font;
    g->font.desc = desc;
    const std::u16string face = lowered(desc.name);
    if (!face.empty() && (!knownFace(face) || removedFaces_.count(face))) {
        g->font.desc.name = u"MS Sans Serif";
        g->font.desc.charset = DEFAULT_CHARSET;
    }
    objs_[h] = std::move(g);
    return h;
}

std::u16string OffscreenPlatform::GetTextFace(Handle hdc) {
    DcObj* d = dc(hdc);
    return d ? dcFont(*d).name : std::u16string();
}

Color OffscreenPlatform::SetTextColor(Handle hdc, Color c) {
    DcObj* d = dc(hdc);
    if (!d) return CLR_INVALID;
    Color prev = d->textColor;
    d->textColor = c & 0xFFFFFF;
    return prev;
}

Color OffscreenPlatform::GetTextColor(Handle hdc) {
    DcObj* d = dc(hdc);
    return d ? d->textColor : CLR_INVALID;
}

int OffscreenPlatform::SetBkModeTransparent(Handle hdc) {
    DcObj* d = dc(hdc);
    if (!d) return 0;
    int prev = d->transparent ? 1 : 2;  // TRANSPARENT, OPAQUE
    d->transparent = true;
    return prev;
}

bool OffscreenPlatform::GetTextExtentPoint32W(Handle hdc, std::u16string_view text, Size& out) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    TextMetrics m = offscreen::metricsOf(dcFont(*d));
    // An empty text measures 0 x 0, as the call answers for a count of 0.
    out = text.empty() ? Size{0, 0} : Size{offscreen::textWidth(text, m), m.height};
    return true;
}

bool OffscreenPlatform::GetTextExtentPoint32A(Handle hdc, std::string_view text, Size& out) {
    return GetTextExtentPoint32W(hdc, widen(text), out);
}

void OffscreenPlatform::drawGlyphs(DcObj& d, const FontDesc& f, int x, int y, std::u16string_view text, int underlineIndex,
                                   const Rect* clip) {
    TextMetrics m = offscreen::metricsOf(f);
    int bw = 0, bh = 0;
    if (!dcBounds(d, bw, bh)) return;
    auto put = [&](int px, int py, Color c) {
        if (px < 0 || py < 0 || px >= bw || py >= bh) return;
        if (clip && !clip->contains({px, py})) return;
        writePixel(d, px, py, c);
    };
    const int total = offscreen::textWidth(text, m);
    if (!d.transparent)
        for (int py = y; py < y + m.height; ++py)
            for (int px = x; px < x + total; ++px) put(px, py, d.bkColor);
    const Color ink = d.textColor;
    int cx = x;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        int cw = offscreen::charWidth(c, m);
        if (m.symbol) {
            for (int gy = 0; gy < m.em; ++gy)
                for (int gx = 0; gx < m.em; ++gx)
                    if (marlettPixel(c, gx, gy, m.em)) put(cx + gx, y + gy, ink);
        } else if (cw > 0) {
            const unsigned char* cols = offscreen::glyphColumns(c);
            int first = 0, last = 4;
            while (first < 5 && !cols[first]) ++first;
            while (last >= 0 && !cols[last]) --last;
            if (first <= last) {
                int room = std::max(1, cw - 1 - (m.bold ? 1 : 0));
                int gw = last - first + 1;
                int tw = std::max(1, std::min(room, (gw * room + 4) / 5));
                int ox = (room - tw) / 2;
                int capH = std::max(1, m.ascent - 2);
                int top = y + m.ascent - capH;
                for (int ry = 0; ry < capH; ++ry) {
                    int gy = ry * 7 / capH;
                    for (int rx = 0; rx < tw; ++rx) {
                        int gx = first + rx * gw / tw;
                        if (cols[gx] & (1 << gy)) {
                            put(cx + ox + rx, top + ry, ink);
                            if (m.bold) put(cx + ox + rx + 1, top + ry, ink);
                        }
                    }
                }
            }
        }
        if (m.underline)
            for (int px = cx; px < cx + cw; ++px) put(px, y + m.ascent, ink);
        // The prefix's underscore, as the real call draws it: a pen line one row below the
        // ascent, from the character's start to one short of its end (the end point excluded).
        if (static_cast<int>(i) == underlineIndex)
            for (int px = cx; px < cx + cw - 1; ++px) put(px, y + m.ascent + 1, ink);
        if (m.strikethrough)
            for (int px = cx; px < cx + cw; ++px) put(px, y + m.ascent * 2 / 3, ink);
        cx += cw;
    }
}

int OffscreenPlatform::drawTextImpl(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format) {
    DcObj* d = dc(hdc);
    if (!d) return 0;
    const FontDesc font = dcFont(*d);
    TextMetrics m = offscreen::metricsOf(font);
    const bool single = format & dt::DT_SINGLELINE, calc = format & dt::DT_CALCRECT;
    // Lines: CR LF, CR or LF break a line unless DT_SINGLELINE.
    std::vector<std::u16string> lines;
    if (single) {
        lines.emplace_back(text);
    } else {
        std::u16string cur;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r' || text[i] == u'\n') {
                lines.push_back(cur);
                cur.clear();
                if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            } else {
                cur.push_back(text[i]);
            }
        }
        if (!cur.empty() || lines.empty()) lines.push_back(cur);
    }
    const int rectW = r.right - r.left;
    int y = r.top;
    if (single && (format & dt::DT_VCENTER)) y = r.top + (r.bottom - r.top - m.height) / 2;
    int widest = 0;
    const Rect clip = r;
    for (const auto& raw : lines) {
        std::u16string line;
        int underline = -1;
        if (format & dt::DT_NOPREFIX) {
            line = raw;
        } else {
            for (size_t i = 0; i < raw.size(); ++i) {
                if (raw[i] == u'&' && i + 1 < raw.size()) {
                    ++i;
                    if (raw[i] != u'&') underline = static_cast<int>(line.size());
                }
                line.push_back(raw[i]);
            }
        }
        int width = offscreen::textWidth(line, m);
        if ((format & (dt::DT_WORD_ELLIPSIS | dt::DT_END_ELLIPSIS)) && width > rectW) {
            const int dots = offscreen::textWidth(u"...", m);
            size_t keep = 0;
            int w = 0;
            while (keep < line.size() && w + offscreen::charWidth(line[keep], m) + dots <= rectW) w += offscreen::charWidth(line[keep++], m);
            line = line.substr(0, keep) + u"...";
            if (underline >= static_cast<int>(keep)) underline = -1;
            width = offscreen::textWidth(line, m);
        }
        int x = r.left;
        if (format & dt::DT_RIGHT) x = r.right - width;
        else if (format & dt::DT_CENTER) x = (r.left + r.right - width) / 2;
        if (!calc) drawGlyphs(*d, font, x, y, line, underline, &clip);
        widest = std::max(widest, width);
        y += m.height;
    }
    if (calc) {
        r.right = r.left + widest;
        r.bottom = r.top + (y - r.top);
    }
    return y - r.top;
}

int OffscreenPlatform::DrawTextW(Handle hdc, std::u16string_view text, Rect& r, std::uint32_t format) {
    return drawTextImpl(hdc, text, r, format);
}

int OffscreenPlatform::DrawTextA(Handle hdc, std::string_view text, Rect& r, std::uint32_t format) {
    return drawTextImpl(hdc, widen(text), r, format);
}

bool OffscreenPlatform::TextOutA(Handle hdc, int x, int y, std::string_view text) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    drawGlyphs(*d, dcFont(*d), x, y, widen(text), -1, nullptr);
    return true;
}

bool OffscreenPlatform::GetTextMetricsW(Handle hdc, FontMetrics& out) {
    out = FontMetrics{};
    DcObj* d = dc(hdc);
    if (!d) return false;
    const TextMetrics m = offscreen::metricsOf(dcFont(*d));
    out = FontMetrics{m.height, m.ascent};
    return true;
}

bool OffscreenPlatform::GetTextExtentExPointW(Handle hdc, std::u16string_view text, std::vector<int>& extents,
                                              Size& out) {
    extents.assign(text.size(), 0);
    if (!GetTextExtentPoint32W(hdc, text, out)) return false;
    const TextMetrics m = offscreen::metricsOf(dcFont(*dc(hdc)));
    int w = 0;
    for (std::size_t i = 0; i < text.size(); ++i) extents[i] = w += offscreen::charWidth(text[i], m);
    return true;
}

bool OffscreenPlatform::ExtTextOutW(Handle hdc, int x, int y, const Rect& clip, std::u16string_view text) {
    DcObj* d = dc(hdc);
    if (!d) return false;
    drawGlyphs(*d, dcFont(*d), x, y, text, -1, &clip);
    return true;
}

}  // namespace vm
