// The menu levels the benchmarks build: caption items with hot keys, the control's default look,
// and a level shown through fShowSubMenu and timed until its first paint.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/level.h"
#include "presentation/mem_dc.h"
#include "presentation/menu_window.h"
#include "presentation/show_level.h"

namespace vm::bench {

// n caption items, each with a mnemonic and a hot key ("Ctrl+O", "Ctrl+Shift+F7", ...).
std::vector<PaintItem> captionItems(int n);
// The text the system menu shows for an item: caption, a tab, the shortcut.
std::u16string systemMenuText(const PaintItem& item);

// Once per thread, with the platform installed: the window the control builds (the interaction
// layer's level), the text path of the platform, and the margin bitmaps.
void prepareLevels();
const cMemDC& marginBitmaps();
// Frees the bitmaps while the platform is still installed.
void releaseLevels();

// The state the control hands fShowSubMenu with its default properties (shadows on).
ShowLevelState levelState();

struct ShownLevel {
    std::shared_ptr<frmMenu> w;
    Handle hwnd = 0;
    double us = 0;        // from the call until the first paint was seen
    bool painted = false;
};
// x, y: screen pixels. Times fShowSubMenu and the message pumping until the level's first paint.
ShownLevel showLevel(const std::vector<PaintItem>& items, int x, int y, int boundMs = 5000);
void closeLevel(ShownLevel& l);

// Where item index (1-based) starts its band, as the level's own hit tests compute it.
int itemBandTop(frmMenu& w, int index);

}  // namespace vm::bench
