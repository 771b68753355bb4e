// The collection objects over a live control: keys, Index resolution, errors with their
// sources, icon defaults written back, stale positions and a control that has gone.
#include <string>
#include <vector>

#include "control/collections/collections.h"
#include "tests/control/control_fixture.h"

namespace vm {
namespace {

using test::ControlTest;
using test::Raised;
using test::raisedBy;

// Raised, with source Velmora30 and the text "Header does not exist.", when an index that reads as
// a number lies outside positions 1 to Count. A text key that matches nothing gives no error, so
// tests must tell the two outcomes apart.
constexpr std::int32_t kHeaderDoesNotExist = -2147196501;

// Changes go in through the collection objects and are mostly read back through ctl, from the
// records the control holds. That way a test checks the stored data and not just what the
// collection object reports about itself.
class Collections : public ControlTest {
protected:
    // The base SetUp runs first because newControl comes from the base fixture. ctl is a plain
    // pointer to the control newControl returns and is not deleted here; menus is obtained from
    // it, so this order matters.
    void SetUp() override {
        ControlTest::SetUp();
        ctl = &newControl();
        menus = ctl->Menus();
    }
    // Three menus M1, M2, M3 with the items of the given keys in menu 1.
    void threeMenus() {
        for (int i = 0; i < 3; ++i) menus->Add();
    }
    // Reads the keys of one menu in position order straight from the control, without going
    // through the item collection. Positions start at 1, so the loop runs up to and including the
    // count.
    std::vector<std::u16string> itemKeys(std::int16_t menu) {
        std::vector<std::u16string> keys;
        for (std::int16_t i = 1; i <= ctl->MenuItemCount(menu); ++i) keys.push_back(ctl->MenuItemKey(menu, i));
        return keys;
    }
    Velmora30* ctl = nullptr;
    std::shared_ptr<cPopMenus> menus;
};

// A generated menu key is "M" plus the count after adding: the first menu gets M1, the second M2.
// The key is stored in the record, so Item can find it like a key the caller gave.
TEST_F(Collections, KeylessMenusGetGeneratedKeysAndItemFindsThem) {
    auto m1 = menus->Add();
    auto m2 = menus->Add();
    EXPECT_EQ(m1->MenuIndex(), 1);
    EXPECT_EQ(m2->MenuIndex(), 2);
    EXPECT_EQ(ctl->MenuRecord(1).cMKey, u"M1");
    EXPECT_EQ(ctl->MenuRecord(2).cMKey, u"M2");
    auto found = menus->Item(Variant::string(u"M2"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->MenuIndex(), 2);
    EXPECT_EQ(menus->Count(), 2);

    menus->Add(u"Files", 7, VTrue);
    EXPECT_EQ(ctl->MenuRecord(3).cMStyle, 7);
    EXPECT_EQ(ctl->MenuRecord(3).cMDisplayInfrequents, VTrue);
}

// Error 13 means the key reads as a number and 457 that it is already taken. Numeric keys are
// refused because Item reads numeric text as a position, so such a key could not be reached by
// name.
TEST_F(Collections, MenuKeysAreCheckedForDuplicatesFirstThenForNumbers) {
    menus->Add(u"File");
    // A number of 0 means the key is accepted. Blanks around digits, signs, exponents and the &H
    // and &O prefixes still make a number, while "12a", "1 2" and "." do not. "file" is accepted
    // beside "File" because keys are compared with case.
    struct Case {
        const char16_t* key;
        std::int32_t number;
    } cases[] = {
        {u"12", 13},    {u" 12 ", 13}, {u"-1.5", 13}, {u"1e3", 13}, {u"&H1F", 13}, {u"&O17", 13},
        {u"File", 457}, {u"12a", 0},   {u"file", 0},  {u"1 2", 0},  {u".", 0},
    };
    for (const Case& c : cases) {
        // Accepted keys stay in the collection, so the count is taken afresh for each case. A
        // refused key must leave it unchanged, which shows that the check comes before the menu is
        // stored.
        std::int32_t before = menus->Count();
        Raised r = raisedBy([&] { menus->Add(c.key); });
        EXPECT_EQ(r.number, c.number) << test::s8(c.key);
        EXPECT_EQ(menus->Count(), before + (c.number == 0 ? 1 : 0)) << test::s8(c.key);
        if (c.number != 0) {
            EXPECT_EQ(r.source, src(u"cMenus"));
        }
    }
    EXPECT_EQ(raisedBy([&] { menus->Add(u"12"); }).description, u"Type Mismatch.");
    EXPECT_EQ(raisedBy([&] { menus->Add(u"File"); }).description,
              u"This key is already associated with an element of this collection.");

    // A numeric key that exists (only the store can make one) reports the duplicate.
    ctl->AddMenu(0, u"42", VFalse);
    // "42" is both numeric and taken. Getting 457 and not 13 fixes the order of the two checks:
    // duplicate first, number second.
    EXPECT_EQ(raisedBy([&] { menus->Add(u"42"); }).number, 457);
}

// A numeric index is compared with the range before it is rounded, and halves then round to the
// even neighbour. So 2.5 gives 2 and 3.5 gives 4, while 4.4 fails against a count of 4 although it
// would round to 4. 0.4 is above zero and passes the range check, but rounds to position 0 and
// returns nothing.
TEST_F(Collections, IndexResolution) {
    threeMenus();
    ctl->AddMenu(0, u"2", VFalse);  // a key that reads as a number is never looked up as a key
    // Removing the fourth menu frees its position for x2, so the cases run against M1, M2, M3 and
    // x2 in that order.
    ctl->RemoveMenu(4);
    ctl->AddMenu(0, u"x2", VFalse);  // position 4
    // Text that reads as a number follows the numeric path: "&H2" is position 2 and "9" raises.
    // True counts as -1 and Empty as 0, so both are out of range, while empty text is an unknown
    // key and returns nothing. Null has an error of its own.
    struct Case {
        const char* what;
        Variant index;
        std::int32_t error;  // 0: none
        std::int16_t pos;    // 0: nothing returned
    } cases[] = {
        {"3", Variant::integer(3), 0, 3},
        {"4 (Long)", Variant::long_(4), 0, 4},
        {"5", Variant::integer(5), kHeaderDoesNotExist, 0},
        {"0", Variant::integer(0), kHeaderDoesNotExist, 0},
        {"-1", Variant::integer(-1), kHeaderDoesNotExist, 0},
        {"2.5", Variant::double_(2.5), 0, 2},
        {"3.5", Variant::double_(3.5), 0, 4},
        {"1.5 Single", Variant::single(1.5f), 0, 2},
        {"0.4", Variant::double_(0.4), 0, 0},
        {"4.4", Variant::double_(4.4), kHeaderDoesNotExist, 0},
        {"text 2", Variant::string(u"2"), 0, 2},
        {"text ' 3 '", Variant::string(u" 3 "), 0, 3},
        {"text &H2", Variant::string(u"&H2"), 0, 2},
        {"text 9", Variant::string(u"9"), kHeaderDoesNotExist, 0},
        {"True", Variant::boolean(true), kHeaderDoesNotExist, 0},
        {"Empty", Variant(), kHeaderDoesNotExist, 0},
        {"key M3", Variant::string(u"M3"), 0, 3},
        {"key x2", Variant::string(u"x2"), 0, 4},
        {"key m3", Variant::string(u"m3"), 0, 0},
        {"empty text", Variant::string(u""), 0, 0},
        {"Null", Variant::null(), err::InvalidUseOfNull, 0},
    };
    for (const Case& c : cases) {
        std::shared_ptr<cPopMenu> got;
        // got is declared inside the loop, so it stays null when Item raises or finds nothing and
        // cannot carry over a result from the case before.
        Raised r = raisedBy([&] { got = menus->Item(c.index); });
        EXPECT_EQ(r.number, c.error) << c.what;
        if (c.error == kHeaderDoesNotExist) {
            EXPECT_EQ(r.source, src(u"Velmora30")) << c.what;
            EXPECT_EQ(r.description, u"Header does not exist.") << c.what;
        }
        if (c.error == 0) {
            EXPECT_EQ(got ? got->MenuIndex() : 0, c.pos) << c.what;
            EXPECT_EQ(menus->Exists(c.index), c.pos != 0 ? VTrue : VFalse) << c.what;
        } else {
            // Exists answers False where Item raises, for Null as well as for positions out of
            // range, so callers can probe an index without handling errors.
            EXPECT_EQ(menus->Exists(c.index), VFalse) << c.what;
        }
    }
    EXPECT_EQ(menus->Count(), 4);
}

// The numeric test depends on whether a Double can hold the value. 300 sevens fit below the limit
// of about 1.8e308 and are refused as a key; 100000 sevens do not fit, so they count as plain text
// and make a valid key.
TEST_F(Collections, HugeAndOddKeysNeitherCrashNorConfuseTheLookup) {
    const std::u16string huge(100000, u'k');
    const std::u16string digits(300, u'7');           // about 7.8e299: a number
    const std::u16string beyondDouble(100000, u'7');  // no Double holds it: the numeric test says no
    const std::u16string blanks(u"   ");
    menus->Add(huge);
    EXPECT_EQ(raisedBy([&] { menus->Add(digits); }).number, 13);
    menus->Add(blanks);
    menus->Add(beyondDouble);
    EXPECT_EQ(menus->Item(Variant::string(huge))->MenuIndex(), 1);
    EXPECT_EQ(menus->Item(Variant::string(blanks))->MenuIndex(), 2);
    EXPECT_EQ(menus->Item(Variant::string(beyondDouble))->MenuIndex(), 3);
    // Blanks are not a number, and they are compared as they stand: one blank does not match the
    // stored key of three.
    EXPECT_EQ(menus->Item(Variant::string(u" ")), nullptr);
    EXPECT_EQ(menus->Exists(Variant::string(digits)), VFalse);  // a number far out of range
    // The three are huge, blanks and beyondDouble; the refused digits key left nothing behind.
    EXPECT_EQ(menus->Count(), 3);
}

TEST_F(Collections, RemoveResolvesLikeItem) {
    threeMenus();
    // An unknown key and an index that rounds to 0 are the cases where Item returns nothing, and
    // Remove quietly does nothing for them. An out-of-range number such as 4 raises, and also
    // leaves the menus as they were.
    menus->Remove(Variant::string(u"nobody"));
    menus->Remove(Variant::double_(0.4));
    EXPECT_EQ(menus->Count(), 3);
    EXPECT_EQ(raisedBy([&] { menus->Remove(Variant::integer(4)); }).number, kHeaderDoesNotExist);
    EXPECT_EQ(menus->Count(), 3);
    // 1.5 rounds to the even 2, so M2 goes and M3 moves down to position 2 with its key unchanged.
    menus->Remove(Variant::double_(1.5));  // position 2
    EXPECT_EQ(ctl->MenuRecord(1).cMKey, u"M1");
    EXPECT_EQ(ctl->MenuRecord(2).cMKey, u"M3");
    menus->Remove(Variant::string(u"M1"));
    EXPECT_EQ(menus->Count(), 1);
    EXPECT_EQ(ctl->MenuRecord(1).cMKey, u"M3");
    menus->Clear();
    EXPECT_EQ(menus->Count(), 0);
    EXPECT_EQ(menus->Add()->MenuIndex(), 1);
}

TEST_F(Collections, TwoMenusCallsGiveDistinctObjectsOverTheSameMenus) {
    auto other = ctl->Menus();
    EXPECT_NE(other.get(), menus.get());
    menus->Add(u"A");
    EXPECT_EQ(other->Count(), 1);
    EXPECT_TRUE(other->Item(Variant::string(u"A")));
    // Item builds a new object on each of these calls. Both temporaries live until the comparison
    // ends, so their addresses cannot coincide by reuse.
    EXPECT_NE(menus->Item(Variant::integer(1)).get(), menus->Item(Variant::integer(1)).get());
}

// A generated key starts from the count plus one and steps upward until it is free. Without that
// search, adding after a removal would repeat a key, because the count falls while the later keys
// stay.
TEST_F(Collections, AGeneratedKeyInUseMovesOnToTheNextFreeNumber) {
    // Item keys: the count-based key is taken whenever it is free, else the next free number.
    auto items = menus->Add(u"File")->MenuItems();
    items->Add(tsMenuCaption, u"Open", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"A");
    // The number comes from the count, not from how many keys were generated before: A is already
    // there, so the first generated key is MI2.
    items->Add(tsMenuCaption, u"Save");
    items->Add(tsMenuSeperator);
    EXPECT_EQ(itemKeys(1), (std::vector<std::u16string>{u"A", u"MI2", u"MI3"}));
    items->Remove(Variant::string(u"A"));
    // MI2 and MI3 remain, so the count suggests MI3; that is in use and the search moves on to
    // MI4. The key number and the position now differ, as the item sits at position 3.
    auto more = items->Add(tsSubMenu, u"More");  // MI3 is in use
    EXPECT_EQ(more->Key(), u"MI4");
    EXPECT_EQ(items->Item(Variant::string(u"MI4"))->ItemIndex(), 3);
    items->Add(tsMenuCaption, u"Mine", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"MI5");
    items->Remove(Variant::integer(1));  // MI3, MI4, MI5 remain: MI4 and MI5 are in use
    // With three items left the search starts at MI4, passes MI4 and MI5, and stops at MI6. A key
    // the caller supplied blocks a number just as a generated one does.
    EXPECT_EQ(items->Add(tsMenuCaption)->Key(), u"MI6");
    EXPECT_EQ(itemKeys(1), (std::vector<std::u16string>{u"MI3", u"MI4", u"MI5", u"MI6"}));

    // Menu keys: Add, Add, Remove the first, Add.
    menus->Clear();
    menus->Add();
    menus->Add();
    menus->Remove(Variant::integer(1));
    // Only M2 is left, so the count suggests M2 again, which is taken; the new menu becomes M3 at
    // position 2.
    auto third = menus->Add();
    EXPECT_EQ(ctl->MenuRecord(1).cMKey, u"M2");
    EXPECT_EQ(ctl->MenuRecord(2).cMKey, u"M3");
    EXPECT_EQ(menus->Item(Variant::string(u"M3"))->MenuIndex(), third->MenuIndex());
    // With nothing removed the key is the count-based one.
    menus->Clear();
    EXPECT_EQ(ctl->MenuRecord(menus->Add()->MenuIndex()).cMKey, u"M1");
}

// The same key may occur in several menus, since both the duplicate check and the search for a
// free key look at one menu's items. The second menu is used as well as the first so that a check
// tied to menu 1 would show up.
TEST_F(Collections, AnItemKeyIsCheckedWithinItsOwnMenuWhicheverMenuThatIs) {
    auto first = menus->Add(u"A")->MenuItems();
    auto second = menus->Add(u"B")->MenuItems();
    first->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"Open");
    second->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"Open");  // another menu: allowed
    second->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"Save");
    Raised r = raisedBy([&] { second->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"Save"); });
    EXPECT_EQ(r.number, 457);
    EXPECT_EQ(r.source, src(u"cPopMenuItems"));
    EXPECT_EQ(second->Count(), 2);
    EXPECT_EQ(first->Count(), 1);
    // A generated key is looked for within its own menu only.
    first->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"MI3");
    // Menu B holds Open and Save, so the count gives MI3. The MI3 in menu A does not count as
    // taken.
    EXPECT_EQ(second->Add(tsMenuCaption)->Key(), u"MI3");
    second->Remove(Variant::string(u"Open"));
    EXPECT_EQ(second->Add(tsMenuCaption)->Key(), u"MI4");  // the count's MI3 is in use in menu B
}

