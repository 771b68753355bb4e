// Saving and loading through the property bag: order, defaults left out, round trips.
#include <functional>
#include <string>
#include <vector>

#include "runtime/property_bag.h"
#include "runtime/property_bag_stream.h"
#include "tests/control/control_fixture.h"

namespace vm {
namespace {

using test::ControlTest;
using test::raisedBy;

using Persistence = ControlTest;

// Drives WriteProperties and ReadProperties against a bag that records the order of the names and
// holds the entries that took room. The usual path is a control with changed values, a bag filled
// by it, and a second control, only constructed so far, that reads the bag and is compared through
// its getters or a second save. Other tests put entries into the bag by hand, to reach values a
// setter would round or refuse. Both order lists name the same seventeen properties, so a new
// persisted property belongs in both and in the helpers that set and list them all.
const std::vector<std::u16string> kWriteOrder = {
    u"AutoSelectTheme",  u"VisualStyle",      u"DefaultMenuItemFont", u"DefaultMenuItemForeColor",
    u"Enabled",          u"DisabledMenuItemForeColor", u"HighlightInfrequents", u"RightToLeft",
    u"ToolTipPreTime",   u"ToolTipPostTime",  u"ToolTipBackColor",    u"ToolTipForeColor",
    u"ToolTipBorderColor", u"ToolTipFont",    u"MenuItemSpacing",     u"Theme",
    u"MenuShadows",
};

// Loading asks in another order than saving. Tests with a bad entry compare against this whole
// list, which shows that reading went on to the last name and did not stop at the entry that
// failed.
const std::vector<std::u16string> kReadOrder = {
    u"MenuItemSpacing",  u"ToolTipPreTime",  u"ToolTipPostTime",     u"ToolTipBackColor",
    u"ToolTipForeColor", u"ToolTipBorderColor", u"ToolTipFont",       u"HighlightInfrequents",
    u"AutoSelectTheme",  u"VisualStyle",     u"Theme",               u"MenuShadows",
    u"RightToLeft",      u"DefaultMenuItemFont", u"DefaultMenuItemForeColor", u"Enabled",
    u"DisabledMenuItemForeColor",
};

// Every persisted property away from its default (the spacing let rounds 5 up to 6).
void setEveryPropertyOffItsDefault(Velmora30& a) {
    // Comes before SetTheme because switching AutoSelectTheme off puts the theme back to 0. In the
    // other order the theme would end at its default and take no entry.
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
}

TEST_F(Persistence, ANewInstanceSavedAtOnceWritesNothingInTheDocumentedOrder) {
    Velmora30& c = newControl();
    MemoryPropertyBag bag;
    c.WriteProperties(bag);
    // The bag notes a name even when its value equals the default, so the order is complete
    // although no entry is kept.
    EXPECT_EQ(bag.writeOrder, kWriteOrder);
    EXPECT_TRUE(bag.entries.empty());
}

TEST_F(Persistence, ReadingAnEmptyBagGivesTheDefaultsInTheDocumentedOrder) {
    // Gives the container a font of its own, so the checks on the two font names show that the
    // defaults come from the site.
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 9);
    // InitProperties must not run first, or its defaults could hide a value that ReadProperties
    // failed to set.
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
    setEveryPropertyOffItsDefault(a);
    MemoryPropertyBag bag;
    a.WriteProperties(bag);
    // One entry for each name: no property was left at its default by the helper.
    EXPECT_EQ(bag.entries.size(), kWriteOrder.size());
    EXPECT_EQ(bag.entries[u"MenuItemSpacing"].type(), Variant::Type::Integer);
    EXPECT_EQ(bag.entries[u"MenuItemSpacing"].toInteger(), 6);
    EXPECT_EQ(bag.entries[u"Theme"].type(), Variant::Type::Long);
    // Colours are unsigned in the getters but signed Longs in the bag: 0x80000008 is held as
    // -2147483640.
    EXPECT_EQ(bag.entries[u"ToolTipForeColor"].toLong(), static_cast<std::int32_t>(0x80000008u));
    EXPECT_EQ(bag.entries[u"Enabled"].type(), Variant::Type::Boolean);

