// The bitmaps as the painters read them: the three gradient strips exact, the white rows
// between them, the chevron cells' corners, the toolbox picture; and the .bmp files that the
// Windows resource script embeds carry the same pixels as the offscreen tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/embedded.h"
#include "tests/support/margin_strips.h"

namespace vm {
namespace {

// Red sits in the highest of the three bytes here, the reverse of the palette's colour value,
// which packs red lowest, so the two cannot be compared directly.
std::uint32_t rgbx(int r, int g, int b) { return (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b); }

const int kStripRows[3] = {18, 26, 34};

// A picture as rows of 0x00RRGGBB, top row first, from either source.
struct Picture {
    // A width of 0 is how both readers report a picture they could not get.
    int width = 0, height = 0;
    std::vector<std::uint32_t> px;
    std::uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * width + x]; }
};

Picture fromEmbedded(const char16_t* name) {
    const EmbeddedBitmap* b = findEmbeddedBitmap(name);
    if (!b) return {};
    Picture p{b->width, b->height, {}};
    p.px.assign(b->pixels, b->pixels + b->width * b->height);
    return p;
}

// Little-endian read; o + 3 must lie inside d. The last byte is widened before the shift, because
// as an int a value of 128 or more would reach the sign bit.
std::uint32_t le32(const std::vector<unsigned char>& d, size_t o) {
    return d[o] | (d[o + 1] << 8) | (d[o + 2] << 16) | (std::uint32_t(d[o + 3]) << 24);
}

// Reads an uncompressed 24-bit bottom-up .bmp; fails the test on any other layout.
Picture fromBmpFile(const std::string& file) {
    std::ifstream in(std::string(VM_SOURCE_DIR) + "/resources/bitmaps/" + file, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration. A file that did
    // not open gives an empty vector, which the size test below catches.
    std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Picture p;
    // 54 bytes are the 14-byte file header plus the 40-byte info header; the header fields read
    // below all end before that.
    if (d.size() < 54 || d[0] != 'B' || d[1] != 'M') {
        ADD_FAILURE() << file << ": not a bitmap file";
        return p;
    }
    const std::uint32_t offset = le32(d, 10);
    const auto width = static_cast<std::int32_t>(le32(d, 18));
    const auto height = static_cast<std::int32_t>(le32(d, 22));
    const int bpp = d[28] | (d[29] << 8);
    const std::uint32_t compression = le32(d, 30);
    EXPECT_EQ(bpp, 24) << file;
    EXPECT_EQ(compression, 0u) << file;
    EXPECT_GT(height, 0) << file << ": must be stored bottom-up";
    // Rows are padded to a multiple of 4 bytes: 5 pixels are 15 bytes, (15 + 3) & ~3 = 16, while
    // 24 pixels are 72 and need no padding.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The EXPECT lines above do not stop the function, so this check must return before a pixel is
    // read past the data.
    if (bpp != 24 || height <= 0 || d.size() < offset + stride * height) {
        ADD_FAILURE() << file << ": unreadable";
        return p;
    }
    p.width = width;
    p.height = height;
    p.px.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // The last row in the file is the top of the picture: with 41 rows, y = 0 reads file row
        // 40.
        const size_t row = offset + stride * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const size_t o = row + 3 * x;
            p.px[static_cast<size_t>(y) * width + x] = rgbx(d[o + 2], d[o + 1], d[o]);
        }
    }
    return p;
}

void expectStripsExact(const Picture& m, const char* source) {
    // ASSERT leaves only this helper, so the second source is still checked after a wrong size in
    // the first.
    ASSERT_EQ(m.width, 24) << source;
    ASSERT_EQ(m.height, 41) << source;
    for (int t = 0; t < 3; ++t)
        for (int r = 0; r < 3; ++r)
            for (int x = 0; x < 24; ++x) {
                const auto& c = kMarginStrip[t][x];
                EXPECT_EQ(m.at(x, kStripRows[t] + r), rgbx(c[0], c[1], c[2]))
                    << source << " theme " << t << " row " << kStripRows[t] + r << " x " << x;
            }
    // These rows touch the strips: 17 and 21 enclose 18 to 20, and so on, so a strip shifted by
    // one row fails.
    for (int y : {17, 21, 25, 29, 33, 37})
        for (int x = 0; x < 24; ++x) EXPECT_EQ(m.at(x, y), 0xFFFFFFu) << source << " white row " << y << " x " << x;
}

TEST(ResourceBitmaps, MarginStripsAreExact) {
    expectStripsExact(fromEmbedded(u"MENU_MARGINS_BITMAPS"), "embedded");
    expectStripsExact(fromBmpFile("menu_margins.bmp"), "menu_margins.bmp");
}

