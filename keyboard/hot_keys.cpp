#include "keyboard/hot_keys.h"

#include <algorithm>
#include <string>

#include "model/control_error.h"
#include "platform/platform.h"
#include "runtime/automation.h"

namespace vm {

namespace {

struct LayoutCache {
    std::vector<std::uintptr_t> layouts;
};

LayoutCache& layoutCache() {
    thread_local LayoutCache cache;
    return cache;
}

// Low byte of a VkKeyScanExA answer; 255 (the -1 answer) means the layout has no such key.
int keyOf(char c, std::uintptr_t layout) { return platform().VkKeyScanExA(c, layout) & 0xFF; }

// The low word of a layout handle is its language. Both sides are compared as unsigned 16-bit
// values, so a negative languageId still matches.
bool sameLanguage(std::uintptr_t layout, std::int16_t languageId) {
    return static_cast<std::uint16_t>(layout & 0xFFFF) == static_cast<std::uint16_t>(languageId);
}

// Upper case as the ANSI page knows it: ASCII letters and the Latin-1 letters with a capital.
char16_t upper(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 32);
    // 0xE9 becomes 0xC9. 0xF7 is the division sign and 0xFF has its capital outside Latin-1, so
    // both stay as they are.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
    return c;
}

// The byte of a character in the ANSI page; 6 "Overflow" when the page has none for it.
unsigned char ansiCode(char16_t ch) {
    const std::string a = toAnsi(std::u16string(1, ch));
    // A "?" counts as the conversion's substitute unless the character itself was "?".
    if (a.size() != 1 || (a[0] == '?' && ch != u'?')) raiseOverflow();
    return static_cast<unsigned char>(a[0]);
}

// Tries the default layout, then the cached ones in order; VirtualKeyFromChar fills the cache
// before it calls this.
std::int16_t fromAnyLayout(char c, std::uintptr_t defaultLayout) {
    int r = keyOf(c, defaultLayout);
    if (r != 255 && r != 0) return static_cast<std::int16_t>(r);
    for (std::uintptr_t l : layoutCache().layouts) {
        r = keyOf(c, l);
        if (r != 255 && r != 0) return static_cast<std::int16_t>(r);
    }
    return 0;
}

std::size_t find(const std::u16string& s, std::u16string_view what) { return s.find(what); }
bool contains(const std::u16string& s, std::u16string_view what) { return s.find(what) != std::u16string::npos; }

// The multi-character default key names and their codes (single characters map through the layout).
struct NamedKey {
    std::u16string name;
    std::int16_t code;
};

const std::vector<NamedKey>& defaultNames() {
    static const std::vector<NamedKey> names = [] {
        std::vector<NamedKey> v = {
            {u"LButton", 1},  {u"RButton", 2},  {u"Cancel", 3},    {u"MButton", 4},   {u"Back", 8},
            {u"Tab", 9},      {u"Clear", 12},   {u"Enter", 13},    {u"Shift", 16},    {u"Ctrl", 17},
            {u"Menu", 18},    {u"Pause", 19},   {u"CapsLock", 20}, {u"Esc", 27},      {u"Space", 32},
            {u"PageUp", 33},  {u"PageDn", 34},  {u"End", 35},      {u"Home", 36},     {u"Left", 37},
            {u"Up", 38},      {u"Right", 39},   {u"Dn", 40},       {u"Select", 41},   {u"Print", 42},
            {u"Execute", 43}, {u"SShot", 44},   {u"Ins", 45},      {u"Del", 46},      {u"Help", 47},
            {u"Win", 91},     {u"Separator", 108}, {u"NumLock", 144}, {u"ScrollLock", 145},
            {u"*", 106},      {u"+", 107},      {u"-", 109},       {u".", 110},       {u"/", 111},
        };
        for (int d = 0; d <= 9; ++d) {
            v.push_back({std::u16string(1, char16_t(u'0' + d)), static_cast<std::int16_t>(48 + d)});
            v.push_back({u"N" + std::u16string(1, char16_t(u'0' + d)), static_cast<std::int16_t>(96 + d)});
        }
        for (int c = 0; c < 26; ++c) v.push_back({std::u16string(1, char16_t(u'A' + c)), static_cast<std::int16_t>(65 + c)});
        for (int f = 1; f <= 16; ++f) {
            std::u16string n = u"F";
            for (char ch : std::to_string(f)) n += char16_t(ch);
            v.push_back({n, static_cast<std::int16_t>(111 + f)});
        }
        return v;
    }();
    return names;
}

// The key a one-character text after "+" or "&" names (upper-cased first).
std::int16_t keyOfCharacter(char16_t c) { return VirtualKeyFromChar(std::u16string(1, upper(c)), kUsEnglishLanguage); }

std::u16string asText(std::int16_t vk) {
    if (vk == 0) return {};
    return fromAnsi(std::string(1, static_cast<char>(vk & 0xFF)));
}

}  // namespace

