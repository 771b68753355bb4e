// The menu store on its own: dense positions, binary keys, the empty position-0 record,
// the accessors' failures (9 and 6) leaving everything as it was.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/menu_store.h"
#include "tests/support/error_of.h"

namespace vm {
namespace {

// Drives a MenuStore directly, without a control or window. Menus and their items are addressed by
// 16-bit positions that start at 1 and stay dense: an add returns the new last position, and a
// removal moves later entries down by one. Each menu's item list also holds an empty record at
// position 0, which can be read but is neither counted nor removable. Lookups return 0 for a
// missing key, bad positions raise 9 and overflows raise 6, with the stored data left as it was.
std::vector<std::u16string> menuKeys(const MenuStore& s) {
    std::vector<std::u16string> keys;
    for (std::int16_t i = 1; i <= s.MenuCount(); ++i) keys.push_back(s.MenuRecord(i).cMKey);
    return keys;
}

// Appends an item whose caption is derived from its key and returns its position. The icon indexes
// 3, 4 and 5 differ so that a swapped argument shows up in the test that reads every field back.
std::int16_t addItem(MenuStore& s, std::int16_t menu, const std::u16string& key, VBool checked = VFalse,
                     OleColor fore = 0) {
    return s.AddMenuItem(menu, key, u"Caption " + key, checked, VTrue, 3, 4, 5, 1, Variant::long_(77), 0, u"Sub",
                         u"Tag", u"Tip", u"Ctrl+S", VFalse, fore);
}

TEST(MenuStore, RemovingAMenuClosesTheGapAndKeepsOrder) {
    MenuStore s;
    EXPECT_EQ(s.AddMenu(0, u"A", VFalse), 1);
    EXPECT_EQ(s.AddMenu(1, u"B", VTrue), 2);
    EXPECT_EQ(s.AddMenu(0, u"C", VFalse), 3);
    // C moves from position 3 to 2, so the next add returns 3 again. A position kept by a caller
    // across a removal may therefore name another menu.
    s.RemoveMenu(2);
    EXPECT_EQ(menuKeys(s), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(s.MenuCount(), 2);
    EXPECT_EQ(s.AddMenu(0, u"D", VFalse), 3);
    EXPECT_EQ(menuKeys(s), (std::vector<std::u16string>{u"A", u"C", u"D"}));

    s.ClearMenus();
    EXPECT_EQ(s.MenuCount(), 0);
    s.RemoveMenu(1);  // an empty list ignores a removal
    EXPECT_EQ(s.AddMenu(0, u"E", VFalse), 1);
    // Removing the last remaining menu must leave a list that can be added to again, starting at
    // 1.
    s.RemoveMenu(1);
    EXPECT_EQ(s.MenuCount(), 0);
    EXPECT_EQ(s.AddMenu(0, u"F", VFalse), 1);
}

TEST(MenuStore, ANewMenuHoldsItsArgumentsAndOnlyTheEmptyRecord) {
    MenuStore s;
    s.AddMenu(-3, u"K", 5);  // style and flag are stored as given
    const tMenuInfo& m = s.MenuRecord(1);
    EXPECT_EQ(m.cMStyle, -3);
    EXPECT_EQ(m.cMDisplayInfrequents, 5);
    EXPECT_EQ(m.cMDisplayInfrequentState, VFalse);
    EXPECT_EQ(m.cMHwnd, 0);
    EXPECT_EQ(m.cMMenuItemsCount, 0);
    // The list has one element while the count is 0, so its size is always one more than the
    // number of items.
    ASSERT_EQ(m.cMMenuItems.size(), 1u);
    // The record at position 0 has an empty key, but 0 is also the result for "not found", so a
    // caller can't take it as a match.
    EXPECT_EQ(s.FindMenuItemIndex(1, u""), 0);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"K"), 0);
}

TEST(MenuStore, KeyLookupIsBinaryAndTheLowestPositionWins) {
    MenuStore s;
    // The explicit length is needed: built from the literal alone, the string would end at the NUL
    // and the key would be "a".
    const std::u16string withNul(u"a\0b", 3);
    s.AddMenu(0, u"File", VFalse);
    s.AddMenu(0, u" File", VFalse);
    s.AddMenu(0, withNul, VFalse);
    s.AddMenu(0, u"Twin", VFalse);
    // Duplicate keys are accepted. The twins sit at 4 and 5, and the lookup gives 4.
    s.AddMenu(0, u"Twin", VFalse);
    // Case and surrounding spaces count. The key with "c" after the NUL and the bare "a" both miss
    // the stored key, which shows that the comparison runs over the full length and doesn't stop
    // at the NUL.
    struct Case {
        std::u16string key;
        std::int16_t pos;
    } cases[] = {
        {u"File", 1}, {u"file", 0}, {u"FILE", 0}, {u" File", 2}, {u"File ", 0}, {withNul, 3},
        {std::u16string(u"a\0c", 3), 0}, {u"a", 0}, {u"Twin", 4}, {u"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s.FindMenuIndex(c.key), c.pos) << narrow(c.key);
        EXPECT_EQ(s.MenuExists(c.key), c.pos != 0) << narrow(c.key);
    }
}

TEST(MenuStore, ANewItemTakesItsArgumentsTheGivenColourAndStartsVisible) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    // The checked flag is passed as 1 and must read back as 1, not as VTrue.
    EXPECT_EQ(addItem(s, 1, u"x", 1, 0x0000FF), 1);
    const tMenuItemInfo& it = s.ItemRecord(1, 1);
    EXPECT_EQ(it.cMICaption, u"Caption x");
    EXPECT_EQ(it.cMIChecked, 1);
    EXPECT_EQ(it.cMIEnabled, VTrue);
    EXPECT_EQ(it.cMIIconIndex, 3);
    EXPECT_EQ(it.cMIIconDisabledIndex, 4);
    EXPECT_EQ(it.cMIIconHoverIndex, 5);
    EXPECT_EQ(it.cMIIndent, 1);
    EXPECT_EQ(it.cMIItemData.toLong(), 77);
    EXPECT_EQ(it.cMIKey, u"x");
    EXPECT_EQ(it.cMISubMenuName, u"Sub");
    EXPECT_EQ(it.cMITag, u"Tag");
    EXPECT_EQ(it.cMIToolTipText, u"Tip");
    EXPECT_EQ(it.cMIHotKey, u"Ctrl+S");
    EXPECT_EQ(it.cMIForeColor, 0x0000FFu);
    EXPECT_EQ(it.cMIVisible, VTrue);
    EXPECT_EQ(it.cMIFontBold, VFalse);
    EXPECT_EQ(it.cMIFontItalic, VFalse);
    EXPECT_EQ(it.cMIFontStrikeThrough, VFalse);
    EXPECT_EQ(it.cMIFontUnderline, VFalse);
    // The given colour goes to cMIForeColor alone; the hover colour starts at 0.
    EXPECT_EQ(it.cMIHoverForeColor, 0u);
    EXPECT_EQ(it.cMIWidth, 0);
}

TEST(MenuStore, PositionZeroReadsAsTheEmptyRecordAndNoCountIncludesIt) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    addItem(s, 1, u"a");
    addItem(s, 1, u"b");
    EXPECT_EQ(s.MenuItemCount(1), 2);
    EXPECT_EQ(s.MenuItemCaption(1, 0), u"");
    EXPECT_EQ(s.MenuItemKey(1, 0), u"");
    // The empty record reads as not visible, unlike a new item, which starts visible.
    EXPECT_EQ(s.MenuItemVisible(1, 0), VFalse);
    EXPECT_EQ(s.MenuItemIconIndex(1, 0), 0);
    EXPECT_TRUE(s.ItemRecord(1, 0).cMIItemData.isEmpty());
    // Item b moves down to position 1, never into position 0, which stays empty.
    s.RemoveMenuItem(1, 1);
    EXPECT_EQ(s.MenuItemKey(1, 0), u"");
    EXPECT_EQ(s.MenuItemKey(1, 1), u"b");
    // Clearing drops the items but keeps the empty record, so position 0 is still readable and the
    // next item gets position 1.
    s.ClearMenuItems(1);
    EXPECT_EQ(s.MenuItemCount(1), 0);
    EXPECT_EQ(s.MenuItemCaption(1, 0), u"");
    EXPECT_EQ(addItem(s, 1, u"c"), 1);
}

