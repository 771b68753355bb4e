// Forms: window, back buffer, picture, drawing, mouse events, the loaded-forms set.
#include "runtime/form.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/automation.h"

namespace vm {

namespace {

// Each form marks its window, so that a form left over from a replaced desktop is not mistaken for
// the owner of a new window that got the same handle.
const std::u16string kMarkProp = u"vm.Form.Mark";
std::int32_t nextMark() {
    thread_local std::int32_t next = 1;
    std::int32_t m = next++;
    if (next <= 0) next = 1;
    return m;
}

struct LoadedForms {
    std::vector<std::shared_ptr<Form>> forms;
    // At thread end the platform may be gone already: the forms let go of their windows unseen.
    ~LoadedForms() {
        for (auto& f : forms) f->abandon();
    }
};

LoadedForms& registry() {
    thread_local LoadedForms r;
    return r;
}

std::int16_t loWord(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
std::int16_t hiWord(std::intptr_t l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

int shiftState(std::uintptr_t w) {
    int s = 0;
    if (w & mk::MK_SHIFT) s |= mouse::Shift;
    if (w & mk::MK_CONTROL) s |= mouse::Ctrl;
    if (platform().GetAsyncKeyState(vk::VK_MENU) & 0x8000) s |= mouse::Alt;
    return s;
}

int buttonMask(std::uintptr_t w) {
    int b = 0;
    if (w & mk::MK_LBUTTON) b |= mouse::Left;
    if (w & mk::MK_RBUTTON) b |= mouse::Right;
    if (w & mk::MK_MBUTTON) b |= mouse::Middle;
    return b;
}

int toPixels(double twips, double tpp) { return static_cast<int>(roundHalfEven(twips / tpp)); }

void outline(Handle dc, int x1, int y1, int x2, int y2, Color c) {
    Platform& p = platform();
    int l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    p.FillSolidRect(dc, Rect{l, t, r + 1, t + 1}, c);
    p.FillSolidRect(dc, Rect{l, b, r + 1, b + 1}, c);
    p.FillSolidRect(dc, Rect{l, t, l + 1, b + 1}, c);
    p.FillSolidRect(dc, Rect{r, t, r + 1, b + 1}, c);
}

}  // namespace

// ---------------------------------------------------------------- life

Form::Form() = default;

Form::~Form() {
    dying_ = true;
    for (FormTimer* t : timers_) t->owner_ = nullptr;
    for (Label* l : labels_) l->owner_ = nullptr;
    for (Shape* s : shapes_) s->owner_ = nullptr;
    // Only reachable while loaded when the registry itself goes (thread end) or the platform was
    // replaced; touch the platform only if it is still there.
    if (hwnd_ && hasPlatform()) {
        try {
            Handle h = hwnd_;
            releaseResources();
            hwnd_ = 0;
            platform().DestroyWindow(h);
        } catch (...) {
        }
    }
}

void Form::Load() {
    if (hwnd_ || unloaded_) return;
    std::shared_ptr<Form> self = weak_from_this().lock();
    if (!self) throw std::logic_error("a form must be owned by std::shared_ptr before it is loaded");
    Platform& p = platform();

    WindowDesc d;
    d.kind = WindowDesc::Kind::Popup;
    d.toolWindow = true;
    d.visible = false;
    d.rect = initialRect_;
    std::weak_ptr<Form> weak = self;
    d.proc = [weak](Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
        std::shared_ptr<Form> f = weak.lock();  // keeps the form alive while it handles the message
        if (!f || f->dying_) return 0;
        try {
            return f->windowProc(h, m, w, l);
        } catch (...) {
            return 0;  // handlers trap their own errors; nothing may unwind through the dispatch
        }
    };
    Handle h = p.CreateWindowV(d);
    if (!h) raiseRuntimeError(7);
    hwnd_ = h;
    mark_ = nextMark();
    p.SetProp(h, kMarkProp, mark_);
    registry().forms.push_back(self);

    Rect rc;
    p.GetClientRect(h, rc);
    bufferSize_ = Size{std::max(rc.width(), 1), std::max(rc.height(), 1)};
    buffer_ = Surface::ofScreenFormat(bufferSize_.cx, bufferSize_.cy);
    p.SetBkModeTransparent(buffer_.dc());
    p.SetTextColor(buffer_.dc(), resolveOleColor(foreColor_));
    applyFont();
    fillRect(0, 0, bufferSize_.cx, bufferSize_.cy, resolveOleColor(backColor_));

    for (FormTimer* t : timers_) t->sync(false);
    for (Label* l : labels_) l->fit();
    OnLoad();
}

void Form::ensureLoaded() {
    if (!hwnd_ && !unloaded_ && !dying_ && !weak_from_this().expired()) Load();
}

void Form::releaseResources() {
    Platform& p = platform();
    for (FormTimer* t : timers_) t->stopPlatformTimer();
    if (hwnd_ && p.GetCapture() == hwnd_) p.ReleaseCapture();
    fontSelection_.reset();
    hfont_.reset();
    buffer_.reset();
    dropPicture();
    for (Label* l : labels_) l->releaseFont();
    buttonsDown_ = 0;
    clickArmed_ = false;
}

void Form::finishUnload() {
    unloaded_ = true;
    auto& forms = registry().forms;
    // Erasing may drop the last reference: the caller holds its own.
    forms.erase(std::remove_if(forms.begin(), forms.end(), [this](const auto& f) { return f.get() == this; }),
                forms.end());
}

void Form::Unload() {
    if (!hwnd_ || unloading_) return;
    std::shared_ptr<Form> keep = weak_from_this().lock();
    unloading_ = true;
    try {
        OnUnload();
    } catch (...) {
        // An unload handler's failure does not keep the window.
    }
    if (hwnd_) {  // OnUnload may have destroyed the window itself
        Handle h = hwnd_;
        releaseResources();
        hwnd_ = 0;
        platform().DestroyWindow(h);
    }
    finishUnload();
    unloading_ = false;
}

// ---------------------------------------------------------------- window procedure

std::intptr_t Form::windowProc(Handle h, std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    if (!hwnd_ || h != hwnd_) return 0;  // being created, or already unloaded
    std::intptr_t result = 0;
    if (OnMessage(m, w, l, result)) return result;
    if (!hwnd_) return result;  // OnMessage unloaded the form
    switch (m) {
        case msg::WM_PAINT:
            paintWindow();
            return 0;
        case msg::WM_ERASEBKGND:
            return 1;  // the paint covers the whole client area
        case msg::WM_MOUSEACTIVATE:
            return ActivateOnClick ? 0 : 3;  // MA_NOACTIVATE
        case msg::WM_TIMER:
            for (FormTimer* t : std::vector<FormTimer*>(timers_)) {
                if (t->id_ == w && std::find(timers_.begin(), timers_.end(), t) != timers_.end()) {
                    t->tick();
                    break;
                }
            }
            return 0;
        case msg::WM_MOUSEMOVE:
        case msg::WM_LBUTTONDOWN:
        case msg::WM_LBUTTONUP:
        case msg::WM_RBUTTONDOWN:
        case msg::WM_RBUTTONUP:
        case msg::WM_MBUTTONDOWN:
        case msg::WM_MBUTTONUP:
            handleMouse(m, w, l);
            return 0;
        case msg::WM_CAPTURECHANGED:
            // Someone else took the mouse: the press on this form is over without a click.
            if (!releasingCapture_ && static_cast<Handle>(l) != hwnd_) {
                buttonsDown_ = 0;
                clickArmed_ = false;
            }
            return 0;
        case msg::WM_DESTROY:
            // Destroyed from outside (DestroyWindow on hWnd): the form unloads with it.
            if (!unloading_) {
                unloading_ = true;
                try {
                    OnUnload();
                } catch (...) {
                }
                releaseResources();
                hwnd_ = 0;
                finishUnload();
                unloading_ = false;
            }
            return 0;
        default:
            return 0;
    }
}

void Form::handleMouse(std::uint32_t m, std::uintptr_t w, std::intptr_t l) {
    Platform& p = platform();
    const float x = loWord(l), y = hiWord(l);
    const int shift = shiftState(w);
    int button = 0;
    bool down = false;
    switch (m) {
        case msg::WM_MOUSEMOVE:
            MouseMove(buttonMask(w), shift, x, y);
            return;
        case msg::WM_LBUTTONDOWN: button = mouse::Left; down = true; break;
        case msg::WM_RBUTTONDOWN: button = mouse::Right; down = true; break;
        case msg::WM_MBUTTONDOWN: button = mouse::Middle; down = true; break;
        case msg::WM_LBUTTONUP: button = mouse::Left; break;
        case msg::WM_RBUTTONUP: button = mouse::Right; break;
        case msg::WM_MBUTTONUP: button = mouse::Middle; break;
        default: return;
    }
    if (down) {
        if (buttonsDown_ == 0) {
            clickArmed_ = true;
            // Keep the moves and the release coming while a button is held, also outside the form.
            if (p.GetCapture() != hwnd_) p.SetCapture(hwnd_);
        }
        buttonsDown_ |= button;
        MouseDown(button, shift, x, y);
        return;
    }
    const bool pressedHere = (buttonsDown_ & button) != 0;
    buttonsDown_ &= ~button;
    MouseUp(button, shift, x, y);
    if (!hwnd_) return;  // the handler unloaded the form: no click
    if (buttonsDown_ != 0) return;
    Rect rc;
    p.GetClientRect(hwnd_, rc);
    const bool click = clickArmed_ && pressedHere && rc.contains(vm::Point{int(x), int(y)});
    clickArmed_ = false;
    if (p.GetCapture() == hwnd_) {
        releasingCapture_ = true;
        p.ReleaseCapture();
        releasingCapture_ = false;
    }
    if (click && hwnd_) Click();
}

void Form::paintWindow() {
    if (!ensureBuffer()) return;
    Platform& p = platform();
    const WindowDC window(hwnd_);
    const Handle dc = window.get();
    if (!dc) return;
    const Handle memDC = buffer_.dc();
    if (!hasOverlay()) {
        // Only what the paint is for: a moved highlight needs two bands, not the whole buffer.
        Rect u{0, 0, bufferSize_.cx, bufferSize_.cy};
        Rect pending;
        if (p.GetUpdateRect(hwnd_, pending))
            u = Rect{std::max(pending.left, 0), std::max(pending.top, 0), std::min(pending.right, u.right),
                     std::min(pending.bottom, u.bottom)};
        if (u.right > u.left && u.bottom > u.top)
            p.BitBlt(dc, u.left, u.top, u.width(), u.height(), memDC, u.left, u.top, rop::SRCCOPY);
    } else if (const Surface scratch = Surface::ofScreenFormat(bufferSize_.cx, bufferSize_.cy); scratch.dc()) {
        // The labels and shapes go over a copy, so the drawing itself never holds them.
        const Handle sdc = scratch.dc();
        p.BitBlt(sdc, 0, 0, bufferSize_.cx, bufferSize_.cy, memDC, 0, 0, rop::SRCCOPY);
        for (Shape* s : shapes_) s->draw(sdc);
        for (Label* lb : labels_) lb->draw(sdc);
        p.BitBlt(dc, 0, 0, bufferSize_.cx, bufferSize_.cy, sdc, 0, 0, rop::SRCCOPY);
    }
    Paint();
}

bool Form::hasOverlay() const {
    for (Shape* s : shapes_)
        if (s->Visible) return true;
    for (Label* lb : labels_)
        if (lb->Visible) return true;
    return false;
}

void Form::presentNow(const vm::Rect& r) {
    if (!hwnd_ || !buffer_.dc()) return;
    const Rect in{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, bufferSize_.cx),
                  std::min(r.bottom, bufferSize_.cy)};
    if (in.right <= in.left || in.bottom <= in.top) return;
    // Labels and shapes go over a copy of the drawing, which only the paint makes.
    if (hasOverlay()) {
        invalidate(in);
        return;
    }
    const WindowDC dc(hwnd_);
    if (!dc) {
        invalidate(in);
        return;
    }
    platform().BitBlt(dc.get(), in.left, in.top, in.width(), in.height(), buffer_.dc(), in.left, in.top, rop::SRCCOPY);
}

void Form::invalidate() {
    if (hwnd_) platform().InvalidateRect(hwnd_);
}

void Form::invalidate(const vm::Rect& r) {
    if (hwnd_) platform().InvalidateRect(hwnd_, r);
}

void Form::Refresh() {
    if (!hwnd_) return;
    platform().InvalidateRect(hwnd_);
    platform().UpdateWindow(hwnd_);
}

void Form::Refresh(const vm::Rect& r) {
    if (!hwnd_) return;
    platform().InvalidateRect(hwnd_, r);
    platform().UpdateWindow(hwnd_);
}

// ---------------------------------------------------------------- back buffer

bool Form::ensureBuffer() {
    ensureLoaded();
    if (!hwnd_ || !buffer_.dc()) return false;
    Platform& p = platform();
    Rect rc;
    p.GetClientRect(hwnd_, rc);
    Size want{std::max(rc.width(), 1), std::max(rc.height(), 1)};
    if (want == bufferSize_) return true;
    detachPicture();  // the picture keeps its own size; the image's rows do not
    Surface next = Surface::ofScreenFormat(want.cx, want.cy);
    if (const Handle dc = next.dc()) {
        p.FillSolidRect(dc, Rect{0, 0, want.cx, want.cy}, resolveOleColor(backColor_));
        if (Handle pdc = pictureDC()) p.BitBlt(dc, 0, 0, pictureSize_.cx, pictureSize_.cy, pdc, 0, 0, rop::SRCCOPY);
        p.BitBlt(dc, 0, 0, std::min(want.cx, bufferSize_.cx), std::min(want.cy, bufferSize_.cy), buffer_.dc(), 0, 0,
                 rop::SRCCOPY);
    }
    // The back buffer keeps its DC (its font, colours and mode); only the bitmap changes.
    buffer_.replaceBitmap(next.takeBitmap());
    bufferSize_ = want;
    return true;
}

Handle Form::hWnd() {
    ensureLoaded();
    return hwnd_;
}

Handle Form::hDC() {
    return ensureBuffer() ? buffer_.dc() : 0;
}

void Form::fillRect(int l, int t, int r, int b, Color c) {
    if (buffer_.dc()) platform().FillSolidRect(buffer_.dc(), Rect{l, t, r, b}, c);
}

void Form::Cls() {
    if (!ensureBuffer()) return;
    if (pictureInImage_) {
        restoreKeptRows(Rect{0, 0, bufferSize_.cx, bufferSize_.cy});
    } else {
        fillRect(0, 0, bufferSize_.cx, bufferSize_.cy, resolveOleColor(backColor_));
        if (Handle pdc = pictureDC())
            platform().BitBlt(buffer_.dc(), 0, 0, pictureSize_.cx, pictureSize_.cy, pdc, 0, 0, rop::SRCCOPY);
    }
    invalidate();
}

void Form::RestorePicture(const vm::Rect& r) {
    if (!ensureBuffer()) return;
    const Rect in{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, bufferSize_.cx),
                  std::min(r.bottom, bufferSize_.cy)};
    if (in.right <= in.left || in.bottom <= in.top) return;
    if (pictureInImage_) {
        restoreKeptRows(in);
        presentNow(in);
        return;
    }
    // The back colour only shows where the picture does not reach.
    const bool covered = picture_ && in.right <= pictureSize_.cx && in.bottom <= pictureSize_.cy;
    if (!covered) fillRect(in.left, in.top, in.right, in.bottom, resolveOleColor(backColor_));
    if (Handle pdc = pictureDC()) {
        const int w = std::min(in.right, pictureSize_.cx) - in.left, h = std::min(in.bottom, pictureSize_.cy) - in.top;
        if (w > 0 && h > 0) platform().BitBlt(buffer_.dc(), in.left, in.top, w, h, pdc, in.left, in.top, rop::SRCCOPY);
    }
    presentNow(in);
}

void Form::ScrollImage(const vm::Rect& r, int dy) {
    if (!ensureBuffer() || dy == 0) return;
    Platform& p = platform();
    if (keptCount_ > 0) detachPicture();
    p.UpdateWindow(hwnd_);
    p.ScrollDC(buffer_.dc(), 0, dy, r, r);
    p.ScrollWindowEx(hwnd_, 0, dy, r, r);
}

void Form::SetPictureFromImage() {
    if (!ensureBuffer()) return;
    dropPicture();
    pictureInImage_ = true;
    pictureSize_ = bufferSize_;
    keptRow_.assign(static_cast<std::size_t>(bufferSize_.cy), -1);
}

void Form::KeepPictureUnder(const vm::Rect& r) {
    if (!pictureInImage_ || !buffer_.dc()) return;
    const int top = std::max(r.top, 0), bottom = std::min(r.bottom, static_cast<int>(keptRow_.size()));
    if (std::min(r.right, bufferSize_.cx) <= std::max(r.left, 0)) return;
    // Whole rows: bands are as wide as the form, and a row is set aside at most once.
    for (int y = top; y < bottom;) {
        if (keptRow_[y] >= 0) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < bottom && keptRow_[end] < 0) ++end;
        const int n = end - y;
        if (!growStore(storeUsed_ + n)) {
            detachPicture();  // more rows than the image has: a copy of the whole picture is cheaper
            return;
        }
        platform().BitBlt(store_.dc(), 0, storeUsed_, bufferSize_.cx, n, buffer_.dc(), 0, y, rop::SRCCOPY);
        for (int i = 0; i < n; ++i) keptRow_[y + i] = storeUsed_ + i;
        storeUsed_ += n;
        keptCount_ += n;
        y = end;
    }
}

