// Building a level end to end: size, place, show without activation, and stop early on errors.
#include "paint_fixture.h"

#include "presentation/scroll_arrows.h"
#include "presentation/text.h"

namespace vm::testing {
namespace {

// The expected 71 pixels equal the sizing sum for three 13-pixel captions and one separator at
// spacing 9: 7 + 3 * 22 + 3 - 5. Shadows add 4, giving 75.
TEST_F(PaintTest, SizesFromTheItems) {
    for (bool shadows : {false, true}) {
        Level l = build(tsMSNet, XPBlue, false, shadows, sampleItems());
        ASSERT_NE(l.hwnd, 0);
        EXPECT_EQ(l.H, shadows ? 75 : 71);
        EXPECT_EQ(l.w->Height(), l.H * 15.0);
        EXPECT_TRUE(l.w->Visible());
        EXPECT_EQ(l.w->Tag, u"qorVelmora");
        for (Form* f : loadedForms()) f->Unload();
    }
}

TEST_F(PaintTest, WidthHasFifteenPercentFreeRowEnd) {
    ShowLevelState st = state(tsMSIE, XPBlue, false, true);
    Level l = build(st, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    // Measure the widest caption and the arrow glyph with the same font, as sizing does.
    auto probe = std::make_shared<Form>();
    probe->Load();
    probe->SetFont(Font());
    std::int32_t widest = 0;
    for (const PaintItem& it : sampleItems())
        widest = std::max(widest, MeasureTextWidth(probe->hDC(), it.caption) + MeasureTextWidth(probe->hDC(), it.hotKey) + 12);
    // The captions must be measured before this switch, because TextWidth uses the form's current
    // font. In Marlett the character 4 is the sub-menu arrow.
    probe->SetFontName(u"Marlett");
    probe->SetFontSize(10);
    const double arrow = probe->TextWidth(u"4");
    probe->Unload();
    // Icon column 24, the rounded text and arrow, 12 more pixels, and 3 for the shadows this state
    // turns on; leaving out the 3 would only be right without shadows.
    const double wmenu = 24 + roundHalfEven(widest + arrow) + 12 + 3;
    // The width is rounded twice, first to whole twips and then to whole pixels. A menu width of
    // 101 gives 1742.25, so 1742 twips, then 116 pixels, so the form reports 1740 and not 1742.
    EXPECT_EQ(l.w->Width(), 15.0 * roundHalfEven(roundHalfEven(wmenu * 1.15 * 15) / 15));
    EXPECT_EQ(st.look.iconColumnWidth, 24);
}

TEST_F(PaintTest, ShownTopmostWithoutActivation) {
    WindowDesc host;
    host.captioned = true;
    host.visible = true;
    host.rect = Rect{10, 10, 400, 300};
    const Handle h = desk.CreateWindowV(host);
    desk.SetForegroundWindow(h);
    desk.SetFocus(h);
    // The host window already has activation and focus, so a level that took either would fail the
    // two checks below. The anchor is in twips: 3000 / 15 = 200 and 4500 / 15 = 300 pixels.
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems(), 3000, 4500);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(desk.GetActiveWindow(), h);
    EXPECT_EQ(desk.GetFocus(), h);
    EXPECT_EQ(l.screen.left, 200);
    EXPECT_EQ(l.screen.top, 300);
    // Stays false when the level's handle is not in the list at all, so a window the desktop does
    // not list fails the test too.
    bool topmost = false;
    for (const auto& info : desk.listWindows())
        if (info.handle == l.hwnd) topmost = info.topmost && info.visible;
    EXPECT_TRUE(topmost);
    desk.DestroyWindow(h);
}

TEST_F(PaintTest, PlacedInsideTheScreen) {
    // The anchor lies 20 pixels (300 twips) from the right and bottom edges. The level is larger
    // than that, so it has to move left and up until its edges meet the screen's.
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems(), 1024 * 15 - 300, 768 * 15 - 300);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(l.screen.right, 1024);
    EXPECT_EQ(l.screen.bottom, 768);
}

TEST_F(PaintTest, ALevelTallerThanTheScreenShowsAtItsHeightFromTheTop) {
    // 34 rows of 22 pixels and 6 separators of 3: 7 + 34 * 22 + 6 * 3 - 5 = 768, the screen's
    // height exactly. That level is placed and sized as ever; one row more and it scrolls.
    std::vector<PaintItem> items(34, PaintItem{u"Item", u"", true, true, false, tsMenuCaption});
    items.insert(items.begin() + 3, 6, PaintItem{u"", u"", true, true, false, tsMenuSeperator});
    ShowLevelState st = state(tsMS2003, XPBlue, false, false);
    Level fits = build(st, items, 1500, 1500);
    ASSERT_NE(fits.hwnd, 0);
    EXPECT_EQ(fits.H, 768);
    EXPECT_EQ(fits.screen.top, 0);
    EXPECT_FALSE(fits.w->scroll_);
    EXPECT_EQ(fits.w->look().rows->rows.size(), 40u);
    fits.w->Unload();

    items.push_back(items.back());
    // The first count keeps the 41 items just made, whose full height would be 768 + 22 = 790; the
    // larger counts append more captions. The window must stay 768 high at every count, even with
    // the anchor 400 pixels down.
    for (int n : {41, 100, 2000}) {
        items.resize(static_cast<std::size_t>(n), items.back());
        Level l = build(st, items, 1500, 6000);
        ASSERT_NE(l.hwnd, 0) << n;
        EXPECT_TRUE(l.w->Visible()) << n;
        EXPECT_EQ(l.H, 768) << n;
        EXPECT_EQ(l.screen.top, 0) << n;
        ASSERT_TRUE(l.w->scroll_) << n;
        // The content counts every item, as none is hidden, while the look's rows hold just those
        // shown at the current scroll position.
        EXPECT_EQ(l.w->scroll_->content->size(), static_cast<std::size_t>(n));
        // Only whole rows between the two areas are the level's rows.
        const RowLayout& shown = *l.w->look().rows;
        ASSERT_FALSE(shown.rows.empty());
        EXPECT_EQ(shown.rows.front().item, 1);
        EXPECT_GT(shown.rows.front().top, l.w->scroll_->areaHeight);
        EXPECT_LT(shown.rows.back().bottom, l.H - 1 - l.w->scroll_->areaHeight);
        l.w->Unload();
    }
}

TEST_F(PaintTest, UnknownLookStillShowsTheLevel) {
    for (auto [s, t] : {std::pair{3, 0}, {0, 3}, {-1, 1}}) {
        Level l = build(s, t, false, true, sampleItems());
        EXPECT_NE(l.hwnd, 0) << s << "," << t;
        EXPECT_TRUE(l.w->Visible());
    }
}

TEST_F(PaintTest, ClearsTheToolTipFirst) {
    ShowLevelState st = state(tsMS2003, XPBlue, false, true);
    int cleared = 0;
    std::size_t formsAtClear = 0;
    // Must be set before build runs. It records the number of loaded forms at the moment of the
    // call, since afterwards the level itself would be counted and the order could not be told.
    st.clearToolTip = [&] {
        ++cleared;
        formsAtClear = loadedForms().size();
    };
    Level l = build(st, sampleItems());
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(formsAtClear, 0u) << "before the window is created";
}

TEST_F(PaintTest, FirstPaintIsReportedOnce) {
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems());
    ASSERT_NE(l.hwnd, 0);
    int reports = 0;
    // Attached only after build, so the single report also shows that building did not use it up.
    // The first invalidate and update brings it, and the second round must add nothing.
    l.w->OnFirstPaint = [&](frmMenu&) { ++reports; };
    desk.InvalidateRect(l.hwnd);
    desk.UpdateWindow(l.hwnd);
    desk.InvalidateRect(l.hwnd);
    desk.UpdateWindow(l.hwnd);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(l.w->m_InOpenList);
}