TEST_F(Collections, ItemKeysAreCheckedLikeMenuKeysWithTheirOwnTag) {
    auto items = menus->Add()->MenuItems();
    items->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"Open");
    for (auto [key, number] : {std::pair<const char16_t*, std::int32_t>{u"Open", 457}, {u"3", 13}, {u"+4", 13}}) {
        // The lambda takes key by an init capture because C++17 does not let a lambda capture a
        // structured binding directly.
        Raised r = raisedBy([&, key = key] { items->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", key); });
        EXPECT_EQ(r.number, number) << test::s8(key);
        EXPECT_EQ(r.source, src(u"cPopMenuItems"));
    }
    items->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"open");
    // The length is given because building from the pointer alone would stop at the NUL and leave
    // "x". The lookups below show that the whole key is compared, including what follows the NUL.
    const std::u16string nulKey(u"x\0y", 3);
    items->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", nulKey);
    EXPECT_EQ(items->Item(Variant::string(nulKey))->ItemIndex(), 3);
    EXPECT_EQ(items->Item(Variant::string(u"x")), nullptr);
    EXPECT_EQ(items->Count(), 3);
}

// A disabled or hover index of -1 means not given and takes the icon's index, but an icon of 0 or
// -1 is not passed on. Other values are kept, even -2 or 0: icon 5 with disabled -1 and hover 0
// ends as 5 and 0.
TEST_F(Collections, IconDefaultsAreWrittenBackToTheCallersArguments) {
    auto items = menus->Add()->MenuItems();
    struct Case {
        std::int16_t icon, disabled, hover;
        std::int16_t wantDisabled, wantHover;
    } cases[] = {
        {5, -1, -1, 5, 5}, {0, -1, -1, -1, -1}, {-1, -1, -1, -1, -1}, {5, 7, -1, 7, 5}, {5, -1, 0, 5, 0}, {3, -2, 9, -2, 9},
    };
    std::int16_t pos = 0;
    for (const Case& c : cases) {
        std::int32_t style = tsMenuCaption;
        std::u16string caption = u"c", sub, key, tag, tip, hot;
        VBool checked = VFalse, enabled = VTrue, infrequent = VFalse;
        // These must be variables and not literals, because Add writes the resolved disabled and
        // hover indexes back into them, as well as into the record.
        std::int16_t icon = c.icon, disabled = c.disabled, hover = c.hover, indent = 0;
        Variant data = Variant::string(u"payload");
        auto item = items->Add(style, caption, checked, enabled, icon, disabled, hover, infrequent, sub, key, indent,
                               data, tag, tip, hot);
        ++pos;
        EXPECT_EQ(item->ItemIndex(), pos);
        EXPECT_EQ(disabled, c.wantDisabled) << c.icon << " " << c.disabled;
        EXPECT_EQ(hover, c.wantHover) << c.icon << " " << c.hover;
        EXPECT_EQ(icon, c.icon);
        const tMenuItemInfo& rec = ctl->ItemRecord(1, pos);
        EXPECT_EQ(rec.cMIIconIndex, c.icon);
        EXPECT_EQ(rec.cMIIconDisabledIndex, c.wantDisabled);
        EXPECT_EQ(rec.cMIIconHoverIndex, c.wantHover);
        EXPECT_EQ(rec.cMIItemData.str(), u"payload");
    }
}

