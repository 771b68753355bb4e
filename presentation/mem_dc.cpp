/*
 * Keeps an off-screen surface at a requested size and fills two of them from bitmap resources.
 * Each size change goes through recreate(), which drops the old surface first and records the new
 * size only once a DC exists, so the sizes and the DC stay in step. loadOne() sizes its target to
 * the picture before copying into it.
 */
#include "presentation/mem_dc.h"

#include "runtime/automation.h"

namespace vm {

void cMemDC::setWidth(std::int32_t w) {
    if (w > m_Width) recreate(w, m_Height);
}

void cMemDC::setHeight(std::int32_t h) {
    if (h > m_Height) recreate(m_Width, h);
}

void cMemDC::ChangeSize(std::int32_t width, std::int32_t height) {
    if (width != m_Width || height != m_Height) recreate(width, height);
}

// The sizes come by value: setWidth() passes m_Height itself, and destroy() zeroes that member
// before it is used here.
void cMemDC::recreate(std::int32_t width, std::int32_t height) {
    destroy();
    const MemoryDC display(platform().CreateDisplayDC());
    surface_ = Surface::compatibleWith(display.get(), width, height);
    if (surface_.dc()) {
        m_Width = width;
        m_Height = height;
    } else {
        destroy();
    }
}

void cMemDC::destroy() {
    surface_.reset();
    m_Width = 0;
    m_Height = 0;
}

namespace {

void loadOne(const char16_t* name, cMemDC& target) {
    Platform& p = platform();
    DrawingObject picture(p.LoadBitmapResource(name));
    if (!picture) raiseRuntimeError(326);  // "Resource with identifier ... not found"
    Size size;
    // Read before the picture is moved into source below.
    p.GetBitmapSize(picture.get(), size);
    target.ChangeSize(size.cx, size.cy);

    // Copied through the default palette.
    Surface source = Surface::adopting(std::move(picture));
    const Handle dc = source.openDC();
    if (!dc) return;
    const Handle oldPalette = p.SelectPalette(dc, 0, false);
    p.RealizePalette(dc);
    p.BitBlt(target.hdc(), 0, 0, size.cx, size.cy, dc, 0, 0, rop::SRCCOPY);
    // The DC gets its old palette back before source goes out of scope.
    p.SelectPalette(dc, oldPalette, false);
    p.RealizePalette(dc);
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
