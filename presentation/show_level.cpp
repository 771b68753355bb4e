#include "presentation/show_level.h"

#include <algorithm>

#include "runtime/drawing_objects.h"
#include "presentation/content_rows.h"
#include "presentation/form_canvas.h"
#include "presentation/item_paint.h"
#include "presentation/placement.h"
#include "presentation/scroll_arrows.h"
#include "presentation/shadows.h"
#include "presentation/sizing.h"
#include "presentation/text.h"
#include "presentation/text_widths.h"

namespace vm {

ShowLevelResult buildLevel(ShowLevelState& st, ShowLevelMenu menu, float& x, float& y, std::int32_t width,
                           std::int16_t levelFlag, Handle hWndParentMenu, const std::u16string& key) {
    ShowLevelResult result;
    try {
        if (st.clearToolTip) st.clearToolTip();

        std::shared_ptr<frmMenu> w = menuWindowFactory()();
        result.window = w;
        // Known by its control and menu from the start, so that a host that removes or clears the
        // menu while the level is built (from an image list, say) closes this level as any other.
        w->m_hWndControl = st.hWndControl;
        w->m_MenuIndex = menu.menuIndex;

        const Font font = st.defaultFont ? *st.defaultFont : Font();
        Font itemFont = font;
        itemFont.charset = DEFAULT_CHARSET;  // the face decides, as a name set alone does
        auto loadWindow = [&] {
            w->Load();
            w->ToolTipPreTimer.SetInterval(static_cast<std::uint32_t>(st.toolTipPreTime));
            w->ToolTipPostTimer.SetInterval(static_cast<std::uint32_t>(st.toolTipPostTime));
            w->SetFont(itemFont);  // one font creation, not one per property
        };

        // The level is measured on a scratch DC holding the item font, so that the window can be
        // created at its size and place: resizing it afterwards costs a window change and a second
        // back buffer. A failure while measuring still leaves the window loaded and hidden.
        Placement place;
        std::shared_ptr<const RowLayout> rows;
        std::shared_ptr<LevelScrollView> scroll;
        std::int32_t widthTwips = 0;
        double heightTwips = 0;
        double wantW = 0, wantH = 0;
        try {
            // The monitor the level goes on decides its DPI, and with it every fixed size.
            const ScreenTwips monitor = MonitorTwipsForLevel(x, y, hWndParentMenu);
            const LookMetrics& m = st.look.metrics = metricsAtDpi(monitor.dpi);
            st.look.spacing = checkedInt16(m.scale(st.look.spacing));
            std::int16_t hrow = 0;
            std::int32_t widest = 0;
            float arrow = 0;
            {
                // A scratch DC with the item font, released whatever ends the measuring.
                const MemoryDC scratch = MemoryDC::forScreen();
                const Handle hdc = scratch.get();
                const FontDesc itemDesc = platformFontDesc(itemFont);
                const DrawingObject hfont(platform().CreateFont(itemDesc));
                const Selection fontIn(hdc, hfont.get());
                hrow = rowHeight(MeasureLineHeight(hdc), st.look.imageHeight);
                // Widths the item font measured before are not measured again, nor is the widest
                // of a menu whose items have not changed since.
                TextWidths widthOf(hdc, fontIn.holds() ? &itemDesc : nullptr);
                const LevelItems& items = menu.items;
                const std::int32_t widestText = widthOf.widestOf(items.stamp(), items.size(), [&] {
                    std::int32_t most = 0;
                    for (std::size_t i = 0; i < items.size(); ++i) {
                        const tMenuItemInfo& it = items.record(i);
                        most = std::max(most, widthOf(it.cMICaption) + widthOf(it.cMIHotKey));
                    }
                    return most;
                });
                if (!items.empty()) widest = std::max(widest, widestText + m.captionInset());
                if (fontIn.holds()) st.look.itemFont = std::make_shared<const FontDesc>(itemDesc);
                arrow = static_cast<float>(SubMenuArrowWidth(hdc, itemFont));
            }
            auto content = std::make_shared<const ContentRows>(menu.items, st.look.spacing, hrow);
            std::int32_t h = levelHeight(content->height, st.look.menuShadows, m);
            // Taller than its monitor: the monitor's height, its rows a window onto the layout,
            // worked out from the items as it scrolls. A level that fits keeps its rows.
            const int monitorH = static_cast<int>(roundHalfEven(monitor.height / st.twipsPerPixelY));
            if (levelScrolls(h, monitorH)) {
                y = static_cast<float>(monitor.top);  // from the monitor's top edge down to its bottom
                scroll = std::make_shared<LevelScrollView>();
                scroll->content = content;
                scroll->clientHeight = h = monitorH;
                scroll->areaHeight = scrollAreaHeight(content->spacing, m);
                scroll->shadows = st.look.menuShadows;
                scroll->metrics = m;
                rows = shownRows(*scroll);
            } else {
                rows = std::make_shared<const RowLayout>(content->layout());
            }

            st.look.iconColumnWidth = iconColumnWidth(st.look.imageWidth, m);
            const std::int32_t wmenu = levelWidth(st.look.iconColumnWidth, widest, arrow, st.look.menuShadows, m);
            widthTwips = levelWidthTwips(wmenu, st.twipsPerPixelX);
            // Never wider than the monitor's work area: the rows keep their arrow's room at the
            // end and a caption that does not fit ends with an ellipsis.
            if (widthTwips > monitor.workWidth && monitor.workWidth > 0) {
                widthTwips = static_cast<std::int32_t>(monitor.workWidth);
                st.look.captionEndRoom = static_cast<std::int32_t>(roundHalfEven(arrow)) + m.arrowEnd() + 4;
            }
            heightTwips = levelHeightTwips(h, st.twipsPerPixelY);
            // The twips the window will answer: whole pixels times the twips per pixel.
            const double tpx = Form::twipsPerPixelX(), tpy = Form::twipsPerPixelY();
            wantW = std::max(static_cast<int>(roundHalfEven(double(widthTwips) / tpx)), 0) * double(tpx);
            wantH = std::max(static_cast<int>(roundHalfEven(double(heightTwips) / tpy)), 0) * double(tpy);
            place = PlaceMenuWindow(wantW, wantH, x, y, st.look.rightToLeft, st.look.menuShadows, hWndParentMenu);
            const int left = static_cast<int>(roundHalfEven(place.x / tpx));
            const int top = static_cast<int>(roundHalfEven(place.y / tpy));
            w->SetInitialRect(Rect{left, top, left + static_cast<int>(wantW / tpx), top + static_cast<int>(wantH / tpy)});
        } catch (const AutomationError&) {
            loadWindow();
            throw;
        }
        loadWindow();
        if (w->Width() != wantW || w->Height() != wantH) {
            // The system did not give the size asked for: size again and place by what it gave.
            w->SetWidth(widthTwips);
            w->SetHeight(heightTwips);
            place = PlaceMenuWindow(w->Width(), w->Height(), x, y, st.look.rightToLeft, st.look.menuShadows, hWndParentMenu);
            w->SetLeft(place.x);
            w->SetTop(place.y);
        }
        x = place.x;
        y = place.y;

        LevelLook& look = st.look;
        look.placedLeft = place.placedLeft;
        look.rows = rows;

        LevelCanvas canvas(*w);
        static const cMemDC kNoMargins;
        st.themeFaceColor = PaintMenuBackground(canvas, look, st.margins ? *st.margins : kNoMargins);
        if (scroll) keepBackdrop(canvas, *scroll);
        PaintMenuItems(canvas, look, menu.items);
        // The host's image list ran: the level may have been closed meanwhile.
        if (!w->isLoaded()) return result;
        if (look.menuShadows) {
            DrawMenuShadowRight(canvas, look.style, look.theme, look.placedLeft, look.metrics);
            DrawMenuShadowBottom(canvas, look.style, look.theme, look.metrics);
        }
        if (scroll) drawScrollAreas(canvas, look, *scroll);
        w->SetPictureFromImage();

        w->scroll_ = scroll;
        frmMenu::InitArgs a;
        a.hWndControl = st.hWndControl;
        a.menuIndex = menu.menuIndex;
        a.menuKey = std::move(menu.menuKey);
        a.items = std::move(menu.items);
        a.levelFlag = levelFlag;
        a.width = width;
        a.x = x;
        a.y = y;
        a.key = key;
        a.look = look;
        w->InitMenu(std::move(a));

        const Handle hwnd = w->hWnd();
        result.hwnd = hwnd;
        platform().SetWindowPos(hwnd, swp::HWND_TOPMOST, 0, 0,
                                static_cast<int>(roundHalfEven(w->Width() / st.twipsPerPixelX)),
                                static_cast<int>(roundHalfEven(w->Height() / st.twipsPerPixelY)),
                                swp::SWP_NOMOVE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
        platform().NotifyWinEvent(acc::EVENT_SYSTEM_MENUPOPUPSTART, hwnd, acc::OBJID_CLIENT, acc::CHILDID_SELF);
    } catch (const AutomationError&) {
        // Ends the building; what exists stays as it is.
    }
    return result;
}

}  // namespace vm
