// Fonts a level is built with: a size the platform cannot draw is taken as the default size.
#include "runtime/property_bag.h"
#include "tests/menus/fixture.h"

namespace vm::test {
namespace {

using Fonts = Menus;

// Each size goes through a stored property bag, as a host's saved settings would, and the
// resulting level is measured.
TEST_F(Fonts, AStoredItemFontOfAnUndrawableSizeShowsTheLevelAtTheDefaultSize) {
    auto levelRect = [&](double size) {
        Velmora30& c = newControl();
        MemoryPropertyBag bag;
        bag.entries[u"DefaultMenuItemFont"] = Variant::font(std::make_shared<Font>(u"Tahoma", size));
        c.ReadProperties(bag);
        // A size above zero and up to the largest is kept; -1 or infinity becomes the default.
        EXPECT_EQ(c.DefaultMenuItemFont()->size, size > 0 && size <= kLargestFontSize ? size : kDefaultFontSize);
        sampleMenus(c);
        // A caption of 400 wide letters makes the level's width depend on the font.
        c.Menus()->Item(Variant::string(u"File"))->MenuItems()->Item(Variant::long_(1))->SetCaption(
            std::u16string(400, u'W'));
        Rect rc{};
        // If no level appears the rectangle stays empty, and the width checks below fail.
        const Handle h = popUp(c, u"File");
        if (h) desk.GetWindowRect(h, rc);
        c.KillAllMenus();
        return rc;
    };
    // The baseline that every undrawable size must match in width and height.
    const Rect normal = levelRect(kDefaultFontSize);
    ASSERT_GT(normal.right - normal.left, 0);
    for (double size : {1e64, 3e8, std::numeric_limits<double>::infinity(), -1.0}) {
        const Rect rc = levelRect(size);
        EXPECT_EQ(rc.right - rc.left, normal.right - normal.left) << size;
        EXPECT_EQ(rc.bottom - rc.top, normal.bottom - normal.top) << size;
    }
}

}  // namespace
}  // namespace vm::test