TEST(MenuStore, RemovingAnItemKeepsTheOrderOfTheRest) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    for (auto k : {u"a", u"b", u"c", u"d"}) addItem(s, 1, k);
    s.RemoveMenuItem(1, 2);
    // Positions refer to the list as it is now: after b is gone the list is a, c, d, so 3 removes
    // d.
    s.RemoveMenuItem(1, 3);
    EXPECT_EQ(s.MenuItemCount(1), 2);
    EXPECT_EQ(s.MenuItemKey(1, 1), u"a");
    EXPECT_EQ(s.MenuItemKey(1, 2), u"c");
    EXPECT_EQ(s.FindMenuItemIndex(1, u"c"), 2);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"d"), 0);
}

// Where a scan from the front finds key among the item records: what the index must agree with.
std::int16_t scannedItem(const MenuStore& s, std::int16_t menu, const std::u16string& key) {
    for (std::int16_t i = 1; i <= s.MenuItemCount(menu); ++i)
        if (s.MenuItemKey(menu, i) == key) return i;
    return 0;
}

std::int16_t scannedMenu(const MenuStore& s, const std::u16string& key) {
    for (std::int16_t i = 1; i <= s.MenuCount(); ++i)
        if (s.MenuRecord(i).cMKey == key) return i;
    return 0;
}

