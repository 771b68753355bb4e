// Saving and loading through the property bag: order, defaults left out, round trips.
#include <functional>
#include <string>
#include <vector>

#include "runtime/property_bag.h"
#include "tests/control/control_fixture.h"

namespace vm {
namespace {

using test::ControlTest;
using test::raisedBy;

using Persistence = ControlTest;

const std::vector<std::u16string> kWriteOrder = {
    u"AutoSelectTheme",  u"VisualStyle",      u"DefaultMenuItemFont", u"DefaultMenuItemForeColor",
    u"Enabled",          u"DisabledMenuItemForeColor", u"HighlightInfrequents", u"RightToLeft",
    u"ToolTipPreTime",   u"ToolTipPostTime",  u"ToolTipBackColor",    u"ToolTipForeColor",
    u"ToolTipBorderColor", u"ToolTipFont",    u"MenuItemSpacing",     u"Theme",
    u"MenuShadows",
};

const std::vector<std::u16string> kReadOrder = {
    u"MenuItemSpacing",  u"ToolTipPreTime",  u"ToolTipPostTime",     u"ToolTipBackColor",
    u"ToolTipForeColor", u"ToolTipBorderColor", u"ToolTipFont",       u"HighlightInfrequents",
    u"AutoSelectTheme",  u"VisualStyle",     u"Theme",               u"MenuShadows",
    u"RightToLeft",      u"DefaultMenuItemFont", u"DefaultMenuItemForeColor", u"Enabled",
    u"DisabledMenuItemForeColor",
};

TEST_F(Persistence, ANewInstanceSavedAtOnceWritesNothingInTheDocumentedOrder) {
    Velmora30& c = newControl();
    MemoryPropertyBag bag;
    c.WriteProperties(bag);
    EXPECT_EQ(bag.writeOrder, kWriteOrder);
    EXPECT_TRUE(bag.entries.empty());
}

TEST_F(Persistence, ReadingAnEmptyBagGivesTheDefaultsInTheDocumentedOrder) {
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 9);
    Velmora30& c = createdControl();
    MemoryPropertyBag bag;
    c.ReadProperties(bag);
    EXPECT_EQ(bag.readOrder, kReadOrder);
    EXPECT_EQ(c.MenuItemSpacing(), 2);
    EXPECT_EQ(c.ToolTipPreTime(), 1000);
    EXPECT_EQ(c.ToolTipPostTime(), 3000);
    EXPECT_EQ(c.ToolTipBackColor(), 0x80000018u);
    EXPECT_EQ(c.DisabledMenuItemForeColor(), 0x80000011u);
    EXPECT_EQ(c.AutoSelectTheme(), VTrue);
    EXPECT_EQ(c.VisualStyle(), 2);
    EXPECT_EQ(c.Theme(), 0);
    EXPECT_EQ(c.Enabled(), VTrue);
    EXPECT_EQ(c.MenuShadows(), VTrue);
    EXPECT_EQ(c.HighlightInfrequents(), VTrue);
    EXPECT_EQ(c.RightToLeft(), VFalse);
    EXPECT_EQ(c.ToolTipFont()->name, u"Tahoma");
    EXPECT_EQ(c.DefaultMenuItemFont()->name, u"Tahoma");
    EXPECT_EQ(c.m_IconColumnWidth, 0);  // only a new instance starts with 32
}

TEST_F(Persistence, EveryChangedValueRoundTrips) {
    Velmora30& a = newControl();
    a.SetAutoSelectTheme(VFalse);
    a.SetVisualStyle(0);
    a.SetDefaultMenuItemFont(std::make_shared<Font>(u"Verdana", 10, true));
    a.SetDefaultMenuItemForeColor(0x0000FF);
    a.SetEnabled(VFalse);
    a.SetDisabledMenuItemForeColor(0x808080);
    a.SetHighlightInfrequents(VFalse);
    a.SetRightToLeft(VTrue);
    a.SetToolTipPreTime(250);
    a.SetToolTipPostTime(0);
    a.SetToolTipBackColor(0xFFFFFF);
    a.SetToolTipForeColor(0x80000008u);
    a.SetToolTipBorderColor(0x00FF00);
    a.SetToolTipFont(std::make_shared<Font>(u"Courier New", 11, false, true));
    a.SetMenuItemSpacing(5);
    a.SetTheme(2);
    a.SetMenuShadows(VFalse);
    MemoryPropertyBag bag;
    a.WriteProperties(bag);
    EXPECT_EQ(bag.entries.size(), kWriteOrder.size());
    EXPECT_EQ(bag.entries[u"MenuItemSpacing"].type(), Variant::Type::Integer);
    EXPECT_EQ(bag.entries[u"MenuItemSpacing"].toInteger(), 6);
    EXPECT_EQ(bag.entries[u"Theme"].type(), Variant::Type::Long);
    EXPECT_EQ(bag.entries[u"ToolTipForeColor"].toLong(), static_cast<std::int32_t>(0x80000008u));
    EXPECT_EQ(bag.entries[u"Enabled"].type(), Variant::Type::Boolean);

    Velmora30& b = createdControl();
    b.ReadProperties(bag);
    EXPECT_EQ(b.AutoSelectTheme(), VFalse);
    EXPECT_EQ(b.VisualStyle(), 0);
    EXPECT_TRUE(b.DefaultMenuItemFont()->sameAs(Font(u"Verdana", 10, true)));
    EXPECT_EQ(b.DefaultMenuItemForeColor(), 0x0000FFu);
    EXPECT_EQ(b.Enabled(), VFalse);
    EXPECT_FALSE(b.Host().Enabled());
    EXPECT_EQ(b.DisabledMenuItemForeColor(), 0x808080u);
    EXPECT_EQ(b.HighlightInfrequents(), VFalse);
    EXPECT_EQ(b.RightToLeft(), VTrue);
    EXPECT_EQ(b.ToolTipPreTime(), 250);
    EXPECT_EQ(b.ToolTipPostTime(), 0);
    EXPECT_EQ(b.ToolTipBackColor(), 0xFFFFFFu);
    EXPECT_EQ(b.ToolTipForeColor(), 0x80000008u);
    EXPECT_EQ(b.ToolTipBorderColor(), 0x00FF00u);
    EXPECT_TRUE(b.ToolTipFont()->sameAs(Font(u"Courier New", 11, false, true)));
    EXPECT_EQ(b.MenuItemSpacing(), 6);
    EXPECT_EQ(b.Theme(), 2);
    EXPECT_EQ(b.MenuShadows(), VFalse);
    MemoryPropertyBag again;
    b.WriteProperties(again);
    EXPECT_EQ(again.entries.size(), bag.entries.size());
    for (const auto& [name, value] : bag.entries) EXPECT_TRUE(again.entries[name].sameValue(value)) << test::s8(name);
}

TEST_F(Persistence, OnlyValuesThatDifferFromTheirDefaultsTakeRoom) {
    Velmora30& c = newControl();
    c.SetToolTipPreTime(999);
    c.SetMenuItemSpacing(2);  // equal to the default again
    c.SetTheme(0);
    MemoryPropertyBag bag;
    c.WriteProperties(bag);
    ASSERT_EQ(bag.entries.size(), 1u);
    EXPECT_EQ(bag.entries.begin()->first, u"ToolTipPreTime");
}

TEST_F(Persistence, AStoredSpacingIsTakenWithoutRoundingButNeverBelowZero) {
    struct Case {
        Variant stored;
        std::int32_t error;
        std::int16_t readBack;
    } cases[] = {
        {Variant::integer(3), 0, 3},
        {Variant::integer(0), 0, 0},
        {Variant::integer(-1), 0, 0},
        {Variant::integer(-5), 0, 0},
        {Variant::integer(-32768), 0, 0},
        {Variant::integer(32760), 0, 32760},
        {Variant::long_(7), 0, 7},
        {Variant::integer(32761), 6, 0},
        {Variant::long_(40000), 6, 0},
    };
    for (const Case& k : cases) {
        Velmora30& c = createdControl();
        MemoryPropertyBag bag;
        bag.entries[u"MenuItemSpacing"] = k.stored;
        bag.entries[u"ToolTipPreTime"] = Variant::long_(5);
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, k.error);
        if (k.error == 0) {
            EXPECT_EQ(c.MenuItemSpacing(), k.readBack);
            EXPECT_EQ(c.ToolTipPreTime(), 5);
        } else {
            // Nothing after the spacing is read.
            EXPECT_EQ(bag.readOrder, std::vector<std::u16string>{u"MenuItemSpacing"});
            EXPECT_EQ(c.ToolTipPreTime(), 0);
        }
    }
}