    Velmora30& b = createdControl();
    b.ReadProperties(bag);
    EXPECT_EQ(b.AutoSelectTheme(), VFalse);
    EXPECT_EQ(b.VisualStyle(), 0);
    EXPECT_TRUE(b.DefaultMenuItemFont()->sameAs(Font(u"Verdana", 10, true)));
    EXPECT_EQ(b.DefaultMenuItemForeColor(), 0x0000FFu);
    EXPECT_EQ(b.Enabled(), VFalse);
    // Loading has to reach the host as well as the property value.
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
    // Saving the loaded control again compares the stored values themselves, which also covers how
    // they are typed in the bag.
    b.WriteProperties(again);
    // The sizes are compared before the loop, because looking up a missing name with the index
    // operator adds it.
    EXPECT_EQ(again.entries.size(), bag.entries.size());
    for (const auto& [name, value] : bag.entries) EXPECT_TRUE(again.entries[name].sameValue(value)) << test::s8(name);
}

TEST_F(Persistence, OnlyValuesThatDifferFromTheirDefaultsTakeRoom) {
    Velmora30& c = newControl();
    // One below the default of 1000, so it is the single value here that needs an entry.
    c.SetToolTipPreTime(999);
    c.SetMenuItemSpacing(2);  // equal to the default again
    c.SetTheme(0);
    MemoryPropertyBag bag;
    c.WriteProperties(bag);
    // Must hold before the first entry is read through begin.
    ASSERT_EQ(bag.entries.size(), 1u);
    EXPECT_EQ(bag.entries.begin()->first, u"ToolTipPreTime");
}

TEST_F(Persistence, AStoredSpacingIsTakenWithoutRoundingButNeverBelowZero) {
    // Loading differs from the setter: a stored 3 stays 3, while SetMenuItemSpacing makes it 4.
    // Negative values become 0 in both. The field keeps the spacing plus 7 in 16 bits, so 32760
    // gives 32767 and still fits, while 32761 would give 32768 and falls back to the default of 2.
    struct Case {
        Variant stored;
        std::int16_t readBack;
    } cases[] = {
        {Variant::integer(3), 3},
        {Variant::integer(0), 0},
        {Variant::integer(-1), 0},
        {Variant::integer(-5), 0},
        {Variant::integer(-32768), 0},
        {Variant::integer(32760), 32760},
        {Variant::long_(7), 7},
        // The field would overflow: the default, and the rest of the form is still read.
        {Variant::integer(32761), 2},
        {Variant::long_(40000), 2},
    };
    for (const Case& k : cases) {
        Velmora30& c = createdControl();
        MemoryPropertyBag bag;
        // Put in by hand, since a control that saves itself never writes an odd spacing that went
        // through the setter.
        bag.entries[u"MenuItemSpacing"] = k.stored;
        // This name is read right after the spacing. The value 5 is not the default, so finding it
        // shows that a bad spacing did not end the load.
        bag.entries[u"ToolTipPreTime"] = Variant::long_(5);
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, 0);
        EXPECT_EQ(c.MenuItemSpacing(), k.readBack);
        EXPECT_EQ(c.ToolTipPreTime(), 5);
    }
}

TEST_F(Persistence, AStoredTooltipTimeOutsideZeroTo30000ReadsAsItsDefault) {
    // The same number is stored for both times. Inside the range both read it back; outside, each
    // takes its own default, so 30001 gives 1000 and 3000. The lowest Long is written as a
    // subtraction because 2147483648 does not fit a 32-bit int.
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
        // The setters raise 11 for such times, but a load must not raise.
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, 0) << k.stored;
        EXPECT_EQ(c.ToolTipPreTime(), k.pre) << k.stored;
        EXPECT_EQ(c.ToolTipPostTime(), k.post) << k.stored;
        EXPECT_EQ(bag.readOrder, kReadOrder) << "reading goes on after " << k.stored;
    }
}

