/*
 * Builds the demo's sample menu and brings it on screen for a picture. The icons are drawn in code
 * and handed to the caller as an image list, the menu definition refers to them by number, and
 * showSample() then pops the menu up and drives the pointer until the child level is open. The
 * menu has to be defined before showSample() runs, which finds the menus by key and the sub-menu
 * item by its position. A separate window supplies the patterned backdrop.
 */
#include "examples/demo/sample_menu.h"

#include <algorithm>

#include "interaction/menu_level.h"

namespace vm::demo {

namespace {

// The colour ImageListAdd treats as transparent; no icon may use it for a visible pixel.
constexpr Color kMask = rgb(255, 0, 255);

void box(Platform& p, Handle dc, int l, int t, int r, int b, Color c) { p.FillSolidRect(dc, Rect{l, t, r, b}, c); }

void frame(Platform& p, Handle dc, int l, int t, int r, int b, Color c) {
    p.DrawLine(dc, l, t, r, t, c);
    p.DrawLine(dc, r, t, r, b, c);
    p.DrawLine(dc, r, b, l, b, c);
    p.DrawLine(dc, l, b, l, t, c);
}

// Icon i of the strip drawn at x offset 16 * i.
void drawIcons(Platform& p, Handle dc) {
    box(p, dc, 0, 0, 80, 16, kMask);
    // 0: a page with a folded corner and lines of text.
    box(p, dc, 3, 1, 13, 15, rgb(255, 255, 255));
    frame(p, dc, 3, 1, 13, 15, rgb(70, 70, 70));
    for (int y = 5; y <= 11; y += 3) p.DrawLine(dc, 5, y, 11, y, rgb(60, 110, 200));
    // 1: a yellow folder.
    box(p, dc, 17, 4, 23, 6, rgb(230, 180, 40));
    box(p, dc, 17, 6, 31, 14, rgb(250, 210, 70));
    frame(p, dc, 17, 6, 30, 14, rgb(160, 110, 10));
    // 2: a blue disk with its label and shutter.
    box(p, dc, 34, 2, 46, 14, rgb(40, 70, 170));
    box(p, dc, 36, 2, 44, 7, rgb(220, 220, 230));
    box(p, dc, 37, 10, 43, 14, rgb(20, 30, 80));
    // 3: a printer: paper, body, tray.
    box(p, dc, 52, 1, 60, 6, rgb(255, 255, 255));
    frame(p, dc, 52, 1, 59, 6, rgb(90, 90, 90));
    box(p, dc, 49, 6, 63, 12, rgb(150, 150, 160));
    box(p, dc, 51, 12, 61, 15, rgb(90, 90, 100));
    p.SetPixelV(dc, 60, 8, rgb(40, 200, 40));
    // 4: a toolbar: a grey bar with three coloured buttons.
    box(p, dc, 64, 4, 80, 12, rgb(200, 200, 205));
    box(p, dc, 66, 6, 70, 10, rgb(220, 60, 60));
    box(p, dc, 71, 6, 75, 10, rgb(60, 170, 60));
    box(p, dc, 76, 6, 79, 10, rgb(60, 90, 220));
}

// The height at which the pointer aims for an item, 13 pixels below the top of its band. It is
// relative to the menu window, so callers add the window's top.
int bandMiddle(MenuLevel& l, std::int16_t item) { return l.ItemBandTop(item) + 5 + 8; }

}  // namespace

// Draws the whole strip anew on each pass and copies out the 16 pixels from x = 16 * i, so icon 3
// comes from x = 48. The caller owns the list and destroys it when the control is finished with
// it.
Handle makeSampleImageList(Platform& p) {
    Handle screen = p.GetDC(0);
    Handle mem = p.CreateCompatibleDC(screen);
    Handle iml = p.ImageListCreate(16, 16, 5);
    for (int i = 0; i < 5; ++i) {
        // Made from the screen DC, because a bitmap compatible with a fresh memory DC would be
        // monochrome.
        Handle strip = p.CreateCompatibleBitmap(screen, 80, 16);
        Handle icon = p.CreateCompatibleBitmap(screen, 16, 16);
        Handle old = p.SelectObject(mem, strip);
        drawIcons(p, mem);
        Handle mem2 = p.CreateCompatibleDC(screen);
        Handle old2 = p.SelectObject(mem2, icon);
        p.BitBlt(mem2, 0, 0, 16, 16, mem, 16 * i, 0, rop::SRCCOPY);
        // The icon leaves its DC before ImageListAdd uses it, as a bitmap can be selected into
        // only one DC at a time.
        p.SelectObject(mem2, old2);
        p.DeleteDC(mem2);
        p.SelectObject(mem, old);
        p.ImageListAdd(iml, icon, kMask);
        p.DeleteObject(icon);
        p.DeleteObject(strip);
    }
    p.DeleteDC(mem);
    p.ReleaseDC(0, screen);
    return iml;
}

void defineSampleMenu(Velmora30& c) {
    // Starting from nothing lets the function be called again without doubling the menus.
    c.ClearAll();
    auto menus = c.Menus();
    auto file = menus->Add(u"File")->MenuItems();
    // Icon numbers count from 1, one more than in drawIcons(): "New" passes 1 for the page,
    // picture 0. An item without an icon passes -1.
    auto caption = [&](const char16_t* text, const char16_t* key, std::int16_t icon, const char16_t* hotKey,
                       VBool checked = VFalse, VBool enabled = VTrue) {
        file->Add(tsMenuCaption, text, checked, enabled, icon, -1, -1, VFalse, u"", key, 0, Variant(), u"",
                  u"", hotKey);
    };
    caption(u"&New", u"new", 1, u"Ctrl+N");
    caption(u"&Open...", u"open", 2, u"Ctrl+O");
    caption(u"&Save", u"save", 3, u"Ctrl+S");
    file->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep1");
    caption(u"&Auto save", u"autosave", -1, u"", VTrue);
    caption(u"Show &toolbar", u"toolbar", 5, u"", VTrue);
    caption(u"&Print...", u"print", 4, u"Ctrl+P", VFalse, VFalse);
    file->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep2");
    // Names its child by the key "Recent", which is added further down. This is item 9 with the
    // separators counted, and showSample() relies on that position.
    file->Add(tsSubMenu, u"&Recent files", VFalse, VTrue, -1, -1, -1, VFalse, u"Recent", u"recent");
    file->Add(tsMenuSeperator, u"", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"sep3");
    caption(u"E&xit", u"exit", -1, u"Alt+F4");

    auto recent = menus->Add(u"Recent")->MenuItems();
    recent->Add(tsMenuCaption, u"&1 report.txt", VFalse, VTrue, 1, -1, -1, VFalse, u"", u"r1");
    recent->Add(tsMenuCaption, u"&2 notes.md", VFalse, VTrue, 1, -1, -1, VFalse, u"", u"r2");
    recent->Add(tsMenuCaption, u"&3 budget.xls", VFalse, VTrue, 1, -1, -1, VFalse, u"", u"r3");
}

SampleShot showSample(Velmora30& c, Platform& p, InputDriver& input, int x, int y) {
    SampleShot s;
    c.HideMenus();
    // The control takes twips, so pixels are scaled first: at 15 twips per pixel, x = 350 becomes
    // 5250.
    c.PopUpMenu(u"File", static_cast<float>(x * c.m_TwipsPerPixelX), static_cast<float>(y * c.m_TwipsPerPixelY));
    const std::int16_t file = c.FindMenuIndex(u"File"), recent = c.FindMenuIndex(u"Recent");
    // Index 0 means no such menu. Each early return leaves child at 0, so ok() is false.
    if (!file || !recent) return s;
    s.top = static_cast<Handle>(c.MenuRecord(file).cMHwnd);
    auto top = std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(s.top));
    if (!top || !p.PumpUntil([&] { return top->m_InOpenList; }, 3000)) return s;

