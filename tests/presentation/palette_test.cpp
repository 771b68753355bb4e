/*
 * Checks the colour lookups against written-out expected values, then their behaviour outside the
 * valid ranges. Lookups that share one signature are called through function pointers, so a single
 * loop covers every style and theme. The shadow shades, face colours and strip rows have tables of
 * their own. A shared helper checks that an index out of range raises automation error 9 instead
 * of returning a colour.
 */
#include <gtest/gtest.h>

#include "runtime/automation.h"
#include "presentation/palette.h"
#include "tests/support/palette_table.h"

namespace vm {
namespace {

using Lookup = RGBTriple (*)(std::int32_t, std::int32_t);

// Every one of the 54 triples, against the table written out in the suites' support.
TEST(Palette, EveryLookHasTheColoursOfTheWrittenTables) {
    // The order must match the first index of kPalette and kTableNames, because the position in
    // this array picks the expected table.
    const Lookup lookups[6] = {MenuBackColor,   MenuBorderColor,    CheckFillColor,
                               CheckFrameColor, HighlightFillColor, SeparatorColor};
    for (int table = 0; table < 6; ++table)
        for (int s = 0; s < 3; ++s)
            for (int t = 0; t < 3; ++t) {
                const test::Triple want = test::kPalette[table][s][t];
                EXPECT_EQ(lookups[table](s, t), (RGBTriple{want.r, want.g, want.b}))
                    << test::kTableNames[table] << " style " << s << " theme " << t;
            }
}

TEST(Palette, ColourValuePacksRedLowest) {
    // The triple 0, 45, 150 packs to 0 + 11520 + 9830400 = 9841920, with red in the lowest byte
    // and blue in the highest of the three.
    EXPECT_EQ(MenuBorderColor(tsMS2003, XPBlue).color(), 0u + 256u * 45u + 65536u * 150u);
}

TEST(Palette, ThemeFaceAndStripRows) {
    EXPECT_EQ(ThemeFaceColor(XPBlue), (RGBTriple{239, 237, 222}));
    EXPECT_EQ(ThemeFaceColor(XPSilver), (RGBTriple{229, 228, 232}));
    EXPECT_EQ(ThemeFaceColor(XPOlive), (RGBTriple{239, 237, 222}));
    EXPECT_EQ(MarginStripRow(XPBlue), 18);
    EXPECT_EQ(MarginStripRow(XPSilver), 26);
    EXPECT_EQ(MarginStripRow(XPOlive), 34);
}

TEST(Palette, ShadowShades) {
    // Indexed by theme, then by shade level, growing lighter as the level rises. Only tsMS2003
    // tints its shadows by theme; the other two styles share the grey row whatever the theme.
    const RGBTriple tinted[3][3] = {
        {{217, 225, 249}, {226, 232, 251}, {236, 240, 252}},
        {{231, 227, 236}, {237, 234, 240}, {243, 241, 245}},
        {{224, 227, 216}, {231, 234, 224}, {238, 239, 233}},
    };
    const RGBTriple grey[3] = {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}};
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(MenuShadowShade(tsMS2003, t, k), tinted[t][k]) << t << "," << k;
            EXPECT_EQ(MenuShadowShade(tsMSNet, t, k), grey[k]) << t << "," << k;
            EXPECT_EQ(MenuShadowShade(tsMSIE, t, k), grey[k]) << t << "," << k;
        }
    const int tip[4] = {142, 171, 212, 241};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(ToolTipShadowShade(k), tip[k]);
}

// Passes only if f raises an AutomationError with this number and text. An exception of another
// type is not caught here and leaves the helper.
void expectSubscriptError(const std::function<void()>& f, const char* what) {
    try {
        f();
        ADD_FAILURE() << what << " did not fail";
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number, 9) << what;
        EXPECT_EQ(e.description, u"Subscript out of range") << what;
    }
}

TEST(Palette, LookupsOutsideTheEnumsRaiseSubscriptOutOfRange) {
    const Lookup all[] = {MenuBackColor, MenuBorderColor, CheckFillColor, CheckFrameColor, HighlightFillColor,
                          SeparatorColor};
    const std::pair<int, int> bad[] = {{-1, 0}, {3, 0}, {0, -1}, {0, 3}, {7, 7}};
    // The init-captures copy the pair, since a lambda in C++17 cannot capture structured bindings
    // directly.
    for (Lookup fn : all)
        for (auto [s, t] : bad) expectSubscriptError([&, s = s, t = t] { fn(s, t); }, "table lookup");
    // Each call puts one argument just outside its range and keeps the others valid, so the error
    // can only come from that argument.
    expectSubscriptError([] { MenuShadowShade(3, 0, 0); }, "shade style");
    expectSubscriptError([] { MenuShadowShade(0, 3, 0); }, "shade theme");
    expectSubscriptError([] { MenuShadowShade(0, 0, 3); }, "shade level");
    expectSubscriptError([] { MarginStripRow(3); }, "strip row");
    expectSubscriptError([] { ToolTipShadowShade(4); }, "tooltip level");
    expectSubscriptError([] { ToolTipShadowShade(-1); }, "tooltip level");
}

}  // namespace
}  // namespace vm
