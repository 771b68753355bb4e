// Scrolling a tall level by moving its pixels must leave exactly the image a repaint of the shown
// rows leaves, and the window must show it once the parts drawn again reach it: for every look,
// both sides, with and without shadows, with separators, checks, sub-menu arrows, hot keys and
// icons coming in and going out, down to the end of the range and back up to its start.
#include "paint_fixture.h"

#include "presentation/item_paint.h"
#include "presentation/scroll_arrows.h"
#include "presentation/scroll_shift.h"

namespace vm::testing {
namespace {

// The first row at which two images of width W differ, or -1.
int firstRowDiffering(const std::vector<Color>& a, const std::vector<Color>& b, int W) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) return static_cast<int>(i) / W;
    return a.size() == b.size() ? -1 : 0;
}

// 100 items of every kind, so that each kind comes in at the bottom and goes out at the top.
std::vector<PaintItem> tallItems(bool icons) {
    std::vector<PaintItem> items;
    for (int k = 1; k <= 100; ++k) {
        PaintItem it;
        if (k % 6 == 0) {
            it.style = tsMenuSeperator;
        } else {
            it.caption = u"Item";
            for (char ch : std::to_string(k)) it.caption += static_cast<char16_t>(ch);
            it.checked = k % 7 == 1;
            it.enabled = k % 9 != 4;
            if (k % 5 == 2) it.style = tsSubMenu;
            if (k % 4 == 3) it.hotKey = u"Ctrl+K";
            if (icons && k % 3 == 0) it.iconIndex = static_cast<std::int16_t>(1 + k % 2);
        }
        items.push_back(it);
    }
    return items;
}

struct Look {
    const char* what;
    std::int32_t style, theme;
    bool rtl, shadows, icons;
    std::int16_t spacing;
    double fontSize;
};

const Look kLooks[] = {
    {"2003 blue, shadows", tsMS2003, XPBlue, false, true, false, 9, 8.25},
    {"2003 olive, right to left, icons", tsMS2003, XPOlive, true, false, true, 9, 8.25},
    {"Net silver, icons", tsMSNet, XPSilver, false, false, true, 9, 8.25},
    {"IE blue, right to left, shadows", tsMSIE, XPBlue, true, true, false, 9, 8.25},
    {"2003 silver, no spacing, shadows, icons", tsMS2003, XPSilver, false, true, true, 0, 8.25},
    {"Net olive, small font: the arrow is taller than the line", tsMSNet, XPOlive, false, true, false, 3, 5},
};

class ScrollShift : public PaintTest {
protected:
    ~ScrollShift() override {
        if (icons_) desk.ImageListDestroy(icons_);
    }

    // Two images 24 pixels tall (taller than the text), each of its own colours.
    Handle tallIcons() {
        if (icons_) return icons_;
        icons_ = desk.ImageListCreate(20, 24, 2);
        Handle screen = desk.GetDC(0);
        Handle dc = desk.CreateCompatibleDC(screen);
        Handle bmp = desk.CreateCompatibleBitmap(screen, 40, 24);
        Handle old = desk.SelectObject(dc, bmp);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 40; ++x) desk.SetPixelV(dc, x, y, rgb(x * 6, 200 - y * 7, x < 20 ? 40 : 220));
        desk.SelectObject(dc, old);
        desk.ImageListAdd(icons_, bmp, rgb(255, 0, 255));
        desk.DeleteObject(bmp);
        desk.DeleteDC(dc);
        desk.ReleaseDC(0, screen);
        return icons_;
    }

    // x: the anchor in twips; two levels side by side cast the same shadows on a plain desktop.
    Level tall(const Look& k, float x = 6000) {
        ShowLevelState st = state(k.style, k.theme, k.rtl, k.shadows);
        st.defaultFont = std::make_shared<Font>(u"MS Sans Serif", k.fontSize);
        st.look.spacing = k.spacing;
        if (k.icons) {
            st.look.imageWidth = 20;
            st.look.imageHeight = 24;
            st.look.icons.hIML = tallIcons();
        }
        return build(st, tallItems(k.icons), x);
    }

    // The level's rows become those shown from first, as a scroll makes them, and the new base
    // image is drawn by moving pixels (moved: true when that way was taken, drawn: its parts, each
    // then sent to the window) or, with moved null, by a repaint of the shown rows.
    static void scrollTo(frmMenu& w, std::size_t first, bool* moved, std::vector<Rect>* drawn = nullptr) {
        LevelScrollView& v = *w.scroll_;
        const std::shared_ptr<const RowLayout> before = w.look().rows;
        v.first = first;
        w.setRows(shownRows(v));
        w.ClearPicture();
        LevelCanvas canvas(w);
        std::vector<Rect> parts;
        if (moved)
            *moved = shiftScrolledLevel(canvas, w.look(), w.items_, v, *before, parts);
        else
            repaintScrolledLevel(canvas, w.look(), w.items_, v);
        w.SetPictureFromImage();
        for (const Rect& r : parts) w.Refresh(r);
        if (drawn) *drawn = parts;
    }

    std::vector<Color> shownOn(const Level& l) {
        const Handle dc = desk.GetDC(l.hwnd);
        std::vector<Color> out = pixelsOf(desk, dc, l.W, l.H);
        desk.ReleaseDC(l.hwnd, dc);
        return out;
    }

    Handle icons_ = 0;
};

