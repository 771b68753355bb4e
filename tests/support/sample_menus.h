// The sample menus the control suites share, natively and under Wine.
#pragma once

#include "control/velmora30.h"

namespace vm::test {

// "File" (menu 1): New, Open (Ctrl+O, tip), separator, Recent (submenu -> "Recent"), Exit.
// "Recent" (menu 2): One, Two (disabled). "Edit" (menu 3): Cut, Save as Ctrl+S.
inline void sampleMenus(Velmora30& c) {
    auto menus = c.Menus();
    auto file = menus->Add(u"File")->MenuItems();
    file->Add(tsMenuCaption, u"&New", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"new");
    file->Add(tsMenuCaption, u"&Open", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"open", 0, Variant(), u"",
              u"Opens a file", u"Ctrl+O");
    file->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep");
    file->Add(tsSubMenu, u"&Recent", VFalse, VTrue, -1, -1, -1, VFalse, u"Recent", u"recent");
    file->Add(tsMenuCaption, u"E&xit", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"exit");
    auto recent = menus->Add(u"Recent")->MenuItems();
    recent->Add(tsMenuCaption, u"One", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"one");
    recent->Add(tsMenuCaption, u"Two", VFalse, VFalse, -1, -1, -1, VFalse, u"", u"two");
    auto edit = menus->Add(u"Edit")->MenuItems();
    edit->Add(tsMenuCaption, u"Cu&t", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"cut");
    edit->Add(tsMenuCaption, u"&Save", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"save", 0, Variant(), u"", u"",
              u"Ctrl+S");
}

}  // namespace vm::test
