#include "bench/common/level_profile.h"

#include "bench/common/harness.h"
#include "bench/common/levels.h"
#include "runtime/automation.h"
#include "presentation/form_canvas.h"
#include "presentation/item_paint.h"
#include "presentation/menu_window.h"
#include "presentation/placement.h"
#include "presentation/shadows.h"
#include "presentation/sizing.h"
#include "presentation/text.h"

namespace vm::bench {

StepTimes profileLevel(const std::vector<PaintItem>& items, int x, int y, bool former) {
    StepTimes out;
    ShowLevelState st = levelState();
    Platform& p = platform();
    auto t = Clock::now();
    auto step = [&](const char* name) {
        out.names.push_back(name);
        out.us.push_back(microsSince(t));
        t = Clock::now();
    };

    std::shared_ptr<frmMenu> w = menuWindowFactory()();
    const Font font = *st.defaultFont;
    auto loadWindow = [&] {
        w->Load();
        w->ToolTipPreTimer.SetInterval(static_cast<std::uint32_t>(st.toolTipPreTime));
        w->ToolTipPostTimer.SetInterval(static_cast<std::uint32_t>(st.toolTipPostTime));
    };
    float xt = static_cast<float>(x * st.twipsPerPixelX), yt = static_cast<float>(y * st.twipsPerPixelY);
    Placement place;
    std::int32_t widest = 0;
    std::vector<SizingRow> rows;
    auto measure = [&](Handle hdc) {
        const std::int16_t hrow = rowHeight(MeasureLineHeight(hdc), st.look.imageHeight);
        for (const PaintItem& it : items) {
            widest = std::max(widest, MeasureTextWidth(hdc, it.caption) + MeasureTextWidth(hdc, it.hotKey) + 12);
            rows.push_back(SizingRow{it.visible, true});
        }
        return levelHeight(rows, st.look.spacing, hrow, st.look.menuShadows);
    };

    if (!former) {
        // As fShowSubMenu: measured on a scratch DC, then the window made at its size and place.
        const Handle screen = p.GetDC(0);
        const Handle hdc = p.CreateCompatibleDC(screen);
        const Handle hfont = p.CreateFont(platformFontDesc(font));
        const Handle oldFont = p.SelectObject(hdc, hfont);
        step("scratch DC and item font");
        const std::int16_t h = measure(hdc);
        step("text extents of every item");
        const float arrow = static_cast<float>(SubMenuArrowWidth(hdc, font));
        p.SelectObject(hdc, oldFont);
        p.DeleteObject(hfont);
        p.DeleteDC(hdc);
        p.ReleaseDC(0, screen);
        step("arrow width (remembered per thread), scratch DC released");
        st.look.iconColumnWidth = iconColumnWidth(st.look.imageWidth);
        const std::int32_t wmenu = levelWidth(st.look.iconColumnWidth, widest, arrow, st.look.menuShadows);
        const double tx = Form::twipsPerPixelX(), ty = Form::twipsPerPixelY();
        const double wt = roundHalfEven(levelWidthTwips(wmenu, st.twipsPerPixelX) / tx) * tx;
        const double ht = roundHalfEven(levelHeightTwips(h, st.twipsPerPixelY) / ty) * ty;
        place = PlaceMenuWindow(wt, ht, xt, yt, st.look.rightToLeft, st.look.menuShadows, 0);
        const int left = static_cast<int>(roundHalfEven(place.x / tx)), top = static_cast<int>(roundHalfEven(place.y / ty));
        w->SetInitialRect(Rect{left, top, left + static_cast<int>(wt / tx), top + static_cast<int>(ht / ty)});
        step("size and place (computed)");
        loadWindow();
        step("window created at its place (Load, timers)");
        w->SetFont(font);
        step("item font set (SetFont, once)");
    } else {
        loadWindow();
        step("window created (Load, timers)");
        w->SetFontName(font.name);
        w->SetFontBold(font.bold);
        w->SetFontItalic(font.italic);
        w->SetFontStrikethrough(font.strikethrough);
        w->SetFontUnderline(font.underline);
        w->SetFontSize(font.size);
        step("item font set (6 font properties)");
        const std::int16_t h = measure(w->hDC());
        step("text extents of every item");
        w->SetFontName(u"Marlett");
        w->SetFontSize(10);
        const float arrow = static_cast<float>(w->TextWidth(u"4"));
        w->SetFontName(font.name);
        w->SetFontSize(font.size);
        step("arrow width (Marlett and back)");
        st.look.iconColumnWidth = iconColumnWidth(st.look.imageWidth);
        const std::int32_t wmenu = levelWidth(st.look.iconColumnWidth, widest, arrow, st.look.menuShadows);
        w->SetWidth(levelWidthTwips(wmenu, st.twipsPerPixelX));
        w->SetHeight(levelHeightTwips(h, st.twipsPerPixelY));
        place = PlaceMenuWindow(w->Width(), w->Height(), xt, yt, st.look.rightToLeft, st.look.menuShadows, 0);
        w->SetLeft(place.x);
        w->SetTop(place.y);
        step("size and place (4 setters, window and back buffer)");
    }

    LevelLook& look = st.look;
    look.placedLeft = place.placedLeft;
    FormCanvas canvas(*w);
    PaintMenuBackground(canvas, look, marginBitmaps());
    step("PaintMenuBackground");
    PaintMenuItems(canvas, look, items);
    step("PaintMenuItems");
    DrawMenuShadowRight(canvas, look.style, look.theme, look.placedLeft);
    step("DrawMenuShadowRight");
    DrawMenuShadowBottom(canvas, look.style, look.theme);
    step("DrawMenuShadowBottom");
    w->SetPictureFromImage();
    step("SetPictureFromImage");

    frmMenu::InitArgs a;
    a.menuIndex = 1;
    a.menuKey = u"bench";
    a.items = items;
    a.look = look;
    w->InitMenu(a);
    step("InitMenu");

    p.SetWindowPos(w->hWnd(), swp::HWND_TOPMOST, 0, 0, w->ScaleWidth(), w->ScaleHeight(),
                   swp::SWP_NOMOVE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    step("SetWindowPos (shown topmost)");

    const auto t0 = Clock::now();
    for (int spins = 0; !w->m_InOpenList && microsSince(t0) < 5e6; ++spins) {
        p.ProcessPendingMessages();
        if (!w->m_InOpenList && spins > 64) p.PumpUntil([&] { return w->m_InOpenList; }, 1);
    }
    out.painted = w->m_InOpenList;
    step("messages until the first paint");

    w->Unload();
    p.ProcessPendingMessages();
    return out;
}

}  // namespace vm::bench
