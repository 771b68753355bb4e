// An off-screen device context with one bitmap of its own, compatible with the display.
// Either it holds a DC and a bitmap of Width x Height, or it is empty (hdc 0, sizes 0).
// The bitmap's content is undefined after every re-creation.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "runtime/drawing_objects.h"

namespace vm {

class cMemDC {
public:
    cMemDC() = default;
    cMemDC(const cMemDC&) = delete;
    cMemDC& operator=(const cMemDC&) = delete;

    Handle hdc() const { return surface_.dc(); }
    std::int32_t Width() const { return m_Width; }
    std::int32_t Height() const { return m_Height; }
    // Growing re-creates the surface with the other dimension kept; shrinking is ignored.
    void setWidth(std::int32_t w);
    void setHeight(std::int32_t h);
    // Re-creates only when the size differs, so the content survives a same-size call.
    void ChangeSize(std::int32_t width, std::int32_t height);

private:
    void recreate(std::int32_t width, std::int32_t height);
    void destroy();

    // The design's m_hDC, m_hBmp and m_hBmpOld: the surface's DC, its bitmap and the bitmap that
    // bitmap replaced.
    Surface surface_;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
};

// Fills the two surfaces from the component's bitmaps "INFREQARROW_BITMAPS" and then
// "MENU_MARGINS_BITMAPS". Stops quietly at the first failure; what was loaded stays.
void LoadMenuBitmaps(cMemDC& arrows, cMemDC& margins);

}  // namespace vm
