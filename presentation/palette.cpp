/*
 * Answers colour and shade queries from constant tables. The table lookups pass each subscript
 * through index() before the table is touched, so a bad style, theme or level raises an error
 * instead of reading past the end. No state is kept, so the queries can come in any order.
 */
#include "presentation/palette.h"

#include "runtime/automation.h"

namespace vm {
namespace {

using Table = RGBTriple[3][3];

// The row is the style and the column the theme: MenuBackColor(tsMS2003, XPOlive) reads [0][2] and
// gives 244, 244, 238. The other tables of this type share that order.
constexpr Table kMenuBack = {
    {{246, 246, 246}, {255, 255, 255}, {244, 244, 238}},
    {{252, 252, 249}, {251, 250, 251}, {252, 252, 249}},
    {{252, 252, 249}, {251, 250, 251}, {252, 252, 249}},
};
constexpr Table kMenuBorder = {
    {{0, 45, 150}, {124, 124, 148}, {117, 141, 94}},
    {{138, 134, 122}, {126, 126, 129}, {138, 134, 122}},
    {{138, 134, 122}, {126, 126, 129}, {138, 134, 122}},
};
constexpr Table kCheckFill = {
    {{255, 192, 111}, {255, 192, 111}, {255, 192, 111}},
    {{152, 181, 226}, {210, 211, 216}, {201, 208, 184}},
    {{152, 181, 226}, {210, 211, 216}, {201, 208, 184}},
};
// tsMSIE frames its check in black under each of the three themes.
constexpr Table kCheckFrame = {
    {{0, 0, 128}, {75, 75, 111}, {63, 93, 56}},
    {{49, 106, 197}, {75, 75, 111}, {147, 160, 112}},
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
};
constexpr Table kHighlightFill = {
    {{255, 238, 194}, {255, 238, 194}, {255, 238, 194}},
    {{193, 210, 238}, {199, 199, 202}, {206, 209, 195}},
    {{49, 106, 197}, {187, 183, 199}, {147, 160, 112}},
};
constexpr Table kSeparator = {
    {{106, 140, 203}, {110, 109, 143}, {96, 128, 88}},
    {{197, 194, 184}, {197, 194, 184}, {197, 194, 184}},
    {{197, 194, 184}, {197, 194, 184}, {197, 194, 184}},
};
// Indexed by style, theme and level, with each level lighter than the one before it. Only tsMS2003
// tints its shadow by theme; the other two styles use the same greys 195, 210 and 225 throughout.
constexpr RGBTriple kShadow[3][3][3] = {
    {
        {{217, 225, 249}, {226, 232, 251}, {236, 240, 252}},
        {{231, 227, 236}, {237, 234, 240}, {243, 241, 245}},
        {{224, 227, 216}, {231, 234, 224}, {238, 239, 233}},
    },
    {
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
    },
    {
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
        {{195, 195, 195}, {210, 210, 210}, {225, 225, 225}},
    },
};
// Runs from darkest to lightest, level 0 to 3.
constexpr int kToolTipShade[4] = {142, 171, 212, 241};
constexpr int kStripRow[3] = {18, 26, 34};

// Valid values are 0 to count - 1: with a count of 3, both -1 and 3 raise.
int index(std::int32_t v, std::int32_t count) {
    if (v < 0 || v >= count) raiseSubscriptRange();
    return static_cast<int>(v);
}

RGBTriple lookup(const Table& table, std::int32_t s, std::int32_t t) {
    return table[index(s, 3)][index(t, 3)];
}

}  // namespace

RGBTriple MenuBackColor(std::int32_t s, std::int32_t t) { return lookup(kMenuBack, s, t); }
RGBTriple MenuBorderColor(std::int32_t s, std::int32_t t) { return lookup(kMenuBorder, s, t); }
RGBTriple CheckFillColor(std::int32_t s, std::int32_t t) { return lookup(kCheckFill, s, t); }
RGBTriple CheckFrameColor(std::int32_t s, std::int32_t t) { return lookup(kCheckFrame, s, t); }
RGBTriple HighlightFillColor(std::int32_t s, std::int32_t t) { return lookup(kHighlightFill, s, t); }
RGBTriple SeparatorColor(std::int32_t s, std::int32_t t) { return lookup(kSeparator, s, t); }

// There is no range check here: a theme outside 0..2 gets the shared colour, where the table
// lookups raise.
RGBTriple ThemeFaceColor(std::int32_t t) {
    return t == XPSilver ? RGBTriple{229, 228, 232} : RGBTriple{239, 237, 222};
}

int MarginStripRow(std::int32_t t) { return kStripRow[index(t, 3)]; }

RGBTriple MenuShadowShade(std::int32_t s, std::int32_t t, std::int32_t k) {
    return kShadow[index(s, 3)][index(t, 3)][index(k, 3)];
}

int ToolTipShadowShade(std::int32_t k) { return kToolTipShade[index(k, 4)]; }

}  // namespace vm
