/*
 * Checks the arithmetic that turns a level's items, spacing and row height into row positions, a
 * height and a width, without drawing anything. The first tests compare the sizing functions with
 * worked numbers, in pixels and in twips. The later ones take layOutRows as the reference and
 * require ContentRows, which answers for one row at a time, to give the same rows whatever the
 * order of the questions. The last test also edits a MenuStore between two constructions, so that
 * a row count kept from before the edit would show up as a wrong size or height.
 */
#include <gtest/gtest.h>

#include "runtime/automation.h"
#include "model/menu_store.h"
#include "presentation/content_rows.h"
#include "presentation/level.h"
#include "presentation/sizing.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace vm {
namespace {

// The expected values follow D = (S + 1) / 2 and T0 = (S + 5) / 2, so even spacings land on a
// half. S = 8 tells the rounding apart: half up would give 5 and 7 where 4 and 6 are expected. T0
// is D + 2 in every case.
TEST(Sizing, SpacingUnitsRoundHalfToEven) {
    struct {
        std::int16_t s, d, t0;
    } cases[] = {
        {9, 5, 7},   // the default: public spacing 2 plus 7
        {7, 4, 6},   // public spacing 0
        {8, 4, 6},   // D = 4.5 -> 4, T0 = 6.5 -> 6
        {10, 6, 8},  // D = 5.5 -> 6, T0 = 7.5 -> 8
        {12, 6, 8},  // T0 = 8.5 -> 8
        {14, 8, 10}, // D = 7.5 -> 8, T0 = 9.5 -> 10
    };
    for (auto c : cases) {
        EXPECT_EQ(halfSpacing(c.s), c.d) << "S=" << c.s;
        EXPECT_EQ(firstRowTop(c.s), c.t0) << "S=" << c.s;
    }
}

// The row takes the larger of text height and icon height. The icon column is the icon width plus
// 8 but at least 24, so widths 0 and 16 both give 24, and 20 gives 28.
TEST(Sizing, RowHeightAndIconColumn) {
    EXPECT_EQ(rowHeight(13, 0), 13);
    EXPECT_EQ(rowHeight(13, 16), 16);
    EXPECT_EQ(rowHeight(16, 16), 16);
    EXPECT_EQ(iconColumnWidth(0), 24);
    EXPECT_EQ(iconColumnWidth(16), 24);
    EXPECT_EQ(iconColumnWidth(20), 28);
    EXPECT_EQ(iconColumnWidth(32), 40);
}

TEST(Sizing, LevelHeightWorkedNumbers) {
    const std::vector<SizingRow> threeAndSeparator = {{true, true}, {true, false}, {true, true}, {true, true}};
    // First row top 7, three rows of 13 + 9 = 22, a separator of 3, less the half spacing 5: 7 +
    // 66 + 3 - 5 = 71. Shadows add a fixed 4.
    EXPECT_EQ(levelHeight(threeAndSeparator, 9, 13, false), 71);
    EXPECT_EQ(levelHeight(threeAndSeparator, 9, 13, true), 75);
    // Invisible items take no height, whatever their kind.
    const std::vector<SizingRow> withHidden = {{true, true}, {false, true}, {true, false}, {false, false},
                                               {true, true}, {true, true}};
    EXPECT_EQ(levelHeight(withHidden, 9, 13, false), 71);
    const std::vector<SizingRow> allHidden = {{false, true}, {false, false}};
    // With no visible row only 7 - 5 = 2 remains, the same as for an empty list, so neither case
    // may be treated as height zero.
    EXPECT_EQ(levelHeight(allHidden, 9, 13, false), 2);
    EXPECT_EQ(levelHeight(allHidden, 9, 13, true), 6);
    EXPECT_EQ(levelHeight({}, 9, 13, false), 2);
    // Icons taller than the text set the row height.
    EXPECT_EQ(levelHeight({{true, true}}, 9, 20, false), 7 + 29 - 5);
}

TEST(Sizing, LevelWidth) {
    // C 24, widest text 100, arrow 12.5 -> round(112.5) = 112 (half to even).
    EXPECT_EQ(levelWidth(24, 100, 12.5f, false), 24 + 112 + 12);
    EXPECT_EQ(levelWidth(24, 100, 13.5f, false), 24 + 114 + 12);
    EXPECT_EQ(levelWidth(24, 100, 12.5f, true), 24 + 112 + 12 + 3);
    // The width grows by fifteen percent on the way to twips: 200 * 1.15 * 15 = 3450. The height
    // gets no such addition: 71 * 15 = 1065.
    EXPECT_EQ(levelWidthTwips(200, 15), 3450);
    EXPECT_EQ(levelWidthTwips(101, 15), 1742);  // 1742.25
    EXPECT_EQ(levelHeightTwips(71, 15), 1065);
}

TEST(Sizing, HeightOfAnyLengthIsALong) {
    // Past the old 16-bit twips limit (2184 pixels at 15 twips per pixel) nothing overflows.
    EXPECT_EQ(levelHeightTwips(2184, 15), 32760);
    // One pixel past 2184 gives 32775, above the largest 16-bit signed value, 32767.
    EXPECT_EQ(levelHeightTwips(2185, 15), 32775);
    const std::vector<SizingRow> rows(2000, SizingRow{true, true});
    const RowLayout layout = layOutRows(rows, 9, 13);
    EXPECT_EQ(layout.height, 7 + 2000 * 22 - 5);
    // A row's top lies 5 above its text, so the last row starts at 43980 and ends 22 lower, at
    // 44002, which is the layout's height. That height leaves out shadows, hence the 4 added
    // below.
    EXPECT_EQ(layout.rows.back().top, 7 + 1999 * 22 - 5);
    EXPECT_EQ(levelHeightTwips(levelHeight(layout, true), 15), (layout.height + 4) * 15);
}

}  // namespace
// The rows a scrolled level works out from its items are the rows sizing lays out, asked for in
// any order: forward, backward and jumping, over invisible items, separators first and last, and
// spacings and row heights of every kind.
TEST(Sizing, RowsWorkedOutFromTheItemsAreTheRowsLaidOut) {
    struct Case {
        const char* name;
        std::vector<SizingRow> items;  // {visible, isRow}
    };
    std::vector<SizingRow> mixed;
    std::mt19937 rng(7);
    // The fixed seed repeats the same mix on each run, and the braces make the visibility draw
    // come before the kind draw.
    for (int i = 0; i < 400; ++i) mixed.push_back(SizingRow{rng() % 5 != 0, rng() % 4 != 0});
    const Case cases[] = {
        {"captions only", std::vector<SizingRow>(50, SizingRow{true, true})},
        {"separators first and last", {{true, false}, {true, true}, {true, true}, {true, false}}},
        {"invisible at both ends", {{false, true}, {false, false}, {true, true}, {true, false}, {true, true}, {false, true}}},
        {"nothing visible", {{false, true}, {false, false}}},
        {"no items", {}},
        {"a random mix", mixed},
    };
    for (const Case& c : cases) {
        std::vector<PaintItem> paint;
        for (const SizingRow& r : c.items) {
            PaintItem p;
            p.visible = r.visible;
            // Caption and sub-menu styles alternate by position, because both must be laid out as
            // full rows; only the separator style makes a thin one.
            p.style = r.isRow ? (paint.size() % 2 ? tsSubMenu : tsMenuCaption) : tsMenuSeperator;
            paint.push_back(p);
        }
        for (std::int16_t s : {7, 9, 14}) {
            for (std::int16_t hrow : {13, 16}) {
                const RowLayout want = layOutRows(c.items, s, hrow);
                const ContentRows got(LevelItems(paint), s, hrow);
                ASSERT_EQ(got.size(), want.rows.size()) << c.name;
                EXPECT_EQ(got.height, want.height) << c.name;
                EXPECT_EQ(got.halfSpacing, want.halfSpacing) << c.name;
                // In order, backward, then in a shuffled order.
                std::vector<std::size_t> order;
                for (std::size_t k = 0; k < want.rows.size(); ++k) order.push_back(k);
                std::vector<std::size_t> asked = order;
                // The backward pass has to be added before order is shuffled. Each row is then
                // asked for three times, which catches an answer that depends on the row asked for
                // just before.
                asked.insert(asked.end(), order.rbegin(), order.rend());
                std::shuffle(order.begin(), order.end(), rng);
                asked.insert(asked.end(), order.begin(), order.end());
                for (std::size_t k : asked) {
                    const LevelRow a = got[k], b = want.rows[k];
                    ASSERT_TRUE(a.item == b.item && a.top == b.top && a.bottom == b.bottom && a.textTop == b.textTop &&
                                a.separator == b.separator)
                        << c.name << " S=" << s << " Hrow=" << hrow << " row " << k;
                }
                const RowLayout all = got.layout();
                ASSERT_EQ(all.rows.size(), want.rows.size()) << c.name;
                EXPECT_EQ(all.height, want.height) << c.name;
            }
        }
    }
}

