#include "bench/common/levels.h"

#include "bench/common/harness.h"
#include "interaction/menu_level.h"
#include "runtime/form.h"
#include "runtime/automation.h"
#include "presentation/text.h"

namespace vm::bench {
namespace {
// Widens char by char, which is right for ASCII such as the digits passed here.
std::u16string u16(const std::string& s) { return std::u16string(s.begin(), s.end()); }
}  // namespace

std::vector<PaintItem> captionItems(int n) {
    static const char16_t* const kWords[] = {u"Open", u"Save", u"Close", u"Print", u"Export", u"Import",
                                             u"Rename", u"Delete", u"Refresh", u"Properties"};
    std::vector<PaintItem> items;
    for (int i = 0; i < n; ++i) {
        PaintItem p;
        // Words repeat after 10 items, but the number keeps captions distinct: i = 0 gives "&Open
        // document 1" with Ctrl+A, i = 1 "&Save document 2" with Ctrl+Shift+B, and i = 2 "&Close
        // document 3" with Ctrl+Alt+F3.
        const std::u16string word = kWords[i % 10];
        p.caption = u"&" + word + u" document " + u16(std::to_string(i + 1));
        const char16_t letter = static_cast<char16_t>(u'A' + i % 26);
        switch (i % 3) {
            case 0: p.hotKey = std::u16string(u"Ctrl+") + letter; break;
            case 1: p.hotKey = std::u16string(u"Ctrl+Shift+") + letter; break;
            default: p.hotKey = u"Ctrl+Alt+F" + u16(std::to_string(1 + i % 12)); break;
        }
        p.style = tsMenuCaption;
        items.push_back(std::move(p));
    }
    return items;
}

std::u16string systemMenuText(const PaintItem& item) { return item.caption + u"\t" + item.hotKey; }

namespace {
thread_local std::unique_ptr<cMemDC> gArrows, gMargins;
}

void prepareLevels() {
    MenuLevel::install();
    UseWideText() = WideTextFromVersion(platform().GetVersionEx());
    gArrows = std::make_unique<cMemDC>();
    gMargins = std::make_unique<cMemDC>();
    LoadMenuBitmaps(*gArrows, *gMargins);
}

// The pointer is null until prepareLevels has run on this thread, and again after releaseLevels.
const cMemDC& marginBitmaps() { return *gMargins; }

void releaseLevels() {
    gArrows.reset();
    gMargins.reset();
}

ShowLevelState levelState() {
    Platform& p = platform();
    ShowLevelState st;
    st.defaultFont = std::make_shared<Font>();
    st.look.menuShadows = true;
    st.twipsPerPixelX = p.TwipsPerPixelX();
    st.twipsPerPixelY = p.TwipsPerPixelY();
    st.margins = gMargins.get();
    return st;
}

ShownLevel showLevel(const std::vector<PaintItem>& items, int x, int y, int boundMs) {
    ShowLevelState st = levelState();
    ShowLevelMenu m;
    m.menuIndex = 1;
    m.menuKey = u"bench";
    m.items = items;
    float xt = static_cast<float>(x * st.twipsPerPixelX), yt = static_cast<float>(y * st.twipsPerPixelY);
    Platform& p = platform();

    ShownLevel out;
    const auto t0 = Clock::now();
    ShowLevelResult r = buildLevel(st, m, xt, yt, 0, 0, 0, u"");
    out.w = r.window;
    out.hwnd = r.hwnd;
    if (r.hwnd && r.window) {
        frmMenu& w = *r.window;
        // The level's first paint is where the control enters it in its open-menu list.
        for (int spins = 0; !w.m_InOpenList; ++spins) {
            p.ProcessPendingMessages();
            if (w.m_InOpenList || microsSince(t0) > boundMs * 1000.0) break;
            // The offscreen desktop needs its clock moved to deliver anything scheduled.
            if (spins > 64) p.PumpUntil([&] { return w.m_InOpenList; }, 1);
        }
        out.painted = w.m_InOpenList;
    }
    out.us = microsSince(t0);
    return out;
}

void closeLevel(ShownLevel& l) {
    // A level without a window is accepted, so closing twice does no harm.
    if (l.w) l.w->Unload();
    l.w.reset();
    platform().ProcessPendingMessages();
}

int itemBandTop(frmMenu& w, int index) {
    // A window of another class has no bands to ask for and yields 0.
    if (auto* level = dynamic_cast<MenuLevel*>(&w)) return level->ItemBandTop(static_cast<std::int16_t>(index));
    return 0;
}

}  // namespace vm::bench
