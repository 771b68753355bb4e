// Fixed text metrics of the offscreen desktop. Every font measures the same on every machine.
//
// Size. A font of P points (P truncated to whole points, as the 8.25-point default shows as 8)
// has an em of E = round(P * 96 / 72) pixels:  8 pt -> 11,  9 pt -> 12,  10 pt -> 13.
//   cell height   H = round(E * 1.2)    (8 pt: 13, 9 pt: 14, 10 pt: 16)
//   descent       D = round(E * 0.2)    (8 pt: 2, 9 pt: 2, 10 pt: 3)
//   ascent        A = H - D
// The stock font of a new DC ("System") is 16 high with ascent 13 (E = 13).
// "Marlett" is a square symbol font: every glyph is E wide and E high (10 pt: 13 x 13).
//
// Width. Each character has a width at E = 11 (table below, the widths of an 8-point sans-serif
// face); at other sizes it is round(w * E / 11), at least 1 for a printable character. Bold adds 1 to
// every character; italic, underline and strikethrough change nothing. Characters 160..255 are 6 wide,
// characters above 255 are 7 wide, control characters 0 wide. A text's extent is the sum of its
// characters' widths by the cell height. Examples at 8 pt: "Qq" 14 x 13, "Wg" 17 x 13,
// "Hello world again" 81 x 13, "..." 9 x 13; at 9 pt "Qq" is 16 x 14.
//
//          0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F
//   0x20   3  3  4  8  6 10  6  2  4  4  6  8  3  4  3  4      (space ! " # $ % & ' ( ) * + , - . /)
//   0x30   6  6  6  6  6  6  6  6  6  6  3  3  8  8  8  5      (0-9 : ; < = > ?)
//   0x40  10  6  6  7  7  6  5  7  7  3  4  6  5  8  7  8      (@ A-O)
//   0x50   6  8  7  6  6  7  6 11  6  6  6  4  4  4  8  6      (P-Z [ \ ] ^ _)
//   0x60   6  6  6  5  6  6  3  6  6  2  3  5  2  8  6  6      (` a-o)
//   0x70   6  6  4  5  4  6  5  8  5  5  5  5  4  5  8  -      (p-z { | } ~)
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace vm::offscreen {

struct TextMetrics {
    int em = 11, height = 13, ascent = 11;
    bool symbol = false;  // Marlett: square glyphs
    bool bold = false, underline = false, strikethrough = false;
};

TextMetrics metricsOf(const FontDesc& f);
int charWidth(char16_t c, const TextMetrics& m);
int textWidth(std::u16string_view s, const TextMetrics& m);

// The 5 x 7 glyph of a printable ASCII character: five column bytes, bit 0 the top row.
const unsigned char* glyphColumns(char16_t c);

}  // namespace vm::offscreen
