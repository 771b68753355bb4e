// Hot keys and mnemonics: texts such as "Ctrl+S" and captions such as "&File" resolved to
// virtual-key codes, and the Ctrl hot-key dispatch over the control's live menu store.
//
// Matching compares virtual-key codes: the pressed key matches a hot key or a mnemonic only when
// it is that key (Ctrl+F1 is not Ctrl+P, F5 is not F). A single character after the last "+" of a
// hot key, and a mnemonic letter, map through VirtualKeyFromChar; a longer text after the last
// "+" must be a name of the current key-name table or one of the default key names ("F5", "Del",
// "PageDn", "N4", ...) and maps to its code; any other text names no key and never matches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keyboard/key_names.h"
#include "model/menu_store.h"

namespace vm {

constexpr std::int16_t kUsEnglishLanguage = 1033;

// A virtual-key code 1..254 for a one-character text, 0 for none. A character outside the ANSI
// code page raises 6 "Overflow". The installed layouts are read once per thread and kept.
std::int16_t VirtualKeyFromChar(const std::u16string& Text, std::int16_t LanguageId);
// Forgets the thread's layout list (for a test that replaced its desktop).
void resetKeyboardLayoutCache();

// The code of a default key name ("F5" -> 116, "PageDn" -> 34); 0 when the text is no default
// name. Exact, case-sensitive comparison.
std::int16_t DefaultKeyNameCode(const std::u16string& name);

// The code of a key name: a name of the thread's current key-name table (which a host may have
// renamed), else a default name; 0 for neither.
std::int16_t KeyNameCode(const std::u16string& name);

// The virtual key of a caption's mnemonic, 0 when it has none. Never raises.
std::int16_t MnemonicVirtualKey(const std::u16string& Caption);
// The same as a one-character text of that code; empty when there is no mnemonic.
std::u16string MnemonicKey(const std::u16string& Caption);

// A hot-key text taken apart once: the key it names and the modifiers it names.
struct ParsedHotKey {
    std::int16_t vk = 0;  // 0: the text can never match
    bool namesAlt = false, namesShift = false;
    bool accepts(bool altDown, bool shiftDown) const {
        return vk != 0 && (!altDown || namesAlt) && (!shiftDown || namesShift);
    }
};
ParsedHotKey ParseHotKey(const std::u16string& HotKey);  // never raises

// The virtual key the hot key needs with these modifiers held, 0 when it cannot match.
std::int16_t HotKeyVirtualKey(const std::u16string& HotKey, bool AltDown, bool ShiftDown);
// The same as a one-character text of that code; empty when it cannot match.
std::u16string HotKeyChar(const std::u16string& HotKey, bool AltDown, bool ShiftDown);

struct HotKeyMatch {
    std::int16_t menu = 0, item = 0;  // 0, 0: no match
    explicit operator bool() const { return menu != 0; }
    bool operator==(const HotKeyMatch&) const = default;
};

// The walk over every item of every menu in position order, parsing each hot-key text again.
HotKeyMatch FindHotKeyPlain(const MenuStore& store, std::int32_t vk, bool altDown, bool shiftDown);

// The same answer from an index: per key code and named-modifier combination, the first item in
// position order. A press costs a few lookups whatever the number of items. The index is built on
// the first press after the store changed: the caller passes the store's revision (any value that
// changes whenever the store does), or calls invalidate().
class HotKeyIndex {
public:
    HotKeyMatch find(const MenuStore& store, std::uint64_t revision, std::int32_t vk, bool altDown, bool shiftDown);
    void invalidate() { built_ = false; }
    bool built() const { return built_; }

private:
    struct Slot {
        std::int32_t first[4] = {0, 0, 0, 0};  // by namesAlt * 2 + namesShift; menu << 16 | item, 0 = none
    };
    void build(const MenuStore& store);
    std::vector<Slot> slots_ = std::vector<Slot>(256);
    std::uint64_t revision_ = 0;
    KeyNameTable keyNames_;  // the key names the index was built with
    bool built_ = false;
};

// What the Ctrl hot-key dispatch needs of its control.
struct HotKeyContext {
    const MenuStore* store = nullptr;
    bool hostActive = false;  // IsHostActive
    bool enabled = true;      // the control's Enabled
    HotKeyIndex* index = nullptr;  // null: the plain walk
    std::uint64_t revision = 0;
    std::function<void(std::int16_t menu, std::int16_t item)> raiseClick;  // MenuItemClick
};

// True when the key press is consumed: Esc, or a matching hot key (raised only for a visible and
// enabled item; a hidden or disabled match is still consumed). Errors end it with the result it
// had reached.
bool ProcessHotKey(const HotKeyContext& ctx, std::int32_t VirtualKey, bool KeyUp, bool AltDown, bool ShiftDown);

}  // namespace vm
