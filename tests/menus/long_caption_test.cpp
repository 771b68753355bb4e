// A caption far wider than the monitor: the level is never wider than the monitor's work area,
// the long caption ends with an ellipsis short of its hot key text, the other rows keep their hot
// keys and arrows where they belong, and the accessible name and the tooltip carry the whole text.
#include "tests/menus/fixture.h"

#include "presentation/text.h"

namespace vm::test {
namespace {

// A 1024 x 768 monitor whose work area leaves 24 columns on the right to a docked bar.
constexpr Rect kMonitor{0, 0, 1024, 768}, kWork{0, 0, 1000, 768};

struct LongCase {
    const char* name;
    std::size_t length;
    bool rightToLeft;
};

class LongCaption : public Menus, public ::testing::WithParamInterface<LongCase> {
protected:
    void SetUp() override {
        Menus::SetUp();
        desk.setMonitors({kMonitor}, {kWork});
    }
    // "Long": Cut (Ctrl+X), the long caption (Ctrl+L), More (a sub-menu).
    std::u16string longMenu(Velmora30& c) {
        std::u16string caption = u"&Long";
        while (caption.size() < GetParam().length) caption += u" caption";
        caption.resize(GetParam().length);
        auto items = c.Menus()->Add(u"Long")->MenuItems();
        items->Add(tsMenuCaption, u"Cu&t", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"cut", 0, Variant(), u"", u"",
                   u"Ctrl+X");
        items->Add(tsMenuCaption, caption, VFalse, VTrue, -1, -1, -1, VFalse, u"", u"long", 0, Variant(), u"", u"",
                   u"Ctrl+L");
        items->Add(tsSubMenu, u"More", VFalse, VTrue, -1, -1, -1, VFalse, u"Sub", u"more");
        c.Menus()->Add(u"Sub")->MenuItems()->Add(tsMenuCaption, u"One");
        c.SetRightToLeft(toVBool(GetParam().rightToLeft));
        return caption;
    }
    // The columns of [x0, x1) holding ink on item's text rows: any pixel unlike the row's
    // background just right of the icon column.
    std::vector<int> inkColumns(MenuLevel& l, std::int16_t item, int x0, int x1) {
        const LevelRow* row = l.look().rows->find(item);
        EXPECT_NE(row, nullptr);
        if (!row) return {};
        const int c = l.look().iconColumnWidth, W = l.ScaleWidth();
        const Color back = desk.windowPixel(l.hWnd(), l.look().rightToLeft ? W - c - 8 : c + 4, row->textTop);
        std::vector<int> out;
        for (int x = std::max(x0, 0); x < std::min(x1, W); ++x)
            for (int y = row->textTop; y < row->textTop + 13; ++y)
                if (desk.windowPixel(l.hWnd(), x, y) != back) {
                    out.push_back(x);
                    break;
                }
        return out;
    }
};

TEST_P(LongCaption, TheLevelStaysWithinItsMonitorsWorkArea) {
    Velmora30& c = newControl();
    longMenu(c);
    const Handle h = popUp(c, u"Long", 300, 100);
    ASSERT_NE(h, 0);
    Rect r;
    desk.GetWindowRect(h, r);
    EXPECT_GE(r.left, kMonitor.left);
    EXPECT_LE(r.right, kMonitor.right);
    EXPECT_LE(r.width(), kWork.width()) << "the back buffer, and the memory showing it, follow this width";
}

TEST_P(LongCaption, TheLongCaptionEndsWithAnEllipsisAndTheHotKeysAndArrowKeepTheirPlaces) {
    Velmora30& c = newControl();
    longMenu(c);
    const Handle h = popUp(c, u"Long", 300, 100);
    ASSERT_NE(h, 0);
    auto l = level(h);
    const int W = l->ScaleWidth();
    const int hk = MeasureTextWidth(l->hDC(), u"Ctrl+L"), hx = MeasureTextWidth(l->hDC(), u"Ctrl+X");
    const int dot = MeasureTextWidth(l->hDC(), u".");
    const bool rtl = GetParam().rightToLeft;
    // Where each hot key is drawn (it ends, or right to left begins, 30 pixels from the edge), and
    // the 4 free pixels the caption keeps before it.
    const int hotFrom = rtl ? 30 : W - 30 - hk, hotTo = rtl ? 30 + hk : W - 30;
    const int freeFrom = rtl ? hotTo : hotFrom - 4, freeTo = rtl ? hotTo + 4 : hotFrom;

    EXPECT_FALSE(inkColumns(*l, 2, hotFrom, hotTo).empty()) << "the long row's hot key";
    EXPECT_TRUE(inkColumns(*l, 2, freeFrom, freeTo).empty()) << "the caption runs into its hot key";
    // The caption is drawn right up to its cut: its last ink lies within one dot of it.
    const std::vector<int> caption = rtl ? inkColumns(*l, 2, freeTo, W) : inkColumns(*l, 2, 0, freeFrom);
    ASSERT_FALSE(caption.empty());
    if (rtl)
        EXPECT_LE(caption.front(), freeTo + dot + 1);
    else
        EXPECT_GE(caption.back(), freeFrom - dot - 1);

    const int cutFrom = rtl ? 30 : W - 30 - hx, cutTo = rtl ? 30 + hx : W - 30;
    EXPECT_FALSE(inkColumns(*l, 1, cutFrom, cutTo).empty()) << "the short row's hot key";
    // The arrow's glyph cell: right to left from x = 9, else ending 9 pixels short of the edge.
    const Handle previous = desk.SelectObject(l->hDC(), l->ArrowFont());
    const int aw = MeasureTextWidth(l->hDC(), u"4");
    desk.SelectObject(l->hDC(), previous);
    const int arrowFrom = rtl ? 9 : W - 9 - aw;
    const std::vector<int> arrow = inkColumns(*l, 3, arrowFrom - 8, arrowFrom + aw + 4);
    ASSERT_FALSE(arrow.empty());
    EXPECT_GE(arrow.front(), arrowFrom);
    EXPECT_LT(arrow.back(), arrowFrom + aw);
}

TEST_P(LongCaption, TheAccessibleNameAndTheTooltipCarryTheWholeCaption) {
    Velmora30& c = newControl();
    const std::u16string caption = longMenu(c);
    const std::u16string whole = caption.substr(1);  // without its mnemonic's ampersand
    c.SetToolTipPreTime(500);
    const Handle h = popUp(c, u"Long", 300, 100);
    ASSERT_NE(h, 0);
    auto face = desk.accessibleSource(h);
    ASSERT_TRUE(face);
    AccessibleInfo item;
    ASSERT_TRUE(face->describe(2, item));
    EXPECT_EQ(item.name, whole + u"\tCtrl+L");

    auto l = level(h);
    // A caption that fits shows no tooltip of its own.
    moveTo(h, l->ScaleWidth() / 2, l->look().rows->find(1)->textTop + 4);
    input->Advance(600);
    EXPECT_FALSE(c.m_ToolTipForm);

    moveTo(h, l->ScaleWidth() / 2, l->look().rows->find(2)->textTop + 4);
    input->Advance(600);
    ASSERT_TRUE(c.m_ToolTipForm);
    EXPECT_EQ(c.m_ToolTipForm->txtToolTip.Caption(), whole);
    Rect tip;
    desk.GetWindowRect(c.m_ToolTipForm->hWnd(), tip);
    EXPECT_LE(tip.width(), kWork.width()) << "the tooltip is no wider than the work area either";
}

const LongCase kLongCases[] = {
    {"TwoThousandLtr", 2000, false},
    {"SixtyFiveThousandLtr", 65000, false},
    {"TwoThousandRtl", 2000, true},
};
INSTANTIATE_TEST_SUITE_P(Captions, LongCaption, ::testing::ValuesIn(kLongCases),
                         [](const ::testing::TestParamInfo<LongCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace vm::test
