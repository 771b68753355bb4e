// What the real desktop shows, read back through the screen DC: a block copy of a screen
// rectangle (one BitBlt, then pixel reads in memory), a full-screen background window with a
// known pattern for the menus to cover and cast shadows on, and bounded waits for both.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/driver.h"
#include "platform/platform.h"
#include "runtime/form.h"

namespace vm::e2e {

// Where the pointer rests when it must touch no menu.
constexpr Point kParked{1015, 760};

// Every pixel differs from its neighbours in some channel, so a shadow read from one column or
// one row off shows: red follows x, green follows y, blue holds the low four bits of each.
inline Color patternAt(int x, int y) {
    return rgb((x * 7 + 40) & 255, (y * 5 + 90) & 255, (x & 15) | ((y & 15) << 4));
}

// max(0, c - (255 - shade)) per channel.
inline Color darken(Color c, int r, int g, int b) {
    auto ch = [](int v, int shade) { return std::max(0, v - (255 - shade)); };
    return rgb(ch(redOf(c), r), ch(greenOf(c), g), ch(blueOf(c), b));
}

inline std::string hex(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(c));
    return buf;
}

// A copy of a rectangle of a DC (the screen when src is 0), read pixel by pixel in memory.
class Block {
public:
    Block(Platform& p, const Rect& r, Handle src = 0) : p_(p), r_(r) {
        Handle screen = p.GetDC(0);
        dc_ = p.CreateCompatibleDC(screen);
        bmp_ = p.CreateCompatibleBitmap(screen, std::max(1, r.width()), std::max(1, r.height()));
        old_ = p.SelectObject(dc_, bmp_);
        p.BitBlt(dc_, 0, 0, r.width(), r.height(), src ? src : screen, r.left, r.top, rop::SRCCOPY);
        p.ReleaseDC(0, screen);
    }
    ~Block() {
        p_.SelectObject(dc_, old_);
        p_.DeleteObject(bmp_);
        p_.DeleteDC(dc_);
    }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    // Relative to the block's top-left corner.
    Color at(int x, int y) const { return p_.GetPixel(dc_, x, y); }
    int width() const { return r_.width(); }
    int height() const { return r_.height(); }
    // The first pixel at which the two blocks differ, as "x,y: a b"; empty when they agree.
    std::string firstDifference(const Block& o) const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) != o.at(x, y))
                    return std::to_string(x) + "," + std::to_string(y) + ": " + hex(at(x, y)) + " " + hex(o.at(x, y));
        return {};
    }
    std::string firstPatternDifference() const {
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (at(x, y) != patternAt(r_.left + x, r_.top + y))
                    return std::to_string(r_.left + x) + "," + std::to_string(r_.top + y) + ": " + hex(at(x, y));
        return {};
    }

private:
    Platform& p_;
    Rect r_;
    Handle dc_ = 0, bmp_ = 0, old_ = 0;
};

inline Color screenPixel(Platform& p, int x, int y) {
    Handle dc = p.GetDC(0);
    const Color c = p.GetPixel(dc, x, y);
    p.ReleaseDC(0, dc);
    return c;
}

inline Rect clipToScreen(Platform& p, Rect r) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, p.ScreenWidth());
    r.bottom = std::min(r.bottom, p.ScreenHeight());
    return r;
}

// True once the screen over r (clipped to the screen) shows the background pattern again.
inline bool waitForPattern(Platform& p, InputDriver& in, Rect r, std::uint32_t boundMs = 3000) {
    r = clipToScreen(p, r);
    if (r.width() <= 0 || r.height() <= 0) return true;
    return in.WaitFor([&] { return Block(p, r).firstPatternDifference().empty(); }, boundMs);
}

// A borderless topmost window over the whole screen painted with patternAt, shown
// without activation: everything the tests pop up lies above it.
class Background {
public:
    explicit Background(Platform& p) : p_(p) {
        form_ = std::make_shared<Form>();
        form_->Load();
        form_->ActivateOnClick = false;
        const int W = p.ScreenWidth(), H = p.ScreenHeight();
        const double tx = p.TwipsPerPixelX(), ty = p.TwipsPerPixelY();
        form_->Move(0, 0, W * tx, H * ty);
        paintPattern();
        p.SetWindowPos(form_->hWnd(), swp::HWND_TOPMOST, 0, 0, 0, 0,
                       swp::SWP_NOSIZE | swp::SWP_NOMOVE | swp::SWP_NOACTIVATE | swp::SWP_SHOWWINDOW);
    }
    ~Background() {
        if (form_) form_->Unload();
    }
    Handle hWnd() { return form_->hWnd(); }

private:
    // Columns carry red and blue's low bits, rows green and blue's high bits; OR-ing the two
    // images gives patternAt without one call per pixel.
    void paintPattern() {
        const int W = form_->ScaleWidth(), H = form_->ScaleHeight();
        Handle dst = form_->hDC();
        for (int x = 0; x < W; ++x) p_.FillSolidRect(dst, Rect{x, 0, x + 1, H}, rgb((x * 7 + 40) & 255, 0, x & 15));
        Handle screen = p_.GetDC(0);
        Handle rows = p_.CreateCompatibleDC(screen);
        Handle bmp = p_.CreateCompatibleBitmap(screen, W, H);
        Handle old = p_.SelectObject(rows, bmp);
        p_.ReleaseDC(0, screen);
        for (int y = 0; y < H; ++y) p_.FillSolidRect(rows, Rect{0, y, W, y + 1}, rgb(0, (y * 5 + 90) & 255, (y & 15) << 4));
        constexpr std::uint32_t SRCPAINT = 0x00EE0086;  // dst | src
        p_.BitBlt(dst, 0, 0, W, H, rows, 0, 0, SRCPAINT);
        p_.SelectObject(rows, old);
        p_.DeleteObject(bmp);
        p_.DeleteDC(rows);
    }

    Platform& p_;
    std::shared_ptr<Form> form_;
};

}  // namespace vm::e2e
