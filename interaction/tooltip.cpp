#include "interaction/tooltip.h"

#include <algorithm>

#include "runtime/automation.h"
#include "presentation/form_canvas.h"
#include "presentation/metrics.h"
#include "presentation/shadows.h"

namespace vm {

namespace {

constexpr OleColor kSysToolTipBack = 0x80000018u, kSysToolTipText = 0x80000017u;

struct ToolTipColours {
    OleColor back, text, border;
};

// Text and background from one source, so that no scheme can put one on the other unreadably:
// both the system's under high contrast, and the system's text on the system's background when
// the host left the text at plain black (which the default scheme draws alike); else the host's.
ToolTipColours toolTipColours(const ToolTipHost& h, bool highContrast) {
    if (highContrast) return {kSysToolTipBack, kSysToolTipText, kSysToolTipText};
    const bool systemText = h.m_ToolTipBackColor == kSysToolTipBack && h.m_ToolTipForeColor == 0;
    return {h.m_ToolTipBackColor, systemText ? kSysToolTipText : h.m_ToolTipForeColor, h.m_ToolTipBorderColor};
}

}  // namespace

frmToolTip::frmToolTip() {
    ActivateOnClick = false;
    SetBackColor(0x80000018u);
    Shape1.Left = 0;
    Shape1.Top = 0;
    txtToolTip.BackColor = 0x80000018u;
    txtToolTip.ForeColor = 0x80000008u;
    txtToolTip.SetFont(Font(u"Tahoma", 9));
    txtToolTip.SetAutoSize(true);
}

bool ToolTipHost::ShowToolTip(const std::u16string& text, std::int32_t x, std::int32_t y) {
    if (m_ToolTipForm || text.empty()) return false;
    std::shared_ptr<frmToolTip> w;
    try {
        Platform& p = platform();
        if (x == -1 || y == -1) {
            vm::Point c;
            p.GetCursorPos(c);
            x = c.x;
            y = c.y;
        }
        const bool highContrast = p.IsHighContrast();
        const ToolTipColours k = toolTipColours(*this, highContrast);
        w = std::make_shared<frmToolTip>();
        w->Load();
        w->SetBackColor(k.back);
        w->Shape1.BorderColor = k.border;
        w->txtToolTip.BackColor = k.back;
        w->txtToolTip.ForeColor = k.text;
        if (m_ToolTipFont) {
            w->SetFont(*m_ToolTipFont);
            w->txtToolTip.SetFont(*m_ToolTipFont);
        }
        w->txtToolTip.SetCaption(text);

        // Never wider than the work area of the monitor it opens on (a caption of thousands of
        // characters would otherwise make a window, and a back buffer, as wide as the text).
        MonitorInfo mi;
        const Handle monitor = p.MonitorFromPoint(vm::Point{x, y}, mon::MONITOR_DEFAULTTONEAREST);
        const int workW = monitor && p.GetMonitorInfo(monitor, mi) ? mi.work.width() : p.ScreenWidth();
        // The padding and shadow follow the DPI of the monitor the tooltip opens on.
        const LookMetrics m = metricsAtDpi(dpiOfMonitor(monitor));
        const int padW = m.toolTipPadWidth(), padH = m.toolTipPadHeight();
        if (w->txtToolTip.Width() + padW > workW) w->txtToolTip.SetWidth(std::max(workW - padW, 0));
        const double lw = w->txtToolTip.Width(), lh = w->txtToolTip.Height();
        const double widthTw = (lw + padW) * m_TwipsPerPixelX, heightTw = (lh + padH) * m_TwipsPerPixelY;
        w->SetWidth(widthTw);
        w->SetHeight(heightTw);
        w->txtToolTip.Left = m.toolTipTextLeft();
        w->txtToolTip.Top =
            static_cast<int>(roundHalfEven(heightTw / 2 / m_TwipsPerPixelY - lh / 2 - m.toolTipTextRaise()));
        w->Shape1.Width = w->ScaleWidth() - m.shadow();
        w->Shape1.Height = w->ScaleHeight() - m.shadowBelow();

        w->SetLeft(x * static_cast<double>(m_TwipsPerPixelX));
        const double top = y * static_cast<double>(m_TwipsPerPixelY) + heightTw;
        if (top >= 0) w->SetTop(top);

        if (!highContrast) {  // no blended shadow under high contrast, as the system's tooltips
            FormCanvas canvas(*w);
            DrawToolTipShadowRight(canvas, m);
            DrawToolTipShadowBottom(canvas, m);
        }

        p.SetWindowPos(w->hWnd(), swp::HWND_TOPMOST, 0, 0,
                       static_cast<int>(roundHalfEven(widthTw / m_TwipsPerPixelX)),
                       static_cast<int>(roundHalfEven(heightTw / m_TwipsPerPixelY)),
                       swp::SWP_SHOWWINDOW | swp::SWP_NOACTIVATE | swp::SWP_NOMOVE);
        m_ToolTipForm = w;
        shownFor_ = 0;
        return true;
    } catch (const AutomationError&) {
        if (w) w->Unload();
        return false;
    }
}

bool ToolTipHost::showFor(Handle forLevel, const std::u16string& text) {
    if (!ShowToolTipAtCursor(text)) return false;
    shownFor_ = forLevel;
    return true;
}

void ToolTipHost::clearOf(Handle forLevel) {
    if (m_ToolTipForm && forLevel != 0 && shownFor_ == forLevel) ClearToolTip();
}

void ToolTipHost::ClearToolTip() {
    shownFor_ = 0;
    if (!m_ToolTipForm) return;
    std::shared_ptr<frmToolTip> w = std::move(m_ToolTipForm);
    m_ToolTipForm.reset();
    w->Unload();
}

}  // namespace vm
