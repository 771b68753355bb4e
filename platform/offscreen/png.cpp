// Saving the offscreen screen as a PNG picture (when the build found libpng).
#include <cstdio>

#include "platform/offscreen/offscreen_platform.h"

#ifdef VM_OFFSCREEN_HAVE_PNG
#include <png.h>
#endif

namespace vm {

bool OffscreenPlatform::pngSupported() {
#ifdef VM_OFFSCREEN_HAVE_PNG
    return true;
#else
    return false;
#endif
}

// The picture is composited before the file is opened. It holds screenW_ * screenH_ colours, which
// the row loop's indexing relies on.
bool OffscreenPlatform::savePng(const std::string& path) {
#ifdef VM_OFFSCREEN_HAVE_PNG
    std::vector<Color> img = screenImage();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // No error callbacks were given, so libpng reports a failure by jumping back here with a
    // nonzero result. The null checks come first because png_jmpbuf needs a valid struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screenW_), static_cast<png_uint_32>(screenH_), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(screenW_) * 3);
    for (int y = 0; y < screenH_; ++y) {
        for (int x = 0; x < screenW_; ++x) {
            Color c = img[static_cast<size_t>(y) * screenW_ + x];
            // Colours are stored as 0x00BBGGRR, while PNG wants red first: 0x00FF8000 becomes the
            // bytes 0, 128, 255.
            row[static_cast<size_t>(x) * 3] = static_cast<png_byte>(redOf(c));
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(greenOf(c));
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(blueOf(c));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered data may reach the disk only now, so a failed close counts as a failed save.
    return std::fclose(f) == 0;
#else
    (void)path;
    return false;
#endif
}

}  // namespace vm
