#include "presentation/mem_dc.h"

#include "runtime/automation.h"

namespace vm {

cMemDC::~cMemDC() {
    if (hasPlatform()) destroy();
}

void cMemDC::setWidth(std::int32_t w) {
    if (w > m_Width) recreate(w, m_Height);
}

void cMemDC::setHeight(std::int32_t h) {
    if (h > m_Height) recreate(m_Width, h);
}

void cMemDC::ChangeSize(std::int32_t width, std::int32_t height) {
    if (width != m_Width || height != m_Height) recreate(width, height);
}

void cMemDC::recreate(std::int32_t width, std::int32_t height) {
    destroy();
    Platform& p = platform();
    Handle display = p.CreateDisplayDC();
    m_hDC = p.CreateCompatibleDC(display);
    m_hBmp = p.CreateCompatibleBitmap(display, width, height);
    m_hBmpOld = p.SelectObject(m_hDC, m_hBmp);
    if (m_hBmpOld != 0) {
        m_Width = width;
        m_Height = height;
    } else {
        destroy();
    }
    p.DeleteDC(display);
}

void cMemDC::destroy() {
    Platform& p = platform();
    if (m_hBmpOld != 0) {
        p.SelectObject(m_hDC, m_hBmpOld);
        m_hBmpOld = 0;
    }
    if (m_hBmp != 0) {
        p.DeleteObject(m_hBmp);
        m_hBmp = 0;
    }
    m_Width = 0;
    m_Height = 0;
    if (m_hDC != 0) {
        p.DeleteDC(m_hDC);
        m_hDC = 0;
    }
}

namespace {

void loadOne(const char16_t* name, cMemDC& target) {
    Platform& p = platform();
    Handle picture = p.LoadBitmapResource(name);
    if (picture == 0) raiseRuntimeError(326);  // "Resource with identifier ... not found"
    Size size;
    p.GetBitmapSize(picture, size);
    target.ChangeSize(size.cx, size.cy);

    Handle screen = p.GetDC(0);
    Handle dc = p.CreateCompatibleDC(screen);
    Handle oldPalette = p.SelectPalette(dc, 0, false);
    p.RealizePalette(dc);
    Handle oldBitmap = p.SelectObject(dc, picture);
    p.BitBlt(target.hdc(), 0, 0, size.cx, size.cy, dc, 0, 0, rop::SRCCOPY);
    p.SelectObject(dc, oldBitmap);
    p.SelectPalette(dc, oldPalette, false);
    p.RealizePalette(dc);
    p.DeleteDC(dc);
    p.ReleaseDC(0, screen);
    p.DeleteObject(picture);
}

}  // namespace

void LoadMenuBitmaps(cMemDC& arrows, cMemDC& margins) {
    try {
        loadOne(u"INFREQARROW_BITMAPS", arrows);
        loadOne(u"MENU_MARGINS_BITMAPS", margins);
    } catch (const AutomationError&) {
        // A missing resource leaves the menus without their strip; nothing to report.
    }
}

}  // namespace vm
