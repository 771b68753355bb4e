// Item widths kept per thread and font: the same answers as measuring, measured once per font
// and text, and a level popped up again measures none of its items' texts; a stored menu's widest
// text is kept under its content's stamp, so any change of the menu is measured again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "model/menu_store.h"
#include "platform/offscreen/offscreen_platform.h"
#include "presentation/mem_dc.h"
#include "presentation/show_level.h"
#include "presentation/text.h"
#include "presentation/text_widths.h"
#include "runtime/automation.h"
#include "runtime/form.h"

namespace vm::testing {
namespace {

// Counts the text measuring calls; a line the short text path draws measures itself once
// (drawn, counted apart).
class CountingDesk : public OffscreenPlatform {
public:
    int extents = 0, drawnLines = 0;
    bool GetTextExtentExPointW(Handle hdc, std::u16string_view text, std::vector<int>& ext, Size& out) override {
        ++drawnLines;
        --extents;  // the offscreen desktop measures the line through GetTextExtentPoint32W
        return OffscreenPlatform::GetTextExtentExPointW(hdc, text, ext, out);
    }
    bool GetTextExtentPoint32W(Handle hdc, std::u16string_view text, Size& out) override {
        ++extents;
        return OffscreenPlatform::GetTextExtentPoint32W(hdc, text, out);
    }
    bool GetTextExtentPoint32A(Handle hdc, std::string_view text, Size& out) override {
        ++extents;
        return OffscreenPlatform::GetTextExtentPoint32A(hdc, text, out);
    }
};

class TextWidthsTest : public ::testing::Test {
protected:
    TextWidthsTest() {
        setPlatform(&desk);
        desk.setScreenSize(1024, 768);
        desk.setTwipsPerPixel(15, 15);
        TextWidths::clear();
        screen = desk.GetDC(0);
        dc = desk.CreateCompatibleDC(screen);
    }
    ~TextWidthsTest() override {
        for (Form* f : loadedForms()) f->Unload();
        TextWidths::clear();
        desk.SelectObject(dc, original);
        for (Handle f : fonts) desk.DeleteObject(f);
        desk.DeleteDC(dc);
        desk.ReleaseDC(0, screen);
        setPlatform(nullptr);
    }
    // Selects font into the DC (the DC's own font is kept to put back).
    void select(const FontDesc& font) {
        const Handle f = desk.CreateFont(font);
        fonts.push_back(f);
        const Handle old = desk.SelectObject(dc, f);
        if (!original) original = old;
    }

