// What the painters need of a menu window: its back buffer's device context, its client size,
// its back colour (setting it clears the buffer) and its font. Boxes, lines and pixels are drawn
// straight into the device context, so any window with a persistent back buffer can serve.
#pragma once

#include <string>

#include "platform/platform.h"

namespace vm {

class MenuCanvas {
public:
    virtual ~MenuCanvas() = default;
    virtual Handle hWnd() = 0;
    virtual Handle hDC() = 0;
    virtual double ScaleWidth() = 0;   // client width, pixels
    virtual double ScaleHeight() = 0;  // client height, pixels
    virtual double WidthTwips() = 0;
    virtual double HeightTwips() = 0;
    virtual Color BackColor() = 0;
    virtual void SetBackColor(Color c) = 0;  // and clear the drawing to it
    virtual std::u16string FontName() = 0;
    virtual double FontSize() = 0;
    virtual void SetFontName(const std::u16string& name) = 0;
    virtual void SetFontSize(double points) = 0;
    virtual double TextWidth(const std::u16string& text) = 0;
    virtual double TextHeight(const std::u16string& text) = 0;
    // The font of the sub-menu arrow ("Marlett", 10 points, the current font's other attributes),
    // made once and kept by the canvas's owner; the arrow painter selects it in and out.
    virtual Handle ArrowFont() = 0;
    // The painter is about to draw into r (client pixels, right and bottom excluded): a canvas
    // whose picture lies in its image sets aside what is there first.
    virtual void AboutToDraw(const Rect& /*r*/) {}
    // Moves the pixels inside r (client pixels, right and bottom excluded) by dy rows; the rows the
    // move uncovers keep their pixels until drawn over. A window's canvas moves what it shows too.
    virtual void ScrollImage(const Rect& r, int dy) { platform().ScrollDC(hDC(), 0, dy, r, r); }
    // The painter has drawn into r: bring it to the window. By default r is invalidated (every
    // window when there is none) and the next paint shows it; a form's canvas copies it at once.
    virtual void ShowDrawing(const Rect& r);
};

// Drawing conventions of the painters; corners are included and may come in any order.
void Box(Handle hdc, int x1, int y1, int x2, int y2, Color c);
void FilledBox(Handle hdc, int x1, int y1, int x2, int y2, Color c);
// A horizontal line from x1 up to, not including, x2.
void HLine(Handle hdc, int x1, int x2, int y, Color c);
constexpr std::uint32_t kOleGrayText = 0x80000011u;

}  // namespace vm