TEST_F(ScrollShift, MovingThePixelsLeavesWhatARepaintLeavesOnTheImageAndTheWindow) {
    for (const Look& k : kLooks) {
        SCOPED_TRACE(k.what);
        desk.setDesktopColor(rgb(90, 140, 200));
        Level moving = tall(k), repainted = tall(k, 12000);
        ASSERT_TRUE(moving.w && moving.w->scroll_ && repainted.w && repainted.w->scroll_);
        desk.UpdateWindow(moving.hwnd);
        LevelScrollView& v = *moving.w->scroll_;
        const std::size_t last = lastFirstRow(v);
        ASSERT_GT(last, 10u);
        // Down one row at a time to the end, once three rows (a wheel notch), then back up.
        std::vector<std::size_t> path;
        for (std::size_t f = 0; f < last;) {
            v.first = f;
            f = stepFirstRow(v, 1);
            path.push_back(f);
        }
        v.first = last;
        for (std::size_t f = last; f > 0;) {
            v.first = f;
            f = stepFirstRow(v, -1);
            if (f == 9) {
                for (int n = 0; n < 2; ++n) {
                    v.first = f;
                    f = stepFirstRow(v, -1);
                }
            }
            path.push_back(f);
        }
        v.first = 0;
        for (std::size_t f : path) {
            SCOPED_TRACE(::testing::Message() << "first row " << f);
            bool moved = false;
            scrollTo(*moving.w, f, &moved);
            scrollTo(*repainted.w, f, nullptr);
            ASSERT_TRUE(moved) << "a step of a few rows repainted";
            const std::vector<Color> image = pixelsOf(desk, moving.w->hDC(), moving.W, moving.H);
            ASSERT_EQ(firstRowDiffering(image, pixelsOf(desk, repainted.w->hDC(), repainted.W, repainted.H), moving.W), -1);
            ASSERT_EQ(firstRowDiffering(shownOn(moving), image, moving.W), -1) << "the window is not the image";
        }
        for (Form* f : loadedForms()) f->Unload();
    }
}

TEST_F(ScrollShift, ALongStepDrawsNothingAndIsLeftToTheRepaint) {
    Level l = tall(kLooks[0]);
    ASSERT_TRUE(l.w && l.w->scroll_);
    LevelScrollView& v = *l.w->scroll_;
    const int band = shownRowsBottom(v) - shownRowsTop(v) + 1;
    const std::vector<Color> before = pixelsOf(desk, l.w->hDC(), l.W, l.H);
    // The first row whose step from the start is longer than half the band.
    const ContentRows& content = *v.content;
    std::size_t f = 0;
    while (content[f].top - content[0].top <= band / 2) ++f;
    bool moved = true;
    std::vector<Rect> drawn{Rect{0, 0, 1, 1}};
    scrollTo(*l.w, f, &moved, &drawn);
    EXPECT_FALSE(moved);
    EXPECT_TRUE(drawn.empty());
    EXPECT_EQ(pixelsOf(desk, l.w->hDC(), l.W, l.H), before);
    // One row less is moved.
    scrollTo(*l.w, 0, nullptr);
    scrollTo(*l.w, f - 1, &moved, &drawn);
    EXPECT_TRUE(moved);
    EXPECT_FALSE(drawn.empty());
}