// Keys repeat on purpose (as a generated key can after a removal), and the empty key is among
// them: it must never find the empty record at position 0.
TEST(MenuStore, KeyLookupsAgreeWithAScanThroughAddsRemovalsAndClears) {
    const std::u16string keys[] = {u"", u"a", u"b", u"MI3", u"A", u"a "};
    std::mt19937 rng(21);
    MenuStore s;
    s.AddMenu(0, u"items", VFalse);
    for (int step = 0; step < 3000; ++step) {
        const int op = static_cast<int>(rng() % 100);
        const std::u16string& key = keys[rng() % std::size(keys)];
        if (op < 50) {
            addItem(s, 1, key);
            s.AddMenu(0, key, VFalse);
        } else if (op < 90) {
            if (s.MenuItemCount(1) > 0)
                s.RemoveMenuItem(1, static_cast<std::int16_t>(1 + rng() % static_cast<unsigned>(s.MenuItemCount(1))));
            if (s.MenuCount() > 1)  // the first menu holds the items
                s.RemoveMenu(static_cast<std::int16_t>(2 + rng() % static_cast<unsigned>(s.MenuCount() - 1)));
        } else if (op < 92) {
            s.ClearMenuItems(1);
        }
        // Lookups between the changes, so the index is built early and has to follow them.
        if (step % 7 == 0 || op >= 92)
            for (const std::u16string& k : keys) {
                ASSERT_EQ(s.FindMenuItemIndex(1, k), scannedItem(s, 1, k)) << "step " << step << " key '" << narrow(k) << "'";
                ASSERT_EQ(s.FindMenuIndex(k), scannedMenu(s, k)) << "step " << step << " key '" << narrow(k) << "'";
            }
    }
}

TEST(MenuStore, WhenTheLowerOfTwoEqualKeysGoesTheHigherIsFoundAtItsNewPosition) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    for (auto k : {u"a", u"MI2", u"b", u"MI2", u"c"}) addItem(s, 1, k);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"MI2"), 2);
    s.RemoveMenuItem(1, 1);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"MI2"), 1);
    s.RemoveMenuItem(1, 1);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"MI2"), 2);
    EXPECT_EQ(s.ItemRecord(1, 2).cMICaption, u"Caption MI2");
    EXPECT_EQ(s.FindMenuItemIndex(1, u"c"), 3);
    s.RemoveMenuItem(1, 2);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"MI2"), 0);
    EXPECT_EQ(addItem(s, 1, u"MI2"), 3);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"MI2"), 3);
}

