// What a level paints and what its pointer walks hit come from one row layout: for every spacing,
// odd and even, the highlight starts at the item's band top, fills only rows that select it (or, in
// the rows where its band overlaps the one above, the upper item, which wins there), and its caption
// lands on the rows of the base image's caption, which select the item too.
#include "tests/interaction/fixture.h"

#include <map>
#include <set>

#include "presentation/palette.h"

namespace vm::test {
namespace {

using Rows = Interaction;

// Rows of the level's drawing holding colour c between x0 and x1 (excluded).
std::set<int> rowsWith(Platform& p, Handle dc, int x0, int x1, int height, Color c) {
    std::set<int> out;
    for (int y = 0; y < height; ++y)
        for (int x = x0; x < x1; ++x)
            if (p.GetPixel(dc, x, y) == c) {
                out.insert(y);
                break;
            }
    return out;
}

// Groups of consecutive rows, top first.
std::vector<std::set<int>> clusters(const std::set<int>& rows) {
    std::vector<std::set<int>> out;
    int last = -10;
    for (int y : rows) {
        if (y != last + 1) out.emplace_back();
        out.back().insert(y);
        last = y;
    }
    return out;
}

TEST_F(Rows, PaintedRowsAreTheRowsThatHit) {
    // Captions around two separators and a sub-menu item whose menu does not exist (no child opens).
    auto m = c->menu(u"M");
    c->item(m, u"a", u"Apple");
    c->item(m, u"s1", u"", tsMenuSeperator);
    c->item(m, u"b", u"Banana");
    c->item(m, u"sub", u"Sub", tsSubMenu, u"Nowhere");
    c->item(m, u"s2", u"", tsMenuSeperator);
    c->item(m, u"c", u"Cherry");
    c->item(m, u"d", u"Date");
    const std::vector<int> captions = {1, 3, 4, 6, 7};
    const Color white = rgb(255, 255, 255), black = rgb(0, 0, 0);
    const Color fill = HighlightFillColor(tsMSIE, XPBlue).color();

    for (std::int16_t s = 7; s <= 16; ++s) {
        SCOPED_TRACE(::testing::Message() << "S=" << s);
        c->spacing = s;
        auto l = c->PopUpMenu(u"M", 1500, 1500);
        ASSERT_TRUE(l);
        const int H = static_cast<int>(l->ScaleHeight());
        const Handle dc = l->hDC();
        // The caption column, clear of icons, arrows and hot keys.
        const int x0 = l->look().iconColumnWidth + 12, x1 = x0 + 30;
        const std::vector<std::set<int>> baseInk = clusters(rowsWith(desk, dc, x0, x1, H, black));
        ASSERT_EQ(baseInk.size(), captions.size());

        // Which item each row selects: the hover walk for every band item, the press walk for captions.
        moveTo(*l, 40, 0);
        std::map<int, std::set<int>> hits;
        for (int y = 0; y < H; ++y) {
            l->m_CurItem = -1;
            LevelView::forgetLastPointer(*l);
            l->MouseMove(0, 0, 40, static_cast<float>(y));
            if (l->m_CurItem > 0) hits[l->m_CurItem].insert(y);
            const std::int16_t pressed = l->ItemFromY(static_cast<float>(y));
            if (l->m_CurItem > 0 && l->m_CurItem != 4) EXPECT_EQ(pressed, l->m_CurItem) << "y " << y;
        }
        for (std::size_t k = 0; k < captions.size(); ++k) {
            const int i = captions[k];
            SCOPED_TRACE(::testing::Message() << "item " << i);
            ASSERT_FALSE(hits[i].empty());
            const int first = *hits[i].begin();
            const int top = l->ItemBandTop(static_cast<std::int16_t>(i));
            const int above = k == 0 ? 0 : captions[k - 1];
            if (k == 0) EXPECT_EQ(top, first);
            EXPECT_LE(top, first);
            for (int y : baseInk[k]) EXPECT_TRUE(hits[i].count(y)) << "base caption row " << y << " selects another item";

            l->m_CurItem = -1;
            LevelView::forgetLastPointer(*l);
            l->MouseMove(0, 0, 40, static_cast<float>(first));
            ASSERT_EQ(l->m_CurItem, i);
            const std::set<int> filled = rowsWith(desk, dc, 3, 5, H, fill);
            ASSERT_FALSE(filled.empty());
            EXPECT_EQ(*filled.begin(), top);
            EXPECT_EQ(clusters(filled).size(), 1u);
            for (int y : filled)
                EXPECT_TRUE(y >= first ? hits[i].count(y) : hits[above].count(y))
                    << "filled row " << y << " selects another item";
            EXPECT_EQ(rowsWith(desk, dc, x0, x1, H, white), baseInk[k]) << "highlight caption off the base caption";
        }
        c->KillAllMenus();
    }
}

}  // namespace
}  // namespace vm::test