TEST_F(Collections, AnItemStyleOutsideTheIntegerRangeOverflows) {
    auto items = menus->Add()->MenuItems();
    // The style arrives as 32 bits but is stored as 16, so the first two values lie just beyond
    // either end of -32768 to 32767. Error 6 is raised before an item is stored, hence the count
    // of 0.
    for (std::int32_t style : {32768, -32769, 100000}) {
        std::u16string caption, sub, key, tag, tip, hot;
        VBool checked = VFalse, enabled = VTrue, infrequent = VFalse;
        std::int16_t icon = -1, disabled = -1, hover = -1, indent = 0;
        Variant data;
        EXPECT_EQ(raisedBy([&] {
                      items->Add(style, caption, checked, enabled, icon, disabled, hover, infrequent, sub, key,
                                 indent, data, tag, tip, hot);
                  }).number,
                  6);
    }
    EXPECT_EQ(items->Count(), 0);
    // The lowest 16-bit value is still accepted, which pins the limit exactly.
    items->Add(static_cast<PopMenuItemStyleConstants>(-32768));
    EXPECT_EQ(ctl->ItemRecord(1, 1).cMIStyle, -32768);
}

TEST_F(Collections, ItemPropertiesReachTheRecord) {
    auto item = menus->Add()->MenuItems()->Add(tsMenuCaption, u"Open", VTrue, VTrue, 2, -1, -1, VFalse, u"", u"",
                                               0, Variant(), u"t", u"tip", u"Ctrl+O");
    EXPECT_EQ(item->Caption(), u"Open");
    EXPECT_EQ(item->Checked(), VTrue);
    EXPECT_EQ(item->Enabled(), VTrue);
    EXPECT_EQ(item->Visible(), VTrue);
    EXPECT_EQ(item->FontBold(), VFalse);
    EXPECT_EQ(item->IconIndex(), 2);
    EXPECT_EQ(item->Key(), u"MI1");
    EXPECT_EQ(item->Tag(), u"t");
    EXPECT_EQ(item->ToolTipText(), u"tip");
    EXPECT_EQ(item->HotKey(), u"Ctrl+O");

    item->SetCaption(u"&Save");
    item->SetChecked(1);
    // Enabled turns any 1 given here into VTrue, while Checked keeps 1 and FontItalic keeps 2 as
    // passed. The record checks below hold these differences in place, so the setters cannot share
    // one conversion.
    item->SetEnabled(1);
    item->SetForeColor(0x00FF00);
    item->SetFontBold(VTrue);
    item->SetFontItalic(2);
    item->SetFontStrikeThrough(VTrue);
    item->SetFontUnderline(VTrue);
    item->SetHotKey(u"Ctrl+S");
    item->SetIconIndex(-32768);
    item->SetInfrequent(VTrue);
    item->SetTag(u"");
    item->SetToolTipText(u"Saves");
    item->SetVisible(VFalse);
    const tMenuItemInfo& r = ctl->ItemRecord(1, 1);
    EXPECT_EQ(r.cMICaption, u"&Save");
    EXPECT_EQ(r.cMIChecked, 1);
    EXPECT_EQ(r.cMIEnabled, VTrue);
    EXPECT_EQ(r.cMIForeColor, 0x00FF00u);
    EXPECT_EQ(r.cMIFontBold, VTrue);
    EXPECT_EQ(r.cMIFontItalic, 2);
    EXPECT_EQ(r.cMIFontStrikeThrough, VTrue);
    EXPECT_EQ(r.cMIFontUnderline, VTrue);
    EXPECT_EQ(r.cMIHotKey, u"Ctrl+S");
    EXPECT_EQ(r.cMIIconIndex, -32768);
    EXPECT_EQ(r.cMIInfrequent, VTrue);
    EXPECT_EQ(r.cMITag, u"");
    EXPECT_EQ(r.cMIToolTipText, u"Saves");
    EXPECT_EQ(r.cMIVisible, VFalse);

    // 40000 does not fit 16 bits, so the setter raises 6 before touching the record and the
    // earlier -32768 remains.
    EXPECT_EQ(raisedBy([&] { item->SetIconIndex(40000); }).number, 6);
    EXPECT_EQ(item->IconIndex(), -32768);
}