std::int16_t VirtualKeyFromChar(const std::u16string& Text, std::int16_t LanguageId) {
    if (Text.size() != 1) return 0;
    const unsigned char c = ansiCode(Text[0]);
    // Letters give their capital's code; the punctuation between the two ranges ("[" .. "`") maps
    // through the layout like any other character, not to the codes 91..96 it happens to share.
    if ((c >= 65 && c <= 90) || (c >= 97 && c <= 122)) return ansiCode(upper(Text[0]));
    const char ch = static_cast<char>(c);

    std::uintptr_t defaultLayout = 0;
    platform().GetDefaultInputLang(defaultLayout);
    if (sameLanguage(defaultLayout, LanguageId)) {
        const int r = keyOf(ch, defaultLayout);
        return r == 255 ? 0 : static_cast<std::int16_t>(r);
    }
    LayoutCache& cache = layoutCache();
    if (cache.layouts.empty()) cache.layouts = platform().GetKeyboardLayoutList();
    for (std::uintptr_t l : cache.layouts) {
        if (!sameLanguage(l, LanguageId)) continue;
        const int r = keyOf(ch, l);
        return r == 255 ? 0 : static_cast<std::int16_t>(r);
    }
    return fromAnyLayout(ch, defaultLayout);
}

void resetKeyboardLayoutCache() { layoutCache().layouts.clear(); }

std::int16_t DefaultKeyNameCode(const std::u16string& name) {
    for (const NamedKey& k : defaultNames())
        if (k.name == name) return k.code;
    return 0;
}

std::int16_t KeyNameCode(const std::u16string& name) {
    // The names the host sees and may have renamed come first; the default names still count.
    const KeyNameTable& table = KeyNames();
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        const std::int32_t code = table.lowerBound + static_cast<std::int32_t>(i);
        if (code >= 1 && code <= 254 && table.names[i] == name) return static_cast<std::int16_t>(code);
    }
    return DefaultKeyNameCode(name);
}

std::int16_t MnemonicVirtualKey(const std::u16string& Caption) {
    try {
        const std::size_t p = find(Caption, u"&");
        const std::size_t q = find(Caption, u"&&");
        // Only the first ampersand is looked at: "&File" gives 70, while a caption without one,
        // with that one doubled or with nothing after it gives 0.
        if (p == std::u16string::npos || p == q || p + 1 >= Caption.size()) return 0;
        return keyOfCharacter(Caption[p + 1]);
    } catch (const AutomationError&) {
        return 0;
    }
}

std::u16string MnemonicKey(const std::u16string& Caption) { return asText(MnemonicVirtualKey(Caption)); }

ParsedHotKey ParseHotKey(const std::u16string& HotKey) {
    ParsedHotKey r;
    try {
        if (!contains(HotKey, u"+") || !contains(HotKey, u"Ctrl")) return r;
        r.namesAlt = contains(HotKey, u"Alt");
        r.namesShift = contains(HotKey, u"Shift");
        const std::size_t p = HotKey.rfind(u'+');
        if (p + 1 >= HotKey.size()) return r;
        const std::u16string rest = HotKey.substr(p + 1);
        r.vk = rest.size() == 1 ? keyOfCharacter(rest[0]) : KeyNameCode(rest);
    } catch (const AutomationError&) {
        r.vk = 0;
    }
    return r;
}

std::int16_t HotKeyVirtualKey(const std::u16string& HotKey, bool AltDown, bool ShiftDown) {
    const ParsedHotKey k = ParseHotKey(HotKey);
    return k.accepts(AltDown, ShiftDown) ? k.vk : 0;
}

std::u16string HotKeyChar(const std::u16string& HotKey, bool AltDown, bool ShiftDown) {
    return asText(HotKeyVirtualKey(HotKey, AltDown, ShiftDown));
}

