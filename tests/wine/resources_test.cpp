// The component's bitmaps come from the module's own resources, pixel for pixel the pictures the
// offscreen desktop embeds; names that do not exist give 0.
#include "resources/embedded.h"
#include "tests/wine/fixture.h"

namespace vm::test {
namespace {

TEST_F(Win32Test, ModuleBaseNameIsTheExecutableWithoutExtension) {
    EXPECT_EQ(p().ModuleBaseName(), u"win32_backend");
}

// The parameter is the resource name, used both for the embedded lookup and for the load, so a
// name in the suite must exist in both places.
class BitmapResourceTest : public Win32Test, public ::testing::WithParamInterface<const char16_t*> {};

TEST_P(BitmapResourceTest, LoadsTheEmbeddedPicture) {
    const EmbeddedBitmap* want = findEmbeddedBitmap(GetParam());
    ASSERT_NE(want, nullptr);
    Handle bmp = p().LoadBitmapResource(GetParam());
    ASSERT_NE(bmp, 0);
    Size s;
    ASSERT_TRUE(p().GetBitmapSize(bmp, s));
    EXPECT_EQ(s, (Size{want->width, want->height}));

    Handle dc = p().CreateCompatibleDC(0);
    // GetPixel reads the bitmap through the DC, so it has to be selected first; the old bitmap
    // goes back before the DC and the picture are deleted.
    Handle old = p().SelectObject(dc, bmp);
    int wrong = 0;
    for (int y = 0; y < want->height; ++y) {
        for (int x = 0; x < want->width; ++x) {
            // Pixels are stored row by row as 0xRRGGBB, so 0xFF8000 is expected as rgb(255, 128,
            // 0).
            const std::uint32_t px = want->pixels[y * want->width + x];
            const Color expect = rgb((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
            // The count rises only on a mismatch; the first five are printed and the rest just
            // counted.
            if (p().GetPixel(dc, x, y) != expect && wrong++ < 5) {
                ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << p().GetPixel(dc, x, y)
                              << " not " << expect;
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    p().SelectObject(dc, old);
    p().DeleteDC(dc);
    p().DeleteObject(bmp);
}

INSTANTIATE_TEST_SUITE_P(Component, BitmapResourceTest,
                         ::testing::Values(u"MENU_MARGINS_BITMAPS", u"INFREQARROW_BITMAPS", u"#30000"));

TEST_F(Win32Test, MissingOrMalformedResourceNamesGiveZero) {
    // Covers an unknown name, an empty one, a bare #, trailing junk, an absent number and one
    // above the 16-bit id range.
    for (const char16_t* name : {u"NO_SUCH_BITMAP", u"", u"#", u"#12x", u"#29999", u"#99999999"}) {
        EXPECT_EQ(p().LoadBitmapResource(name), 0) << std::u16string(name).size();
    }
}

}  // namespace
}  // namespace vm::test