    Rect rc;
    p.GetWindowRect(s.top, rc);
    input.MoveMouse(rc.left + 40, rc.top + bandMiddle(*top, 9));  // "Recent files"
    input.WaitFor([&] { return top->m_hWndChild != 0; }, 3000);
    s.child = top->m_hWndChild;
    auto child = std::dynamic_pointer_cast<MenuLevel>(findLoadedForm(s.child));
    if (!child || !p.PumpUntil([&] { return child->m_InOpenList; }, 3000)) {
        // The handle may already be set although the child never reached the open list; clearing
        // it makes ok() report the failure.
        s.child = 0;
        return s;
    }
    Rect cr;
    p.GetWindowRect(s.child, cr);
    // Over to the child, then onto its second item.
    input.MoveMouse(cr.left + 30, cr.top + bandMiddle(*child, 1));
    input.MoveMouse(cr.left + 40, cr.top + bandMiddle(*child, 2));
    // The result is not checked: if the highlight does not come in time, the shot still counts as
    // ok.
    input.WaitFor([&] { return child->m_CurItem == 2; }, 3000);
    // The condition is never true, so this handles messages for the full 150 ms.
    p.PumpUntil([] { return false; }, 150);  // let the window system show what was painted
    s.bounds = Rect{std::min(rc.left, cr.left), std::min(rc.top, cr.top), std::max(rc.right, cr.right),
                    std::max(rc.bottom, cr.bottom)};
    return s;
}

// The style indexes the table directly and must be 0, 1 or 2, the same numbers the demo passes to
// SetVisualStyle().
const char* styleName(int style) {
    static const char* names[] = {"tsMS2003", "tsMSNet", "tsMSIE"};
    return names[style];
}

const char* themeName(int theme) {
    static const char* names[] = {"XPBlue", "XPSilver", "XPOlive"};
    return names[theme];
}

Handle makePatternBackdrop(Platform& p) {
    WindowDesc d;
    d.visible = true;
    d.rect = Rect{0, 0, p.ScreenWidth(), p.ScreenHeight()};
    // The window procedure keeps this pointer, so the Platform must outlive the window.
    Platform* pp = &p;
    d.proc = [pp](Handle h, std::uint32_t m, std::uintptr_t, std::intptr_t) -> std::intptr_t {
        if (m == msg::WM_ERASEBKGND) return 1;
        if (m != msg::WM_PAINT) return 0;
        Rect client;
        pp->GetClientRect(h, client);
        Handle dc = pp->GetDC(h);
        // Diagonal bands of two teal shades with a lighter grid: every shadow pixel has a neighbour
        // of another colour.
        for (int y = 0; y < client.bottom; y += 8)
            for (int x = 0; x < client.right; x += 8) {
                // Cells on one diagonal share x + y and so a shade: sums 0 and 8 give the first,
                // 16 and 24 the second, and 32 starts over.
                const bool a = ((x + y) / 8) % 4 < 2;
                pp->FillSolidRect(dc, Rect{x, y, x + 8, y + 8}, a ? rgb(58, 110, 165) : rgb(88, 140, 190));
            }
        for (int x = 0; x < client.right; x += 32) pp->DrawLine(dc, x, 0, x, client.bottom, rgb(200, 220, 240));
        for (int y = 0; y < client.bottom; y += 32) pp->DrawLine(dc, 0, y, client.right, y, rgb(200, 220, 240));
        pp->ReleaseDC(h, dc);
        return 0;
    };
    return p.CreateWindowV(d);
}

}  // namespace vm::demo
