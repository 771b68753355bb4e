// The six colour tables of the nine looks, written out as the design gives them, for suites to
// check the painters against (never read from the production palette).
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace vm::test {

struct Triple {
    int r, g, b;
    Color color() const { return rgb(r, g, b); }
};

enum class Table { MenuBack, MenuBorder, CheckFill, CheckFrame, HighlightFill, Separator };
constexpr const char* kTableNames[] = {"MenuBackColor",  "MenuBorderColor",    "CheckFillColor",
                                       "CheckFrameColor", "HighlightFillColor", "SeparatorColor"};

// [table][visual style: tsMS2003, tsMSNet, tsMSIE][theme: XPBlue, XPSilver, XPOlive]
constexpr Triple kPalette[6][3][3] = {
    // MenuBackColor
    {{{246, 246, 246}, {255, 255, 255}, {244, 244, 238}},
     {{252, 252, 249}, {251, 250, 251}, {252, 252, 249}},
     {{252, 252, 249}, {251, 250, 251}, {252, 252, 249}}},
    // MenuBorderColor
    {{{0, 45, 150}, {124, 124, 148}, {117, 141, 94}},
     {{138, 134, 122}, {126, 126, 129}, {138, 134, 122}},
     {{138, 134, 122}, {126, 126, 129}, {138, 134, 122}}},
    // CheckFillColor
    {{{255, 192, 111}, {255, 192, 111}, {255, 192, 111}},
     {{152, 181, 226}, {210, 211, 216}, {201, 208, 184}},
     {{152, 181, 226}, {210, 211, 216}, {201, 208, 184}}},
    // CheckFrameColor
    {{{0, 0, 128}, {75, 75, 111}, {63, 93, 56}},
     {{49, 106, 197}, {75, 75, 111}, {147, 160, 112}},
     {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    // HighlightFillColor
    {{{255, 238, 194}, {255, 238, 194}, {255, 238, 194}},
     {{193, 210, 238}, {199, 199, 202}, {206, 209, 195}},
     {{49, 106, 197}, {187, 183, 199}, {147, 160, 112}}},
    // SeparatorColor
    {{{106, 140, 203}, {110, 109, 143}, {96, 128, 88}},
     {{197, 194, 184}, {197, 194, 184}, {197, 194, 184}},
     {{197, 194, 184}, {197, 194, 184}, {197, 194, 184}}},
};

inline Color paletteColor(Table table, int style, int theme) {
    return kPalette[static_cast<int>(table)][style][theme].color();
}

// The solid icon band of tsMSNet: silver has its own face colour, the other themes share one.
inline Color themeFaceColor(int theme) { return theme == 1 ? rgb(229, 228, 232) : rgb(239, 237, 222); }

}  // namespace vm::test