void Form::restoreKeptRows(const vm::Rect& in) {
    const bool wholeRows = in.left <= 0 && in.right >= bufferSize_.cx;
    const int bottom = std::min(in.bottom, bufferSize_.cy);
    for (int y = std::max(in.top, 0); y < bottom;) {
        const int s = keptRow_[y];
        if (s < 0) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < bottom && keptRow_[end] == s + (end - y)) ++end;
        platform().BitBlt(buffer_.dc(), in.left, y, in.width(), end - y, store_.dc(), in.left, s, rop::SRCCOPY);
        if (wholeRows) {
            for (int i = y; i < end; ++i) keptRow_[i] = -1;
            keptCount_ -= end - y;
        }
        y = end;
    }
    if (keptCount_ == 0) storeUsed_ = 0;  // the store's rows are free again
}

bool Form::growStore(int rows) {
    if (rows <= storeRows_) return true;
    if (rows > bufferSize_.cy) return false;
    const int want = std::max(rows, std::min(storeRows_ * 2, bufferSize_.cy));
    Surface next = Surface::ofScreenFormat(bufferSize_.cx, want);
    if (!next.dc()) return false;
    if (!store_.dc()) {
        store_ = std::move(next);
    } else {
        if (storeUsed_ > 0)
            platform().BitBlt(next.dc(), 0, 0, bufferSize_.cx, storeUsed_, store_.dc(), 0, 0, rop::SRCCOPY);
        store_.replaceBitmap(next.takeBitmap());
    }
    storeRows_ = want;
    return true;
}

