// Theme detection over the offscreen desktop's theme names and version, and the control paths
// that apply it.
#include "platform/offscreen/offscreen_platform.h"
#include "runtime/property_bag.h"
#include "presentation/text.h"
#include "tests/control/control_fixture.h"

namespace vm {
namespace {

using test::ControlTest;
using test::raisedBy;

// Each test sets the offscreen desktop's theme names or version first, since DetectTheme() and the
// controls read them when called; changing them later leaves an existing control's Theme as it was
// until something triggers detection again.
class Theme : public ControlTest {
protected:
    OffscreenPlatform& desk() { return static_cast<OffscreenPlatform&>(p()); }
    // Created on first use and then reused: a handle of 0 means there is no window yet, so the
    // table loop below shares one window across its rows.
    Handle window() {
        if (!wnd) {
            WindowDesc d;
            wnd = p().CreateWindowV(d);
        }
        return wnd;
    }
    // Writes through the reference IsXPOrLater() returns. Without it DetectTheme() may just hand
    // back the current theme, whatever names the desktop reports.
    void xp() { IsXPOrLater() = true; }
    Handle wnd = 0;
};

const std::u16string kLuna = u"C:\\WINDOWS\\Resources\\Themes\\Luna\\Luna.msstyles";

TEST_F(Theme, DetectTheme) {
    xp();
    // The path rows pin where Luna is looked for: up to the last backslash, or in the whole name
    // if it has none. So "C:\My Luna Themes\x.msstyles" counts, "C:\Themes\X\MyLunaLook.msstyles"
    // does not, and a bare "Luna.msstyles" does.
    struct Case {
        const char* what;
        std::u16string file, color;
        // Where a scheme is recognised, current differs from expected, so a fallback cannot pass
        // for a match; elsewhere the two are equal, as current must come back unchanged.
        std::int16_t current, expected;
    } cases[] = {
        {"blue", kLuna, u"NormalColor", 2, 0},
        {"silver", kLuna, u"Metallic", 0, 1},
        {"olive", kLuna, u"HomeStead", 1, 2},
        {"another scheme", kLuna, u"Royale", 1, 1},
        {"case of the scheme", kLuna, u"normalcolor", 2, 2},
        {"case of Luna", u"C:\\Themes\\luna\\luna.msstyles", u"Metallic", 2, 2},
        {"another style", u"C:\\WINDOWS\\Resources\\Themes\\Royale\\Royale.msstyles", u"NormalColor", 2, 2},
        {"a name without folder", u"Luna.msstyles", u"Metallic", 0, 1},
        {"Luna only after the last backslash", u"C:\\Themes\\X\\MyLunaLook.msstyles", u"HomeStead", 0, 0},
        {"Luna anywhere in the folder", u"C:\\My Luna Themes\\x.msstyles", u"HomeStead", 0, 2},
        {"Luna as the scheme name", u"C:\\Themes\\Other\\o.msstyles", u"Luna", 1, 1},
        {"empty names", u"", u"", 2, 2},
        {"empty scheme", kLuna, u"", 1, 1},
        {"current out of range stays", u"C:\\x\\y.msstyles", u"NormalColor", -7, -7},
    };
    for (const Case& c : cases) {
        desk().setThemeNames(c.file, c.color);
        EXPECT_EQ(DetectTheme(c.current, window()), c.expected) << c.what;
    }
}

TEST_F(Theme, WithoutVisualStyleOrBeforeXPTheCurrentThemeComesBack) {
    desk().setNoVisualStyle();
    xp();
    EXPECT_EQ(DetectTheme(2, window()), 2);
    // Silver would now give 1, so the 2 expected next can come only from the cleared flag.
    desk().setThemeNames(kLuna, u"Metallic");
    IsXPOrLater() = false;
    EXPECT_EQ(DetectTheme(2, window()), 2);
    xp();
    EXPECT_EQ(DetectTheme(2, window()), 1);
    EXPECT_EQ(DetectTheme(2, 0), 1);  // any window of the control will do, even none
}

TEST_F(Theme, TheStartUpSetsTheXPFlagFromTheVersionAndNeverClearsIt) {
    struct Case {
        std::uint32_t major, minor;
        // The limit is 5.1, compared as a pair: 4.10 stays below it despite its larger minor, and
        // 6.0 is above it despite its smaller one.
        bool xp;
    } cases[] = {{4, 10, false}, {5, 0, false}, {5, 1, true}, {5, 2, true}, {6, 0, true}, {10, 0, true}};
    for (const Case& c : cases) {
        // Reset for each row, or 5.2 would pass on the flag that 5.1 left set.
        IsXPOrLater() = false;
        desk().setVersion(VersionInfo{c.major, c.minor, 2600, 2});
        newControl();
        EXPECT_EQ(IsXPOrLater(), c.xp) << c.major << "." << c.minor;
    }
    // The flag is still True from the 10.0 row, so this start-up on 4.0 shows that an older
    // version does not clear it.
    desk().setVersion(VersionInfo{4, 0, 950, 1});
    newControl();
    EXPECT_TRUE(IsXPOrLater());
}

TEST_F(Theme, InitializeReadsTwipsAndTheWideTextFlag) {
    // Halves go to the even neighbour: 12.5 gives 12 and 13.5 gives 14. Truncating would give 13
    // for the second, rounding up 13 for the first.
    desk().setTwipsPerPixel(12.5, 13.5);
    desk().setVersion(VersionInfo{4, 10, 2222, 1});
    Velmora30& nine = createdControl();
    EXPECT_EQ(nine.m_TwipsPerPixelX, 12);
    EXPECT_EQ(nine.m_TwipsPerPixelY, 14);
    EXPECT_FALSE(UseWideText());
    desk().setVersion(VersionInfo{5, 1, 2600, 2});
    createdControl();
    EXPECT_TRUE(UseWideText());
}

TEST_F(Theme, ANewInstanceKeepsBlueUntilAutoSelectThemeIsSet) {
    desk().setThemeNames(kLuna, u"Metallic");
    Velmora30& c = newControl();
    EXPECT_EQ(c.AutoSelectTheme(), VTrue);
    EXPECT_EQ(c.Theme(), 0);
    // The property is True already, yet assigning True again is what runs the detection and moves
    // Theme from 0 to 1.
    c.SetAutoSelectTheme(VTrue);
    EXPECT_EQ(c.Theme(), 1);
    c.SetTheme(2);  // by hand: kept while AutoSelectTheme stays True
    EXPECT_EQ(c.Theme(), 2);
    EXPECT_EQ(c.AutoSelectTheme(), VTrue);
    desk().setThemeNames(kLuna, u"HomeStead");
    c.SetAutoSelectTheme(VTrue);
    EXPECT_EQ(c.Theme(), 2);
    // Turning it off puts Theme back to 0, dropping both the value set by hand and the olive
    // scheme still in use.
    c.SetAutoSelectTheme(VFalse);
    EXPECT_EQ(c.Theme(), 0);
}

TEST_F(Theme, ReadPropertiesAppliesTheDetectedThemeOnlyWhenAutoSelectThemeIsOn) {
    desk().setThemeNames(kLuna, u"HomeStead");
    struct Case {
        Variant autoSelect;  // Empty: not in the bag (default True)
        // HomeStead detects as 2 and no row stores 2, so the result tells which source won.
        std::int32_t storedTheme, expected;
    } cases[] = {{Variant(), 1, 2}, {Variant::boolean(false), 1, 1}, {Variant::boolean(true), 0, 2}};
    for (const Case& k : cases) {
        MemoryPropertyBag bag;
        if (!k.autoSelect.isEmpty()) bag.entries[u"AutoSelectTheme"] = k.autoSelect;
        bag.entries[u"Theme"] = Variant::long_(k.storedTheme);
        Velmora30& c = createdControl();
        c.ReadProperties(bag);
        EXPECT_EQ(c.Theme(), k.expected);
    }

    // A stored theme beyond Integer with AutoSelectTheme on (the let stores and saves one) gives
    // way to the detected scheme, and is kept as stored when no scheme is found.
    for (bool luna : {true, false}) {
        SCOPED_TRACE(luna ? "a stock scheme in use" : "no visual style");
        // Runs in the second pass only; the first still needs the HomeStead names set at the top
        // of the test.
        if (!luna) desk().setNoVisualStyle();
        MemoryPropertyBag wide;
        // 70000 does not fit the 16 bits of a theme number; cut down to them it would read 4464.
        wide.entries[u"Theme"] = Variant::long_(70000);
        Velmora30& c = createdControl();
        // An error number of 0 means the read raised nothing, so the oversized value caused no
        // overflow error.
        EXPECT_EQ(raisedBy([&] { c.ReadProperties(wide); }).number, 0);
        EXPECT_EQ(c.Theme(), luna ? 2 : 70000);
    }
}

TEST_F(Theme, TheClassicLookLeavesAReadThemeAlone) {
    desk().setNoVisualStyle();
    MemoryPropertyBag bag;
    // Stored as 1 because a new control starts at 0, which would hide a value that was never read.
    // AutoSelectTheme is absent and so counts as True: detection is on but finds no style.
    bag.entries[u"Theme"] = Variant::long_(1);
    Velmora30& c = createdControl();
    c.ReadProperties(bag);
    EXPECT_EQ(c.Theme(), 1);
}

}  // namespace
}  // namespace vm