TEST_F(PaintTest, TextRoutinesTakeTheWideOrNarrowPath) {
    auto f = std::make_shared<Form>();
    f->Load();
    f->SetFont(Font());
    const Handle dc = f->hDC();
    for (bool wide : {true, false}) {
        // UseWideText returns a reference to a shared setting. The loop ends with it false, so it
        // is set back to true below, or later tests would run on the narrow path.
        UseWideText() = wide;
        EXPECT_EQ(MeasureTextWidth(dc, u""), 0);
        EXPECT_EQ(MeasureLineHeight(dc), 13);
        EXPECT_EQ(MeasureTextHeight(dc, u"Wg"), 13);
        EXPECT_GT(MeasureTextWidth(dc, u"Save"), 0);
        // left, right, top, bottom: the text lands inside (40..140, 20..33) only.
        f->SetBackColor(rgb(255, 255, 255));
        desk.SetTextColor(dc, rgb(0, 0, 0));
        desk.SetBkModeTransparent(dc);
        DrawItemText(dc, u"Save", 40, 140, 20, 33, 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < f->ScaleHeight(); ++y)
            for (int x = 0; x < f->ScaleWidth(); ++x) {
                // Only pure black counts as text, the colour set for it above; the white
                // background and any blended edge pixels are passed over.
                if (desk.GetPixel(dc, x, y) != rgb(0, 0, 0)) continue;
                (x >= 40 && x < 140 && y >= 20 && y < 33 ? inside : outside)++;
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    }
    UseWideText() = true;
    EXPECT_TRUE(WideTextFromVersion(VersionInfo{5, 1, 2600, 2}));
    EXPECT_FALSE(WideTextFromVersion(VersionInfo{4, 10, 0, 1}));
    f->Unload();
}

}  // namespace
}  // namespace vm::testing
