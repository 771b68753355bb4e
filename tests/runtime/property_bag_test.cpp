// The in-memory property bag: defaults on read, omitted defaults on write, recorded orders.
#include <gtest/gtest.h>

#include "runtime/font.h"
#include "runtime/property_bag.h"

namespace vm {
namespace {

// The lookup compares names exactly, so a miss hands back the caller's default. Each call is
// logged in readOrder, misses included, and a miss must not create an entry, because has() would
// then report a name nobody wrote.
TEST(MemoryPropertyBag, ReadGivesTheStoredValueOrTheDefault) {
    MemoryPropertyBag bag;
    bag.entries[u"Theme"] = Variant::long_(2);
    EXPECT_EQ(bag.ReadProperty(u"Theme", Variant::long_(0)), Variant::long_(2));
    EXPECT_EQ(bag.ReadProperty(u"Missing", Variant::integer(1000)), Variant::integer(1000));
    EXPECT_EQ(bag.ReadProperty(u"theme", Variant::long_(0)), Variant::long_(0));  // names are exact
    EXPECT_EQ(bag.readOrder, (std::vector<std::u16string>{u"Theme", u"Missing", u"theme"}));
    EXPECT_FALSE(bag.has(u"Missing"));  // reading stores nothing
}

// A write is judged by value against the default passed with that same call, not against what the
// bag holds. A write equal to its default therefore has to erase an older entry, or the next read
// would return the outdated 500.
TEST(MemoryPropertyBag, WriteOmitsADefaultAndDropsAnOlderEntry) {
    MemoryPropertyBag bag;
    bag.WriteProperty(u"ToolTipPreTime", Variant::long_(500), Variant::integer(1000));
    // This must stop the test on failure, since operator[] on the next line would insert the
    // missing name.
    ASSERT_TRUE(bag.has(u"ToolTipPreTime"));
    EXPECT_EQ(bag.entries[u"ToolTipPreTime"], Variant::long_(500));
    // Written back at its default: Long 1000 equals the Integer default, so the entry goes.
    bag.WriteProperty(u"ToolTipPreTime", Variant::long_(1000), Variant::integer(1000));
    EXPECT_FALSE(bag.has(u"ToolTipPreTime"));
    bag.WriteProperty(u"Enabled", Variant::boolean(true), Variant::boolean(true));
    bag.WriteProperty(u"MenuShadows", Variant::boolean(false), Variant::boolean(true));
    bag.WriteProperty(u"Caption", Variant::string(u""), Variant::string(u""));
    // Of the three writes just above only MenuShadows differs from its default, so one entry
    // remains.
    EXPECT_EQ(bag.entries.size(), 1u);
    EXPECT_TRUE(bag.has(u"MenuShadows"));
}

// Writing a name again moves it to the end instead of listing it twice: A, B, A leaves B, A. The
// order is kept apart from the entries, so B is listed although its value was omitted.
TEST(MemoryPropertyBag, WriteOrderListsEveryCallOnceInTheOrderOfTheLastWrite) {
    MemoryPropertyBag bag;
    bag.WriteProperty(u"A", Variant::long_(1), Variant::long_(0));
    bag.WriteProperty(u"B", Variant::long_(0), Variant::long_(0));  // omitted, still recorded
    bag.WriteProperty(u"A", Variant::long_(2), Variant::long_(0));
    EXPECT_EQ(bag.writeOrder, (std::vector<std::u16string>{u"B", u"A"}));
    EXPECT_EQ(bag.entries[u"A"], Variant::long_(2));
}

TEST(MemoryPropertyBag, FontsCompareByAttributesAndComeBackAsTheSameObject) {
    MemoryPropertyBag bag;
    auto ambient = std::make_shared<Font>(u"Tahoma", 8);
    auto copy = ambient->clone();
    // The clone is a different object with equal attributes, which is enough to count as the
    // default and be left out.
    bag.WriteProperty(u"ToolTipFont", Variant::font(copy), Variant::font(ambient));
    EXPECT_FALSE(bag.has(u"ToolTipFont"));
    auto big = std::make_shared<Font>(u"Tahoma", 12, true);
    bag.WriteProperty(u"DefaultMenuItemFont", Variant::font(big), Variant::font(ambient));
    Variant back = bag.ReadProperty(u"DefaultMenuItemFont", Variant::font(ambient));
    // This compares shared pointers, so the bag must hand back the very font it was given, not a
    // copy.
    EXPECT_EQ(back.fontObj(), big);
}

}  // namespace
}  // namespace vm

#include <cmath>
#include <limits>

#include "runtime/property_bag_stream.h"

