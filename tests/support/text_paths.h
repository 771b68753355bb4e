// Levels painted twice, once with the short text path and once with DrawText alone, for every
// look and both directions, with the highlight on every item (by pointer and by keyboard). The
// items cover enabled, disabled and checked captions with and without mnemonics, "&&", hot-key
// texts, a submenu, and captions the short path leaves to DrawText. Shared by the offscreen and
// the Wine suites, so both backends are held to the same pixels.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"
#include "presentation/mem_dc.h"
#include "presentation/menu_window.h"
#include "presentation/show_level.h"
#include "presentation/text.h"
#include "runtime/form.h"

namespace vm::testsupport {

inline std::vector<PaintItem> textPathItems() {
    auto item = [](const char16_t* caption, const char16_t* hotKey, bool enabled, bool checked = false,
                   std::int16_t style = tsMenuCaption) {
        PaintItem it;
        it.caption = caption;
        it.hotKey = hotKey;
        it.enabled = enabled;
        it.checked = checked;
        it.style = style;
        return it;
    };
    PaintItem sep = item(u"", u"", true, false, tsMenuSeperator);
    return {item(u"&Open", u"Ctrl+O", true),          item(u"Save && Close", u"Ctrl+Shift+S", true),
            item(u"&Paste", u"Ctrl+V", false),        item(u"Ruler", u"", true, true),
            item(u"Pr&int preview", u"", false, true), sep,
            item(u"&Recent", u"", true, false, tsSubMenu), item(u"Tab\there", u"F5", true),
            item(u"&Two &marks", u"", true),            item(u"End&", u"Alt+&X", true),
            item(u"Qu&it", u"Alt+F4", true)};
}

// The back buffer after the base image and after each highlight, in that order.
inline std::vector<std::vector<Color>> paintedFrames(Platform& p, ShowLevelState& st, const std::vector<PaintItem>& items) {
    ShowLevelMenu m;
    m.menuIndex = 1;
    m.menuKey = u"M";
    m.items = items;
    float x = 1500, y = 1500;
    ShowLevelResult r = buildLevel(st, m, x, y, 0, 0, 0, u"");
    std::vector<std::vector<Color>> frames;
    if (!r.window) return frames;
    frmMenu& w = *r.window;
    const Rect all{0, 0, w.ScaleWidth(), w.ScaleHeight()};
    frames.emplace_back();
    p.ReadPixels(w.hDC(), all, frames.back());
    for (bool byPointer : {true, false}) {
        w.m_MouseHighlight = byPointer;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].style == tsMenuSeperator) continue;
            w.EraseHighlight();
            w.PaintHighlight(w.look().rows->find(static_cast<std::int16_t>(i + 1))->top, 0, items[i]);
            frames.emplace_back();
            p.ReadPixels(w.hDC(), all, frames.back());
        }
    }
    w.Unload();
    p.ProcessPendingMessages();
    return frames;
}

// "" when both paths give the same pixels everywhere, else where they first differ.
inline std::string textPathDifference(Platform& p, const cMemDC& margins) {
    const std::vector<PaintItem> items = textPathItems();
    for (int style = 0; style < 3; ++style)
        for (int theme = 0; theme < 3; ++theme)
            for (bool rtl : {false, true}) {
                ShowLevelState st;
                st.defaultFont = std::make_shared<Font>();
                st.look.style = style;
                st.look.theme = theme;
                st.look.rightToLeft = rtl;
                st.look.menuShadows = false;  // shadows read the screen, which is not the subject
                st.margins = &margins;
                UseShortTextPath() = true;
                const auto shortPath = paintedFrames(p, st, items);
                UseShortTextPath() = false;
                const auto drawText = paintedFrames(p, st, items);
                UseShortTextPath() = true;
                const std::string look = "style " + std::to_string(style) + " theme " + std::to_string(theme) +
                                         (rtl ? " right to left" : " left to right");
                if (shortPath.empty() || shortPath.size() != drawText.size()) return look + ": no level";
                for (std::size_t f = 0; f < shortPath.size(); ++f)
                    for (std::size_t i = 0; i < shortPath[f].size(); ++i)
                        if (shortPath[f][i] != drawText[f][i])
                            return look + ", frame " + std::to_string(f) + " (0 the base image), pixel " +
                                   std::to_string(i) + " of " + std::to_string(shortPath[f].size());
            }
    return "";
}

}  // namespace vm::testsupport
