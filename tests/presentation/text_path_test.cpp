// The short text path: which captions and hot-key texts it takes, and that it draws exactly what
// DrawText draws, alone and in whole levels of every look.
#include "paint_fixture.h"

#include "presentation/text.h"
#include "tests/support/text_paths.h"

namespace vm::testing {
namespace {

// Notes which text calls reach the desktop.
class TextCallDesk : public OffscreenPlatform {
public:
    int DrawTextW(Handle hdc, std::u16string_view t, Rect& r, std::uint32_t f) override {
        ++drawTexts;
        return OffscreenPlatform::DrawTextW(hdc, t, r, f);
    }
    int DrawTextA(Handle hdc, std::string_view t, Rect& r, std::uint32_t f) override {
        ++drawTexts;
        return OffscreenPlatform::DrawTextA(hdc, t, r, f);
    }
    bool ExtTextOutW(Handle hdc, int x, int y, const Rect& clip, std::u16string_view t) override {
        ++extTextOuts;
        return OffscreenPlatform::ExtTextOutW(hdc, x, y, clip, t);
    }
    int drawTexts = 0, extTextOuts = 0;
};

// A 12-point font, so glyphs and underscores are larger than the default's and a misplaced pixel
// shows; the opaque background mode, so the text cell's fill is compared too.
struct Canvas {
    Platform& p;
    Handle dc = 0, bmp = 0, font = 0;
    Canvas(Platform& pl, bool transparent, Color ink) : p(pl) {
        dc = p.CreateCompatibleDC(0);
        bmp = p.CreateCompatibleBitmap(dc, 120, 30);
        p.SelectObject(dc, bmp);
        p.FillSolidRect(dc, Rect{0, 0, 120, 30}, rgb(250, 240, 230));
        FontDesc f;
        f.name = u"Tahoma";
        f.sizePoints = 12;
        font = p.CreateFont(f);
        p.SelectObject(dc, font);
        p.SetTextColor(dc, ink);
        if (transparent) p.SetBkModeTransparent(dc);
    }
    ~Canvas() {
        p.DeleteDC(dc);
        p.DeleteObject(bmp);
        p.DeleteObject(font);
    }
    std::vector<Color> pixels() {
        std::vector<Color> out;
        p.ReadPixels(dc, Rect{0, 0, 120, 30}, out);
        return out;
    }
};

TEST(ShortTextPath, TakesPlainLinesThatFitAndDrawsWhatDrawTextDraws) {
    TextCallDesk desk;
    setPlatform(&desk);
    const std::uint32_t E = dt::DT_WORD_ELLIPSIS, R = dt::DT_RIGHT;
    struct Case {
        const char16_t* text;
        std::uint32_t format;
        int right, bottom;  // the rectangle is (4, 3) to (right, bottom)
        bool shortPath;
    } cases[] = {
        {u"&Open", E, 116, 28, true},
        {u"&Open", E | R, 116, 28, true},
        {u"Save && Close", E, 116, 28, true},
        {u"Ctrl+Shift+S", 0, 116, 28, true},
        {u"Ctrl+&S", R, 116, 28, true},
        {u"Wi&de", 0, 116, 28, true},
        {u"\u0395\u03bb&\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac", E, 116, 28, true},  // Greek
        {u"\u05e9\u05dc\u05d5\u05dd", E, 116, 28, false},                          // Hebrew: direction
        {u"Tab\there", E, 116, 28, false},
        {u"Two\nlines", E, 116, 28, false},
        {u"&Two &marks", E, 116, 28, false},
        {u"End&", 0, 116, 28, false},
        {u"A caption far too long to fit", E, 60, 28, false},  // the ellipsis
        {u"&Open", E, 116, 8, false},                          // cut at the bottom
        {u"&Open", dt::DT_SINGLELINE | dt::DT_VCENTER, 116, 28, false},
    };
    for (const Case& c : cases)
        for (bool transparent : {true, false}) {
            SCOPED_TRACE(::testing::Message() << narrow(c.text) << " format " << c.format << " rect to " << c.right
                                              << "," << c.bottom << (transparent ? " transparent" : " opaque"));
            Canvas viaDraw(desk, transparent, rgb(10, 20, 200)), viaItem(desk, transparent, rgb(10, 20, 200));
            Rect r{4, 3, c.right, c.bottom};
            desk.DrawTextW(viaDraw.dc, c.text, r, c.format);
            desk.drawTexts = desk.extTextOuts = 0;
            DrawItemText(viaItem.dc, c.text, 4, c.right, 3, c.bottom, c.format);
            EXPECT_EQ(desk.extTextOuts, c.shortPath ? 1 : 0);
            EXPECT_EQ(desk.drawTexts, c.shortPath ? 0 : 1);
            EXPECT_EQ(viaItem.pixels(), viaDraw.pixels());
        }
    // The code-page path always goes through DrawText.
    UseWideText() = false;
    Canvas a(desk, true, 0);
    desk.drawTexts = desk.extTextOuts = 0;
    DrawItemText(a.dc, u"&Open", 4, 116, 3, 28, E);
    EXPECT_EQ(desk.drawTexts, 1);
    EXPECT_EQ(desk.extTextOuts, 0);
    UseWideText() = true;
    setPlatform(nullptr);
}

TEST_F(PaintTest, TheShortTextPathPaintsEveryLookAsDrawTextDoes) {
    EXPECT_EQ(testsupport::textPathDifference(desk, *margins), "");
}

}  // namespace
}  // namespace vm::testing