namespace vm {
namespace {

// The values sit at awkward spots for a byte format: the lowest Integer, a Long with its top bit
// set (negative once cast), and a character that takes two UTF-16 units.
TEST(PropertyBagStream, EveryStorableKindSurvivesASaveAndLoad) {
    MemoryPropertyBag bag;
    bag.entries[u"B"] = Variant::boolean(false);
    bag.entries[u"I"] = Variant::integer(-32768);
    bag.entries[u"Y"] = Variant::byte(200);
    bag.entries[u"L"] = Variant::long_(static_cast<std::int32_t>(0x80000018u));
    bag.entries[u"S"] = Variant::single(1.25f);
    bag.entries[u"D"] = Variant::double_(-1e300);
    bag.entries[u"T"] = Variant::string(u"Caf\u00e9 \U0001F600");
    bag.entries[u"E"] = Variant();
    bag.entries[u"N"] = Variant::null();
    auto font = std::make_shared<Font>(u"Marlett", 10, true, false, true, false);
    font->charset = SYMBOL_CHARSET;
    bag.entries[u"F"] = Variant::font(font);

    MemoryPropertyBag back;
    // Loading replaces the contents rather than merging, so this entry has to be gone; the size
    // comparison below would catch it.
    back.entries[u"Stale"] = Variant::long_(1);
    ASSERT_TRUE(loadPropertyBag(savePropertyBag(bag), back));
    ASSERT_EQ(back.entries.size(), bag.entries.size());
    for (const auto& [name, v] : bag.entries) {
        ASSERT_TRUE(back.has(name)) << narrow(name);
        // A loaded font is a new object built from the bytes, so its attributes are compared with
        // those of the original.
        if (v.type() == Variant::Type::Font) {
            auto f = back.entries[name].fontObj();
            EXPECT_TRUE(f->sameAs(*font));
            EXPECT_EQ(f->charset, SYMBOL_CHARSET);
        } else {
            EXPECT_EQ(back.entries[name], v) << narrow(name);
        }
    }
}

// Sizes that are zero, negative, not finite or above kLargestFontSize fall back to the default.
// The limit itself is still accepted, and so is a fraction such as 0.5.
TEST(PropertyBagStream, AStoredFontSizeThePlatformCannotDrawReadsAsTheDefaultSize) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double stored, read; } cases[] = {
        {1e64, kDefaultFontSize}, {3e8, kDefaultFontSize}, {inf, kDefaultFontSize}, {-inf, kDefaultFontSize},
        {std::nan(""), kDefaultFontSize}, {0, kDefaultFontSize}, {-12, kDefaultFontSize},
        {kLargestFontSize + 0.25, kDefaultFontSize}, {kLargestFontSize, kLargestFontSize}, {0.5, 0.5}, {72, 72},
    };
    for (const Case& c : cases) {
        MemoryPropertyBag bag;
        bag.entries[u"F"] = Variant::font(std::make_shared<Font>(u"Tahoma", c.stored));
        MemoryPropertyBag back;
        ASSERT_TRUE(loadPropertyBag(savePropertyBag(bag), back)) << c.stored;
        EXPECT_EQ(back.entries[u"F"].fontObj()->size, c.read) << c.stored;
        // The same rule holds for a font that never went through a stream.
        EXPECT_EQ(platformFontDesc(Font(u"Tahoma", c.stored)).sizePoints, c.read) << c.stored;
    }
}

// A font Variant holding a null pointer changes kind on the way: it loads as Empty. Saving that
// result gives identical bytes, so repeated round trips are stable.
TEST(PropertyBagStream, AFontSetToNothingIsSavedAsEmptyAndReadsBackAsNothing) {
    MemoryPropertyBag bag;
    bag.entries[u"ToolTipFont"] = Variant::font(nullptr);
    std::vector<std::uint8_t> bytes;
    ASSERT_NO_THROW(bytes = savePropertyBag(bag));
    MemoryPropertyBag back;
    ASSERT_TRUE(loadPropertyBag(bytes, back));
    EXPECT_TRUE(back.entries[u"ToolTipFont"].isEmpty());
    EXPECT_EQ(savePropertyBag(back), bytes);
}

TEST(PropertyBagStream, DamagedBytesAreRefusedAndLeaveTheBagAlone) {
    MemoryPropertyBag bag;
    bag.entries[u"Name"] = Variant::string(u"value");
    auto bytes = savePropertyBag(bag);
    MemoryPropertyBag target;
    target.entries[u"Keep"] = Variant::long_(7);
    // The unknown type case overwrites byte 4 + 2 + 4 + 4 + 2 * 4 = 22. The last term is the four
    // two-byte units of "Name", so an entry name of another length moves the type byte and the
    // offset must follow.
    struct Case { const char* what; std::vector<std::uint8_t> bytes; } cases[] = {
        {"empty", {}},
        {"wrong magic", [&] { auto b = bytes; b[0] = 'X'; return b; }()},
        {"truncated", std::vector<std::uint8_t>(bytes.begin(), bytes.end() - 3)},
        {"trailing bytes", [&] { auto b = bytes; b.push_back(0); return b; }()},
        {"unknown type", [&] { auto b = bytes; b[4 + 2 + 4 + 4 + 2 * 4] = 99; return b; }()},
    };
    // All cases share one target, so an entry added or lost by a refused load shows up in the size
    // check.
    for (auto& c : cases) {
        EXPECT_FALSE(loadPropertyBag(c.bytes, target)) << c.what;
        EXPECT_EQ(target.entries.size(), 1u) << c.what;
    }
    // An object Variant cannot be stored even when its pointer is null, unlike a null font. Saving
    // reports this by throwing, whereas loading bad bytes returns false.
    bag.entries[u"Obj"] = Variant::object(nullptr);
    EXPECT_THROW(savePropertyBag(bag), AutomationError);
}

}  // namespace
}  // namespace vm
