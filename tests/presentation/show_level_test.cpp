// Building a level end to end: size, place, show without activation, and stop early on errors.
#include "paint_fixture.h"

#include "presentation/text.h"

namespace vm::testing {
namespace {

TEST_F(PaintTest, SizesFromTheItems) {
    for (bool shadows : {false, true}) {
        Level l = build(tsMSNet, XPBlue, false, shadows, sampleItems());
        ASSERT_NE(l.hwnd, 0);
        // Row tops are 7, 29, 32 and 54, with 22 pixels for a caption and 3 for the separator; 54
        // + 22 - 5 = 71, and shadows add 4.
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
    // A separate form supplies the device context. Captions are measured before the switch to
    // Marlett, since measuring uses the font selected at that moment.
    probe->Load();
    probe->SetFont(Font());
    std::int32_t widest = 0;
    for (const PaintItem& it : sampleItems())
        widest = std::max(widest, MeasureTextWidth(probe->hDC(), it.caption) + MeasureTextWidth(probe->hDC(), it.hotKey) + 12);
    probe->SetFontName(u"Marlett");
    probe->SetFontSize(10);
    const double arrow = probe->TextWidth(u"4");
    probe->Unload();
    const double wmenu = 24 + roundHalfEven(widest + arrow) + 12 + 3;
    // Rounded twice, first to whole twips and then to whole pixels: 101 pixels would give 1742.25,
    // 1742, then 116 pixels or 1740 twips.
    EXPECT_EQ(l.w->Width(), 15.0 * roundHalfEven(roundHalfEven(wmenu * 1.15 * 15) / 15));
    EXPECT_EQ(st.iconColumnWidth, 24);
}

TEST_F(PaintTest, ShownTopmostWithoutActivation) {
    // An ordinary window holds activation and focus beforehand, so a level that took either would
    // show in the two checks after the build.
    WindowDesc host;
    host.captioned = true;
    host.visible = true;
    host.rect = Rect{10, 10, 400, 300};
    const Handle h = desk.CreateWindowV(host);
    desk.SetForegroundWindow(h);
    desk.SetFocus(h);
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems(), 3000, 4500);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(desk.GetActiveWindow(), h);
    EXPECT_EQ(desk.GetFocus(), h);
    EXPECT_EQ(l.screen.left, 200);
    EXPECT_EQ(l.screen.top, 300);
    // Stays false if the handle is missing from the list, so that fails too.
    bool topmost = false;
    for (const auto& info : desk.listWindows())
        if (info.handle == l.hwnd) topmost = info.topmost && info.visible;
    EXPECT_TRUE(topmost);
    desk.DestroyWindow(h);
}

TEST_F(PaintTest, PlacedInsideTheScreen) {
    // Asks for a spot 20 pixels from the right and bottom edges, too close for a level 75 pixels
    // high, so both corrections apply.
    Level l = build(tsMS2003, XPBlue, false, true, sampleItems(), 1024 * 15 - 300, 768 * 15 - 300);
    ASSERT_NE(l.hwnd, 0);
    EXPECT_EQ(l.screen.right, 1024);
    EXPECT_EQ(l.screen.bottom, 768);
}

TEST_F(PaintTest, TooTallALevelStopsHiddenAndLoaded) {
    // 100 rows of 22 pixels: 2202 px is past the 16-bit twips height at 15 twips per pixel.
    std::vector<PaintItem> many(100, PaintItem{u"Item", u"", true, true, false, tsMenuCaption});
    ShowLevelState st = state(tsMS2003, XPBlue, false, false);
    Level l = build(st, many);
    // The handle is 0 but the window comes back loaded, so it still has to be unloaded; the
    // fixture does that here.
    EXPECT_EQ(l.hwnd, 0);
    ASSERT_TRUE(l.w);
    EXPECT_TRUE(l.w->isLoaded());
    EXPECT_FALSE(l.w->Visible());
    // 99 rows fit: 7 + 99 * 22 - 5 = 2180.
    many.pop_back();
    // Reuses the state of the failed build. 2180 * 15 = 32700 stays under 32767.
    Level ok = build(st, many);
    EXPECT_NE(ok.hwnd, 0);
    EXPECT_EQ(ok.H, 2180);
}

TEST_F(PaintTest, UnknownLookStillShowsTheLevel) {
    // The palette lookups raise error 9 for such a style or theme, yet unlike the height overflow
    // this does not stop the level.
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
    // The count is taken inside the callback, as after the build the new form would already be
    // loaded.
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
    // Hooked up after the build, so the count of 1 relies on building to leave the first paint
    // still to come.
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
        // UseWideText gives access to a switch that outlives this test, which is why it is set
        // back to true after the loop.
        UseWideText() = wide;
        EXPECT_EQ(MeasureTextWidth(dc, u""), 0);
        EXPECT_EQ(MeasureLineHeight(dc), 13);
        EXPECT_EQ(MeasureTextHeight(dc, u"Wg"), 13);
        EXPECT_GT(MeasureTextWidth(dc, u"Save"), 0);
        // left, right, top, bottom: the text lands inside (40..140, 20..33) only.
        f->SetBackColor(rgb(255, 255, 255));
        // Black on white with no background fill, so black pixels are text; the SetBackColor above
        // also wipes the previous pass.
        desk.SetTextColor(dc, rgb(0, 0, 0));
        desk.SetBkModeTransparent(dc);
        DrawItemText(dc, u"Save", 40, 140, 20, 33, 0);
        int inside = 0, outside = 0;
        for (int y = 0; y < f->ScaleHeight(); ++y)
            for (int x = 0; x < f->ScaleWidth(); ++x) {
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