// Removals near the front move the front instead of the tail: positions, keys, copies and moves
// of the record must not see the difference, down to an empty list and up again.
TEST(MenuStore, EmptyingFromTheFrontKeepsPositionsKeysAndCopies) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    const int n = 40;
    for (int i = 1; i <= n; ++i) addItem(s, 1, u"k" + u16(std::to_string(i)));
    for (int gone = 1; gone <= n; ++gone) {
        s.RemoveMenuItem(1, 1);
        const tMenuInfo copy = s.MenuRecord(1);
        tMenuInfo moved = copy;
        const tMenuInfo taken = std::move(moved);
        ASSERT_EQ(s.MenuItemCount(1), n - gone);
        ASSERT_EQ(taken.cMMenuItems.size(), static_cast<std::size_t>(n - gone + 1));
        EXPECT_EQ(s.MenuItemKey(1, 0), u"");
        for (int pos = 1; pos <= n - gone; ++pos) {
            const std::u16string key = u"k" + u16(std::to_string(gone + pos));
            ASSERT_EQ(s.MenuItemKey(1, static_cast<std::int16_t>(pos)), key);
            ASSERT_EQ(s.FindMenuItemIndex(1, key), pos);
            ASSERT_EQ(taken.cMMenuItems[static_cast<std::size_t>(pos)].cMIKey, key);
        }
        EXPECT_EQ(s.FindMenuItemIndex(1, u"k" + u16(std::to_string(gone))), 0);
    }
    EXPECT_EQ(addItem(s, 1, u"again"), 1);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"again"), 1);

    // Moving a list whose front has moved leaves an empty list behind.
    for (int i = 0; i < 8; ++i) addItem(s, 1, u"m");
    s.RemoveMenuItem(1, 1);
    s.RemoveMenuItem(1, 1);
    const tMenuInfo out = std::move(s.MenuRecord(1));
    EXPECT_EQ(out.cMMenuItems.size(), 8u);
    EXPECT_TRUE(s.MenuRecord(1).cMMenuItems.empty());
}

// The levels take copies of a menu record: a copy holds records of its own and finds its own keys.
TEST(MenuStore, ACopiedMenuRecordIsIndependentOfTheStore) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    for (auto k : {u"a", u"b", u"c"}) addItem(s, 1, k);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"b"), 2);  // the store's index is built
    tMenuInfo copy = s.MenuRecord(1);
    s.RemoveMenuItem(1, 1);
    s.SetMenuItemCaption(1, 1, u"changed");
    ASSERT_EQ(copy.cMMenuItems.size(), 4u);
    EXPECT_EQ(copy.cMMenuItems[2].cMICaption, u"Caption b");
    EXPECT_EQ(copy.cMMenuItems.find(u"b", 1), 2u);
    EXPECT_EQ(copy.cMMenuItems.find(u"z", 1), ItemRecords::npos);
    copy.cMMenuItems.erase(1);
    EXPECT_EQ(copy.cMMenuItems.find(u"c", 1), 2u);
    EXPECT_EQ(s.FindMenuItemIndex(1, u"b"), 1);
    EXPECT_EQ(s.MenuItemCaption(1, 1), u"changed");
}

// A copy shares the store's records until one side writes: every way the store writes an item
// leaves a copy taken before as it was, and gives the store's list a new stamp.
TEST(MenuStore, EveryWriteAfterACopyLeavesTheCopyAsItWas) {
    struct Write {
        const char* name;
        std::function<void(MenuStore&)> apply;
    };
    const Write writes[] = {
        {"a field's writer", [](MenuStore& s) { s.SetMenuItemCaption(1, 2, u"changed"); }},
        {"the writable item record", [](MenuStore& s) { s.ItemRecord(1, 2).cMICaption = u"changed"; }},
        {"the writable menu record", [](MenuStore& s) { s.MenuRecord(1).cMMenuItems[2].cMICaption = u"changed"; }},
        {"a removal", [](MenuStore& s) { s.RemoveMenuItem(1, 2); }},
        {"an add", [](MenuStore& s) { addItem(s, 1, u"d"); }},
        {"a clear", [](MenuStore& s) { s.ClearMenuItems(1); }},
    };
    for (const Write& w : writes) {
        MenuStore s;
        s.AddMenu(0, u"M", VFalse);
        for (auto k : {u"a", u"b", u"c"}) addItem(s, 1, k);
        const tMenuInfo copy = s.MenuRecord(1);
        const std::uint64_t stamp = copy.cMMenuItems.stamp();
        EXPECT_EQ(s.MenuRecord(1).cMMenuItems.stamp(), stamp) << w.name << ": the copy shares the records";
        w.apply(s);
        ASSERT_EQ(copy.cMMenuItems.size(), 4u) << w.name;
        EXPECT_EQ(copy.cMMenuItems[2].cMICaption, u"Caption b") << w.name;
        EXPECT_EQ(copy.cMMenuItems.stamp(), stamp) << w.name;
        EXPECT_NE(s.MenuRecord(1).cMMenuItems.stamp(), stamp) << w.name;
    }
}