TEST_F(Persistence, AStoredTooltipTimeOutsideZeroTo30000ReadsAsItsDefault) {
    struct Case {
        std::int32_t stored, pre, post;
    } cases[] = {
        {0, 0, 0}, {30000, 30000, 30000}, {250, 250, 250}, {-1, 1000, 3000}, {30001, 1000, 3000},
        {45000, 1000, 3000}, {-2147483647 - 1, 1000, 3000},
    };
    for (const Case& k : cases) {
        Velmora30& c = createdControl();
        MemoryPropertyBag bag;
        bag.entries[u"ToolTipPreTime"] = Variant::long_(k.stored);
        bag.entries[u"ToolTipPostTime"] = Variant::long_(k.stored);
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, 0) << k.stored;
        EXPECT_EQ(c.ToolTipPreTime(), k.pre) << k.stored;
        EXPECT_EQ(c.ToolTipPostTime(), k.post) << k.stored;
        EXPECT_EQ(bag.readOrder, kReadOrder) << "reading goes on after " << k.stored;
    }
}

TEST_F(Persistence, ThemeAndVisualStyleOutsideTheIntegerRangeAreReadAsLongs) {
    struct Case {
        const char* what;
        std::int32_t theme, style;
        bool autoSelect;
        std::int32_t error;
    } cases[] = {
        {"a style beyond the Integers", 0, 70000, true, 0},
        {"a style below them", 0, -70000, true, 0},
        {"a theme beyond them, not detected", 70000, 2, false, 0},
        {"a theme below them, not detected", -40000, 2, false, 0},
        {"a theme beyond them, detected: the Integer conversion overflows", 70000, 2, true, 6},
        {"a theme below them, detected", -40000, 2, true, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Velmora30& c = createdControl();
        MemoryPropertyBag bag;
        bag.entries[u"Theme"] = Variant::long_(k.theme);
        bag.entries[u"VisualStyle"] = Variant::long_(k.style);
        bag.entries[u"AutoSelectTheme"] = Variant::boolean(k.autoSelect);
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, k.error);
        EXPECT_EQ(c.VisualStyle(), k.style);
        if (k.error == 0) {
            if (!k.autoSelect) EXPECT_EQ(c.Theme(), k.theme);
            EXPECT_EQ(bag.readOrder, kReadOrder);
        } else {
            EXPECT_EQ(bag.readOrder.back(), u"Theme") << "nothing after the theme is read";
        }
    }
}