HotKeyMatch FindHotKeyPlain(const MenuStore& store, std::int32_t vk, bool altDown, bool shiftDown) {
    // HotKeyVirtualKey returns 0 for a text without a usable key or with modifiers that do not
    // fit, so a search for 0 would match such an item.
    if (vk <= 0) return {};
    const std::int16_t menus = store.MenuCount();
    for (std::int16_t m = 1; m <= menus; ++m) {
        const tMenuInfo& menu = store.MenuRecord(m);
        for (std::int16_t i = 1; i <= menu.cMMenuItemsCount; ++i) {
            const std::u16string& hk = menu.cMMenuItems[static_cast<std::size_t>(i)].cMIHotKey;
            if (hk.empty()) continue;
            if (HotKeyVirtualKey(hk, altDown, shiftDown) == vk) return {m, i};
        }
    }
    return {};
}

void HotKeyIndex::build(const MenuStore& store) {
    // Old entries are cleared first, or removed hot keys would still be found.
    for (Slot& s : slots_) std::fill(std::begin(s.first), std::end(s.first), 0);
    const std::int16_t menus = store.MenuCount();
    for (std::int16_t m = 1; m <= menus; ++m) {
        const tMenuInfo& menu = store.MenuRecord(m);
        for (std::int16_t i = 1; i <= menu.cMMenuItemsCount; ++i) {
            const std::u16string& hk = menu.cMMenuItems[static_cast<std::size_t>(i)].cMIHotKey;
            if (hk.empty()) continue;
            const ParsedHotKey k = ParseHotKey(hk);
            if (k.vk <= 0 || k.vk > 255) continue;
            // Each key has four entries, one per combination of named modifiers: "Ctrl+Shift+S"
            // goes to slot 83, entry 1, and adding Alt makes it entry 3.
            std::int32_t& first = slots_[static_cast<std::size_t>(k.vk)].first[(k.namesAlt ? 2 : 0) + (k.namesShift ? 1 : 0)];
            // The menu sits in the high word and the item in the low one: menu 2, item 3 is
            // 131075. 0 can mark an empty entry because both counts start at 1, and the first item
            // stored wins over later duplicates.
            if (first == 0) first = (static_cast<std::int32_t>(m) << 16) | i;
        }
    }
}

HotKeyMatch HotKeyIndex::find(const MenuStore& store, std::uint64_t revision, std::int32_t vk, bool altDown,
                              bool shiftDown) {
    // Renaming keys changes what the texts name, though the store stays the same.
    const KeyNameTable& names = KeyNames();
    if (!built_ || revision != revision_ || names.lowerBound != keyNames_.lowerBound || names.names != keyNames_.names) {
        build(store);
        revision_ = revision;
        keyNames_ = names;
        built_ = true;
    }
    if (vk <= 0 || vk > 255) return {};
    const Slot& s = slots_[static_cast<std::size_t>(vk)];
    std::int32_t best = 0;
    for (int c = 0; c < 4; ++c) {
        const bool namesAlt = (c & 2) != 0, namesShift = (c & 1) != 0;
        if ((altDown && !namesAlt) || (shiftDown && !namesShift)) continue;
        if (s.first[c] != 0 && (best == 0 || s.first[c] < best)) best = s.first[c];
    }
    if (best == 0) return {};
    return {static_cast<std::int16_t>(best >> 16), static_cast<std::int16_t>(best & 0xFFFF)};
}

bool ProcessHotKey(const HotKeyContext& ctx, std::int32_t VirtualKey, bool KeyUp, bool AltDown, bool ShiftDown) {
    if (KeyUp) return false;
    if (!ctx.hostActive || !ctx.enabled || !ctx.store) return false;
    if (VirtualKey == 27) return true;
    if (VirtualKey == 13 || VirtualKey == 17 || (VirtualKey >= 37 && VirtualKey <= 40)) return false;
    bool result = false;
    // An error in the store or the host's click handler ends the step; the answer is what had
    // been decided. Anything else goes on to the hook procedure, which stops it.
    TrapErrors([&] {
        const HotKeyMatch m = ctx.index ? ctx.index->find(*ctx.store, ctx.revision, VirtualKey, AltDown, ShiftDown)
                                        : FindHotKeyPlain(*ctx.store, VirtualKey, AltDown, ShiftDown);
        if (!m) return;
        result = true;
        const tMenuItemInfo& it = ctx.store->ItemRecord(m.menu, m.item);
        if (it.cMIVisible != VFalse && it.cMIEnabled != VFalse && ctx.raiseClick) ctx.raiseClick(m.menu, m.item);
    });
    return result;
}

}  // namespace vm
