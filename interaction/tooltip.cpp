#include "interaction/tooltip.h"

#include <algorithm>

#include "runtime/automation.h"
#include "presentation/form_canvas.h"
#include "presentation/shadows.h"

namespace vm {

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
        w = std::make_shared<frmToolTip>();
        w->Load();
        w->SetBackColor(m_ToolTipBackColor);
        w->Shape1.BorderColor = m_ToolTipBorderColor;
        w->txtToolTip.BackColor = m_ToolTipBackColor;
        w->txtToolTip.ForeColor = m_ToolTipForeColor;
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
        if (w->txtToolTip.Width() + 16 > workW) w->txtToolTip.SetWidth(std::max(workW - 16, 0));
        const double lw = w->txtToolTip.Width(), lh = w->txtToolTip.Height();
        const double widthTw = (lw + 16) * m_TwipsPerPixelX, heightTw = (lh + 12) * m_TwipsPerPixelY;
        w->SetWidth(widthTw);
        w->SetHeight(heightTw);
        w->txtToolTip.Left = 6;
        w->txtToolTip.Top = static_cast<int>(roundHalfEven(heightTw / 2 / m_TwipsPerPixelY - lh / 2 - 2));
        w->Shape1.Width = w->ScaleWidth() - 3;
        w->Shape1.Height = w->ScaleHeight() - 4;

        w->SetLeft(x * static_cast<double>(m_TwipsPerPixelX));
        const double top = y * static_cast<double>(m_TwipsPerPixelY) + heightTw;
        if (top >= 0) w->SetTop(top);

        FormCanvas canvas(*w);
        DrawToolTipShadowRight(canvas);
        DrawToolTipShadowBottom(canvas);

        p.SetWindowPos(w->hWnd(), swp::HWND_TOPMOST, 0, 0,
                       static_cast<int>(roundHalfEven(widthTw / m_TwipsPerPixelX)),
                       static_cast<int>(roundHalfEven(heightTw / m_TwipsPerPixelY)),
                       swp::SWP_SHOWWINDOW | swp::SWP_NOACTIVATE | swp::SWP_NOMOVE);
        m_ToolTipForm = w;
        return true;
    } catch (const AutomationError&) {
        if (w) w->Unload();
        return false;
    }
}

void ToolTipHost::ClearToolTip() {
    if (!m_ToolTipForm) return;
    std::shared_ptr<frmToolTip> w = std::move(m_ToolTipForm);
    m_ToolTipForm.reset();
    w->Unload();
}

}  // namespace vm
