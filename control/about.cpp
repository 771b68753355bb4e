/*
 * Builds and shows the About box as a modal window over its owner. The constructor fills the
 * labels, fitAboutBox stacks them by their measured size and sizes the form, and ShowAboutBox
 * centres it, disables the owner and pumps messages until the box is unloaded or the owner is
 * gone. The pixel size travels from fitAboutBox to ShowAboutBox in Border.Width and Border.Height,
 * so the fit has to come first.
 */
#include "control/about.h"

#include <algorithm>
#include <string>

#include "control/velmora30.h"
#include "model/version.h"

namespace vm {

namespace {
constexpr int kMargin = 16, kGap = 6;  // pixels
constexpr OleColor kFace = 0x00FFFFFFu, kInk = 0x00000000u, kDocsInk = 0x00C05000u, kFrame = 0x00963200u;
}  // namespace

frmAbout::frmAbout() {
    ActivateOnClick = true;
    SetBackColor(kFace);
    Border.BorderColor = kFrame;
    // The tops passed in are provisional: fitAboutBox replaces them, keeping only the order and
    // the left margin.
    const auto label = [](Label& l, const std::u16string& text, const Font& f, OleColor ink, int top) {
        l.SetFont(f);
        l.BackColor = kFace;
        l.ForeColor = ink;
        l.SetCaption(text);
        l.Left = kMargin;
        l.Top = top;
    };
    Font title(u"Tahoma", 12);
    title.bold = true;
    const std::u16string version = std::u16string(u"Version ") + kVersionText + u" (" + kLibraryBaseName + u", type library " +
                                   kTypeLibraryName + u")";
    label(lblProduct, kProductName, title, kInk, 14);
    label(lblVersion, version, Font(u"Tahoma", 8), kInk, 44);
    // The project has no public web site: the box names the documentation that ships with it.
    label(lblDocs, u"Guide and reference: docs\\guide.html in the package", Font(u"Tahoma", 8), kDocsInk, 66);
    label(lblHint, u"Click, Esc or Enter closes this box.", Font(u"Tahoma", 8), kInk, 100);
}

void fitAboutBox(frmAbout& box) {
    // The labels size themselves to their text in the screen's fonts (larger at 144 DPI than at
    // 96): stack them and make the box as wide as the widest, so no text is clipped.
    int y = 12, right = 0;
    // With label heights of 20, 14, 14 and 14 the tops are 12, 38, 58 and 90, and the box is 116
    // pixels high.
    for (Label* l : {&box.lblProduct, &box.lblVersion, &box.lblDocs, &box.lblHint}) {
        if (l == &box.lblHint) y += 2 * kGap;  // the hint apart from the facts
        l->Top = y;
        y += l->Height() + kGap;
        right = std::max(right, l->Left + l->Width());
    }
    const int width = right + kMargin, height = y + kGap;
    const double tx = Form::twipsPerPixelX(), ty = Form::twipsPerPixelY();
    // The form is sized in twips but its border in pixels: at 15 twips per pixel a width of 332 is
    // set as 4980.
    box.SetWidth(width * tx);
    box.SetHeight(height * ty);
    box.Border.Width = width;
    box.Border.Height = height;
}

bool frmAbout::OnMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t, std::intptr_t& result) {
    // Unloading here is what ends the wait in ShowAboutBox.
    if (m == msg::WM_KEYDOWN && (w == vk::VK_ESCAPE || w == vk::VK_RETURN || w == vk::VK_SPACE)) {
        Unload();
        result = 0;
        return true;
    }
    return false;
}

// One hook per thread, empty until assigned through the returned reference. It runs with the box
// visible and the owner disabled, before the wait starts, so a hook that unloads the box ends the
// wait at once.
std::function<void(frmAbout&)>& aboutBoxShown() {
    thread_local std::function<void(frmAbout&)> hook;
    return hook;
}

void ShowAboutBox(Handle owner) {
    Platform& p = platform();
    auto box = loadForm<frmAbout>();
    fitAboutBox(*box);
    const int width = box->Border.Width, height = box->Border.Height;

    // Without a usable owner the box is centred on the screen. Over an owner spanning 100 to 900,
    // a box 332 wide starts at 100 + (800 - 332) / 2 = 334.
    Rect over{0, 0, p.ScreenWidth(), p.ScreenHeight()};
    if (owner && p.IsWindow(owner)) p.GetWindowRect(owner, over);
    const int left = over.left + (over.width() - width) / 2, top = over.top + (over.height() - height) / 2;
    const Handle h = box->hWnd();
    p.SetWindowPos(h, swp::HWND_TOPMOST, left, top, width, height, swp::SWP_SHOWWINDOW);
    p.SetForegroundWindow(h);
    p.SetFocus(h);

    // Remembers whether this call disabled the owner, so that one already disabled by something
    // else is not enabled on the way out.
    const bool disabled = owner && p.IsWindow(owner) && p.IsWindowEnabled(owner);
    if (disabled) p.EnableWindow(owner, false);
    if (auto& shown = aboutBoxShown()) shown(*box);
    // The owner may be destroyed while messages are pumped; without the second test the box would
    // go on waiting with no owner. For the same reason the owner is checked again before it is
    // enabled.
    const auto done = [&] { return !box->isLoaded() || (owner && !p.IsWindow(owner)); };
    while (!done()) p.PumpUntil(done, 1000);
    box->Unload();
    if (disabled && p.IsWindow(owner)) {
        p.EnableWindow(owner, true);
        p.SetForegroundWindow(owner);
        p.SetFocus(owner);
    }
}

void Velmora30::About() { ShowAboutBox(static_cast<Handle>(m_hWndParent)); }

}  // namespace vm
