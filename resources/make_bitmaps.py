#!/usr/bin/env python3
"""Writes the component's bitmaps: 24-bit bottom-up .bmp files under bitmaps/ (for the
Windows resource script) and embedded_bitmaps.cpp (the same pixels for the offscreen desktop).

Run from anywhere: python3 resources/make_bitmaps.py. Both outputs are committed; rerun after
changing a picture here."""

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

# The icon-column gradient strips, x = 0..23, one list per theme (blue, silver, olive).
STRIPS = [
    [(227, 239, 255), (224, 237, 254), (222, 236, 254), (220, 235, 254), (218, 233, 253), (216, 232, 253),
     (213, 231, 253), (211, 230, 253), (209, 228, 252), (207, 227, 252), (205, 226, 252), (202, 224, 251),
     (203, 225, 252), (196, 220, 249), (190, 215, 247), (184, 210, 245), (178, 206, 243), (172, 201, 241),
     (166, 196, 239), (159, 192, 236), (153, 187, 234), (147, 182, 232), (141, 178, 230), (135, 173, 228)],
    [(249, 249, 255), (246, 246, 253), (244, 244, 251), (242, 242, 249), (240, 240, 248), (238, 238, 246),
     (235, 236, 244), (233, 234, 242), (231, 232, 241), (229, 230, 239), (227, 228, 237), (224, 225, 236),
     (225, 226, 236), (219, 219, 231), (213, 213, 226), (207, 207, 222), (201, 201, 217), (195, 194, 212),
     (189, 188, 208), (183, 182, 203), (177, 176, 199), (171, 169, 194), (165, 163, 189), (159, 157, 185)],
    [(255, 255, 237), (250, 251, 230), (246, 248, 224), (241, 245, 217), (237, 242, 211), (232, 239, 205),
     (228, 235, 198), (223, 232, 192), (219, 229, 186), (214, 226, 179), (210, 223, 173), (205, 219, 166),
     (206, 220, 167), (204, 218, 165), (202, 216, 163), (200, 214, 161), (198, 212, 159), (196, 210, 157),
     (194, 208, 155), (192, 207, 154), (190, 205, 152), (188, 203, 150), (186, 201, 148), (184, 199, 146)],
]
STRIP_ROWS = [18, 26, 34]
WHITE = (255, 255, 255)

# tsMS2003 menu background per theme, and the highlight fill, for the chevron buttons' corners.
MENU_BACK_2003 = [(246, 246, 246), (255, 255, 255), (244, 244, 238)]
HIGHLIGHT_2003 = (255, 238, 194)


def margins():
    w, h = 24, 41
    px = [[WHITE] * w for _ in range(h)]
    for t, first in enumerate(STRIP_ROWS):
        for r in range(3):
            px[first + r] = list(STRIPS[t])
        # The darker companion strip below each one (not read by painting).
        for r in range(3):
            px[first + 4 + r] = [tuple(max(0, c - 24) for c in p) for p in STRIPS[t]]
    # Rows 0..16: a neutral ramp, also unread.
    for y in range(17):
        px[y] = [(255 - x, 255 - x, 255 - x) for x in range(w)]
    return w, h, px


def chevron_cell(theme, kind):
    light, dark = STRIPS[theme][0], STRIPS[theme][23]
    # Darken the far end of the hue further so the button reads as round.
    dark = tuple(int(c * 0.8) for c in dark)
    corner = MENU_BACK_2003[theme] if kind in (0, 2) else HIGHLIGHT_2003
    cell = [[corner] * 16 for _ in range(16)]
    for y in range(16):
        for x in range(16):
            if (x - 7.5) ** 2 + (y - 7.5) ** 2 <= 7.5 ** 2:
                f = (x + y) / 30.0
                cell[y][x] = tuple(round(a + (b - a) * f) for a, b in zip(light, dark))
    down = kind in (0, 1)
    for top in (4, 8):
        for r in range(3):
            y = top + r if down else top + 2 - r
            for x in (5 + r, 6 + r, 10 - r, 9 - r):
                cell[y][x] = (0, 0, 0)
    return cell


def arrows():
    w, h = 192, 16
    px = [[WHITE] * w for _ in range(h)]
    for t in range(3):
        for k in range(4):
            cell = chevron_cell(t, k)
            x0 = 64 * t + 16 * k
            for y in range(16):
                for x in range(16):
                    px[y][x0 + x] = cell[y][x]
    return w, h, px


TOOLBOX = [
    "wkkkkkkkkkkkkkkk",
    "wkwwwknnnnkwwwwk",
    "wkkkkkkkkkkkkkkk",
    "wwwwwknnnnnnnnnk",
    "wwwwwknnnnnnnnnk",
    "wwwwwkkkkkkkkkkk",
    "wwwwwknwwwwwwwwk",
    "wwwwwknwwkkkkwwk",
    "wwwwwknwwwwwwwwk",
    "wwwwwknwwkkkwwwk",
    "wwwwwknwwwwwwwwk",
    "wwwwwknwwwwwwwwk",
    "wwwwwknwwkkkkwwk",
    "wwwwwknwwwwwwwwk",
    "wwwwwkkkkkkkkkkk",
]


def toolbox():
    colours = {"w": WHITE, "k": (0, 0, 0), "n": (0, 0, 128)}
    px = [[colours[c] for c in row] for row in TOOLBOX]
    return 16, 15, px


def write_bmp(path, w, h, px):
    stride = (w * 3 + 3) & ~3
    data = bytearray()
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        for (r, g, b) in px[y]:
            row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(data), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


BITMAPS = [
    # (resource name, file name, C++ symbol, picture)
    ("MENU_MARGINS_BITMAPS", "menu_margins.bmp", "kMargins", margins),
    ("INFREQARROW_BITMAPS", "infreq_arrows.bmp", "kArrows", arrows),
    ("#30000", "toolbox_30000.bmp", "kToolbox", toolbox),
]


def main():
    os.makedirs(os.path.join(HERE, "bitmaps"), exist_ok=True)
    out = [
        "// Generated by resources/make_bitmaps.py from the same pictures as resources/bitmaps/*.bmp.",
        "// Do not edit by hand.",
        '#include "resources/embedded.h"',
        "",
        "namespace vm {",
        "namespace {",
        "",
    ]
    entries = []
    for name, fname, sym, make in BITMAPS:
        w, h, px = make()
        assert len(px) == h and all(len(row) == w for row in px)
        write_bmp(os.path.join(HERE, "bitmaps", fname), w, h, px)
        out.append(f"const std::uint32_t {sym}[{w * h}] = {{")
        for row in px:
            out.append("    " + ", ".join(f"0x{r:02X}{g:02X}{b:02X}" for (r, g, b) in row) + ",")
        out.append("};")
        out.append("")
        entries.append(f'    {{u"{name}", {w}, {h}, {sym}}},')
    out += ["const EmbeddedBitmap kBitmaps[] = {"] + entries + ["};", "", "}  // namespace", ""]
    out += [
        "const EmbeddedBitmap* findEmbeddedBitmap(std::u16string_view name) {",
        "    for (const auto& b : kBitmaps)",
        "        if (name == b.name) return &b;",
        "    return nullptr;",
        "}",
        "",
        "}  // namespace vm",
        "",
    ]
    with open(os.path.join(HERE, "embedded_bitmaps.cpp"), "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    main()