// The default colour is copied into an item when it is added. Changing the default later affects
// new items and leaves the first one red.
TEST_F(Collections, NewItemsTakeTheForeColourOfTheirMomentOfAdding) {
    auto items = menus->Add()->MenuItems();
    ctl->SetDefaultMenuItemForeColor(0x0000FF);
    items->Add(tsMenuCaption, u"red");
    ctl->SetDefaultMenuItemForeColor(0xFF0000);
    items->Add(tsMenuCaption, u"blue");
    EXPECT_EQ(items->Item(Variant::integer(1))->ForeColor(), 0x0000FFu);
    EXPECT_EQ(items->Item(Variant::integer(2))->ForeColor(), 0xFF0000u);
}

TEST_F(Collections, ItemIndexResolutionWithinOneMenu) {
    auto items = menus->Add()->MenuItems();
    // This item lives in the second menu, so the search for "elsewhere" in the first one must come
    // back empty.
    menus->Add()->MenuItems()->Add(tsMenuCaption, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"elsewhere");
    for (int i = 0; i < 3; ++i) items->Add(tsMenuCaption);
    EXPECT_EQ(items->Item(Variant::double_(2.5))->ItemIndex(), 2);
    EXPECT_EQ(items->Item(Variant::double_(0.4)), nullptr);
    EXPECT_EQ(items->Item(Variant::string(u"elsewhere")), nullptr);
    Raised r = raisedBy([&] { items->Item(Variant::integer(4)); });
    EXPECT_EQ(r.number, kHeaderDoesNotExist);
    EXPECT_EQ(r.source, src(u"Velmora30"));
    EXPECT_EQ(raisedBy([&] { items->Remove(Variant::integer(0)); }).number, kHeaderDoesNotExist);
    // The remaining items move down a position but keep their keys, so MI2 is now at position 1.
    items->Remove(Variant::string(u"MI1"));
    EXPECT_EQ(itemKeys(1), (std::vector<std::u16string>{u"MI2", u"MI3"}));
}