void Form::detachPicture() {
    if (!pictureInImage_) return;
    const Size size = pictureSize_;
    Surface copy = Surface::ofScreenFormat(size.cx, size.cy);
    if (const Handle dc = copy.dc()) {
        Platform& p = platform();
        p.BitBlt(dc, 0, 0, size.cx, size.cy, buffer_.dc(), 0, 0, rop::SRCCOPY);
        for (int y = 0; y < size.cy && y < static_cast<int>(keptRow_.size()); ++y)
            if (keptRow_[y] >= 0) p.BitBlt(dc, 0, y, size.cx, 1, store_.dc(), 0, keptRow_[y], rop::SRCCOPY);
    }
    dropPicture();
    // The copy's DC goes now; the picture makes its own when it is first drawn from.
    picture_ = Surface::adopting(copy.takeBitmap());
    pictureSize_ = size;
}

void Form::dropStore() {
    store_.reset();
    storeRows_ = storeUsed_ = keptCount_ = 0;
    keptRow_.clear();
    pictureInImage_ = false;
}

std::size_t Form::imageBytes() const {
    // Bitmaps of the screen's format: four bytes a pixel on a true-colour desktop.
    auto area = [](int w, int h) { return static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)); };
    std::size_t px = buffer_.dc() ? area(bufferSize_.cx, bufferSize_.cy) : 0;
    if (picture_) px += area(pictureSize_.cx, pictureSize_.cy);
    px += area(bufferSize_.cx, storeRows_);
    return px * 4;
}

