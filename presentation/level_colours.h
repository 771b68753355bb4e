// The colours a level is painted with. Normally each is the palette's entry for the level's look
// (raising, as the palette does, for an unknown look). When the user has turned high contrast on,
// every one is the system's (menu, menu text, highlight, highlight text, grey text) and the
// palette is not asked: a user who chose those colours gets them, as from the system menu.
#pragma once

#include "presentation/level.h"
#include "runtime/ole_color.h"

namespace vm {

Color levelBack(const LevelLook& look);
Color levelBorder(const LevelLook& look);
Color levelSeparator(const LevelLook& look);
// The box behind a checked item's icon cell, on the base image or on the highlight.
Color levelCheckFill(const LevelLook& look, bool highlighted);
Color levelCheckFrame(const LevelLook& look, bool highlighted);
Color levelHighlightFill(const LevelLook& look);
Color levelHighlightFrame(const LevelLook& look);
// An enabled item's caption, hot key, arrow and tick; foreColor is the item's own colour.
Color levelItemText(const LevelLook& look, OleColor foreColor);
Color levelHighlightText(const LevelLook& look);
// The check mark and the scroll arrows, drawn black on the palette's looks.
Color levelGlyph(const LevelLook& look, bool highlighted);

}  // namespace vm
