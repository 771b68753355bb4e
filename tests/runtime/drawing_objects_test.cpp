// The owners of drawing objects: what each releases, in which order, and what it leaves alone.
// Liveness is read through the interface, as on the real system: a deleted bitmap has no size, a
// deleted DC has no pixels, and the object a DC holds is read by swapping it out and back.
#include "runtime/drawing_objects.h"

#include "tests/runtime/desktop_fixture.h"

namespace vm {
namespace {

using test::Desktop;

class DrawingObjects : public Desktop {
protected:
    bool bitmapAlive(Handle b) {
        Size s;
        return b && p().GetBitmapSize(b, s);
    }
    bool dcAlive(Handle dc) {
        std::vector<Color> px;
        return dc && p().ReadPixels(dc, Rect{0, 0, 1, 1}, px);
    }
    // The bitmap a DC holds now.
    Handle bitmapIn(Handle dc) {
        DrawingObject probe = screenFormatBitmap(1, 1);
        const Handle held = p().SelectObject(dc, probe.get());
        p().SelectObject(dc, held);
        return held;
    }
};

TEST_F(DrawingObjects, ASurfaceHoldsItsBitmapInItsOwnDcAndReleasesBoth) {
    Handle dc = 0, bitmap = 0;
    {
        Surface s = Surface::ofScreenFormat(7, 5);
        ASSERT_TRUE(s);
        dc = s.dc();
        bitmap = s.bitmap();
        Size size;
        ASSERT_TRUE(p().GetBitmapSize(bitmap, size));
        EXPECT_EQ(size, (Size{7, 5}));
        EXPECT_EQ(bitmapIn(dc), bitmap);

        // The DC stays; the new bitmap takes the old one's place, and the old one is deleted.
        Surface next = Surface::ofScreenFormat(9, 9);
        const Handle nextBitmap = next.bitmap();
        const Handle nextDC = next.dc();
        s.replaceBitmap(next.takeBitmap());
        EXPECT_FALSE(dcAlive(nextDC)) << "the donor's DC goes with takeBitmap";
        EXPECT_TRUE(bitmapAlive(nextBitmap));
        EXPECT_EQ(s.dc(), dc);
        EXPECT_EQ(s.bitmap(), nextBitmap);
        EXPECT_EQ(bitmapIn(dc), nextBitmap);
        EXPECT_FALSE(bitmapAlive(bitmap)) << "the replaced bitmap is deleted";
        bitmap = nextBitmap;

        s.reset();
        EXPECT_FALSE(s);
        EXPECT_EQ(s.dc(), 0);
        EXPECT_FALSE(dcAlive(dc));
        EXPECT_FALSE(bitmapAlive(bitmap));
    }
}

TEST_F(DrawingObjects, AnAdoptedBitmapGetsItsDcOnlyWhenAskedAndAMovedSurfaceReleasesOnce) {
    DrawingObject b = screenFormatBitmap(4, 4);
    const Handle bitmap = b.get();
    Surface s = Surface::adopting(std::move(b));
    EXPECT_EQ(b.get(), 0);
    EXPECT_EQ(s.dc(), 0) << "no DC until one is asked for";
    const Handle dc = s.openDC();
    ASSERT_NE(dc, 0);
    EXPECT_EQ(s.openDC(), dc) << "asked again, the same DC";
    EXPECT_EQ(bitmapIn(dc), bitmap);

    Surface moved = std::move(s);
    EXPECT_EQ(s.dc(), 0);
    EXPECT_EQ(s.bitmap(), 0);
    s.reset();  // the emptied one releases nothing
    EXPECT_TRUE(dcAlive(dc));
    EXPECT_TRUE(bitmapAlive(bitmap));
    moved = Surface{};  // assigning over a surface releases what it held
    EXPECT_FALSE(dcAlive(dc));
    EXPECT_FALSE(bitmapAlive(bitmap));
}

TEST_F(DrawingObjects, ASelectionRestoresTheFirstObjectItReplacedAfterAnyNumberOfSelects) {
    Surface s = Surface::ofScreenFormat(2, 2);
    const Handle dc = s.dc();
    DrawingObject first(p().CreateFont(FontDesc{}));
    DrawingObject second(p().CreateFont(FontDesc{}));
    DrawingObject probe(p().CreateFont(FontDesc{}));
    const Handle before = p().SelectObject(dc, probe.get());
    p().SelectObject(dc, before);
    auto fontIn = [&] {
        const Handle held = p().SelectObject(dc, probe.get());
        p().SelectObject(dc, held);
        return held;
    };
    {
        Selection sel(dc, first.get());
        EXPECT_EQ(fontIn(), first.get());
        sel.select(dc, second.get());
        EXPECT_EQ(fontIn(), second.get());
        sel.select(dc, 0);  // nothing to select: nothing changes
        EXPECT_EQ(fontIn(), second.get());
    }
    EXPECT_EQ(fontIn(), before);
    {
        Selection sel(dc, first.get());
        Selection moved = std::move(sel);
        sel.reset();  // the moved-from selection restores nothing
        EXPECT_EQ(fontIn(), first.get());
    }
    EXPECT_EQ(fontIn(), before) << "the moved selection restores once, when it goes";
}

TEST_F(DrawingObjects, ForgottenHandlesAreLeftToTheSystem) {
    Handle bitmap = 0, dc = 0;
    {
        Surface s = Surface::ofScreenFormat(3, 3);
        bitmap = s.bitmap();
        dc = s.dc();
        s.forget();
    }
    EXPECT_TRUE(bitmapAlive(bitmap));
    EXPECT_TRUE(dcAlive(dc));
    EXPECT_EQ(bitmapIn(dc), bitmap) << "forgetting restores no selection";
    p().DeleteDC(dc);
    p().DeleteObject(bitmap);
}

TEST_F(DrawingObjects, AnOwnerOutlivingThePlatformCallsNothing) {
    DrawingObject kept = screenFormatBitmap(2, 2);
    // The platform goes first (a thread's state torn down): the owner must not reach for it.
    setPlatform(nullptr);
    kept.reset();
    EXPECT_EQ(kept.get(), 0);
    setPlatform(backend.get());
}

}  // namespace
}  // namespace vm
