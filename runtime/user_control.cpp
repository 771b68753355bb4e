// The user-control host and the host form object.
#include "runtime/user_control.h"

#include "runtime/form.h"

namespace vm {

namespace {

// Gives a control its own window and ties that window's messages and lifetime to a C++ object. The
// constructor asks the site for a container window, creates a child of it or else a hidden popup,
// and installs a procedure that forwards messages to OnMessage while the host exists. Sizes are
// passed in twips but held by the window in whole pixels, so a size read back can differ a little
// from the one set. HostForm stands apart and answers two property reads by name.
int toPixels(double twips, double tpp) { return static_cast<int>(roundHalfEven(twips / tpp)); }

bool sameNameNoCase(const std::u16string& a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

UserControlHost::UserControlHost(std::shared_ptr<ContainerSite> site, bool invisibleAtRunTime)
    : site_(site ? std::move(site) : std::make_shared<DefaultContainerSite>()),
      self_(std::make_shared<UserControlHost*>(this)) {
    Platform& p = platform();
    Handle container = site_->ContainerWindow();
    visibleOnForm_ = !(invisibleAtRunTime && site_->UserMode());
    WindowDesc d;
    // A new instance is 510 x 495 twips, the size the control keeps.
    d.rect = Rect{0, 0, toPixels(510, Form::twipsPerPixelX()), toPixels(495, Form::twipsPerPixelY())};
    if (container && p.IsWindow(container)) {
        d.kind = WindowDesc::Kind::Child;
        d.parent = container;
        d.toolWindow = false;
        d.visible = visibleOnForm_;
    } else {
        d.kind = WindowDesc::Kind::Popup;
        d.toolWindow = true;
        d.visible = false;
    }
    // The procedure holds a weak pointer to a shared cell, so it does not keep the host alive.
    // Messages that arrive while CreateWindowV runs get 0, because OnMessage is still empty then.
    std::weak_ptr<UserControlHost*> weak = self_;
    d.proc = [weak](Handle, std::uint32_t m, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        auto p = weak.lock();
        if (!p || !*p || !(*p)->OnMessage) return 0;
        // An exception from the handler ends here instead of unwinding through the platform code
        // that called the procedure.
        try {
            std::intptr_t result = 0;
            return (*p)->OnMessage(m, w, l, result) ? result : 0;
        } catch (...) {
            return 0;
        }
    };
    hwnd_ = p.CreateWindowV(d);
    if (!hwnd_) raiseRuntimeError(7);
}

// The cell is cleared first, so messages sent while the window goes down no longer reach
// OnMessage.
UserControlHost::~UserControlHost() {
    *self_ = nullptr;
    try {
        DestroyWindow();
    } catch (...) {
    }
}

void UserControlHost::DestroyWindow() {
    // The window may already have gone with its parent, or the platform may have shut down.
    // Clearing the handle afterwards makes a second call do nothing.
    if (hwnd_ && hasPlatform() && platform().IsWindow(hwnd_)) platform().DestroyWindow(hwnd_);
    hwnd_ = 0;
}

void UserControlHost::SetEnabled(bool on) {
    enabled_ = on;
    if (hwnd_) platform().EnableWindow(hwnd_, on);
}

double UserControlHost::Width() {
    Rect r;
    if (hwnd_) platform().GetWindowRect(hwnd_, r);
    return double(r.width()) * Form::twipsPerPixelX();
}

double UserControlHost::Height() {
    Rect r;
    if (hwnd_) platform().GetWindowRect(hwnd_, r);
    return double(r.height()) * Form::twipsPerPixelY();
}

void UserControlHost::SetSize(double widthTwips, double heightTwips) {
    if (!hwnd_) return;
    platform().SetWindowPos(hwnd_, 0, 0, 0, std::max(toPixels(widthTwips, Form::twipsPerPixelX()), 0),
                            std::max(toPixels(heightTwips, Form::twipsPerPixelY()), 0),
                            swp::SWP_NOMOVE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
}

// The other dimension is read back from the window, so it keeps its pixel count.
void UserControlHost::SetWidth(double twips) { SetSize(twips, Height()); }
void UserControlHost::SetHeight(double twips) { SetSize(Width(), twips); }

Variant HostForm::invoke(const std::u16string& member, InvokeKind kind, std::vector<Variant>& args) {
    const bool get = kind == InvokeKind::PropertyGet || (kind == InvokeKind::Method && args.empty());
    if (get && sameNameNoCase(member, u"hwnd")) return Variant::long_(static_cast<std::int32_t>(hwnd));
    if (get && sameNameNoCase(member, u"mdichild")) return Variant::boolean(mdiChild);
    raiseNotSupported();
}

}  // namespace vm
