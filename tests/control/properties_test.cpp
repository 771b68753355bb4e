// The control's properties: defaults, checks, side effects and the property-changed notification.
#include <string>
#include <vector>

#include "tests/control/control_fixture.h"

namespace vm {
namespace {

using test::ControlTest;
using test::Raised;
using test::raisedBy;

using Properties = ControlTest;

// Checks the properties through their getters and setters, together with what a setter does
// elsewhere: the name sent to the site, the state of the control's window, and the error for a
// refused value. A refused value must leave the old one in place and send no name, so these tests
// store a known value and clear the site's list first. That list grows with each accepted change,
// which is why it is emptied before a check. The key names differ: controls share them, and
// changing them sends nothing.
TEST_F(Properties, DefaultsOfANewInstance) {
    site->ambientFont = std::make_shared<Font>(u"Tahoma", 8);
    Velmora30& c = newControl();
    EXPECT_EQ(c.AutoSelectTheme(), VTrue);
    EXPECT_TRUE(c.DefaultMenuItemFont()->sameAs(*site->ambientFont));
    EXPECT_TRUE(c.ToolTipFont()->sameAs(*site->ambientFont));
    EXPECT_EQ(c.DefaultMenuItemForeColor(), 0u);
    EXPECT_EQ(c.DisabledMenuItemForeColor(), 0x80000011u);
    EXPECT_EQ(c.Enabled(), VTrue);
    EXPECT_EQ(c.HighlightInfrequents(), VTrue);
    EXPECT_EQ(c.MenuItemSpacing(), 2);
    // The field is the spacing plus 7, here 2 + 7.
    EXPECT_EQ(c.m_MenuItemSpacing, 9);
    EXPECT_EQ(c.MenuShadows(), VTrue);
    EXPECT_EQ(c.RightToLeft(), VFalse);
    EXPECT_EQ(c.Theme(), 0);
    EXPECT_EQ(c.ToolTipBackColor(), 0x80000018u);
    EXPECT_EQ(c.ToolTipForeColor(), 0u);
    EXPECT_EQ(c.ToolTipBorderColor(), 0u);
    EXPECT_EQ(c.ToolTipPreTime(), 1000);
    EXPECT_EQ(c.ToolTipPostTime(), 3000);
    EXPECT_EQ(c.VisualStyle(), 2);
    EXPECT_EQ(c.m_IconColumnWidth, 32);
    EXPECT_EQ(c.hWnd(), static_cast<std::int32_t>(c.Host().hWnd()));
    // Filled by now because InitProperties has run; on a control that was only created it is still
    // 0.
    EXPECT_EQ(c.m_hWnd, c.hWnd());
    EXPECT_EQ(c.HotKeyConstant(17), u"Ctrl");
    EXPECT_EQ(c.Menus()->Count(), 0);
    // Taking on the defaults is not a change and must not be reported.
    EXPECT_TRUE(site->changed.empty());
}

TEST_F(Properties, EveryLetStoresAndNotifiesWithItsName) {
    Velmora30& c = newControl();
    std::vector<std::u16string> observed;
    // A second route for the notification next to the site. Both must get the name.
    c.OnPropertyChanged = [&](const std::u16string& n) { observed.push_back(n); };
    auto font = std::make_shared<Font>(u"Arial", 12);
    // Each case pairs the setter call with a check of its getter. The values differ from the
    // defaults, so a setter that does nothing fails the check.
    struct Case {
        const char16_t* name;
        std::function<void()> let;
        std::function<bool()> stored;
    } cases[] = {
        {u"AutoSelectTheme", [&] { c.SetAutoSelectTheme(VFalse); }, [&] { return c.AutoSelectTheme() == VFalse; }},
        {u"DefaultMenuItemFont", [&] { c.SetDefaultMenuItemFont(font); },
         [&] { return c.DefaultMenuItemFont() == font; }},
        {u"DefaultMenuItemForeColor", [&] { c.SetDefaultMenuItemForeColor(0x123456); },
         [&] { return c.DefaultMenuItemForeColor() == 0x123456u; }},
        {u"DisabledMenuItemForeColor", [&] { c.SetDisabledMenuItemForeColor(0x80000005u); },
         [&] { return c.DisabledMenuItemForeColor() == 0x80000005u; }},
        {u"Enabled", [&] { c.SetEnabled(VFalse); }, [&] { return c.Enabled() == VFalse; }},
        {u"HighlightInfrequents", [&] { c.SetHighlightInfrequents(VFalse); },
         [&] { return c.HighlightInfrequents() == VFalse; }},
        {u"MenuItemSpacing", [&] { c.SetMenuItemSpacing(6); }, [&] { return c.MenuItemSpacing() == 6; }},
        {u"MenuShadows", [&] { c.SetMenuShadows(VFalse); }, [&] { return c.MenuShadows() == VFalse; }},
        {u"RightToLeft", [&] { c.SetRightToLeft(VTrue); }, [&] { return c.RightToLeft() == VTrue; }},
        {u"Theme", [&] { c.SetTheme(7); }, [&] { return c.Theme() == 7; }},
        {u"ToolTipBackColor", [&] { c.SetToolTipBackColor(1); }, [&] { return c.ToolTipBackColor() == 1u; }},
        {u"ToolTipForeColor", [&] { c.SetToolTipForeColor(2); }, [&] { return c.ToolTipForeColor() == 2u; }},
        {u"ToolTipBorderColor", [&] { c.SetToolTipBorderColor(3); }, [&] { return c.ToolTipBorderColor() == 3u; }},
        {u"ToolTipPreTime", [&] { c.SetToolTipPreTime(0); }, [&] { return c.ToolTipPreTime() == 0; }},
        {u"ToolTipPostTime", [&] { c.SetToolTipPostTime(30000); }, [&] { return c.ToolTipPostTime() == 30000; }},
        {u"ToolTipFont", [&] { c.SetToolTipFont(font); }, [&] { return c.ToolTipFont() == font; }},
        {u"VisualStyle", [&] { c.SetVisualStyle(-9); }, [&] { return c.VisualStyle() == -9; }},
    };
    for (const Case& k : cases) {
        site->changed.clear();
        observed.clear();
        k.let();
        EXPECT_TRUE(k.stored()) << test::s8(k.name);
        // Compares the whole list, so a name sent twice fails, and so does a second name from a
        // side effect, such as the theme reset when AutoSelectTheme goes off.
        EXPECT_EQ(site->changed, std::vector<std::u16string>{k.name});
        EXPECT_EQ(observed, std::vector<std::u16string>{k.name});
    }

    // The fonts are held by reference: a change through the host's object is seen.
    font->bold = true;
    EXPECT_TRUE(c.ToolTipFont()->bold);

    // The key-name properties do not notify.
    site->changed.clear();
    c.SetHotKeyConstant(13, u"Return");
    // Writes back the same array it has just read; the changed name must survive that.
    c.SetHotKeyConstants(c.HotKeyConstants());
    EXPECT_EQ(c.HotKeyConstant(13), u"Return");
    EXPECT_TRUE(site->changed.empty());
}

TEST_F(Properties, MenuItemSpacingIsRoundedUpToEvenAndOverflowKeepsTheOldValue) {
    Velmora30& c = newControl();
    // Negative values become 0 and odd ones go up by one: 7 reads back as 8, with 15 in the field.
    // 32759 becomes 32760, and the field then holds 32767, the largest 16-bit value.
    struct Case {
        std::int16_t given, readBack;
    } cases[] = {{-5, 0}, {-32768, 0}, {0, 0}, {1, 2}, {3, 4}, {7, 8}, {8, 8}, {32759, 32760}, {32760, 32760}};
    for (const Case& k : cases) {
        c.SetMenuItemSpacing(k.given);
        EXPECT_EQ(c.MenuItemSpacing(), k.readBack) << k.given;
        EXPECT_EQ(c.m_MenuItemSpacing, k.readBack + 7) << k.given;
    }
    c.SetMenuItemSpacing(4);
    // 32761 would round up to 32762, and with 7 added that is 32769, which no longer fits in 16
    // bits. The setter raises 6 and the spacing stays 4.
    for (std::int16_t v : {std::int16_t(32761), std::int16_t(32762), std::int16_t(32767)}) {
        site->changed.clear();
        EXPECT_EQ(raisedBy([&] { c.SetMenuItemSpacing(v); }).number, 6) << v;
        EXPECT_EQ(c.MenuItemSpacing(), 4);
        EXPECT_TRUE(site->changed.empty());
    }
}

TEST_F(Properties, ToolTipTimesOutsideZeroTo30000RaiseError11) {
    Velmora30& c = newControl();
    using Set = void (Velmora30::*)(std::int32_t);
    using Get = std::int32_t (Velmora30::*)() const;
    // Both times follow the same rule, so one body runs over pairs of member pointers.
    for (auto [set, get] : {std::pair<Set, Get>{&Velmora30::SetToolTipPreTime, &Velmora30::ToolTipPreTime},
                            {&Velmora30::SetToolTipPostTime, &Velmora30::ToolTipPostTime}}) {
        (c.*set)(1234);
        // One step past each end of the range, and the two ends of the 32-bit numbers.
        for (std::int32_t bad : {30001, -1, -2147483647 - 1, 2147483647}) {
            site->changed.clear();
            // The setter is copied into the lambda by name because C++17 does not let a lambda
            // capture a structured binding directly.
            Raised r = raisedBy([&, set = set] { (c.*set)(bad); });
            EXPECT_EQ(r.number, 11) << bad;
            EXPECT_EQ(r.description, u"") << bad;
            EXPECT_EQ(r.source, src(u"Velmora30")) << bad;
            // The value stored before the loop must still be there after each refusal.
            EXPECT_EQ((c.*get)(), 1234);
            EXPECT_TRUE(site->changed.empty());
        }
        // Both ends belong to the range.
        for (std::int32_t good : {0, 30000, 1}) {
            (c.*set)(good);
            EXPECT_EQ((c.*get)(), good);
        }
    }
}

TEST_F(Properties, EnabledDrivesTheControlsWindow) {
    Velmora30& c = newControl();
    Handle h = c.Host().hWnd();
    EXPECT_TRUE(p().IsWindowEnabled(h));
    c.SetEnabled(VFalse);
    EXPECT_FALSE(p().IsWindowEnabled(h));
    EXPECT_FALSE(c.Host().Enabled());
    c.SetEnabled(5);  // any non-zero value enables; the value itself is kept
    EXPECT_TRUE(p().IsWindowEnabled(h));
    EXPECT_TRUE(c.Host().Enabled());
    EXPECT_EQ(c.Enabled(), 5);
}

TEST_F(Properties, AutoSelectThemeOffPutsTheThemeBackToBlue) {
    Velmora30& c = newControl();
    // Moves the theme off 0 first, or the reset could not be seen.
    c.SetTheme(2);
    c.SetAutoSelectTheme(VFalse);
    EXPECT_EQ(c.Theme(), 0);
    c.SetTheme(1);
    // Choosing a theme by hand does not switch the automatic choice on again.
    EXPECT_EQ(c.AutoSelectTheme(), VFalse);
    EXPECT_EQ(c.Theme(), 1);
}

TEST_F(Properties, AutoSelectThemeOnWithAThemeBeyondIntegerOverflows) {
    Velmora30& c = newControl();
    // The setter accepts any Long. The error comes only when AutoSelectTheme is set, as 40000 is
    // beyond 32767, and it must leave the theme unchanged.
    c.SetTheme(40000);
    site->changed.clear();
    EXPECT_EQ(raisedBy([&] { c.SetAutoSelectTheme(VTrue); }).number, 6);
    EXPECT_EQ(c.Theme(), 40000);
    EXPECT_TRUE(site->changed.empty());
}

TEST_F(Properties, HotKeyConstantBoundsAndSharingBetweenControls) {
    Velmora30& a = newControl();
    Velmora30& b = newControl();
    // An index outside the table raises 9, tried past the upper end for reading and below 0 for
    // writing.
    EXPECT_EQ(raisedBy([&] { a.HotKeyConstant(257); }).number, 9);
    EXPECT_EQ(raisedBy([&] { a.SetHotKeyConstant(-1, u"x"); }).number, 9);
    a.SetHotKeyConstant(13, u"Return");
    EXPECT_EQ(b.HotKeyConstant(13), u"Return");
    // The whole table can be replaced only by an array; a plain string raises 13.
    EXPECT_EQ(raisedBy([&] { b.SetHotKeyConstants(Variant::string(u"no array")); }).number, 13);
}

TEST_F(Properties, MenusIsBoundToTheControlsWindow) {
    Velmora30& c = newControl();
    auto m = c.Menus();
    EXPECT_EQ(m->hWndControl(), c.hWnd());
    // Each call gives a new object for the same window. Holding the first one keeps its address in
    // use, so the two pointers cannot be equal by chance.
    EXPECT_NE(c.Menus().get(), m.get());
}

}  // namespace
}  // namespace vm
