// Creation, start-up and tear-down of the control.
#include "control/velmora30.h"

#include "interaction/hook_registry.h"
#include "interaction/menu_level.h"
#include "keyboard/key_names.h"
#include "runtime/subclass_server.h"
#include "runtime/tokens.h"
#include "presentation/text.h"
#include "presentation/theme_detect.h"

namespace vm {

namespace {

constexpr OleColor kGrayText = 0x80000011u;
constexpr OleColor kInfoBackground = 0x80000018u;

}  // namespace

// A popup-menu control shows only its menus at run time: its own window stays hidden on the form.
Velmora30::Velmora30(std::shared_ptr<ContainerSite> site)
    : host_(std::make_unique<UserControlHost>(std::move(site), /*invisibleAtRunTime=*/true)) {
    Initialize();
}

Velmora30::~Velmora30() {
    if (!terminated_) {
        try {
            Terminate();
        } catch (...) {
            // The one catch-all here: a destructor must not throw, and has nobody to report to;
            // the window and the token go below anyway.
        }
    }
    if (token_) {
        tokenTable<Velmora30>().remove(token_);
        token_ = 0;
    }
}

void Velmora30::Initialize() {
    Platform& p = platform();
    m_TwipsPerPixelX = roundToInt16(p.TwipsPerPixelX());
    m_TwipsPerPixelY = roundToInt16(p.TwipsPerPixelY());
    UseWideText() = WideTextFromVersion(p.GetVersionEx());
}

bool Velmora30::InitRuntime() {
    Platform& p = platform();
    VersionInfo v = p.GetVersionEx();
    if (v.major > 5 || (v.major == 5 && v.minor > 0)) IsXPOrLater() = true;

    EnsureKeyNames();

    // The levels fShowSubMenu builds are the interactive ones, and they, the keyboard hook and the
    // host monitor find their control through its token in this control's table.
    MenuLevel::install();
    menuOwnerResolver() = [](std::int32_t token) -> MenuOwner* { return tokenTable<Velmora30>().resolve(token); };

    if (!host_->UserMode()) return false;

    if (!token_) token_ = tokenTable<Velmora30>().add(this);
    subclassServer().SetWindowProperty(m_hWnd, kObjectPtrProperty, token_);
    HookAddControl(token_, m_hWnd);
    host_->OnMessage = [this](std::uint32_t m, std::uintptr_t, std::intptr_t, std::intptr_t&) {
        if (m == msg::WM_DESTROY) WindowDestroyed();
        return false;
    };
    userMode_ = true;
    return true;
}

void Velmora30::CreateMemDCs() {
    m_MemDCMargins = std::make_unique<cMemDC>();
    m_MemDCArrows = std::make_unique<cMemDC>();
}

void Velmora30::InitProperties() {
    m_hWnd = static_cast<std::int32_t>(host_->hWnd());
    m_hWndParent = GetHostWindow();
    m_AutoSelectTheme = VTrue;
    m_VisualStyle = 2;
    InitRuntime();

    m_MenuItemSpacing = 9;
    m_ToolTipPreTime = 1000;
    m_ToolTipPostTime = 3000;
    m_ToolTipBackColor = kInfoBackground;
    m_ToolTipForeColor = 0;
    m_ToolTipBorderColor = 0;
    m_ToolTipFont = OwnAmbientFont();  // each font property has an object of its own
    m_HighlightInfrequents = VTrue;
    m_AutoSelectTheme = VTrue;
    m_MenuShadows = VTrue;
    m_VisualStyle = 2;
    m_IconColumnWidth = 32;
    m_DefaultMenuItemFont = OwnAmbientFont();
    m_DefaultMenuItemForeColor = 0;
    m_Enabled = VTrue;
    host_->SetEnabled(true);
    m_DisabledMenuItemForeColor = kGrayText;
    // A new instance keeps XPBlue: the detected theme comes with the next read or AutoSelectTheme let.

    if (userMode_) {
        // The palette is constant data, so there are no colour tables to build.
        CreateMemDCs();
        LoadMenuBitmaps(*m_MemDCArrows, *m_MemDCMargins);
        AttachHostMessages();
    }
}

void Velmora30::Resize() { host_->SetSize(kWidthTwips, kHeightTwips); }

void Velmora30::Terminate() {
    terminated_ = true;
    host_->OnMessage = nullptr;
    // Every menu window goes before any resource it uses.
    KillAllMenus();

    m_DefaultMenuItemFont.reset();

    if (token_) HookRemoveControl(token_);

    if (m_hWnd != 0) subclassServer().RemoveWindowProperty(m_hWnd, kObjectPtrProperty);
    if (token_) {
        tokenTable<Velmora30>().remove(token_);
        token_ = 0;
    }
    userMode_ = false;

    ClearMenus();
    ForgetOpenMenus();

    ClearToolTip();

    DetachHostMessages();

    m_MemDCMargins.reset();
    m_MemDCArrows.reset();
}

Velmora30* Velmora30::FromWindow(std::int32_t hWnd) {
    if (!hWnd || !platform().IsWindow(static_cast<Handle>(hWnd))) return nullptr;
    std::int32_t token = subclassServer().GetWindowProperty(hWnd, kObjectPtrProperty);
    if (token == 0) return nullptr;
    return tokenTable<Velmora30>().resolve(token);
}

}  // namespace vm