// One step down from the middle of the range: the window gets the rows that came in, and nothing
// above them; the rest of the window was moved, not copied again.
TEST_F(ScrollShift, OnlyThePartsDrawnAgainReachTheWindowAfresh) {
    Level l = tall(kLooks[0]);
    ASSERT_TRUE(l.w && l.w->scroll_);
    scrollTo(*l.w, 10, nullptr);
    l.w->Refresh();
    LevelScrollView& v = *l.w->scroll_;
    const int top = shownRowsTop(v), bottom = shownRowsBottom(v);
    // A mark on the window alone, on a row that only moves: it moves with the rows.
    const int y = (top + bottom) / 2;
    const Handle dc = desk.GetDC(l.hwnd);
    desk.SetPixelV(dc, 40, y, rgb(1, 2, 3));
    desk.ReleaseDC(l.hwnd, dc);
    const std::size_t next = stepFirstRow(v, 1);
    const int dy = (*v.content)[10].top - (*v.content)[next].top;
    bool moved = false;
    std::vector<Rect> drawn;
    scrollTo(*l.w, next, &moved, &drawn);
    ASSERT_TRUE(moved);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].bottom, bottom + 1) << "the bottom area's arrow stays as it was";
    EXPECT_GE(drawn[0].top, bottom + 1 + 2 * dy) << "rows far above those that came in were drawn";
    EXPECT_EQ(desk.windowPixel(l.hwnd, 40, y + dy), rgb(1, 2, 3));
    EXPECT_NE(desk.windowPixel(l.hwnd, 40, y), rgb(1, 2, 3));
}

// The rows a row's painting may cover hold every pixel it changes, for every kind of row.
TEST_F(ScrollShift, EachRowPaintsInsideItsSpan) {
    for (const Look& k : kLooks) {
        SCOPED_TRACE(k.what);
        Level l = tall(k);
        ASSERT_TRUE(l.w && l.w->scroll_);
        l.w->ClearPicture();
        LevelCanvas canvas(*l.w);
        const RowLayout& rows = *l.w->look().rows;
        std::vector<RowSpan> spans;
        ASSERT_TRUE(itemRowSpans(canvas, l.w->look(), l.w->items_, rows, spans));
        ASSERT_EQ(spans.size(), rows.rows.size());
        const Handle dc = l.w->hDC();
        desk.BitBlt(dc, 0, 0, l.W, l.H, l.w->scroll_->backdrop.dc(), 0, 0, rop::SRCCOPY);
        const std::vector<Color> backdrop = pixelsOf(desk, dc, l.W, l.H);
        for (std::size_t r = 0; r < rows.rows.size(); ++r) {
            auto one = std::make_shared<RowLayout>(rows);
            one->rows = {rows.rows[r]};
            LevelLook look = l.w->look();
            look.rows = one;
            PaintMenuItems(canvas, look, l.w->items_);
            const std::vector<Color> painted = pixelsOf(desk, dc, l.W, l.H);
            int changed = 0;
            for (int y = 0; y < l.H; ++y)
                for (int x = 0; x < l.W; ++x)
                    if (painted[static_cast<std::size_t>(y) * l.W + x] != backdrop[static_cast<std::size_t>(y) * l.W + x]) {
                        ++changed;
                        ASSERT_TRUE(y >= spans[r].top && y < spans[r].bottom)
                            << "item " << rows.rows[r].item << " pixel " << x << "," << y << " outside rows "
                            << spans[r].top << ".." << spans[r].bottom;
                    }
            EXPECT_GT(changed, 0) << "item " << rows.rows[r].item << " drew nothing";
            desk.BitBlt(dc, 0, 0, l.W, l.H, l.w->scroll_->backdrop.dc(), 0, 0, rop::SRCCOPY);
        }
        for (Form* f : loadedForms()) f->Unload();
    }
}

}  // namespace
}  // namespace vm::testing
