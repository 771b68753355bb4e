// The sample menu the demo and the gallery show: icons from an image list made from a generated
// bitmap, a checked item with and without an icon, a disabled item, separators, hot-key texts and
// a sub-menu item whose child is opened by the pointer, which then highlights an item in it.
#pragma once

#include <string>

#include "control/velmora30.h"
#include "platform/driver.h"

namespace vm::demo {

// Five 16 x 16 icons (page, folder, disk, printer, toolbar) in one image list.
Handle makeSampleImageList(Platform& p);

// Menus "File" (the top level) and "Recent" (its child) on the control.
void defineSampleMenu(Velmora30& c);

struct SampleShot {
    Handle top = 0, child = 0;
    Rect bounds;  // both levels with their shadows, screen pixels
    bool ok() const { return top != 0 && child != 0; }
};

// Pops the File menu up at screen pixel (x, y), opens Recent with the pointer and highlights its
// second item; waits (bounded) until both levels have painted.
SampleShot showSample(Velmora30& c, Platform& p, InputDriver& input, int x, int y);

// The names the gallery files use.
const char* styleName(int style);  // tsMS2003, tsMSNet, tsMSIE
const char* themeName(int theme);  // XPBlue, XPSilver, XPOlive

// A window that fills the screen behind everything with a pattern, so that the menu shadows have
// something to darken (the offscreen desktop has a pattern of its own).
Handle makePatternBackdrop(Platform& p);

}  // namespace vm::demo