TEST(MenuStore, PositionsOutsideTheListsRaise9AndChangeNothing) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    addItem(s, 1, u"a");
    s.SetMenuItemTag(1, 1, u"kept");
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"count of menu 0", [&] { s.MenuItemCount(0); }},
        {"count of menu 2", [&] { s.MenuItemCount(2); }},
        {"find in menu 2", [&] { s.FindMenuItemIndex(2, u"a"); }},
        {"exists in menu -1", [&] { s.MenuItemExists(-1, u"a"); }},
        {"add to menu 2", [&] { addItem(s, 2, u"z"); }},
        {"remove menu 2", [&] { s.RemoveMenu(2); }},
        {"remove menu 0", [&] { s.RemoveMenu(0); }},
        {"remove item 0", [&] { s.RemoveMenuItem(1, 0); }},
        {"remove item 2", [&] { s.RemoveMenuItem(1, 2); }},
        {"clear items of menu 2", [&] { s.ClearMenuItems(2); }},
        {"caption of item 2", [&] { s.MenuItemCaption(1, 2); }},
        {"caption of item -1", [&] { s.MenuItemCaption(1, -1); }},
        {"tag of menu 0", [&] { s.SetMenuItemTag(0, 1, u"x"); }},
        {"tag of item 2", [&] { s.SetMenuItemTag(1, 2, u"x"); }},
        {"enabled of item 2", [&] { s.SetMenuItemEnabled(1, 2, VTrue); }},
        {"icon of item 2", [&] { s.SetMenuItemIconIndex(1, 2, 1); }},
        {"overflowing icon of item 2", [&] { s.SetMenuItemIconIndex(1, 2, 40000); }},
        {"key of item 2", [&] { s.MenuItemKey(1, 2); }},
    };
    for (const auto& [what, call] : calls) EXPECT_EQ(errorOf(call), 9) << what;
    EXPECT_EQ(s.MenuCount(), 1);
    EXPECT_EQ(s.MenuItemCount(1), 1);
    EXPECT_EQ(s.MenuItemTag(1, 1), u"kept");
}

TEST(MenuStore, BooleanFieldsStoreWhatTheyAreGivenExceptEnabled) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    addItem(s, 1, u"a");
    using Get = VBool (MenuStore::*)(std::int16_t, std::int16_t) const;
    using Set = void (MenuStore::*)(std::int16_t, std::int16_t, VBool);
    // Member pointers pair each getter with its setter, so one loop covers all seven fields; a new
    // flag that stores raw values needs only a row.
    struct Field {
        const char* name;
        Get get;
        Set set;
    } fields[] = {
        {"Checked", &MenuStore::MenuItemChecked, &MenuStore::SetMenuItemChecked},
        {"FontBold", &MenuStore::MenuItemFontBold, &MenuStore::SetMenuItemFontBold},
        {"FontItalic", &MenuStore::MenuItemFontItalic, &MenuStore::SetMenuItemFontItalic},
        {"FontStrikeThrough", &MenuStore::MenuItemFontStrikeThrough, &MenuStore::SetMenuItemFontStrikeThrough},
        {"FontUnderline", &MenuStore::MenuItemFontUnderline, &MenuStore::SetMenuItemFontUnderline},
        {"Infrequent", &MenuStore::MenuItemInfrequent, &MenuStore::SetMenuItemInfrequent},
        {"Visible", &MenuStore::MenuItemVisible, &MenuStore::SetMenuItemVisible},
    };
    // 1 and 7 must survive unchanged, so code reading these fields can't assume that a true flag
    // equals VTrue.
    for (const Field& f : fields)
        for (VBool v : {VBool(1), VBool(-1), VBool(0), VBool(7)}) {
            (s.*f.set)(1, 1, v);
            EXPECT_EQ((s.*f.get)(1, 1), v) << f.name;
        }
    // Enabled is normalised on the way in: 1, 7 and -1 all read back as VTrue, and only 0 gives
    // VFalse.
    for (auto [given, stored] : {std::pair<VBool, VBool>{1, VTrue}, {7, VTrue}, {0, VFalse}, {-1, VTrue}}) {
        s.SetMenuItemEnabled(1, 1, given);
        EXPECT_EQ(s.MenuItemEnabled(1, 1), stored) << given;
    }
}

