// The parts a form owns: timer objects, labels and shapes.
#include <algorithm>

#include "runtime/form.h"

namespace vm {

// ---------------------------------------------------------------- FormTimer

FormTimer::FormTimer(Form& owner, std::function<void()> onTimer)
    : OnTimer(std::move(onTimer)), owner_(&owner), id_(owner.allocTimerId()) {
    // The form holds only this raw pointer, so the destructor must take it out of the list again.
    owner.timers_.push_back(this);
}

FormTimer::~FormTimer() {
    if (!owner_) return;
    try {
        // An exception escaping a destructor would end the program, so a platform failure is
        // swallowed and the timer still leaves the form's list.
        stopPlatformTimer();
    } catch (...) {
    }
    auto& list = owner_->timers_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void FormTimer::SetInterval(std::uint32_t ms) {
    interval_ = ms;
    sync(true);
}

void FormTimer::SetEnabled(bool on) {
    // Setting the current value again does not restart the count, whereas SetInterval restarts it
    // even with an unchanged interval.
    if (on == enabled_) return;
    enabled_ = on;
    sync(true);
}

// Brings the platform timer in line with the fields. With restart false, a timer already running
// keeps its count.
void FormTimer::sync(bool restart) {
    const bool want = owner_ && enabled_ && interval_ > 0 && owner_->isLoaded();
    if (!want) {
        stopPlatformTimer();
        return;
    }
    if (running_ && !restart) return;
    Platform& p = platform();
    // Kill first: the count starts again from now whatever the platform does with a reused id.
    if (running_) p.KillTimer(owner_->hwnd_, id_);
    // If SetTimer returns 0, running_ stays false while Enabled still reads true; the next sync
    // tries again.
    running_ = p.SetTimer(owner_->hwnd_, id_, interval_) != 0;
}

void FormTimer::stopPlatformTimer() {
    if (!running_) return;
    // Cleared before the platform call, so tick() ignores the timer even if KillTimer throws.
    running_ = false;
    if (owner_ && owner_->hwnd_) platform().KillTimer(owner_->hwnd_, id_);
}

void FormTimer::tick() {
    // KillTimer does not remove a WM_TIMER already queued, so a late one can arrive after the stop
    // and is dropped here.
    if (!running_) return;
    if (OnTimer) OnTimer();
}

// ---------------------------------------------------------------- Label

Label::Label(Form& owner) : owner_(&owner) { owner.labels_.push_back(this); }

Label::~Label() {
    if (!owner_) return;
    try {
        releaseFont();
    } catch (...) {
    }
    auto& list = owner_->labels_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Labels are painted over the window, not into the back buffer, so a repaint is enough to
    // erase this one.
    owner_->invalidate();
}

void Label::releaseFont() { hfont_.reset(); }

Handle Label::fontHandle() {
    // Created on first use and kept until releaseFont(), which SetFont calls so that the next use
    // builds the new font.
    if (!hfont_) hfont_.reset(platform().CreateFont(platformFontDesc(font_)));
    return hfont_.get();
}

void Label::SetCaption(const std::u16string& s) {
    caption_ = s;
    fit();
}

void Label::SetFont(const Font& f) {
    font_ = f;
    releaseFont();
    fit();
}

void Label::SetAutoSize(bool on) {
    autoSize_ = on;
    fit();
}

void Label::SetWidth(int w) {
    width_ = w;
    if (owner_) owner_->invalidate();
}

void Label::SetHeight(int h) {
    height_ = h;
    if (owner_) owner_->invalidate();
}

void Label::fit() {
    if (!owner_) return;
    // Comes before the AutoSize check because a new caption or font needs a repaint even when the
    // size is fixed.
    owner_->invalidate();
    if (!autoSize_) return;
    // hDC() may load the form. After an unload it gives 0, and the label keeps its old size.
    Handle dc = owner_->hDC();
    if (!dc) return;
    Platform& p = platform();
    const Selection font(dc, fontHandle());
    // Measured as it is drawn: one line, with the prefix ampersands taken out.
    Rect r{0, 0, 0, 0};
    p.DrawTextW(dc, caption_, r, dt::DT_LEFT | dt::DT_SINGLELINE | dt::DT_CALCRECT);
    if (r.width() == 0 && !caption_.empty()) {
        Size sz;
        p.GetTextExtentPoint32W(dc, caption_, sz);
        r.right = sz.cx;
        r.bottom = sz.cy;
    }
    // An empty caption takes the height of a space and stays 0 wide.
    if (r.height() == 0) {
        Size sz;
        p.GetTextExtentPoint32W(dc, u" ", sz);
        r.bottom = sz.cy;
    }
    width_ = r.width();
    height_ = r.height();
}

void Label::draw(Handle hdc) {
    if (!Visible || !owner_) return;
    Platform& p = platform();
    Rect r{Left, Top, Left + width_, Top + height_};
    p.FillSolidRect(hdc, r, resolveOleColor(BackColor));
    const Selection font(hdc, fontHandle());
    Color prevColor = p.SetTextColor(hdc, resolveOleColor(ForeColor));
    p.SetBkModeTransparent(hdc);
    p.DrawTextW(hdc, caption_, r, dt::DT_LEFT | dt::DT_SINGLELINE);
    p.SetTextColor(hdc, prevColor);
}

// ---------------------------------------------------------------- Shape

Shape::Shape(Form& owner) : owner_(&owner) { owner.shapes_.push_back(this); }

Shape::~Shape() {
    if (!owner_) return;
    auto& list = owner_->shapes_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    owner_->invalidate();
}

void Shape::draw(Handle hdc) {
    if (!Visible || Width <= 0 || Height <= 0) return;
    Platform& p = platform();
    Color c = resolveOleColor(BorderColor);
    const int l = Left, t = Top, r = Left + Width, b = Top + Height;
    // With Left 10 and Width 5, r is 15 and the right edge fills column 14, so columns 10 to 14
    // are covered.
    p.FillSolidRect(hdc, Rect{l, t, r, t + 1}, c);
    p.FillSolidRect(hdc, Rect{l, b - 1, r, b}, c);
    p.FillSolidRect(hdc, Rect{l, t, l + 1, b}, c);
    p.FillSolidRect(hdc, Rect{r - 1, t, r, b}, c);
}

}  // namespace vm