TEST_F(Persistence, ThemeAndVisualStyleOutsideTheIntegerRangeAreReadAsLongs) {
    // The numbers lie outside -32768 to 32767, so a load that went through 16 bits would fail or
    // change them. The last three cases combine them with AutoSelectTheme on.
    struct Case {
        const char* what;
        std::int32_t theme, style;
        bool autoSelect;
    } cases[] = {
        {"a style beyond the Integers", 0, 70000, true},
        {"a style below them", 0, -70000, true},
        {"a theme beyond them, not detected", 70000, 2, false},
        {"a theme below them, not detected", -40000, 2, false},
        // The let stores and saves such a theme while AutoSelectTheme is True: the detection
        // cannot take it, so it is kept as stored and the form loads.
        {"a theme beyond them with AutoSelectTheme", 70000, 2, true},
        {"a theme below them with AutoSelectTheme", -40000, 2, true},
        {"the Long extremes with AutoSelectTheme", INT32_MIN, INT32_MAX, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Velmora30& c = createdControl();
        MemoryPropertyBag bag;
        bag.entries[u"Theme"] = Variant::long_(k.theme);
        bag.entries[u"VisualStyle"] = Variant::long_(k.style);
        bag.entries[u"AutoSelectTheme"] = Variant::boolean(k.autoSelect);
        // SetAutoSelectTheme raises 6 when it is switched on over such a theme. Loading the same
        // pair must raise nothing and keep both values.
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, 0);
        EXPECT_EQ(c.VisualStyle(), k.style);
        EXPECT_EQ(c.Theme(), k.theme);
        EXPECT_EQ(c.AutoSelectTheme(), k.autoSelect ? VTrue : VFalse);
        EXPECT_EQ(bag.readOrder, kReadOrder);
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
    // The same control is read again, so the missing entries must actively overwrite its fields.
    // If a missing entry were just skipped, the menu colour would stay 0x123456.
    c.ReadProperties(bag);
    EXPECT_EQ(c.DefaultMenuItemForeColor(), 0u);
    EXPECT_EQ(c.ToolTipForeColor(), 0u);
    EXPECT_EQ(c.ToolTipBorderColor(), 0u);
    EXPECT_EQ(c.ToolTipBackColor(), 0x80000018u);
    EXPECT_EQ(c.DisabledMenuItemForeColor(), 0x80000011u);
}

TEST_F(Persistence, EachFontPropertyHasItsOwnObjectOnEveryPath) {
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 9);
    // Three ways for a control to get its fonts. Each must give copies, so the same checks run on
    // all of them.
    struct Path {
        const char* name;
        // The lambdas spell out the reference return type, since a deduced one would return the
        // control by value. The reference stays valid after the lambda ends because the fixture
        // owns the control.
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
        // These three compare pointers, not contents: neither font may be the other one or the
        // container's object. The line after them checks that the contents are equal all the same.
        EXPECT_NE(c.ToolTipFont(), c.DefaultMenuItemFont());
        EXPECT_NE(c.ToolTipFont(), site->ambientFont);
        EXPECT_NE(c.DefaultMenuItemFont(), site->ambientFont);
        EXPECT_TRUE(c.ToolTipFont()->sameAs(*site->ambientFont));
        // Changes the size through one property. With a shared object the other property or the
        // ambient font would now read 7 instead of 9.
        c.ToolTipFont()->size = 7;
        EXPECT_EQ(c.DefaultMenuItemFont()->size, 9) << "the menu text shrank with the tooltip font";
        EXPECT_EQ(site->ambientFont->size, 9) << "the container's ambient font changed";
    }
}

// Every property as the host reads it, fonts by their attributes: two controls that show the same
// list hold the same form.
std::vector<std::string> everyProperty(Velmora30& c) {
    // A missing font becomes a word of its own, so the list can be built and compared even when a
    // property holds no font.
    auto font = [](const FontRef& f) {
        if (!f) return std::string("Nothing");
        return test::s8(f->name) + " " + std::to_string(f->size) + (f->bold ? " b" : "") + (f->italic ? " i" : "") +
               (f->underline ? " u" : "") + (f->strikethrough ? " s" : "");
    };
    // The Enabled line carries the property value and the host's own state together, so a load
    // that sets one without the other shows up as a difference. Since each line starts with the
    // property's name, a failed comparison tells which one differs.
    return {
        "AutoSelectTheme " + std::to_string(c.AutoSelectTheme()),
        "VisualStyle " + std::to_string(c.VisualStyle()),
        "DefaultMenuItemFont " + font(c.DefaultMenuItemFont()),
        "DefaultMenuItemForeColor " + std::to_string(c.DefaultMenuItemForeColor()),
        "Enabled " + std::to_string(c.Enabled()) + " own " + std::to_string(c.Host().Enabled()),
        "DisabledMenuItemForeColor " + std::to_string(c.DisabledMenuItemForeColor()),
        "HighlightInfrequents " + std::to_string(c.HighlightInfrequents()),
        "RightToLeft " + std::to_string(c.RightToLeft()),
        "ToolTipPreTime " + std::to_string(c.ToolTipPreTime()),
        "ToolTipPostTime " + std::to_string(c.ToolTipPostTime()),
        "ToolTipBackColor " + std::to_string(c.ToolTipBackColor()),
        "ToolTipForeColor " + std::to_string(c.ToolTipForeColor()),
        "ToolTipBorderColor " + std::to_string(c.ToolTipBorderColor()),
        "ToolTipFont " + font(c.ToolTipFont()),
        "MenuItemSpacing " + std::to_string(c.MenuItemSpacing()),
        "Theme " + std::to_string(c.Theme()),
        "MenuShadows " + std::to_string(c.MenuShadows()),
    };
}

