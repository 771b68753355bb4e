// What a menu level, the keyboard hook and the host monitor need of the control that owns them.
// The control implements this; a level never holds it: it finds it again on every use through
// the token in the control window's "Velmora30:ObjectPtr" property.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/menu_types.h"
#include "platform/types.h"

namespace vm {

class MenuOwner {
public:
    virtual ~MenuOwner() = default;

    // ---- menu lifetime ----
    virtual void CloseMenus() = 0;
    // X, Y: pixels relative to the parent level's top-left corner. 0 when nothing was shown.
    virtual Handle ShowSubMenuByKey(const std::u16string& key, Handle parent, float x, float y) = 0;
    virtual void UnloadMenuWindow(Handle h) = 0;
    virtual void CloseChildOf(Handle h) = 0;
    virtual void AddOpenMenu(Handle h) = 0;
    virtual void RemoveOpenMenu(Handle h) = 0;
    virtual void RaiseMenuItemEvent(std::int16_t menuIndex, std::int16_t itemIndex, const std::u16string& name,
                                    std::int16_t button, std::int16_t shift, float x, float y, bool closeFirst) = 0;

    // ---- what the host monitor reads ----
    virtual const std::vector<Handle>& OpenMenus() const = 0;  // m_OpenMenus, in order
    virtual Handle LastMenu() const = 0;                        // m_hWndLastMenu

    // ---- tooltips (the control owns the one tooltip window) ----
    // At the cursor, put up for the level forLevel: it goes when that level closes.
    virtual bool showToolTipFor(Handle forLevel, const std::u16string& text) = 0;
    virtual void ClearToolTip() = 0;
    // The tooltip goes when forLevel put it up; a tooltip another level asked for stays.
    virtual void clearToolTipOf(Handle forLevel) = 0;

    // ---- other ----
    virtual float TwipsPerPixelX() const = 0;
    virtual float TwipsPerPixelY() const = 0;
    // The record a level copies when it opens; false when the index names no menu.
    virtual bool copyMenuRecord(std::int16_t menuIndex, tMenuInfo& out) const = 0;
    // The Ctrl hot-key dispatch; true when the key press is consumed.
    virtual bool ProcessHotKey(std::int32_t virtualKey, bool keyUp, bool altDown, bool shiftDown) = 0;
};

// The window property under which the control publishes its token.
inline const std::u16string kControlTokenProperty = u"Velmora30:ObjectPtr";

// Resolves a control token to its owner interface; nullptr for a dead token. The default reads
// tokenTable<MenuOwner>(); the control installs its own when its tokens live in another table.
std::function<MenuOwner*(std::int32_t)>& menuOwnerResolver();
MenuOwner* resolveMenuOwner(std::int32_t token);

// The control behind a control window: the window exists, its property is non-zero and the token
// is live. nullptr otherwise.
MenuOwner* menuOwnerOfWindow(Handle hWndControl);

}  // namespace vm
