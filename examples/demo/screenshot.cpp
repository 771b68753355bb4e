/*
 * Grabs a rectangle of the screen through the Platform's GDI-style calls and either encodes it as
 * a BMP file or hands it back as colours. Both routines refuse an empty rectangle, copy the region
 * into a memory bitmap, release the screen DC and read the pixels from the copy. The drawing
 * objects are put back and deleted whether the copy worked or not, before the result is returned.
 */
#include "examples/demo/screenshot.h"

#include <cstdint>
#include <fstream>
#include <vector>

namespace vm::demo {

namespace {

void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
// BMP fields are little-endian, so the low half goes first: 54 is stored as the bytes 36 00 00 00
// in hex.
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

}  // namespace

bool saveScreenRegion(Platform& p, const Rect& region, const std::string& path) {
    const int w = region.width(), h = region.height();
    if (w <= 0 || h <= 0) return false;
    Handle screen = p.GetDC(0);
    if (!screen) return false;
    Handle mem = p.CreateCompatibleDC(screen);
    Handle bmp = p.CreateCompatibleBitmap(screen, w, h);
    Handle old = p.SelectObject(mem, bmp);
    // One block copy: reading the screen DC pixel by pixel is slow under Wine.
    const bool copied = p.BitBlt(mem, 0, 0, w, h, screen, region.left, region.top, rop::SRCCOPY);
    p.ReleaseDC(0, screen);

    // BMP rows fill a multiple of four bytes: w = 5 gives (15 + 3) & ~3 = 16, so one zero byte
    // follows the 15 colour bytes.
    const std::uint32_t rowBytes = (static_cast<std::uint32_t>(w) * 3 + 3) & ~3u;
    std::vector<std::uint8_t> file;
    file.reserve(54 + rowBytes * h);
    file.push_back('B');
    file.push_back('M');
    put32(file, 54 + rowBytes * h);
    put32(file, 0);
    put32(file, 54);
    put32(file, 40);  // BITMAPINFOHEADER
    put32(file, w);
    put32(file, h);   // positive: bottom-up rows
    put16(file, 1);
    put16(file, 24);
    put32(file, 0);
    put32(file, rowBytes * h);
    put32(file, 2835);  // 72 dpi
    put32(file, 2835);
    put32(file, 0);
    put32(file, 0);
    // A failed copy skips the encoding but still reaches the cleanup below.
    for (int y = h - 1; y >= 0 && copied; --y) {
        for (int x = 0; x < w; ++x) {
            const Color c = p.GetPixel(mem, x, y);
            file.push_back(static_cast<std::uint8_t>(blueOf(c)));
            file.push_back(static_cast<std::uint8_t>(greenOf(c)));
            file.push_back(static_cast<std::uint8_t>(redOf(c)));
        }
        for (std::uint32_t pad = w * 3; pad < rowBytes; ++pad) file.push_back(0);
    }
    // GDI does not delete a bitmap that is selected into a DC, so the old one goes back first.
    p.SelectObject(mem, old);
    p.DeleteObject(bmp);
    p.DeleteDC(mem);
    if (!copied) return false;

    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    return static_cast<bool>(out);
}

bool readScreenRegion(Platform& p, const Rect& region, std::vector<Color>& out) {
    const int w = region.width(), h = region.height();
    // Cleared before the checks, so a failing call leaves no pixels from an earlier one.
    out.clear();
    if (w <= 0 || h <= 0) return false;
    Handle screen = p.GetDC(0);
    if (!screen) return false;
    Handle mem = p.CreateCompatibleDC(screen);
    Handle bmp = p.CreateCompatibleBitmap(screen, w, h);
    Handle old = p.SelectObject(mem, bmp);
    const bool copied = p.BitBlt(mem, 0, 0, w, h, screen, region.left, region.top, rop::SRCCOPY);
    p.ReleaseDC(0, screen);
    if (copied) {
        out.reserve(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(p.GetPixel(mem, x, y));
    }
    p.SelectObject(mem, old);
    p.DeleteObject(bmp);
    p.DeleteDC(mem);
    return copied;
}

}  // namespace vm::demo