// Every value a let accepts at its ends, saved as a container saves it (bag, then bytes) and read
// by a new control: nothing the control stores may be a form it cannot load.
TEST_F(Persistence, EveryPropertyAtItsExtremesRoundTripsThroughTheSavedBytes) {
    // Each case is a function that brings a fresh control to one end of its ranges. The cases use
    // the setters only, so every form tested is one a control can really reach.
    struct Extreme {
        const char* what;
        std::function<void(Velmora30&)> set;
    } extremes[] = {
        {"the lowest values",
         [](Velmora30& c) {
             // Must come before SetTheme: switching this on while a theme outside the Integers is
             // in place raises 6, but setting such a theme afterwards is accepted.
             c.SetAutoSelectTheme(VTrue);
             c.SetTheme(INT32_MIN);  // kept by hand while AutoSelectTheme is True
             c.SetVisualStyle(INT32_MIN);
             c.SetDefaultMenuItemFont(std::make_shared<Font>(u"", 0.01));
             c.SetDefaultMenuItemForeColor(0x80000000u);
             c.SetEnabled(VFalse);
             c.SetDisabledMenuItemForeColor(0);
             c.SetHighlightInfrequents(VFalse);
             c.SetRightToLeft(VFalse);
             c.SetToolTipPreTime(0);
             c.SetToolTipPostTime(0);
             c.SetToolTipBackColor(0);
             c.SetToolTipForeColor(0x80000000u);
             c.SetToolTipBorderColor(0x80000000u);
             c.SetToolTipFont(std::make_shared<Font>(u"", 0.01));
             // The setter turns negative values into 0, so the saved spacing is 0 and not the
             // number given here.
             c.SetMenuItemSpacing(-32768);
             c.SetMenuShadows(VFalse);
         }},
        {"the highest values",
         [](Velmora30& c) {
             c.SetAutoSelectTheme(VTrue);
             c.SetTheme(INT32_MAX);
             c.SetVisualStyle(INT32_MAX);
             c.SetDefaultMenuItemFont(
                 std::make_shared<Font>(std::u16string(300, u'W'), kLargestFontSize, true, true, true, true));
             c.SetDefaultMenuItemForeColor(0xFFFFFFFFu);
             c.SetEnabled(VTrue);
             c.SetDisabledMenuItemForeColor(0x7FFFFFFFu);
             c.SetHighlightInfrequents(VTrue);
             c.SetRightToLeft(VTrue);
             c.SetToolTipPreTime(30000);
             c.SetToolTipPostTime(30000);
             c.SetToolTipBackColor(0xFFFFFFFFu);
             c.SetToolTipForeColor(0x7FFFFFFFu);
             c.SetToolTipBorderColor(0xFFFFFFFFu);
             // The last character takes two UTF-16 units, so the name has four units for three
             // characters and the byte form must keep the pair together.
             c.SetToolTipFont(std::make_shared<Font>(u"\u00E9\u4E2D\U0001F600", kLargestFontSize, true));
             // The largest spacing that fits: with 7 added the field holds 32767.
             c.SetMenuItemSpacing(32760);
             c.SetMenuShadows(VTrue);
         }},
        {"a theme just outside the Integers, detected",
         [](Velmora30& c) {
             c.SetAutoSelectTheme(VTrue);
             // Past the highest Integer, 32767, but still an ordinary Long.
             c.SetTheme(40000);
         }},
        {"a theme just below the Integers, detected",
         [](Velmora30& c) {
             c.SetAutoSelectTheme(VTrue);
             // Exactly one below the lowest Integer, -32768.
             c.SetTheme(-32769);
         }},
    };
    for (const Extreme& e : extremes) {
        SCOPED_TRACE(e.what);
        Velmora30& a = newControl();
        e.set(a);
        MemoryPropertyBag saved;
        a.WriteProperties(saved);
        MemoryPropertyBag loaded;
        // Goes from bag to bytes and into a fresh bag, so nothing reaches the second control
        // except through the bytes. Asserted, because a failed load would make the comparisons
        // below meaningless.
        ASSERT_TRUE(loadPropertyBag(savePropertyBag(saved), loaded));

        Velmora30& b = createdControl();
        EXPECT_EQ(raisedBy([&] { b.ReadProperties(loaded); }).number, 0);
        // Compares what the host can read, while the second save below compares what is stored. A
        // value that looked right but was stored as another type would pass here and fail there.
        EXPECT_EQ(everyProperty(b), everyProperty(a));
        MemoryPropertyBag again;
        b.WriteProperties(again);
        EXPECT_EQ(again.entries.size(), saved.entries.size());
        for (const auto& [name, value] : saved.entries)
            EXPECT_TRUE(again.entries[name].sameValue(value)) << test::s8(name);
    }
}

