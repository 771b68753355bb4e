// What a screen reader is told about an open menu level. The level is a menu popup whose children
// are its visible items in order: each a menu item (a separator role for separators) named by its
// caption without the mnemonic marks, with the hot-key text after a tab as system menus give it,
// the tooltip as description, the mnemonic as keyboard shortcut, and the states unavailable
// (disabled), checked, has-popup (sub-menu) and hot-tracked + focused (the highlighted item);
// locations are the item's rows on the screen. The platform wraps this in the system's object.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace vm {

class MenuLevel;

// The accessibility face of one level. It holds the level weakly: once the level has closed
// every answer is "gone".
class LevelAccessible : public AccessibleSource {
public:
    explicit LevelAccessible(std::weak_ptr<MenuLevel> level) : level_(std::move(level)) {}

    std::int32_t childCount() override;
    bool describe(std::int32_t child, AccessibleInfo& out) override;
    std::int32_t childAt(Point screen) override;
    std::int32_t focusedChild() override;
    // Chooses the item as Enter would.
    bool doDefaultAction(std::int32_t child) override;

private:
    std::shared_ptr<MenuLevel> live() const;
    std::weak_ptr<MenuLevel> level_;
};

// The level's window got its handle: register the face with the platform.
void AttachLevelAccessible(MenuLevel& level);
// The level closes: the face goes first (clients holding it get "gone"), then the end of the
// popup is announced if it was on the screen, on the control's window (the level's own is about
// to go).
void DetachLevelAccessible(MenuLevel& level);
// The highlight has been painted on item (by pointer or key): announce the focus, once per move.
void announceLevelFocus(MenuLevel& level, std::int16_t item);

// The caption as a screen reader should say it: single '&' marks dropped, "&&" read as '&'.
std::u16string CaptionWithoutMnemonic(const std::u16string& caption);

}  // namespace vm
