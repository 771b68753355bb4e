// The in-memory property bag: defaults on read, omitted defaults on write, recorded orders.
#include <gtest/gtest.h>

#include "platform/runtime/font.h"
#include "platform/runtime/property_bag.h"

namespace vm {
namespace {

TEST(MemoryPropertyBag, ReadGivesTheStoredValueOrTheDefault) {
    MemoryPropertyBag bag;
    bag.entries[u"Theme"] = Variant::long_(2);
    EXPECT_EQ(bag.ReadProperty(u"Theme", Variant::long_(0)), Variant::long_(2));
    EXPECT_EQ(bag.ReadProperty(u"Missing", Variant::integer(1000)), Variant::integer(1000));
    EXPECT_EQ(bag.ReadProperty(u"theme", Variant::long_(0)), Variant::long_(0));  // names are exact
    EXPECT_EQ(bag.readOrder, (std::vector<std::u16string>{u"Theme", u"Missing", u"theme"}));
    EXPECT_FALSE(bag.has(u"Missing"));  // reading stores nothing
}

TEST(MemoryPropertyBag, WriteOmitsADefaultAndDropsAnOlderEntry) {
    MemoryPropertyBag bag;
    bag.WriteProperty(u"ToolTipPreTime", Variant::long_(500), Variant::integer(1000));
    ASSERT_TRUE(bag.has(u"ToolTipPreTime"));
    EXPECT_EQ(bag.entries[u"ToolTipPreTime"], Variant::long_(500));
    // Written back at its default: Long 1000 equals the Integer default, so the entry goes.
    bag.WriteProperty(u"ToolTipPreTime", Variant::long_(1000), Variant::integer(1000));
    EXPECT_FALSE(bag.has(u"ToolTipPreTime"));
    bag.WriteProperty(u"Enabled", Variant::boolean(true), Variant::boolean(true));
    bag.WriteProperty(u"MenuShadows", Variant::boolean(false), Variant::boolean(true));
    bag.WriteProperty(u"Caption", Variant::string(u""), Variant::string(u""));
    EXPECT_EQ(bag.entries.size(), 1u);
    EXPECT_TRUE(bag.has(u"MenuShadows"));
}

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
    bag.WriteProperty(u"ToolTipFont", Variant::font(copy), Variant::font(ambient));
    EXPECT_FALSE(bag.has(u"ToolTipFont"));
    auto big = std::make_shared<Font>(u"Tahoma", 12, true);
    bag.WriteProperty(u"DefaultMenuItemFont", Variant::font(big), Variant::font(ambient));
    Variant back = bag.ReadProperty(u"DefaultMenuItemFont", Variant::font(ambient));
    EXPECT_EQ(back.fontObj(), big);
}

}  // namespace
}  // namespace vm
