/*
 * Checks the memory surface that holds drawings off the screen, and the two menu bitmaps loaded
 * into such surfaces, all on the offscreen platform. A surface starts without a DC, grows but does
 * not shrink through its width and height setters, and keeps its pixels while its size stays the
 * same. When it cannot be created it reports itself empty.
 */
#include <gtest/gtest.h>

#include "platform/offscreen/offscreen_platform.h"
#include "presentation/mem_dc.h"

namespace vm {
namespace {

// The platform is installed before a test body runs and removed after it, so surfaces local to a
// test are gone while it is still set.
class MemDCTest : public ::testing::Test {
protected:
    MemDCTest() { setPlatform(&desk); }
    ~MemDCTest() override { setPlatform(nullptr); }
    OffscreenPlatform desk;
};

TEST_F(MemDCTest, StartsEmptyAndResizes) {
    cMemDC m;
    EXPECT_EQ(m.hdc(), 0);
    EXPECT_EQ(m.Width(), 0);
    EXPECT_EQ(m.Height(), 0);
    m.ChangeSize(30, 20);
    ASSERT_NE(m.hdc(), 0);
    EXPECT_EQ(m.Width(), 30);
    EXPECT_EQ(m.Height(), 20);

    desk.SetPixelV(m.hdc(), 5, 5, rgb(1, 2, 3));
    m.ChangeSize(30, 20);  // same size: the surface and its content stay
    EXPECT_EQ(desk.GetPixel(m.hdc(), 5, 5), rgb(1, 2, 3));

    m.setWidth(10);  // smaller: nothing happens
    m.setHeight(5);
    EXPECT_EQ(m.Width(), 30);
    EXPECT_EQ(m.Height(), 20);
    EXPECT_EQ(desk.GetPixel(m.hdc(), 5, 5), rgb(1, 2, 3));

    m.setWidth(40);  // larger: re-created, height kept
    EXPECT_EQ(m.Width(), 40);
    EXPECT_EQ(m.Height(), 20);
    m.setHeight(25);
    EXPECT_EQ(m.Width(), 40);
    EXPECT_EQ(m.Height(), 25);
    Size s;
    Handle bmp = desk.SelectObject(m.hdc(), 0);  // peek at the selected bitmap
    if (bmp) {
        desk.GetBitmapSize(bmp, s);
        desk.SelectObject(m.hdc(), bmp);
        EXPECT_EQ(s, (Size{40, 25}));
    }
}

TEST_F(MemDCTest, FailedBitmapLeavesItEmpty) {
    cMemDC m;
    m.ChangeSize(30, 20);
    // A negative width makes creation fail. The old 30 by 20 surface must not linger: handle and
    // both sizes go back to 0.
    m.ChangeSize(-5, 10);
    EXPECT_EQ(m.hdc(), 0);
    EXPECT_EQ(m.Width(), 0);
    EXPECT_EQ(m.Height(), 0);
}

TEST_F(MemDCTest, LoadsTheMenuBitmaps) {
    cMemDC arrows, margins;
    LoadMenuBitmaps(arrows, margins);
    EXPECT_EQ(arrows.Width(), 192);
    EXPECT_EQ(arrows.Height(), 16);
    EXPECT_EQ(margins.Width(), 24);
    EXPECT_EQ(margins.Height(), 41);
    EXPECT_EQ(desk.GetPixel(margins.hdc(), 0, 18), rgb(227, 239, 255));
    EXPECT_EQ(desk.GetPixel(margins.hdc(), 23, 36), rgb(184, 199, 146));
    EXPECT_EQ(desk.GetPixel(margins.hdc(), 12, 28), rgb(225, 226, 236));
    EXPECT_EQ(desk.GetPixel(arrows.hdc(), 16, 0), rgb(255, 238, 194));
}

}  // namespace
}  // namespace vm