TEST_F(Persistence, ColoursMissingFromTheBagReadAsTheirDefaults) {
    // A control whose colours all differ from the defaults, read again from a bag without them.
    Velmora30& c = newControl();
    c.SetDefaultMenuItemForeColor(0x123456);
    c.SetToolTipForeColor(0x00FF00);
    c.SetToolTipBorderColor(0x0000FF);
    c.SetToolTipBackColor(0xFFFFFF);
    c.SetDisabledMenuItemForeColor(0x808080);
    MemoryPropertyBag bag;
    c.ReadProperties(bag);
    EXPECT_EQ(c.DefaultMenuItemForeColor(), 0u);
    EXPECT_EQ(c.ToolTipForeColor(), 0u);
    EXPECT_EQ(c.ToolTipBorderColor(), 0u);
    EXPECT_EQ(c.ToolTipBackColor(), 0x80000018u);
    EXPECT_EQ(c.DisabledMenuItemForeColor(), 0x80000011u);
}

TEST_F(Persistence, EachFontPropertyHasItsOwnObjectOnEveryPath) {
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 9);
    struct Path {
        const char* name;
        std::function<Velmora30&()> make;
    } paths[] = {
        {"InitProperties", [&]() -> Velmora30& { return newControl(); }},
        {"ReadProperties of an empty bag",
         [&]() -> Velmora30& {
             Velmora30& c = createdControl();
             MemoryPropertyBag bag;
             c.ReadProperties(bag);
             return c;
         }},
        {"ReadProperties of a saved new instance",
         [&]() -> Velmora30& {
             MemoryPropertyBag bag;
             newControl().WriteProperties(bag);
             Velmora30& c = createdControl();
             c.ReadProperties(bag);
             return c;
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        Velmora30& c = p.make();
        ASSERT_TRUE(c.ToolTipFont() && c.DefaultMenuItemFont());
        EXPECT_NE(c.ToolTipFont(), c.DefaultMenuItemFont());
        EXPECT_NE(c.ToolTipFont(), site->ambientFont);
        EXPECT_NE(c.DefaultMenuItemFont(), site->ambientFont);
        EXPECT_TRUE(c.ToolTipFont()->sameAs(*site->ambientFont));
        c.ToolTipFont()->size = 7;
        EXPECT_EQ(c.DefaultMenuItemFont()->size, 9) << "the menu text shrank with the tooltip font";
        EXPECT_EQ(site->ambientFont->size, 9) << "the container's ambient font changed";
    }
}

TEST_F(Persistence, ResizeAlwaysGoesBackTo510By495Twips) {
    Velmora30& c = newControl();
    for (auto [w, h] : {std::pair<double, double>{3000, 200}, {0, 0}, {510, 495}, {15, 9000}}) {
        c.Host().SetSize(w, h);
        c.Resize();
        EXPECT_EQ(c.Host().Width(), 510);
        EXPECT_EQ(c.Host().Height(), 495);
    }
}

}  // namespace
}  // namespace vm
