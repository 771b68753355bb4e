/*
 * Turns a level's look into the colours its painters use. Each choice tests highContrast first, so
 * the palette lookup, which can raise for an unknown look, is not evaluated in that mode. No state
 * is kept between calls.
 */
#include "presentation/level_colours.h"

#include "presentation/palette.h"

namespace vm {

namespace {

Color sys(int index) { return platform().GetSysColor(index); }

}  // namespace

Color levelBack(const LevelLook& look) {
    return look.highContrast ? sys(COLOR_MENU) : MenuBackColor(look.style, look.theme).color();
}

Color levelBorder(const LevelLook& look) {
    return look.highContrast ? sys(COLOR_MENUTEXT) : MenuBorderColor(look.style, look.theme).color();
}

Color levelSeparator(const LevelLook& look) {
    return look.highContrast ? sys(COLOR_GRAYTEXT) : SeparatorColor(look.style, look.theme).color();
}

// The highlighted flag matters only in high contrast; the palette's box looks the same in both
// states. Fill and frame must switch together, or the frame could vanish into its fill.
Color levelCheckFill(const LevelLook& look, bool highlighted) {
    if (look.highContrast) return sys(highlighted ? COLOR_HIGHLIGHT : COLOR_MENU);
    return CheckFillColor(look.style, look.theme).color();
}

Color levelCheckFrame(const LevelLook& look, bool highlighted) {
    if (look.highContrast) return sys(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    return CheckFrameColor(look.style, look.theme).color();
}

Color levelHighlightFill(const LevelLook& look) {
    return look.highContrast ? sys(COLOR_HIGHLIGHT) : HighlightFillColor(look.style, look.theme).color();
}

// In high contrast this equals levelHighlightFill, so the frame merges with the band; otherwise it
// shares the check box's frame colour.
Color levelHighlightFrame(const LevelLook& look) {
    return look.highContrast ? sys(COLOR_HIGHLIGHT) : CheckFrameColor(look.style, look.theme).color();
}

Color levelItemText(const LevelLook& look, OleColor foreColor) {
    return look.highContrast ? sys(COLOR_MENUTEXT) : resolveOleColor(foreColor);
}

// The item's own foreColor plays no part here: white for tsMSIE outside XPSilver, black for the
// rest.
Color levelHighlightText(const LevelLook& look) {
    if (look.highContrast) return sys(COLOR_HIGHLIGHTTEXT);
    return look.style == tsMSIE && look.theme != XPSilver ? rgb(255, 255, 255) : rgb(0, 0, 0);
}

Color levelGlyph(const LevelLook& look, bool highlighted) {
    if (look.highContrast) return sys(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    return rgb(0, 0, 0);
}

}  // namespace vm