// A form whose entries all differ from their defaults, with one entry the control cannot read:
// that entry reads as its default, every other entry is still read, the load raises nothing and
// the control works on.
TEST_F(Persistence, AnEntryThatCannotBeReadTakesItsDefaultAndTheRestIsStillRead) {
    // Unlike both fonts the helper sets, so a font entry that falls back to the ambient font
    // differs from the saved one.
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 9);
    Velmora30& writer = newControl();
    setEveryPropertyOffItsDefault(writer);
    MemoryPropertyBag full;
    writer.WriteProperties(full);
    // All seventeen entries must exist, or replacing one of them would not leave the others to be
    // checked.
    ASSERT_EQ(full.entries.size(), kWriteOrder.size());

    const Variant text = Variant::string(u"x");
    // Each property appears at least once, in the order of loading, so a failure is tried at every
    // step of the load. The values fail by type, by being Null or Empty, by being too large for
    // the type, or by lying outside the property's range.
    struct Case {
        const char16_t* name;
        Variant stored;
        const char* why;
    } cases[] = {
        {u"MenuItemSpacing", text, "a text"},
        {u"MenuItemSpacing", Variant::integer(32761), "the field overflows"},
        {u"MenuItemSpacing", Variant::double_(1e10), "beyond the Integers"},
        {u"ToolTipPreTime", text, "a text"},
        {u"ToolTipPostTime", Variant::null(), "Null"},
        {u"ToolTipPostTime", Variant::long_(-1), "below what the let accepts"},
        {u"ToolTipBackColor", Variant::double_(1e12), "beyond the Longs"},
        {u"ToolTipForeColor", text, "a text"},
        {u"ToolTipBorderColor", Variant::font(std::make_shared<Font>()), "a font"},
        {u"ToolTipFont", Variant::long_(5), "a number for a font"},
        {u"ToolTipFont", Variant::empty(), "Empty for a font"},
        {u"HighlightInfrequents", text, "a text"},
        {u"AutoSelectTheme", Variant::null(), "Null"},
        {u"VisualStyle", text, "a text"},
        {u"Theme", Variant::double_(-1e300), "beyond the Longs"},
        {u"MenuShadows", text, "a text"},
        {u"RightToLeft", text, "a text"},
        {u"DefaultMenuItemFont", text, "a text for a font"},
        {u"DefaultMenuItemForeColor", Variant::null(), "Null"},
        {u"Enabled", text, "a text"},
        {u"DisabledMenuItemForeColor", text, "a text"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(test::s8(k.name) + ": " + k.why);
        // A copy for each case, so that exactly one entry is bad and the cases do not add up.
        MemoryPropertyBag bag = full;
        bag.entries[k.name] = k.stored;
        Velmora30& c = createdControl();
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(bag); }).number, 0);
        EXPECT_EQ(bag.readOrder, kReadOrder);
        // Saved again, the form is the full one less the bad entry, which now holds its default.
        MemoryPropertyBag again;
        EXPECT_EQ(raisedBy([&] { c.WriteProperties(again); }).number, 0);
        // Uses count, because the index operator would itself add the name it looks for.
        EXPECT_EQ(again.entries.count(k.name), 0u) << "the default takes no room";
        // Covers linked properties too: with a bad AutoSelectTheme, which then reads as True, the
        // stored theme of 2 must still be kept.
        for (const auto& [name, value] : full.entries)
            if (name != k.name) EXPECT_TRUE(again.entries[name].sameValue(value)) << test::s8(name);
        // The loop above passes over the bad entry, so a font property left without an object is
        // caught only here.
        EXPECT_NE(c.ToolTipFont(), nullptr);
        EXPECT_NE(c.DefaultMenuItemFont(), nullptr);
    }
}

TEST_F(Persistence, ResizeAlwaysGoesBackTo510By495Twips) {
    Velmora30& c = newControl();
    // The pairs are too wide and too low, zero, already right, and too narrow and too high. Each
    // side is therefore tried above and below its fixed size, and the exact size must stay as it
    // is.
    for (auto [w, h] : {std::pair<double, double>{3000, 200}, {0, 0}, {510, 495}, {15, 9000}}) {
        c.Host().SetSize(w, h);
        c.Resize();
        EXPECT_EQ(c.Host().Width(), 510);
        EXPECT_EQ(c.Host().Height(), 495);
    }
}

}  // namespace
}  // namespace vm
