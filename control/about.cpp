#include "control/about.h"

#include <string>

#include "control/velmora30.h"
#include "model/version.h"

namespace vm {

namespace {
constexpr int kWidth = 300, kHeight = 132;  // pixels
constexpr OleColor kFace = 0x00FFFFFFu, kInk = 0x00000000u, kLinkInk = 0x00C05000u, kFrame = 0x00963200u;
}  // namespace

frmAbout::frmAbout() {
    ActivateOnClick = true;
    SetBackColor(kFace);
    Border.BorderColor = kFrame;
    const auto label = [](Label& l, const std::u16string& text, const Font& f, OleColor ink, int top) {
        l.SetFont(f);
        l.BackColor = kFace;
        l.ForeColor = ink;
        l.SetCaption(text);
        l.Left = 16;
        l.Top = top;
    };
    Font title(u"Tahoma", 12);
    title.bold = true;
    const std::u16string version = std::u16string(u"Version ") + kVersionText + u" (" + kLibraryBaseName + u", type library " +
                                   kTypeLibraryName + u")";
    label(lblProduct, kProductName, title, kInk, 14);
    label(lblVersion, version, Font(u"Tahoma", 8), kInk, 44);
    // A double ampersand: labels take a single one as a mnemonic.
    label(lblLink, u"https://velmora30.example/ && https://velmora30.example/support", Font(u"Tahoma", 8),
          kLinkInk, 66);
    label(lblHint, u"Click, Esc or Enter closes this box.", Font(u"Tahoma", 8), kInk, 100);
}

bool frmAbout::OnMessage(std::uint32_t m, std::uintptr_t w, std::intptr_t, std::intptr_t& result) {
    if (m == msg::WM_KEYDOWN && (w == vk::VK_ESCAPE || w == vk::VK_RETURN || w == vk::VK_SPACE)) {
        Unload();
        result = 0;
        return true;
    }
    return false;
}

std::function<void(frmAbout&)>& aboutBoxShown() {
    thread_local std::function<void(frmAbout&)> hook;
    return hook;
}

void ShowAboutBox(Handle owner) {
    Platform& p = platform();
    auto box = loadForm<frmAbout>();
    const double tx = Form::twipsPerPixelX(), ty = Form::twipsPerPixelY();
    box->SetWidth(kWidth * tx);
    box->SetHeight(kHeight * ty);
    box->Border.Width = kWidth;
    box->Border.Height = kHeight;

    Rect over{0, 0, p.ScreenWidth(), p.ScreenHeight()};
    if (owner && p.IsWindow(owner)) p.GetWindowRect(owner, over);
    const int left = over.left + (over.width() - kWidth) / 2, top = over.top + (over.height() - kHeight) / 2;
    const Handle h = box->hWnd();
    p.SetWindowPos(h, swp::HWND_TOPMOST, left, top, kWidth, kHeight, swp::SWP_SHOWWINDOW);
    p.SetForegroundWindow(h);
    p.SetFocus(h);

    const bool disabled = owner && p.IsWindow(owner) && p.IsWindowEnabled(owner);
    if (disabled) p.EnableWindow(owner, false);
    if (auto& shown = aboutBoxShown()) shown(*box);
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