TEST_F(Collections, ClearEmptiesOnlyThatMenusItems) {
    auto a = menus->Add()->MenuItems();
    auto b = menus->Add()->MenuItems();
    a->Add(tsMenuCaption, u"a1");
    a->Add(tsMenuCaption, u"a2");
    b->Add(tsMenuCaption, u"b1");
    a->Clear();
    EXPECT_EQ(a->Count(), 0);
    EXPECT_EQ(b->Count(), 1);
    EXPECT_EQ(ctl->MenuItemCaption(1, 0), u"");
    // The cleared menu still holds one entry, at index 0, which is not counted as an item. Real
    // items start at index 1, so code that walks this vector must skip the first entry.
    EXPECT_EQ(ctl->MenuRecord(1).cMMenuItems.size(), 1u);
    auto again = a->Add(tsMenuCaption, u"new");
    EXPECT_EQ(again->ItemIndex(), 1);
    // The count is back to 0, so the numbering of generated keys starts again at MI1.
    EXPECT_EQ(again->Key(), u"MI1");
}

// An item object remembers a position, not a particular record. After two removals one item is
// left, so position 3 no longer exists and each call raises 9, although the item that third was
// fetched for still exists at position 1.
TEST_F(Collections, AnObjectWhosePositionHasGoneRaises9OnEveryMember) {
    auto items = menus->Add()->MenuItems();
    for (int i = 0; i < 3; ++i) items->Add(tsMenuCaption);
    auto third = items->Item(Variant::integer(3));
    items->Remove(Variant::integer(1));
    // Index 1 is removed twice because the later items move down after the first removal; what
    // remains is the former third item, MI3.
    items->Remove(Variant::integer(1));
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"Caption", [&] { third->Caption(); }},        {"SetCaption", [&] { third->SetCaption(u"x"); }},
        {"Checked", [&] { third->Checked(); }},        {"SetChecked", [&] { third->SetChecked(VTrue); }},
        {"Enabled", [&] { third->Enabled(); }},        {"SetEnabled", [&] { third->SetEnabled(VTrue); }},
        {"ForeColor", [&] { third->ForeColor(); }},    {"SetForeColor", [&] { third->SetForeColor(1); }},
        {"FontBold", [&] { third->FontBold(); }},      {"SetFontBold", [&] { third->SetFontBold(1); }},
        {"FontItalic", [&] { third->FontItalic(); }},  {"SetFontItalic", [&] { third->SetFontItalic(1); }},
        {"FontStrikeThrough", [&] { third->FontStrikeThrough(); }},
        {"SetFontStrikeThrough", [&] { third->SetFontStrikeThrough(1); }},
        {"FontUnderline", [&] { third->FontUnderline(); }},
        {"SetFontUnderline", [&] { third->SetFontUnderline(1); }},
        {"HotKey", [&] { third->HotKey(); }},          {"SetHotKey", [&] { third->SetHotKey(u"x"); }},
        {"IconIndex", [&] { third->IconIndex(); }},    {"SetIconIndex", [&] { third->SetIconIndex(1); }},
        {"Infrequent", [&] { third->Infrequent(); }},  {"SetInfrequent", [&] { third->SetInfrequent(1); }},
        {"Key", [&] { third->Key(); }},                {"Tag", [&] { third->Tag(); }},
        {"SetTag", [&] { third->SetTag(u"x"); }},      {"ToolTipText", [&] { third->ToolTipText(); }},
        {"SetToolTipText", [&] { third->SetToolTipText(u"x"); }},
        {"Visible", [&] { third->Visible(); }},        {"SetVisible", [&] { third->SetVisible(1); }},
    };
    for (const auto& [what, call] : calls) EXPECT_EQ(raisedBy(call).number, 9) << what;
    EXPECT_EQ(items->Count(), 1);

    // A menu position that has gone: the item collection fails the same way.
    auto first = menus->Item(Variant::integer(1));
    menus->Remove(Variant::integer(1));
    // items still points at menu position 1, which no longer exists. The lookup by key fails with
    // 9 too, and does not return nothing as an unknown key would.
    for (auto call : std::vector<std::function<void()>>{[&] { items->Count(); }, [&] { items->Add(tsMenuCaption); },
                                                        [&] { items->Clear(); },
                                                        [&] { items->Item(Variant::string(u"MI3")); },
                                                        [&] { items->Item(Variant::integer(1)); }})
        EXPECT_EQ(raisedBy(call).number, 9);
    // MenuItems does not re-check the position.
    EXPECT_TRUE(first->MenuItems());
}