    CountingDesk desk;
    Handle screen = 0, dc = 0, original = 0;
    std::vector<Handle> fonts;
};

FontDesc fontOf(const char16_t* name, double size, bool bold) {
    FontDesc f;
    f.name = name;
    f.sizePoints = size;
    f.bold = bold;
    return f;
}

TEST_F(TextWidthsTest, AnswersAsMeasuringDoesOncePerFontAndText) {
    const std::u16string texts[] = {u"Open", u"&Save As...", u"Ctrl+Shift+F12", u"W", u"iiii", u"\u00c9t\u00e9"};
    const FontDesc faces[] = {fontOf(u"MS Sans Serif", 8.25, false), fontOf(u"MS Sans Serif", 8.25, true),
                              fontOf(u"Tahoma", 14, false)};
    for (const FontDesc& face : faces) {
        select(face);
        for (int pass = 0; pass < 2; ++pass) {
            TextWidths widthOf(dc, &face);
            for (const std::u16string& t : texts) {
                const int before = desk.extents;
                const std::int32_t kept = widthOf(t);
                const int measuredNow = desk.extents - before;
                EXPECT_EQ(measuredNow, pass == 0 ? 1 : 0) << narrow(face.name) << " " << narrow(t) << " pass " << pass;
                EXPECT_EQ(kept, MeasureTextWidth(dc, t)) << narrow(face.name) << " " << narrow(t);
            }
        }
    }
    // The faces differ, so a width kept for one would be wrong for another.
    select(faces[1]);
    TextWidths bold(dc, &faces[1]);
    select(faces[0]);
    TextWidths regular(dc, &faces[0]);
    EXPECT_NE(regular(u"&Save As..."), bold(u"&Save As..."));

    // The empty text measures nothing and is 0.
    const int before = desk.extents;
    EXPECT_EQ(TextWidths(dc, &faces[0])(u""), 0);
    EXPECT_EQ(desk.extents, before);
}

TEST_F(TextWidthsTest, AnotherPixelSizeOrNoFontMeasuresAgain) {
    const FontDesc face = fontOf(u"MS Sans Serif", 8.25, false);
    select(face);
    TextWidths(dc, &face)(u"Open");
    // The same points are other pixels at another resolution: measured again, under its own key.
    desk.setTwipsPerPixel(12, 12);
    select(face);
    int before = desk.extents;
    const std::int32_t large = TextWidths(dc, &face)(u"Open");
    EXPECT_EQ(desk.extents, before + 1);
    EXPECT_EQ(large, MeasureTextWidth(dc, u"Open"));
    desk.setTwipsPerPixel(15, 15);
    // A DC without the item font measures every time and keeps nothing.
    before = desk.extents;
    TextWidths none(dc, nullptr);
    none(u"Open");
    none(u"Open");
    EXPECT_EQ(desk.extents, before + 2);
}

TEST_F(TextWidthsTest, ALevelShownAgainMeasuresNoneOfItsItems) {
    cMemDC arrows, margins;
    LoadMenuBitmaps(arrows, margins);
    std::vector<PaintItem> items;
    for (int i = 0; i < 500; ++i) {
        PaintItem it;
        it.caption = u"Item " + u16(std::to_string(i));
        it.hotKey = i % 3 ? u"" : u"Ctrl+" + u16(std::to_string(i % 10));
        items.push_back(it);
    }
    ShowLevelMenu m;
    m.menuIndex = 1;
    m.menuKey = u"M";
    m.items = items;
    double widths[2] = {0, 0};
    int calls[2] = {0, 0};
    for (int pass = 0; pass < 2; ++pass) {
        ShowLevelState st;
        st.defaultFont = std::make_shared<Font>();
        st.margins = &margins;
        float x = 1500, y = 1500;
        const int before = desk.extents;
        ShowLevelResult r = buildLevel(st, m, x, y, 0, 0, 0, u"");
        calls[pass] = desk.extents - before;
        ASSERT_NE(r.hwnd, 0);
        widths[pass] = r.window->Width();
        r.window->Unload();
    }
    EXPECT_EQ(widths[1], widths[0]);
    EXPECT_GT(calls[0], 500);                 // every caption measured the first time
    EXPECT_LT(calls[1], calls[0] - 500);      // and none of them again
}

// Shown again unchanged, a stored menu looks up none of its texts; after any change of its items
// its level is exactly as wide as one sized from nothing.
TEST_F(TextWidthsTest, AStoredMenuShownAgainIsSizedFromWhatItHoldsNow) {
    cMemDC arrows, margins;
    LoadMenuBitmaps(arrows, margins);
    auto fill = [](MenuStore& s) {
        s.AddMenu(0, u"M", VFalse);
        for (int i = 1; i <= 300; ++i) {
            // Item 150 is the widest.
            const std::u16string caption = i == 150 ? u"The widest caption of them all" : u"Item " + u16(std::to_string(i));
            s.AddMenuItem(1, u"", caption, VFalse, VTrue, 0, 0, 0, 0, Variant(), tsMenuCaption, u"", u"", u"",
                          i % 4 ? u"" : u"Ctrl+K", VFalse, 0);
        }
    };
    // The level's width and the text calls its building made.
    auto show = [&](const MenuStore& s) {
        ShowLevelState st;
        st.defaultFont = std::make_shared<Font>();
        st.margins = &margins;
        ShowLevelMenu m;
        m.menuIndex = 1;
        m.menuKey = u"M";
        m.items = LevelItems(std::make_shared<const tMenuInfo>(s.MenuRecord(1)));
        float x = 1500, y = 1500;
        const int before = desk.extents;
        ShowLevelResult r = buildLevel(st, std::move(m), x, y, 0, 0, 0, u"");
        EXPECT_NE(r.hwnd, 0);
        const double width = r.window ? r.window->Width() : 0;
        if (r.window) r.window->Unload();
        return std::make_pair(width, desk.extents - before);
    };
    struct Change {
        const char* name;
        std::function<void(MenuStore&)> apply;
        bool widens, narrows;
    };
    const Change changes[] = {
        {"nothing", [](MenuStore&) {}, false, false},
        {"a longer caption", [](MenuStore& s) { s.SetMenuItemCaption(1, 7, u"A caption longer than the widest one by far"); }, true, false},
        {"a longer hot key", [](MenuStore& s) { s.SetMenuItemHotKey(1, 150, u"Ctrl+Shift+Alt+PageDown"); }, true, false},
        {"the widest item removed", [](MenuStore& s) { s.RemoveMenuItem(1, 150); }, false, true},
        {"the widest caption shortened", [](MenuStore& s) { s.SetMenuItemCaption(1, 150, u"Short"); }, false, true},
        {"a wider item added", [](MenuStore& s) {
             s.AddMenuItem(1, u"new", u"An item added after the menu was shown once", VFalse, VTrue, 0, 0, 0, 0, Variant(),
                           tsMenuCaption, u"", u"", u"", u"", VFalse, 0);
         }, true, false},
        {"the items cleared and one added back", [](MenuStore& s) {
             s.ClearMenuItems(1);
             s.AddMenuItem(1, u"", u"One", VFalse, VTrue, 0, 0, 0, 0, Variant(), tsMenuCaption, u"", u"", u"", u"", VFalse, 0);
         }, false, true},
    };
    for (const Change& c : changes) {
        TextWidths::clear();
        MenuStore s;
        fill(s);
        const auto [first, firstCalls] = show(s);
        const auto [unchanged, againCalls] = show(s);
        EXPECT_EQ(unchanged, first) << c.name;
        EXPECT_LT(againCalls, 8) << c.name << ": shown again, no item text is measured, by sizing or painting";
        EXPECT_GT(firstCalls, 300) << c.name;
        c.apply(s);
        const double changed = show(s).first;
        TextWidths::clear();
        const double fresh = show(s).first;
        EXPECT_EQ(changed, fresh) << c.name << ": as wide as a level sized from nothing";
        if (c.widens) EXPECT_GT(changed, first) << c.name;
        if (c.narrows) EXPECT_LT(changed, first) << c.name;
        if (!c.widens && !c.narrows) EXPECT_EQ(changed, first) << c.name;
    }
}

}  // namespace
}  // namespace vm::testing
