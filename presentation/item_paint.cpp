#include "presentation/item_paint.h"

#include <algorithm>

#include <cmath>
#include <optional>

#include "model/control_error.h"
#include "runtime/drawing_objects.h"
#include "runtime/ole_color.h"
#include "presentation/arrow_glyph.h"
#include "presentation/level_colours.h"
#include "presentation/palette.h"
#include "presentation/sizing.h"
#include "presentation/text.h"
#include "presentation/text_widths.h"

namespace vm {
namespace {

int rnd(double v) { return static_cast<int>(roundHalfEven(v)); }

// An item text's width in the level's font: the width sizing measured, when it knows the font.
std::int32_t itemTextWidth(Handle hdc, const LevelLook& look, const std::u16string& text) {
    return TextWidths(hdc, look.itemFont.get())(text);
}

// Gives the first positive index, or 0 for no icon: -1 and 4 give 4.
std::int16_t firstAbove0(std::int16_t a, std::int16_t b) { return a > 0 ? a : (b > 0 ? b : 0); }

Color grayText() { return resolveOleColor(kOleGrayText); }

void setTextColor(MenuCanvas& w, Color c) { platform().SetTextColor(w.hDC(), c); }

// The caption's rectangle of a row whose text top is yt. Left to right it is exactly as wide
// as the measured caption; right to left it spans the text area and the text is right-aligned.
// In a level narrowed to its monitor, the rectangle stops short of the row's end room and of
// its hot key text (which ends 30 pixels from the edge); cut is then set when the caption does
// not fit.
Rect captionRect(MenuCanvas& w, const LevelLook& look, int clientW, int wcap, int yt, int ht,
                 const std::u16string& hotKey, bool* cut = nullptr) {
    const int inset = look.iconColumnWidth + look.metrics.captionInset();
    Rect r = look.rightToLeft ? Rect{2, yt, clientW - inset, yt + ht} : Rect{inset, yt, inset + wcap, yt + ht};
    if (cut) *cut = false;
    if (look.captionEndRoom <= 0) return r;
    constexpr int kGap = 4;
    const int endRoom = std::max(look.captionEndRoom,
                                 hotKey.empty() ? 0 : itemTextWidth(w.hDC(), look, hotKey) + look.metrics.hotKeyEnd() + kGap);
    if (look.rightToLeft) {
        r.left = std::min(std::max(r.left, endRoom), r.right);
        if (cut) *cut = wcap > r.right - r.left;
    } else {
        const int limit = std::max(r.left, clientW - endRoom);
        if (cut) *cut = r.right > limit;
        r.right = std::min(r.right, limit);
    }
    return r;
}

std::uint32_t captionFormat(const LevelLook& look, bool cut) {
    // The designed word ellipsis never cuts inside a word: a cut caption ends with one anyway.
    const std::uint32_t ellipsis = cut ? (dt::DT_WORD_ELLIPSIS | dt::DT_END_ELLIPSIS) : dt::DT_WORD_ELLIPSIS;
    return look.rightToLeft ? (ellipsis | dt::DT_RIGHT) : ellipsis;
}

// Where the base image puts a caption row's icon (yi .. yb) and text (from yt), for a text height ht.
struct RowPlaces {
    int yi, yb, yt;
};
RowPlaces rowPlaces(const LevelLook& look, const LevelRow& row, int ht, int d) {
    const int ih = look.imageHeight, s = look.spacing, t = row.textTop;
    const int yi = ih > ht ? t - 1 : rnd(s / 2.0 + (t - d) + (ht - ih) / 2.0);
    const int yt = ht > ih ? t : rnd(s / 2.0 + (t - d) + (ih - ht) / 2.0);
    return {yi, yi + ih, yt};
}

// The separator's line in the base image.
int separatorY(const LevelLook& look, const LevelRow& row, int d) { return look.menuShadows ? row.textTop - d : row.textTop; }

// The tick's corner row and the arrow glyph's top: shared by the painters and by the rows' spans.
int checkGlyphY(int top, int bottom, const LookMetrics& m) { return rnd((bottom - top) / 2.0 + top) + m.scale(2); }
int arrowTop(const Rect& caption, int arrowHeight) {
    return rnd((caption.bottom - caption.top) / 2.0 + caption.top - arrowHeight / 2.0);
}

// The check box around an icon cell, corners included: 2 columns left, 1 right and below, and
// `above` rows above (3 in the base image, 2 in the highlight), scaled.
struct CheckBox {
    int left, top, right, bottom;
};
CheckBox checkBox(const LookMetrics& m, int xi, int xr, int yi, int yb, int above) {
    return {xi - m.scale(2), yi - m.scale(above), xr + m.scale(1), yb + m.scale(1)};
}

// The item of a visible row that PaintMenuItems paints, or nothing.
std::optional<PaintItem> itemOfRow(const LevelRow& row, const LevelItems& items) {
    if (row.item < 1 || static_cast<std::size_t>(row.item) > items.size()) return std::nullopt;
    return items[static_cast<std::size_t>(row.item - 1)];
}

}  // namespace

// Icon numbers start at 1 and 0 means none. A disabled item with disabled icon 3 and base icon 7
// gets 3; if its disabled icon is 0, it gets 7.
std::int16_t GetItemIcon(const PaintItem& item, const IconSource& icons) {
    if (!icons.hasImages()) return 0;
    if (!item.enabled && item.iconDisabledIndex > 0) return item.iconDisabledIndex;
    return item.iconIndex > 0 ? item.iconIndex : 0;
}

// Without an image source there is nothing to draw, so the tick of a checked item must stay:
// the hover and keyboard icons are 0 then, as the base image's icon is.
std::int16_t GetHoverIcon(const PaintItem& item, const IconSource& icons) {
    if (!icons.hasImages()) return 0;
    if (item.enabled) return firstAbove0(item.iconHoverIndex, item.iconIndex);
    return firstAbove0(item.iconDisabledIndex, item.iconIndex);
}

// Differs from GetHoverIcon only for enabled items: the hover icon is not considered, so keyboard
// selection keeps the base icon.
std::int16_t GetKeyboardIcon(const PaintItem& item, const IconSource& icons) {
    if (!icons.hasImages()) return 0;
    if (item.enabled) return item.iconIndex > 0 ? item.iconIndex : 0;
    return firstAbove0(item.iconDisabledIndex, item.iconIndex);
}

void DrawItemIcon(MenuCanvas& w, const IconSource& icons, int icon, int x, int y) {
    if (icons.imageList) {
        // The host's control may hold fewer images than the item names: that icon is not drawn.
        TrapErrors([&] {
            std::vector<Variant> index{Variant::integer(static_cast<std::int16_t>(icon))};
            Variant image = icons.imageList->invoke(u"ListImages", InvokeKind::PropertyGet, index);
            std::vector<Variant> args{Variant::long_(static_cast<std::int32_t>(w.hDC())),
                                      Variant::single(static_cast<float>(x * platform().TwipsPerPixelX())),
                                      Variant::single(static_cast<float>(y * platform().TwipsPerPixelY())),
                                      Variant::integer(1)};
            if (image.obj()) image.obj()->invoke(u"Draw", InvokeKind::Method, args);
        });
        return;
    }
    if (icons.hIML != 0) platform().ImageListDraw(icons.hIML, icon - 1, w.hDC(), x, y, ILD_TRANSPARENT);
}

void DrawCheckGlyph(Handle hdc, int left, int right, int top, int bottom, bool enabled, Color ink, const LookMetrics& m) {
    const int x = rnd((right - left) / 2.0 + left) - m.scale(2);
    const int y = checkGlyphY(top, bottom, m);
    const Color c = enabled ? ink : grayText();
    static constexpr int kTick[14][2] = {{-2, -3}, {-2, -2}, {-1, -2}, {-1, -1}, {0, -1}, {0, 0}, {1, -1},
                                         {1, -2},  {2, -2},  {2, -3},  {3, -3},  {3, -4}, {4, -4}, {4, -5}};
    Platform& p = platform();
    for (const auto& d : kTick) {
        // Each of the tick's pixels at 96 DPI covers the pixels its edges scale to.
        const int x0 = x + m.scale(d[0]), x1 = x + m.scale(d[0] + 1);
        const int y0 = y + m.scale(d[1]), y1 = y + m.scale(d[1] + 1);
        if (x1 - x0 == 1 && y1 - y0 == 1)
            p.SetPixelV(hdc, x0, y0, c);
        else
            p.FillSolidRect(hdc, Rect{x0, y0, x1, y1}, c);
    }
}

Rect DrawSubMenuArrow(MenuCanvas& w, const LevelLook& look, const Rect& r, PainterSide side) {
    // The arrow font is selected in and out around the glyph: the window's own font, whatever the
    // side, is exactly what it was before.
    const Handle hdc = w.hDC();
    const Selection arrowFont(hdc, w.ArrowFont());
    const Size glyph = arrowGlyphExtent(hdc, "4");
    const int aw = glyph.cx;
    const int gh = glyph.cy;  // the glyph's own height, which may pass the line
    const int ah = side == PainterSide::Control || !marlettSelected(hdc) ? gh : rnd(MeasureLineHeight(hdc));
    const int y = arrowTop(r, ah);
    const int edge = look.metrics.arrowEnd();
    const int x = !look.rightToLeft ? rnd(w.ScaleWidth() - aw - edge) : edge;
    w.AboutToDraw(Rect{x, y, x + aw, y + gh});
    drawArrowGlyph(hdc, x, y, !look.rightToLeft ? '4' : '3');
    return Rect{x, y, x + aw, y + gh};
}

void DrawHotKeyText(MenuCanvas& w, const LevelLook& look, const Rect& r, const std::u16string& text) {
    const int edge = look.metrics.hotKeyEnd();
    const int width = itemTextWidth(w.hDC(), look, text) + edge;
    if (!look.rightToLeft)
        DrawItemText(w.hDC(), text, rnd(w.ScaleWidth() - width), rnd(w.ScaleWidth() - edge), r.top, r.bottom, 0);
    else
        DrawItemText(w.hDC(), text, edge, width, r.top, r.bottom, dt::DT_RIGHT);
}

int IconColumnCentre(const LevelLook& look, int clientW) {
    const int c = look.iconColumnWidth;
    if (!look.rightToLeft) return c / 2 + 1;
    if (look.menuShadows) return look.placedLeft ? clientW - c / 2 : clientW - c / 2 - 1 - look.metrics.shadow();
    return clientW - c / 2 - 1;
}

// Uses xc only right to left. Left to right, a column of 24 and an image of 16 give 12 - 8 + 1 =
// 5.
int IconLeft(const LevelLook& look, int xc) {
    if (!look.rightToLeft) return rnd(look.iconColumnWidth / 2.0 - look.imageWidth / 2.0 + 1);
    return xc - look.imageWidth / 2;
}

int BorderRight(const LevelLook& look, double clientWidth) {
    return look.metrics.borderRight(rnd(clientWidth), look.menuShadows && !look.placedLeft);
}

RGBTriple PaintMenuBackground(MenuCanvas& w, const LevelLook& look, const cMemDC& margins) {
    const RGBTriple face = ThemeFaceColor(look.theme);
    try {
        const double sw = w.ScaleWidth(), sh = w.ScaleHeight();
        const int bottom = look.metrics.borderBottom(rnd(sh), look.menuShadows);
        const int right = BorderRight(look, sw);
        const int c = look.iconColumnWidth;
        w.AboutToDraw(Rect{0, 0, rnd(sw), rnd(sh)});
        w.SetBackColor(levelBack(look));
        Box(w.hDC(), 0, 0, right, bottom, levelBorder(look));
        if (look.highContrast) {
            // No gradient strip and no band: the whole menu is the system's menu colour.
        } else if (look.style == tsMS2003) {
            const int x0 = look.rightToLeft ? right - c : 1;
            platform().StretchBlt(w.hDC(), x0, 2, c, bottom - 3, margins.hdc(), 0, MarginStripRow(look.theme), 24, 3,
                                  rop::SRCCOPY);
        } else if (look.style == tsMSNet) {
            if (!look.rightToLeft)
                FilledBox(w.hDC(), 1, 2, c + 1, bottom - 1, face.color());
            else
                FilledBox(w.hDC(), right - c - 1, 2, right - 1, bottom - 1, face.color());
        }
    } catch (const AutomationError&) {
        // An unknown look leaves what was drawn so far.
    }
    return face;
}

void PaintMenuItems(MenuCanvas& w, const LevelLook& look, const LevelItems& items) {
    try {
        Handle hdc = w.hDC();
        platform().SetBkModeTransparent(hdc);
        const int W = rnd(w.ScaleWidth());
        w.AboutToDraw(Rect{0, 0, W, rnd(w.ScaleHeight())});
        const int c = look.iconColumnWidth, iw = look.imageWidth;
        const int ht = rnd(MeasureTextHeight(hdc, u"Wg"));
        const RowLayout rows = look.rows ? *look.rows : layOutRows(sizingRowsOf(items), look.spacing, rowHeight(ht, look.imageHeight));
        const int d = rows.halfSpacing;
        const int xc = IconColumnCentre(look, W);
        const int xi = IconLeft(look, xc);
        const int xr = xi + iw;

        for (const LevelRow& row : rows.rows) {
            const std::optional<PaintItem> of = itemOfRow(row, items);
            if (!of) continue;
            const PaintItem& item = *of;
            if (!row.separator) {
                const int icon = GetItemIcon(item, look.icons);
                const int wcap = rnd(itemTextWidth(hdc, look, item.caption));
                const RowPlaces at = rowPlaces(look, row, ht, d);
                const int yi = at.yi, yb = at.yb;
                if (item.checked) {
                    const CheckBox box = checkBox(look.metrics, xi, xr, yi, yb, 3);
                    FilledBox(hdc, box.left, box.top, box.right, box.bottom, levelCheckFill(look, false));
                    Box(hdc, box.left, box.top, box.right, box.bottom, levelCheckFrame(look, false));
                }
                if (look.icons.hasImages() && icon != 0)
                    DrawItemIcon(w, look.icons, icon, xi, yi);
                else if (item.checked)
                    DrawCheckGlyph(hdc, xi, xr, yi, yb, item.enabled, levelGlyph(look, false), look.metrics);

                // The row's own rectangle and colour serve the arrow and the hot key even when
                // the caption is empty, so they never land on another item's row.
                bool cut = false;
                const Rect rc = captionRect(w, look, W, wcap, at.yt, ht, item.hotKey, &cut);
                setTextColor(w, item.enabled ? levelItemText(look, item.foreColor) : grayText());
                if (!item.caption.empty())
                    DrawItemText(hdc, item.caption, rc.left, rc.right, rc.top, rc.bottom, captionFormat(look, cut));
                if (item.style == tsSubMenu) DrawSubMenuArrow(w, look, rc, PainterSide::Control);
                if (!item.hotKey.empty()) DrawHotKeyText(w, look, rc, item.hotKey);
            } else {
                const int y = separatorY(look, row, d);
                const Color sep = levelSeparator(look);
                const LookMetrics& m = look.metrics;
                // With shadows the line stops short of the border.
                const int end = m.borderRight(W, look.menuShadows) - (look.menuShadows ? m.separatorShadowGap() : 0);
                for (int k = 0; k < m.separatorLine(); ++k) {
                    if (!look.rightToLeft)
                        HLine(hdc, c + m.separatorInset(), end, y + k, sep);
                    else
                        HLine(hdc, m.separatorInset(), end - c, y + k, sep);
                }
            }
        }
    } catch (const AutomationError&) {
        // An unknown look ends the painting; the items drawn so far stay.
    }
}

bool CaptionIsCut(MenuCanvas& w, const LevelLook& look, const PaintItem& item) {
    if (look.captionEndRoom <= 0 || item.caption.empty()) return false;
    bool cut = false;
    const int W = rnd(w.ScaleWidth());
    captionRect(w, look, W, rnd(itemTextWidth(w.hDC(), look, item.caption)), 0, 0, item.hotKey, &cut);
    return cut;
}

bool itemRowSpans(MenuCanvas& w, const LevelLook& look, const LevelItems& items, const RowLayout& rows,
                  std::vector<RowSpan>& out) {
    out.assign(rows.rows.size(), RowSpan{});
    if (look.icons.imageList) return false;  // a host's image-list control does not tell its icons' size
    const Handle hdc = w.hDC();
    const int ht = rnd(MeasureTextHeight(hdc, u"Wg"));
    const int d = rows.halfSpacing;
    int arrowHeight = -1;  // measured at the first sub-menu row
    for (std::size_t k = 0; k < rows.rows.size(); ++k) {
        const LevelRow& row = rows.rows[k];
        const std::optional<PaintItem> item = itemOfRow(row, items);
        if (!item) continue;
        const int t = row.textTop;
        RowSpan& s = out[k];
        if (row.separator) {
            const int y = separatorY(look, row, d);
            s.top = y;
            s.bottom = y + look.metrics.separatorLine();
            s.places = {y - t, 0, 0, 0};
            continue;
        }
        // The caption and hot key are clipped to the caption's rows.
        const RowPlaces at = rowPlaces(look, row, ht, d);
        s.top = at.yt;
        s.bottom = at.yt + ht;
        s.places = {at.yi - t, at.yt - t, 0, 0};
        auto cover = [&s](int top, int bottom) {
            s.top = std::min(s.top, top);
            s.bottom = std::max(s.bottom, bottom);
        };
        const LookMetrics& m = look.metrics;
        if (item->checked) {
            const CheckBox box = checkBox(m, 0, 0, at.yi, at.yb, 3);
            cover(box.top, box.bottom + 1);
        }
        const int icon = GetItemIcon(*item, look.icons);
        if (look.icons.hasImages() && icon != 0) {
            Rect ir;
            const int h = platform().ImageListGetImageRect(look.icons.hIML, icon - 1, ir) ? ir.height() : look.imageHeight;
            cover(at.yi, at.yi + h);
        } else if (item->checked) {
            const int y = checkGlyphY(at.yi, at.yb, m);
            cover(y + m.scale(-5), y + m.scale(1));
            s.places[3] = y - t;
        }
        if (item->style == tsSubMenu) {
            if (arrowHeight < 0) {
                const Selection arrowFont(hdc, w.ArrowFont());
                arrowHeight = arrowGlyphExtent(hdc, "4").cy;
            }
            const int y = arrowTop(Rect{0, at.yt, 0, at.yt + ht}, arrowHeight);
            cover(y, y + arrowHeight);
            s.places[2] = y - t;
        }
    }
    return true;
}

Rect PaintItemHighlight(MenuCanvas& w, const LevelLook& look, bool mouseHighlight, const HighlightRequest& r) {
    // What this highlight may have drawn over: all of the client area until the band is known.
    Rect band{0, 0, rnd(w.ScaleWidth()), rnd(w.ScaleHeight())};
    const Rect whole = band;
    try {
        Handle hdc = w.hDC();
        platform().SetBkModeTransparent(hdc);
        const double sw = w.ScaleWidth();
        const int W = rnd(sw);
        const int c = look.iconColumnWidth, iw = look.imageWidth, ih = look.imageHeight, s = look.spacing;
        const int ht = rnd(MeasureLineHeight(hdc));
        const int d = look.rows ? look.rows->halfSpacing : halfSpacing(look.spacing);
        const int hrow = look.rows ? look.rows->rowHeight : (ht > ih ? ht : ih);
        const int a = r.bandTop;
        const int t = a + d;
        const int wcap = rnd(itemTextWidth(hdc, look, r.caption));

        // The window knows MenuShadows, so the icon and tick line up with the base image.
        const LookMetrics& m = look.metrics;
        const int xc = IconColumnCentre(look, W);
        const int extra = (look.rightToLeft && look.placedLeft) ? m.shadow() : 0;
        const int x0 = m.highlightLeft();
        const int xh = rnd(sw - m.highlightEnd() - x0 + extra) + x0;
        const int yh = rnd(static_cast<double>(a) + hrow + (s - 1) - 1);
        const int xi = IconLeft(look, xc);
        const int xr = xi + iw;
        const int yi = ih > ht ? t - 1 : rnd(s / 2.0 + a + (ht - ih) / 2.0);
        const int yb = yi + ih;
        const int yt = ht > ih ? t : rnd(s / 2.0 + a + (ih - ht) / 2.0);
        bool cut = false;
        const Rect rc = captionRect(w, look, W, wcap, yt, ht, r.hotKey, &cut);

        // Rows a .. yh hold the box, yi - 2 .. yb + 1 the check cell, the caption rectangle the texts.
        // A platform image list tells its images' height; a host's image-list control does not, so
        // its icons leave the whole client area as the band.
        const int yTick = checkGlyphY(yi, yb, m);  // the tick's corner, as DrawCheckGlyph finds it
        const CheckBox box = checkBox(m, xi, xr, yi, yb, 2);
        int bottom = std::max({yh + 1, box.bottom + 1, rc.bottom, yTick + m.scale(1)});
        bool known = true;
        if (r.icon != 0) {
            Rect ir;
            if (!look.icons.imageList && look.icons.hIML != 0 && platform().ImageListGetImageRect(look.icons.hIML, r.icon - 1, ir))
                bottom = std::max(bottom, yi + ir.height());
            else if (look.icons.imageList)
                known = false;
        }
        if (known) band = Rect{0, std::max(0, std::min({a, box.top, rc.top, yTick + m.scale(-5)})), W, std::min(whole.bottom, bottom)};
        w.AboutToDraw(band);

        if (r.enabled) {
            FilledBox(hdc, x0, a, xh, yh, levelHighlightFill(look));
            if (r.checked) {
                FilledBox(hdc, box.left, box.top, box.right, box.bottom, levelCheckFill(look, true));
                Box(hdc, box.left, box.top, box.right, box.bottom, levelCheckFrame(look, true));
            }
        } else if (!look.rightToLeft) {
            FilledBox(hdc, c + x0, a, xh, yh, w.BackColor());
        } else {
            // The mirror of the left-to-right wipe: it stops one column short of the icon band,
            // which lies left of the border's right side (further left with a right shadow).
            FilledBox(hdc, x0, a, BorderRight(look, sw) - c - x0, yh, w.BackColor());
        }

        if (r.icon != 0)
            DrawItemIcon(w, look.icons, r.icon, xi, yi);
        else if (r.checked)
            DrawCheckGlyph(hdc, xi, xr, yi, yb, r.enabled, levelGlyph(look, true), look.metrics);

        setTextColor(w, r.enabled ? levelHighlightText(look) : grayText());
        if (!r.caption.empty()) DrawItemText(hdc, r.caption, rc.left, rc.right, rc.top, rc.bottom, captionFormat(look, cut));
        if (r.isSubMenu) {
            const Rect ar = DrawSubMenuArrow(w, look, rc, PainterSide::Window);
            if (known)
                band = Rect{0, std::max(0, std::min(band.top, ar.top)), W,
                            std::min(whole.bottom, std::max(band.bottom, ar.bottom))};
        }
        if (!r.hotKey.empty()) DrawHotKeyText(w, look, rc, r.hotKey);

        if (look.style != tsMSIE && !(!r.enabled && mouseHighlight))
            Box(hdc, x0, a, xh, yh, levelHighlightFrame(look));
        w.ShowDrawing(band);
    } catch (const AutomationError&) {
        // An unknown look ends the highlight; what was drawn stays.
        w.ShowDrawing(band);
    }
    return band;
}

}  // namespace vm
