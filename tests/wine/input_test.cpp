// The input driver on the real desktop: absolute pointer moves land on the exact pixel, keys pass
// every installed thread hook newest first; keyboard layouts are reported consistently.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/wine/fixture.h"

namespace vm::test {
namespace {

TEST_F(Win32Test, PointerMovesLandOnTheExactPixel) {
    const int w = p().ScreenWidth(), h = p().ScreenHeight();
    for (Point target : {Point{0, 0}, Point{1, 1}, Point{w / 2, h / 3}, Point{333, 217}, Point{w - 1, h - 1}}) {
        input().MoveMouse(target.x, target.y);
        Point at;
        ASSERT_TRUE(p().GetCursorPos(at));
        EXPECT_EQ(at, target);
    }
}

TEST_F(Win32Test, PointerMoveReachesTheWindowUnderItInClientCoordinates) {
    std::vector<Point> moves;
    WindowDesc d;
    d.rect = Rect{200, 150, 300, 250};
    d.topmost = true;
    d.visible = true;
    d.proc = [&](Handle, std::uint32_t m, std::uintptr_t, std::intptr_t l) {
        if (m == msg::WM_MOUSEMOVE) moves.push_back(Point{static_cast<std::int16_t>(l & 0xFFFF),
                                                          static_cast<std::int16_t>((l >> 16) & 0xFFFF)});
        return std::intptr_t{0};
    };
    Handle popup = win(d);
    activeHost();
    input().MoveMouse(10, 10);
    moves.clear();
    input().MoveMouse(237, 171);
    ASSERT_TRUE(input().WaitFor([&] { return !moves.empty(); }, 1000));
    EXPECT_EQ(moves.back(), (Point{37, 21}));
    EXPECT_EQ(p().WindowFromPoint(Point{237, 171}), popup);
}

TEST_F(Win32Test, EveryThreadHookSeesKeysNewestFirstAndUnhookingOneKeepsTheOther) {
    activeHost();
    std::vector<std::string> calls;
    Handle older = 0, newer = 0;
    older = p().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) {
        if (code == HC_ACTION && w == 'K' && !(l & (1 << 31))) calls.push_back("older");
        return p().CallNextHookEx(older, code, w, l);
    }, p().GetCurrentThreadId());
    newer = p().SetWindowsHookEx(WH_KEYBOARD, [&](int code, std::uintptr_t w, std::intptr_t l) {
        if (code == HC_ACTION && w == 'K' && !(l & (1 << 31))) calls.push_back("newer");
        return p().CallNextHookEx(newer, code, w, l);
    }, p().GetCurrentThreadId());
    ASSERT_NE(older, 0);
    ASSERT_NE(newer, 0);
    ASSERT_NE(older, newer);

    input().TapKey('K');
    EXPECT_EQ(calls, (std::vector<std::string>{"newer", "older"}));

    calls.clear();
    ASSERT_TRUE(p().UnhookWindowsHookEx(newer));
    input().TapKey('K');
    EXPECT_EQ(calls, (std::vector<std::string>{"older"}));
    EXPECT_TRUE(p().UnhookWindowsHookEx(older));
    EXPECT_FALSE(p().UnhookWindowsHookEx(older));
}

TEST_F(Win32Test, DefaultInputLanguageIsOneOfTheLoadedLayouts) {
    std::uintptr_t def = 0;
    ASSERT_TRUE(p().GetDefaultInputLang(def));
    const std::vector<std::uintptr_t> all = p().GetKeyboardLayoutList();
    ASSERT_FALSE(all.empty());
    EXPECT_NE(std::find(all.begin(), all.end(), def), all.end()) << std::hex << def << " not in list of "
                                                                  << all.size() << ", first " << all[0];
    // 'S' is the S key, unshifted state 0; '%' needs Shift (high byte 1) on any US-style layout.
    EXPECT_EQ(p().VkKeyScanExA('s', def) & 0xFF, 'S');
    EXPECT_EQ((p().VkKeyScanExA('S', def) >> 8) & 1, 1);
}

TEST_F(Win32Test, VersionAndScreenAreReported) {
    const VersionInfo v = p().GetVersionEx();
    EXPECT_GE(v.major, 5u);
    EXPECT_EQ(v.platformId, 2u);  // the NT family
    EXPECT_GT(p().ScreenWidth(), 0);
    EXPECT_GT(p().ScreenHeight(), 0);
    EXPECT_GT(p().TwipsPerPixelX(), 0.0);
}

}  // namespace
}  // namespace vm::test

namespace vm::test {
namespace {

// Either a visual style is active (the theme opens and names its file) or none is (the theme does
// not open and the name query fails with empty, terminated buffers); never a mix.
TEST_F(Win32Test, ThemeQueryAgreesWithThemeData) {
    Handle host = activeHost();
    char16_t file[260], color[260];
    file[0] = color[0] = u'?';
    Handle theme = p().OpenThemeData(host, u"Window");
    const std::int32_t hr = p().GetCurrentThemeName(file, 260, color, 260);
    if (theme) {
        EXPECT_EQ(hr, 0);
        EXPECT_NE(file[0], 0);
        EXPECT_EQ(p().CloseThemeData(theme), 0);
    } else {
        EXPECT_NE(hr, 0);
        EXPECT_EQ(file[0], 0);
        EXPECT_EQ(color[0], 0);
    }
}

}  // namespace
}  // namespace vm::test