// Covers objects that outlive their control or cannot reach it. They hold a window handle and
// positions, as the constructor calls in the design mode test show, so they must find the control
// again when a member is called.
class GoneControl : public Collections {
protected:
    // Error 364 carries a source that depends on the object's class. The item collection reports
    // cListItems here but cPopMenuItems for a refused key, so the two names must not be merged.
    void expectUnloaded() {
        struct Case {
            const char* what;
            // The calls read the fixture's members when they run, so a test can put other objects
            // into menus, menu, items and item before calling this.
            std::function<void()> call;
            std::u16string source;
        } cases[] = {
            {"Menus.Count", [&] { menus->Count(); }, src(u"cMenus")},
            {"Menus.Add", [&] { menus->Add(); }, src(u"cMenus")},
            {"Menus.Exists", [&] { menus->Exists(Variant::integer(1)); }, src(u"cMenus")},
            {"Menus.Item", [&] { menus->Item(Variant::integer(1)); }, src(u"cMenus")},
            {"Menus.Remove", [&] { menus->Remove(Variant::integer(1)); }, src(u"cMenus")},
            {"Menus.Clear", [&] { menus->Clear(); }, src(u"cMenus")},
            {"Menu.MenuItems", [&] { menu->MenuItems(); }, src(u"cPopMenu")},
            {"MenuItems.Count", [&] { items->Count(); }, src(u"cListItems")},
            {"MenuItems.Add", [&] { items->Add(tsMenuCaption); }, src(u"cListItems")},
            {"MenuItems.Clear", [&] { items->Clear(); }, src(u"cListItems")},
            {"MenuItems.Item", [&] { items->Item(Variant::integer(1)); }, src(u"cListItems")},
            {"MenuItems.Remove", [&] { items->Remove(Variant::integer(1)); }, src(u"cListItems")},
            {"MenuItem.Caption", [&] { item->Caption(); }, src(u"cMenuItems")},
            {"MenuItem.SetVisible", [&] { item->SetVisible(VTrue); }, src(u"cMenuItems")},
            {"MenuItem.Key", [&] { item->Key(); }, src(u"cMenuItems")},
        };
        for (const Case& c : cases) {
            Raised r = raisedBy(c.call);
            EXPECT_EQ(r.number, 364) << c.what;
            EXPECT_EQ(r.source, c.source) << c.what;
            EXPECT_EQ(r.description, u"Object has been unloaded.") << c.what;
        }
    }
    // Must run while the control is still usable, since it adds a menu and an item through the
    // control.
    void makeObjects() {
        menu = menus->Add();
        items = menu->MenuItems();
        item = items->Add(tsMenuCaption, u"x");
    }
    std::shared_ptr<cPopMenu> menu;
    std::shared_ptr<cPopMenuItems> items;
    std::shared_ptr<cPopMenuItem> item;
};