TEST(MenuStore, IconIndexNarrowsALongAndOverflowKeepsTheOldIndex) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    addItem(s, 1, u"a");
    // 12 has to stay last, because the next loop expects it as the old index.
    for (std::int32_t v : {-32768, 32767, 0, 12}) {
        s.SetMenuItemIconIndex(1, 1, v);
        EXPECT_EQ(s.MenuItemIconIndex(1, 1), v);
    }
    // 32768 and -32769 are the first values outside the 16-bit range. Each raises 6 before the
    // field is written, so no truncated index is stored.
    for (std::int32_t v : {40000, 32768, -32769, 0x7FFFFFFF}) {
        EXPECT_EQ(errorOf([&] { s.SetMenuItemIconIndex(1, 1, v); }), 6) << v;
        EXPECT_EQ(s.MenuItemIconIndex(1, 1), 12);
    }
}

TEST(MenuStore, StringAndColourAccessorsRoundTripAnyText) {
    MenuStore s;
    s.AddMenu(0, u"M", VFalse);
    addItem(s, 1, u"a");
    const std::u16string huge(200000, u'x');
    // Ten units, counting the NUL at the start, the one in the middle and the one written at the
    // end. Without the length the string would be empty, as its first unit is a NUL.
    const std::u16string nul(u"\0 in\0side\0", 10);
    for (const std::u16string& v : {std::u16string(), huge, nul, std::u16string(u"  ")}) {
        s.SetMenuItemCaption(1, 1, v);
        s.SetMenuItemHotKey(1, 1, v);
        s.SetMenuItemTag(1, 1, v);
        s.SetMenuItemToolTipText(1, 1, v);
        EXPECT_EQ(s.MenuItemCaption(1, 1), v);
        EXPECT_EQ(s.MenuItemHotKey(1, 1), v);
        EXPECT_EQ(s.MenuItemTag(1, 1), v);
        EXPECT_EQ(s.MenuItemToolTipText(1, 1), v);
    }
    // The top bit is set, so this value would change if the colour passed through a narrower type
    // or were masked.
    s.SetMenuItemForeColor(1, 1, 0x80000008u);
    EXPECT_EQ(s.MenuItemForeColor(1, 1), 0x80000008u);
}

TEST(MenuStore, The32767LimitsRaiseOverflowBeforeAnythingChanges) {
    MenuStore s;
    // 32767 is the largest 16-bit position. The empty keys are all duplicates, which the store
    // allows.
    for (int i = 0; i < 32767; ++i) s.AddMenu(0, u"", VFalse);
    EXPECT_EQ(s.MenuCount(), 32767);
    // The failed add must leave neither a higher count nor a findable key behind.
    EXPECT_EQ(errorOf([&] { s.AddMenu(0, u"one too many", VFalse); }), 6);
    EXPECT_EQ(s.MenuCount(), 32767);
    EXPECT_EQ(s.FindMenuIndex(u"one too many"), 0);

    for (int i = 0; i < 32767; ++i) addItem(s, 5, u"");
    EXPECT_EQ(s.MenuItemCount(5), 32767);
    EXPECT_EQ(errorOf([&] { addItem(s, 5, u"extra"); }), 6);
    EXPECT_EQ(s.MenuItemCount(5), 32767);
    // 32767 items and the empty record make 32768 elements. The size no longer fits a signed
    // 16-bit integer although the last position does, and an extra record left by the failed add
    // would make it 32769.
    EXPECT_EQ(s.MenuRecord(5).cMMenuItems.size(), 32768u);
    EXPECT_EQ(s.FindMenuItemIndex(5, u"extra"), 0);
}

}  // namespace
}  // namespace vm
