#include <gtest/gtest.h>

#include "platform/runtime/automation.h"
#include "presentation/palette.h"

namespace vm {
namespace {

using Lookup = RGBTriple (*)(std::int32_t, std::int32_t);

struct PaletteCase {
    const char* table;
    Lookup fn;
    std::int32_t s, t;
    RGBTriple want;
};

// Values that tell the looks apart, and the ones a mistyped row would most likely hit.
const PaletteCase kCases[] = {
    {"MenuBack", MenuBackColor, tsMS2003, XPBlue, {246, 246, 246}},
    {"MenuBack", MenuBackColor, tsMS2003, XPSilver, {255, 255, 255}},
    {"MenuBack", MenuBackColor, tsMS2003, XPOlive, {244, 244, 238}},
    {"MenuBack", MenuBackColor, tsMSNet, XPBlue, {252, 252, 249}},
    {"MenuBack", MenuBackColor, tsMSNet, XPSilver, {251, 250, 251}},
    {"MenuBack", MenuBackColor, tsMSIE, XPOlive, {252, 252, 249}},
    {"MenuBorder", MenuBorderColor, tsMS2003, XPBlue, {0, 45, 150}},
    {"MenuBorder", MenuBorderColor, tsMS2003, XPSilver, {124, 124, 148}},
    {"MenuBorder", MenuBorderColor, tsMS2003, XPOlive, {117, 141, 94}},
    {"MenuBorder", MenuBorderColor, tsMSNet, XPSilver, {126, 126, 129}},
    {"MenuBorder", MenuBorderColor, tsMSIE, XPBlue, {138, 134, 122}},
    {"CheckFill", CheckFillColor, tsMS2003, XPOlive, {255, 192, 111}},
    {"CheckFill", CheckFillColor, tsMSNet, XPBlue, {152, 181, 226}},
    {"CheckFill", CheckFillColor, tsMSIE, XPSilver, {210, 211, 216}},
    {"CheckFill", CheckFillColor, tsMSIE, XPOlive, {201, 208, 184}},
    {"CheckFrame", CheckFrameColor, tsMS2003, XPBlue, {0, 0, 128}},
    {"CheckFrame", CheckFrameColor, tsMS2003, XPOlive, {63, 93, 56}},
    {"CheckFrame", CheckFrameColor, tsMSNet, XPBlue, {49, 106, 197}},
    {"CheckFrame", CheckFrameColor, tsMSNet, XPSilver, {75, 75, 111}},
    {"CheckFrame", CheckFrameColor, tsMSNet, XPOlive, {147, 160, 112}},
    {"CheckFrame", CheckFrameColor, tsMSIE, XPBlue, {0, 0, 0}},
    {"CheckFrame", CheckFrameColor, tsMSIE, XPSilver, {0, 0, 0}},
    {"CheckFrame", CheckFrameColor, tsMSIE, XPOlive, {0, 0, 0}},
    {"HighlightFill", HighlightFillColor, tsMS2003, XPSilver, {255, 238, 194}},
    {"HighlightFill", HighlightFillColor, tsMSNet, XPBlue, {193, 210, 238}},
    {"HighlightFill", HighlightFillColor, tsMSNet, XPSilver, {199, 199, 202}},
    {"HighlightFill", HighlightFillColor, tsMSNet, XPOlive, {206, 209, 195}},
    {"HighlightFill", HighlightFillColor, tsMSIE, XPBlue, {49, 106, 197}},
    {"HighlightFill", HighlightFillColor, tsMSIE, XPSilver, {187, 183, 199}},
    {"HighlightFill", HighlightFillColor, tsMSIE, XPOlive, {147, 160, 112}},
    {"Separator", SeparatorColor, tsMS2003, XPBlue, {106, 140, 203}},
    {"Separator", SeparatorColor, tsMS2003, XPSilver, {110, 109, 143}},
    {"Separator", SeparatorColor, tsMS2003, XPOlive, {96, 128, 88}},
    {"Separator", SeparatorColor, tsMSIE, XPSilver, {197, 194, 184}},
};

TEST(Palette, LooksHaveTheirColours) {
    for (const auto& c : kCases) {
        EXPECT_EQ(c.fn(c.s, c.t), c.want) << c.table << " s=" << c.s << " t=" << c.t;
    }
}

TEST(Palette, ColourValuePacksRedLowest) {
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
    for (Lookup fn : all)
        for (auto [s, t] : bad) expectSubscriptError([&, s = s, t = t] { fn(s, t); }, "table lookup");
    expectSubscriptError([] { MenuShadowShade(3, 0, 0); }, "shade style");
    expectSubscriptError([] { MenuShadowShade(0, 3, 0); }, "shade theme");
    expectSubscriptError([] { MenuShadowShade(0, 0, 3); }, "shade level");
    expectSubscriptError([] { MarginStripRow(3); }, "strip row");
    expectSubscriptError([] { ToolTipShadowShade(4); }, "tooltip level");
    expectSubscriptError([] { ToolTipShadowShade(-1); }, "tooltip level");
}

}  // namespace
}  // namespace vm