void Form::ClearPicture() { dropPicture(); }

Handle Form::pictureDC() {
    return picture_.openDC();
}

void Form::dropPicture() {
    picture_.reset();
    pictureSize_ = Size{};
    dropStore();
}

void Form::Box(int x1, int y1, int x2, int y2, OleColor c) {
    if (!ensureBuffer()) return;
    KeepPictureUnder(Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
    outline(buffer_.dc(), x1, y1, x2, y2, resolveOleColor(c));
    invalidate();
}

void Form::FilledBox(int x1, int y1, int x2, int y2, OleColor c) {
    if (!ensureBuffer()) return;
    KeepPictureUnder(Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
    fillRect(std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1, resolveOleColor(c));
    invalidate();
}

void Form::Line(int x1, int y1, int x2, int y2, OleColor c) {
    if (!ensureBuffer()) return;
    KeepPictureUnder(Rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
    platform().DrawLine(buffer_.dc(), x1, y1, x2, y2, resolveOleColor(c));
    invalidate();
}

void Form::PSet(int x, int y, OleColor c) {
    if (!ensureBuffer()) return;
    KeepPictureUnder(Rect{x, y, x + 1, y + 1});
    platform().SetPixelV(buffer_.dc(), x, y, resolveOleColor(c));
    invalidate();
}

OleColor Form::Point(int x, int y) {
    if (!ensureBuffer()) return CLR_INVALID;
    return platform().GetPixel(buffer_.dc(), x, y);
}

double Form::TextWidth(const std::u16string& s) {
    if (!ensureBuffer() || s.empty()) return 0;
    Size sz;
    platform().GetTextExtentPoint32W(buffer_.dc(), s, sz);
    return sz.cx;
}

double Form::TextHeight(const std::u16string& s) {
    if (!ensureBuffer()) return 0;
    Size sz;
    platform().GetTextExtentPoint32W(buffer_.dc(), s.empty() ? std::u16string_view(u" ") : std::u16string_view(s), sz);
    return sz.cy;
}

// ---------------------------------------------------------------- colours and font

void Form::SetBackColor(OleColor c) {
    backColor_ = c;
    Cls();
}

void Form::SetForeColor(OleColor c) {
    foreColor_ = c;
    if (buffer_.dc()) platform().SetTextColor(buffer_.dc(), resolveOleColor(c));
}

void Form::applyFont() {
    if (!buffer_.dc()) return;
    DrawingObject nf(platform().CreateFont(platformFontDesc(font_)));
    if (!nf) return;
    fontSelection_.select(buffer_.dc(), nf.get());  // in before the old font goes
    hfont_ = std::move(nf);
}

void Form::SetFont(const Font& f) {
    font_ = f;
    ensureLoaded();
    applyFont();
}
void Form::SetFontName(const std::u16string& name) {
    font_.name = name;
    font_.charset = DEFAULT_CHARSET;  // the face decides
    ensureLoaded();
    applyFont();
}
void Form::SetFontSize(double points) {
    font_.size = points;
    ensureLoaded();
    applyFont();
}
void Form::SetFontBold(bool b) {
    font_.bold = b;
    ensureLoaded();
    applyFont();
}
void Form::SetFontItalic(bool b) {
    font_.italic = b;
    ensureLoaded();
    applyFont();
}
void Form::SetFontUnderline(bool b) {
    font_.underline = b;
    ensureLoaded();
    applyFont();
}
void Form::SetFontStrikethrough(bool b) {
    font_.strikethrough = b;
    ensureLoaded();
    applyFont();
}

// ---------------------------------------------------------------- position and size

double Form::twipsPerPixelX() { return platform().TwipsPerPixelX(); }
double Form::twipsPerPixelY() { return platform().TwipsPerPixelY(); }

double Form::Left() {
    Rect r;
    if (hWnd()) platform().GetWindowRect(hwnd_, r);
    return double(r.left) * twipsPerPixelX();
}
double Form::Top() {
    Rect r;
    if (hWnd()) platform().GetWindowRect(hwnd_, r);
    return double(r.top) * twipsPerPixelY();
}
double Form::Width() {
    Rect r;
    if (hWnd()) platform().GetWindowRect(hwnd_, r);
    return double(r.width()) * twipsPerPixelX();
}
double Form::Height() {
    Rect r;
    if (hWnd()) platform().GetWindowRect(hwnd_, r);
    return double(r.height()) * twipsPerPixelY();
}

void Form::Move(double left, double top, double width, double height) {
    if (!hWnd()) return;
    platform().SetWindowPos(hwnd_, 0, toPixels(left, twipsPerPixelX()), toPixels(top, twipsPerPixelY()),
                            toPixels(width, twipsPerPixelX()), toPixels(height, twipsPerPixelY()),
                            swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
    ensureBuffer();
}

void Form::SetLeft(double twips) {
    if (!hWnd()) return;
    Rect r;
    platform().GetWindowRect(hwnd_, r);
    platform().SetWindowPos(hwnd_, 0, toPixels(twips, twipsPerPixelX()), r.top, 0, 0,
                            swp::SWP_NOSIZE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
}
void Form::SetTop(double twips) {
    if (!hWnd()) return;
    Rect r;
    platform().GetWindowRect(hwnd_, r);
    platform().SetWindowPos(hwnd_, 0, r.left, toPixels(twips, twipsPerPixelY()), 0, 0,
                            swp::SWP_NOSIZE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
}
void Form::SetWidth(double twips) {
    if (!hWnd()) return;
    Rect r;
    platform().GetWindowRect(hwnd_, r);
    platform().SetWindowPos(hwnd_, 0, 0, 0, std::max(toPixels(twips, twipsPerPixelX()), 0), r.height(),
                            swp::SWP_NOMOVE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
    ensureBuffer();
}
void Form::SetHeight(double twips) {
    if (!hWnd()) return;
    Rect r;
    platform().GetWindowRect(hwnd_, r);
    platform().SetWindowPos(hwnd_, 0, 0, 0, r.width(), std::max(toPixels(twips, twipsPerPixelY()), 0),
                            swp::SWP_NOMOVE | swp::SWP_NOZORDER | swp::SWP_NOACTIVATE);
    ensureBuffer();
}

int Form::ScaleWidth() {
    Rect r;
    if (hWnd()) platform().GetClientRect(hwnd_, r);
    return r.width();
}
int Form::ScaleHeight() {
    Rect r;
    if (hWnd()) platform().GetClientRect(hwnd_, r);
    return r.height();
}

void Form::Show() {
    if (hWnd()) platform().ShowWindow(hwnd_, sw::SW_SHOW);
}
void Form::Hide() {
    if (hwnd_) platform().ShowWindow(hwnd_, sw::SW_HIDE);
}
bool Form::Visible() { return hwnd_ && platform().IsWindowVisible(hwnd_); }

std::uintptr_t Form::allocTimerId() { return nextTimerId_++; }

// ---------------------------------------------------------------- loaded forms

bool Form::ownsWindow() {
    return hwnd_ && platform().IsWindow(hwnd_) && platform().GetProp(hwnd_, kMarkProp) == mark_;
}

namespace {
// Drops forms whose window went away unseen; they are abandoned without platform calls.
void pruneStaleForms() {
    auto& forms = registry().forms;
    std::vector<std::shared_ptr<Form>> stale;
    for (const auto& f : forms)
        if (!f->isLoaded() || !f->ownsWindow()) stale.push_back(f);
    if (stale.empty()) return;
    for (const auto& f : stale) {
        forms.erase(std::find(forms.begin(), forms.end(), f));
        if (f->isLoaded()) f->abandon();
    }
}
}  // namespace

FormList loadedForms() {
    pruneStaleForms();
    return FormList(registry().forms);
}

std::shared_ptr<Form> findLoadedForm(Handle hwnd) {
    if (!hwnd) return nullptr;
    pruneStaleForms();
    for (const auto& f : registry().forms)
        if (f->hWnd() == hwnd) return f;
    return nullptr;
}

void Form::abandon() {
    for (FormTimer* t : timers_) t->running_ = false;
    for (Label* l : labels_) l->hfont_.forget();
    hwnd_ = 0;
    fontSelection_.forget();
    hfont_.forget();
    buffer_.forget();
    picture_.forget();
    store_.forget();
    pictureInImage_ = false;
    unloaded_ = true;
}

void forgetLoadedForms() {
    auto forms = std::move(registry().forms);
    registry().forms.clear();
    for (auto& f : forms) f->abandon();
}

void DoEvents() { platform().ProcessPendingMessages(); }

}  // namespace vm
