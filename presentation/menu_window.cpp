/*
 * Holds one menu level's data and draws and erases its highlight over a persistent background.
 * InitMenu() stores the items and the look, PaintHighlight() records in litBand_ what it drew
 * over, and EraseHighlight() uses that record to limit what it restores.
 */
#include "presentation/menu_window.h"

#include <algorithm>

namespace vm {

frmMenu::frmMenu() {
    Tag = u"qorVelmora";
    ActivateOnClick = false;
    MenuUnloadedTimer.SetInterval(25);
    TipDisplayTimer.SetInterval(25);
}

frmMenu::~frmMenu() = default;

void frmMenu::OnLoad() {
    m_hWndMB = hWnd();
    m_CurItem = -1;
}

void frmMenu::OnUnload() {
    arrowFont_.reset();
}

Handle frmMenu::ArrowFont() {
    if (!arrowFont_) arrowFont_.reset(FormCanvas::CreateArrowFont(GetFont()));
    return arrowFont_.get();
}

void frmMenu::InitMenu(InitArgs a) {
    m_hWndControl = a.hWndControl;
    m_MenuIndex = a.menuIndex;
    menuKey_ = std::move(a.menuKey);
    items_ = std::move(a.items);
    // Assigned in place, so m_Theme, m_RightToLeft and the other reference members bound to
    // look_'s fields show the new values.
    look_ = std::move(a.look);
}

void frmMenu::PaintHighlight(int bandTop, int icon, const PaintItem& item) {
    LevelCanvas canvas(*this);
    HighlightRequest r;
    r.bandTop = bandTop;
    r.icon = icon;
    r.caption = item.caption;
    r.hotKey = item.hotKey;
    r.enabled = item.enabled;
    r.isSubMenu = item.style == tsSubMenu;
    r.checked = item.checked;
    const Rect band = PaintItemHighlight(canvas, look(), m_MouseHighlight, r);
    if (band.bottom <= band.top) return;
    // Grows one band around both: rows 20 to 40 and then 60 to 80 give 20 to 80, the untouched gap
    // included.
    litBand_ = litBand_.bottom > litBand_.top
                   ? Rect{std::min(litBand_.left, band.left), std::min(litBand_.top, band.top),
                          std::max(litBand_.right, band.right), std::max(litBand_.bottom, band.bottom)}
                   : band;
}

void frmMenu::EraseHighlight() {
    // Without a base image Cls clears everything to the back colour, so a band would not do.
    if (!HasPicture()) {
        Cls();
    } else if (litBand_.bottom > litBand_.top) {
        RestorePicture(litBand_);
    }
    litBand_ = Rect{};
}

void frmMenu::Paint() {
    if (m_InOpenList) return;
    // Set before the callback, so a paint arriving while it runs returns above.
    m_InOpenList = true;
    if (OnFirstPaint) OnFirstPaint(*this);
}

MenuWindowFactory& menuWindowFactory() {
    // One factory per thread: assigning through the returned reference changes it for the calling
    // thread alone.
    thread_local MenuWindowFactory factory = [] { return std::make_shared<frmMenu>(); };
    return factory;
}

}  // namespace vm
