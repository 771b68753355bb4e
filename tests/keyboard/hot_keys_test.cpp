// Hot-key texts, mnemonics and the virtual keys of typed characters, on the offscreen desktop's
// keyboard layouts; the Ctrl dispatch over a small store, by the plain walk and by the index.
#include <gtest/gtest.h>

#include <random>

#include "keyboard/hot_keys.h"
#include "keyboard/key_names.h"
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/automation.h"

namespace vm {
namespace {

class HotKeys : public ::testing::Test {
protected:
    void SetUp() override {
        // The platform comes first, because layouts are read through it.
        setPlatform(&desk);
        resetKeyboardLayoutCache();
    }
    void TearDown() override {
        // The layout list is cached per thread and would outlive the test, carrying one desktop's
        // layouts into the next. The platform pointer is cleared here too, before desk is
        // destroyed.
        resetKeyboardLayoutCache();
        setPlatform(nullptr);
    }
    OffscreenPlatform desk;
};

TEST_F(HotKeys, VirtualKeyFromCharOnTheUsLayout) {
    struct Case { std::u16string text; int vk; } cases[] = {
        {u"a", 65}, {u"A", 65}, {u"z", 90}, {u"[", 219}, {u"\\", 220}, {u"]", 221}, {u"^", 54}, {u"_", 189}, {u"`", 192}, {u",", 188}, {u"<", 188}, {u"1", 49},
        {u"!", 49}, {u" ", 32}, {u"", 0}, {u"ab", 0}, {u"\u00e9", 0}};
    for (const Case& k : cases) EXPECT_EQ(VirtualKeyFromChar(k.text, kUsEnglishLanguage), k.vk) << narrow(k.text);
}

TEST_F(HotKeys, CharacterOutsideTheAnsiPageOverflows) {
    // Unlike U+00E9, which simply finds no key, a character that the ANSI page cannot hold raises
    // error 6. Callers that take any text have to handle that.
    try {
        VirtualKeyFromChar(u"\u4e00", kUsEnglishLanguage);
        FAIL() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number, 6);
    }
}

TEST_F(HotKeys, OtherDefaultLanguageUsesTheCachedLayoutList) {
    const std::uintptr_t german = 0x04070407;
    // This layout has no entry for ';', so a result of 0xBA can only have come from the US layout.
    desk.addKeyboardLayout(german, {{',', 0xBC}, {'\xe9', -1}});
    desk.setDefaultInputLang(german);
    desk.setKeyboardLayouts({german, 0x04090409});
    EXPECT_EQ(VirtualKeyFromChar(u";", kUsEnglishLanguage), 0xBA);  // from the US layout in the list
    // The list is read once per thread: a layout removed later is still used.
    desk.setKeyboardLayouts({german});
    EXPECT_EQ(VirtualKeyFromChar(u";", kUsEnglishLanguage), 0xBA);
    // Only this reset makes the next lookup read the shortened list.
    resetKeyboardLayoutCache();
    // No US layout installed: the default layout first, then every layout; none types ';'.
    EXPECT_EQ(VirtualKeyFromChar(u";", kUsEnglishLanguage), 0);
    EXPECT_EQ(VirtualKeyFromChar(u",", kUsEnglishLanguage), 0xBC);
}

TEST_F(HotKeys, Mnemonics) {
    // "&&" is a literal ampersand and names no key. The search does not go on to a later mnemonic
    // either, so "Fish && &Chips" gives 0 and not 67 for C. The last row shows that the overflow
    // error for U+4E00 does not get out of the mnemonic lookup; it ends as 0.
    struct Case { std::u16string caption; int vk; } cases[] = {
        {u"&File", 70}, {u"E&xit", 88}, {u"e&xit", 88}, {u"Save && Exit", 0}, {u"Ends&", 0},
        {u"Fish && &Chips", 0}, {u"No mnemonic", 0}, {u"&1st", 49}, {u"&\u4e00", 0}};
    for (const Case& k : cases) {
        EXPECT_EQ(MnemonicVirtualKey(k.caption), k.vk) << narrow(k.caption);
        // The character and the key code must agree on whether there is a mnemonic: one is empty
        // exactly when the other is 0.
        EXPECT_EQ(MnemonicKey(k.caption).empty(), k.vk == 0) << narrow(k.caption);
    }
}

TEST_F(HotKeys, HotKeyTextsResolveToKeyCodes) {
    struct Case { std::u16string text; bool alt, shift; int vk; } cases[] = {
        {u"Ctrl+S", false, false, 83},
        {u"Ctrl+s", false, false, 83},       // the key character is upper-cased
        {u"ctrl+s", false, false, 0},        // "Ctrl" spelled exactly
        {u"F5", false, false, 0},            // no Ctrl
        {u"Alt+X", true, false, 0},
        {u"Ctrl+S", false, true, 0},         // Shift held but not named
        {u"Ctrl+Shift+S", false, false, 83}, // named but not held
        {u"Ctrl+Shift+S", false, true, 83},
        {u"Ctrl+S", true, false, 0},
        {u"Alt+Ctrl+S", true, false, 83},
        {u"Ctrl+", false, false, 0},
        {u"Ctrl+F5", false, false, 116},     // a key name, not its first letter
        {u"Ctrl+F1", false, false, 112},
        {u"Ctrl+F16", false, false, 127},
        {u"Ctrl+Del", false, false, 46},
        {u"Ctrl+Ins", false, false, 45},
        {u"Ctrl+Home", false, false, 36},
        {u"Ctrl+End", false, false, 35},
        {u"Ctrl+PageUp", false, false, 33},
        {u"Ctrl+PageDn", false, false, 34},
        {u"Ctrl+Space", false, false, 32},
        {u"Ctrl+Tab", false, false, 9},
        {u"Ctrl+N4", false, false, 100},
        {u"Ctrl+f5", false, false, 0},       // names compare exactly
        {u"Ctrl+Foo", false, false, 0},      // names no key
        {u"Ctrl+,", false, false, 188},
        {u"Ctrl++", false, false, 0},
        {u"Ctrl+[", false, false, 219},      // punctuation maps through the layout, never to 91..96
        {u"Ctrl+]", false, false, 221},
        {u"Ctrl+`", false, false, 192},
        {u"Ctrl+\\", false, false, 220},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(HotKeyVirtualKey(k.text, k.alt, k.shift), k.vk) << narrow(k.text) << k.alt << k.shift;
        EXPECT_EQ(HotKeyChar(k.text, k.alt, k.shift).empty(), k.vk == 0) << narrow(k.text);
    }
}

// A host that renamed keys (the key-name table) and builds its hot-key texts from the table gets
// hot keys that fire, by the plain walk and by the index; the default names still count.
TEST_F(HotKeys, HotKeyTextsFollowTheHostsKeyNames) {
    EnsureKeyNames();
    LetHotKeyConstant(116, u"Fuenf");
    LetHotKeyConstant(46, u"Entf");
    struct Case { std::u16string text; int vk; } cases[] = {
        {u"Ctrl+Fuenf", 116}, {u"Ctrl+Entf", 46}, {u"Ctrl+F5", 116}, {u"Ctrl+Del", 46}, {u"Ctrl+fuenf", 0}};
    for (const Case& k : cases) EXPECT_EQ(HotKeyVirtualKey(k.text, false, false), k.vk) << narrow(k.text);

    MenuStore s;
    const std::int16_t m = s.AddMenu(0, u"M", VFalse);
    s.AddMenuItem(m, u"i", u"x", VFalse, VTrue, -1, -1, -1, 0, Variant(), 0, u"", u"", u"", u"Ctrl+Sechs", VFalse, 0);
    HotKeyIndex index;
    EXPECT_FALSE(index.find(s, 1, 117, false, false));  // no key is called that yet
    LetHotKeyConstant(117, u"Sechs");                   // the store is unchanged
    EXPECT_EQ(index.find(s, 1, 117, false, false), (HotKeyMatch{1, 1}));
    EXPECT_EQ(FindHotKeyPlain(s, 117, false, false), (HotKeyMatch{1, 1}));
    KeyNamesReady() = false;
    KeyNames() = KeyNameTable();
}

// A store of menus "M1".."Mn" with the given hot keys (visible and enabled unless changed).
struct StoreBuilder {
    MenuStore s;
    // The number is taken from the count before the menu is added, so the first one is "M1", in
    // line with the 1-based indexes the tests use.
    std::int16_t menu() { return s.AddMenu(0, u"M" + u16(std::to_string(s.MenuCount() + 1)), VFalse); }
    std::int16_t item(std::int16_t m, const std::u16string& hotKey, bool enabled = true) {
        return s.AddMenuItem(m, u"i" + u16(std::to_string(s.MenuItemCount(m) + 1)), u"x", VFalse, toVBool(enabled), -1,
                             -1, -1, 0, Variant(), 0, u"", u"", u"", hotKey, VFalse, 0);
    }
};

TEST_F(HotKeys, IndexAnswersLikeThePlainWalk) {
    static const char16_t* texts[] = {u"Ctrl+S", u"Ctrl+Shift+S", u"Alt+Ctrl+S", u"Ctrl+Alt+Shift+S", u"Ctrl+F5",
                                      u"Ctrl+Del", u"F5", u"", u"ctrl+q", u"Ctrl+Q", u"Ctrl+Shift+Q", u"Ctrl+1",
                                      u"Ctrl+N1", u"Ctrl+Foo", u"Ctrl+,", u"Shift+Ctrl+F5"};
    // The seed is fixed, and the standard defines this generator's output, so every run builds the
    // same store.
    std::mt19937 rng(7);
    StoreBuilder b;
    for (int m = 0; m < 12; ++m) {
        auto mi = b.menu();
        // 12 menus of 9 items make 108 items from 16 texts, so duplicates are certain and the
        // index must pick the same first match as the walk.
        for (int i = 0; i < 9; ++i) b.item(mi, texts[rng() % std::size(texts)]);
    }
    HotKeyIndex index;
    // Runs one past the byte range on purpose of coverage: 257 codes times 4 modifier states, with
    // the revision held at 1 throughout because the store does not change.
    for (int vk = 0; vk <= 256; ++vk)
        for (int mods = 0; mods < 4; ++mods) {
            const bool alt = mods & 2, shift = mods & 1;
            EXPECT_EQ(index.find(b.s, 1, vk, alt, shift), FindHotKeyPlain(b.s, vk, alt, shift)) << vk << " " << mods;
        }
    // A change of the store with a new revision is seen on the next press.
    b.s.ItemRecord(1, 1).cMIHotKey = u"Ctrl+K";
    // The record was written directly, so the new revision number is what tells the index to look
    // again. No text in the list uses K (75), which makes item 1 of menu 1 the only match.
    EXPECT_EQ(index.find(b.s, 2, 75, false, false), (HotKeyMatch{1, 1}));
    b.s.RemoveMenu(1);
    // Removing menu 1 takes away the only Ctrl+K, so a stale index would still answer {1, 1} here.
    EXPECT_EQ(index.find(b.s, 3, 75, false, false), FindHotKeyPlain(b.s, 75, false, false));
}

class Dispatch : public HotKeys {
protected:
    void SetUp() override {
        // The base class sets the platform, which has to be in place before anything looks up a
        // key.
        HotKeys::SetUp();
        auto m1 = b.menu();
        // An item without a hot key comes first, so a match has to report its real position:
        // Ctrl+S is item 2, not 1.
        b.item(m1, u"");
        b.item(m1, u"Ctrl+S");          // 1,2
        b.item(m1, u"Ctrl+N", false);   // 1,3 disabled
        b.item(m1, u"Ctrl+P");          // 1,4
        // Menu 2 stays empty; the search has to pass it to reach menu 3.
        b.menu();
        auto m3 = b.menu();
        b.item(m3, u"Ctrl+N");          // 3,1: never reached, menu 1's disabled item wins
        b.item(m3, u"Ctrl+F5");         // 3,2
        b.item(m3, u"Ctrl+H");          // 3,3 made invisible
        b.s.ItemRecord(3, 3).cMIVisible = VFalse;
    }
    struct Result { bool consumed; std::vector<std::pair<int, int>> raised; };
    Result press(int vk, bool useIndex, bool active = true, bool enabled = true, bool up = false) {
        Result r;
        HotKeyContext ctx;
        ctx.store = &b.s;
        ctx.hostActive = active;
        ctx.enabled = enabled;
        // A null index selects the plain walk, so one helper drives both ways of searching.
        ctx.index = useIndex ? &index : nullptr;
        // The store is not changed after SetUp, so one revision is right for every press.
        ctx.revision = 1;
        ctx.raiseClick = [&](std::int16_t m, std::int16_t i) { r.raised.push_back({m, i}); };
        r.consumed = ProcessHotKey(ctx, vk, up, false, false);
        return r;
    }
    StoreBuilder b;
    HotKeyIndex index;
};

TEST_F(Dispatch, PressesByWalkAndByIndex) {
    using P = std::vector<std::pair<int, int>>;
    // Consumed and raised are separate results: Esc, a disabled match and an invisible match
    // swallow the key without a click. Ctrl+N stops at the disabled item 1,3 and never tries 3,1.
    // F1 has code 112, which is also the character 'p', yet it must not fire Ctrl+P.
    struct Case { const char* what; int vk; bool active, enabled, up; bool consumed; P raised; } cases[] = {
        {"Ctrl+S fires its item", 'S', true, true, false, true, {{1, 2}}},
        {"key release", 'S', true, true, true, false, {}},
        {"host inactive", 'S', false, true, false, false, {}},
        {"control disabled", 'S', true, false, false, false, {}},
        {"Esc is consumed", 27, true, true, false, true, {}},
        {"Esc with the control disabled", 27, true, false, false, false, {}},
        {"Enter passes", 13, true, true, false, false, {}},
        {"an arrow passes", 40, true, true, false, false, {}},
        {"disabled first match consumed, later ones not tried", 'N', true, true, false, true, {}},
        {"invisible match consumed", 'H', true, true, false, true, {}},
        {"F1 is not P", 112, true, true, false, false, {}},
        {"Ctrl+P on P", 'P', true, true, false, true, {{1, 4}}},
        {"Ctrl+F5 on F5", 116, true, true, false, true, {{3, 2}}},
        {"Ctrl+F5 not on F", 'F', true, true, false, false, {}},
        {"no hot key", 'Q', true, true, false, false, {}},
    };
    // Every row runs by the walk and by the index, and both must give the same answer.
    for (bool useIndex : {false, true})
        for (const Case& k : cases) {
            Result r = press(k.vk, useIndex, k.active, k.enabled, k.up);
            EXPECT_EQ(r.consumed, k.consumed) << k.what << (useIndex ? " (index)" : " (walk)");
            EXPECT_EQ(r.raised, k.raised) << k.what << (useIndex ? " (index)" : " (walk)");
        }
}

}  // namespace
}  // namespace vm
