// A form seen as a menu canvas: the painters draw into its back buffer.
#pragma once

#include "runtime/form.h"
#include "presentation/canvas.h"

namespace vm {

class FormCanvas : public MenuCanvas {
public:
    explicit FormCanvas(Form& f) : f_(f) {}
    FormCanvas(const FormCanvas&) = delete;
    FormCanvas& operator=(const FormCanvas&) = delete;
    Handle hWnd() override { return f_.hWnd(); }
    Handle hDC() override { return f_.hDC(); }
    double ScaleWidth() override { return f_.ScaleWidth(); }
    double ScaleHeight() override { return f_.ScaleHeight(); }
    double WidthTwips() override { return f_.Width(); }
    double HeightTwips() override { return f_.Height(); }
    Color BackColor() override { return resolveOleColor(f_.BackColor()); }
    void SetBackColor(Color c) override { f_.SetBackColor(c); }
    std::u16string FontName() override { return f_.FontName(); }
    double FontSize() override { return f_.FontSize(); }
    void SetFontName(const std::u16string& name) override { f_.SetFontName(name); }
    void SetFontSize(double points) override { f_.SetFontSize(points); }
    double TextWidth(const std::u16string& s) override { return f_.TextWidth(s); }
    double TextHeight(const std::u16string& s) override { return f_.TextHeight(s); }
    void AboutToDraw(const Rect& r) override { f_.KeepPictureUnder(r); }
    void ScrollImage(const Rect& r, int dy) override { f_.ScrollImage(r, dy); }
    void ShowDrawing(const Rect& r) override {
        if (f_.hWnd())
            f_.presentNow(r);
        else
            MenuCanvas::ShowDrawing(r);
    }
    // A canvas of its own keeps the arrow font for its lifetime; a menu window's canvas
    // (LevelCanvas) keeps it for the level's.
    Handle ArrowFont() override {
        if (!arrowFont_) arrowFont_.reset(CreateArrowFont(f_.GetFont()));
        return arrowFont_.get();
    }

    // The arrow font for a form whose font is f.
    static Handle CreateArrowFont(Font f) {
        f.name = u"Marlett";
        f.size = 10;
        f.charset = charsetForFace(f.name);
        return platform().CreateFont(platformFontDesc(f));
    }

private:
    Form& f_;
    DrawingObject arrowFont_;
};

}  // namespace vm