// A stored menu's rows are counted once per content: shown again it is not walked, and after any
// change that moves rows it is laid out as sizing lays out the changed items.
TEST(Sizing, AStoredMenuChangedSinceItWasShownIsLaidOutAfresh) {
    struct Change {
        const char* name;
        std::function<void(MenuStore&)> apply;
    };
    auto add = [](MenuStore& s, std::int16_t style) {
        s.AddMenuItem(1, u"", u"Item", VFalse, VTrue, 0, 0, 0, 0, Variant(), style, u"", u"", u"", u"", VFalse, 0);
    };
    const Change changes[] = {
        {"nothing", [](MenuStore&) {}},
        {"the first item hidden", [](MenuStore& s) { s.SetMenuItemVisible(1, 1, VFalse); }},
        {"the last item hidden", [](MenuStore& s) { s.SetMenuItemVisible(1, s.MenuItemCount(1), VFalse); }},
        {"a hidden item shown", [](MenuStore& s) { s.SetMenuItemVisible(1, 5, VTrue); }},
        {"an item removed", [](MenuStore& s) { s.RemoveMenuItem(1, 2); }},
        {"a separator added", [&](MenuStore& s) { add(s, tsMenuSeperator); }},
        {"the items cleared", [](MenuStore& s) { s.ClearMenuItems(1); }},
    };
    for (const Change& c : changes) {
        MenuStore s;
        s.AddMenu(0, u"M", VFalse);
        for (int i = 1; i <= 300; ++i) add(s, i % 7 == 0 ? tsMenuSeperator : tsMenuCaption);
        // Hidden before the first construction, so that the change that shows item 5 really adds a
        // row.
        s.SetMenuItemVisible(1, 5, VFalse);
        // Each call copies the menu's record into a new object, so two calls on an unchanged store
        // share content but not the record's address.
        auto rowsOf = [&s] { return ContentRows(LevelItems(std::make_shared<const tMenuInfo>(s.MenuRecord(1))), 9, 13); };
        const ContentRows shown = rowsOf();
        const ContentRows again = rowsOf();
        EXPECT_EQ(again.size(), shown.size()) << c.name;
        EXPECT_EQ(again.height, shown.height) << c.name;
        c.apply(s);
        const LevelItems now(std::make_shared<const tMenuInfo>(s.MenuRecord(1)));
        // The expected layout goes through layOutRows on the changed items, so it does not depend
        // on the ContentRows objects built before the change.
        const RowLayout want = layOutRows(sizingRowsOf(now), 9, 13);
        const ContentRows got = rowsOf();
        ASSERT_EQ(got.size(), want.rows.size()) << c.name;
        EXPECT_EQ(got.height, want.height) << c.name;
        // Clearing the items leaves no rows, and size() - 1 would then wrap round to a huge index.
        if (!want.rows.empty()) {
            // The last row is asked for first, so a fresh ContentRows must reach the far end
            // without having answered for any row before it.
            for (const std::size_t k : {want.rows.size() - 1, std::size_t(0), want.rows.size() / 2}) {
                EXPECT_EQ(got[k].item, want.rows[k].item) << c.name << " row " << k;
                EXPECT_EQ(got[k].top, want.rows[k].top) << c.name << " row " << k;
            }
        }
    }
}

}  // namespace vm