TEST(ResourceBitmaps, FilesAndTablesHoldTheSamePictures) {
    const std::pair<const char16_t*, const char*> pairs[] = {
        {u"MENU_MARGINS_BITMAPS", "menu_margins.bmp"},
        {u"INFREQARROW_BITMAPS", "infreq_arrows.bmp"},
        {u"#30000", "toolbox_30000.bmp"},
    };
    for (auto [name, file] : pairs) {
        Picture a = fromEmbedded(name), b = fromBmpFile(file);
        // Without this, two missing pictures would both be empty and compare as equal.
        ASSERT_GT(a.width, 0) << file;
        EXPECT_EQ(a.width, b.width) << file;
        EXPECT_EQ(a.height, b.height) << file;
        EXPECT_TRUE(a.px == b.px) << file << ": pixels differ";
    }
}

TEST(ResourceBitmaps, UnknownNamesAreMissing) {
    EXPECT_EQ(findEmbeddedBitmap(u"MENU_MARGINS"), nullptr);
    EXPECT_EQ(findEmbeddedBitmap(u"menu_margins_bitmaps"), nullptr);  // names compare exactly
    EXPECT_EQ(findEmbeddedBitmap(u"30000"), nullptr);
    EXPECT_EQ(findEmbeddedBitmap(u""), nullptr);
}

TEST(ResourceBitmaps, ChevronCellsHaveTheirCornersAndAChevron) {
    Picture a = fromEmbedded(u"INFREQARROW_BITMAPS");
    ASSERT_EQ(a.width, 192);
    ASSERT_EQ(a.height, 16);
    // The same numbers as the tsMS2003 menu background in the palette tests, and highlight matches
    // the fill there, so a palette change needs new bitmaps too.
    const std::uint32_t back[3] = {rgbx(246, 246, 246), rgbx(255, 255, 255), rgbx(244, 244, 238)};
    const std::uint32_t highlight = rgbx(255, 238, 194);
    for (int t = 0; t < 3; ++t)
        for (int k = 0; k < 4; ++k) {
            // Cells run by theme, then kind: theme 2, kind 3 starts at 128 + 48 = 176, the last 16
            // of the 192 pixels.
            const int x0 = 64 * t + 16 * k;
            const std::uint32_t corner = (k == 0 || k == 2) ? back[t] : highlight;
            for (auto [x, y] : {std::pair{0, 0}, {15, 0}, {0, 15}, {15, 15}, {1, 0}, {0, 1}, {14, 15}, {15, 14}})
                EXPECT_EQ(a.at(x0 + x, y), corner) << "cell " << t << "," << k << " at " << x << "," << y;
            // Counts pixels that are exactly black; more than 10 proves that something is drawn,
            // not its shape.
            int black = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) black += a.at(x0 + x, y) == 0;
            EXPECT_GT(black, 10) << "cell " << t << "," << k << " has no chevron";
            // Light at the top left of the disc, darker towards the bottom right.
            const std::uint32_t light = a.at(x0 + 4, 3), dark = a.at(x0 + 12, 11);
            EXPECT_GT((light >> 16) + ((light >> 8) & 255) + (light & 255), (dark >> 16) + ((dark >> 8) & 255) + (dark & 255));
        }
    // Kinds 0 and 1 point down, 2 and 3 up: the chevron rows are mirror images.
    for (int y = 4; y < 11; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(a.at(x, y) == 0, a.at(32 + x, 4 + 10 - y) == 0) << x << "," << y;
}

TEST(ResourceBitmaps, ToolboxPictureIsExact) {
    const char* rows[15] = {
        "wkkkkkkkkkkkkkkk", "wkwwwknnnnkwwwwk", "wkkkkkkkkkkkkkkk", "wwwwwknnnnnnnnnk", "wwwwwknnnnnnnnnk",
        "wwwwwkkkkkkkkkkk", "wwwwwknwwwwwwwwk", "wwwwwknwwkkkkwwk", "wwwwwknwwwwwwwwk", "wwwwwknwwkkkwwwk",
        "wwwwwknwwwwwwwwk", "wwwwwknwwwwwwwwk", "wwwwwknwwkkkkwwk", "wwwwwknwwwwwwwwk", "wwwwwkkkkkkkkkkk",
    };
    Picture p = fromEmbedded(u"#30000");
    ASSERT_EQ(p.width, 16);
    ASSERT_EQ(p.height, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x) {
            const char c = rows[y][x];
            // A letter other than w and k means dark blue, so a mistyped letter in rows is
            // compared as blue.
            const std::uint32_t want = c == 'w' ? 0xFFFFFFu : c == 'k' ? 0u : rgbx(0, 0, 128);
            EXPECT_EQ(p.at(x, y), want) << x << "," << y;
        }
}

}  // namespace
}  // namespace vm