TEST_F(GoneControl, ADestroyedControlIsUnloaded) {
    makeObjects();
    // From here on the test goes through the held objects and no longer touches ctl.
    destroy(*ctl);
    expectUnloaded();
}

TEST_F(GoneControl, ATerminatedControlWhoseWindowLivesOnIsUnloaded) {
    makeObjects();
    // The handle is read before Terminate so that the window can be checked afterwards. The
    // assertion proves that the window still exists, so a live window alone must not make the
    // objects treat the control as loaded.
    Handle h = ctl->hWnd();
    ctl->Terminate();
    ASSERT_TRUE(p().IsWindow(h));
    expectUnloaded();
}

TEST_F(GoneControl, AStaleTokenOnALiveWindowIsUnloaded) {
    makeObjects();
    // The window property links a window to its control's token. Shifting the value breaks that
    // link while both the window and the control stay as they were.
    subclassServer().SetWindowProperty(ctl->hWnd(), Velmora30::kObjectPtrProperty, ctl->Token() + 1000);
    expectUnloaded();
}

TEST_F(GoneControl, InDesignModeEveryMemberIsUnloaded) {
    auto design = std::make_shared<SimpleContainerSite>();
    design->userMode = false;
    Velmora30& d = newControl(design);
    menus = d.Menus();
    // The objects are built directly because menus->Add raises in design mode. No menu or item
    // exists at these positions, yet 364 is expected and not 9, so the check for the control must
    // come before the check of the position.
    menu = std::make_shared<cPopMenu>(d.hWnd(), 1);
    items = std::make_shared<cPopMenuItems>(d.hWnd(), 1);
    item = std::make_shared<cPopMenuItem>(d.hWnd(), 1, 1);
    expectUnloaded();
}

}  // namespace
}  // namespace vm
