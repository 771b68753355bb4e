// System information of the offscreen desktop: keyboard layouts, the theme-name query, system
// colours and the component's bitmap resources. Version, screen and twips are plain fields.
#include <algorithm>

#include "platform/offscreen/offscreen_platform.h"

#if defined(VM_OFFSCREEN_HAVE_RESOURCES)
#include "resources/embedded.h"
#endif

namespace vm {

namespace {
constexpr std::uintptr_t kUsEnglish = 0x04090409;

// VkKeyScanExA on the US-English layout: shift state (1 Shift, 2 Ctrl) << 8 | virtual key; -1 none.
std::int16_t usVkKeyScan(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Letter keys have the upper-case ASCII code as their virtual key: 'a' gives 0x41, and 'A'
    // gives 0x141 with the Shift bit.
    if (c >= 'a' && c <= 'z') return static_cast<std::int16_t>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<std::int16_t>(0x100 | c);
    if (c >= '0' && c <= '9') return static_cast<std::int16_t>(c);
    static const char* shiftedDigits = ")!@#$%^&*(";
    // The position in the string is the digit on the same key: '!' is at index 1, so it gives
    // 0x100 | '1' = 0x131.
    for (int i = 0; i < 10; ++i)
        if (shiftedDigits[i] == ch) return static_cast<std::int16_t>(0x100 | ('0' + i));
    struct Oem { char plain, shifted; int vk; };
    static const Oem oem[] = {{';', ':', 0xBA}, {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD}, {'.', '>', 0xBE},
                              {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB}, {'\\', '|', 0xDC}, {']', '}', 0xDD},
                              {'\'', '"', 0xDE}};
    // Punctuation keys have virtual keys unrelated to their ASCII codes, hence the table: '/'
    // gives 0xBF and '?' gives 0x1BF.
    for (const auto& o : oem) {
        if (o.plain == ch) return static_cast<std::int16_t>(o.vk);
        if (o.shifted == ch) return static_cast<std::int16_t>(0x100 | o.vk);
    }
    // This has to precede the Ctrl+letter range below. Backspace, Tab, line feed and carriage
    // return lie within 1 to 26, and Tab (9) would otherwise come out as Ctrl+I, 0x249.
    switch (c) {
        case ' ': return 0x20;
        case '\t': return 0x09;
        case '\r': return 0x0D;
        case '\n': return 0x20D;  // Ctrl+Enter
        case 0x08: return 0x08;
        case 0x1B: return 0x2DB;  // Ctrl+[
        default: break;
    }
    // Control codes count from Ctrl+A = 1, so 3 gives 0x200 | 'C' = 0x243.
    if (c >= 1 && c <= 26) return static_cast<std::int16_t>(0x200 | ('A' + c - 1));  // Ctrl+letter
    return -1;
}

// The classic colour scheme.
const Color kSysColors[31] = {
    rgb(212, 208, 200), rgb(58, 110, 165),  rgb(10, 36, 106),   rgb(128, 128, 128), rgb(212, 208, 200),
    rgb(255, 255, 255), rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(0, 0, 0),       rgb(255, 255, 255),
    rgb(212, 208, 200), rgb(212, 208, 200), rgb(128, 128, 128), rgb(10, 36, 106),   rgb(255, 255, 255),
    rgb(212, 208, 200), rgb(128, 128, 128), rgb(128, 128, 128), rgb(0, 0, 0),       rgb(212, 208, 200),
    rgb(255, 255, 255), rgb(64, 64, 64),    rgb(212, 208, 200), rgb(0, 0, 0),       rgb(255, 255, 225),
    rgb(181, 181, 181), rgb(0, 0, 128),     rgb(166, 202, 240), rgb(192, 192, 192), rgb(49, 106, 197),
    rgb(236, 233, 216),
};

// Copies at most cap - 1 characters and always terminates what it writes: "abcdef" with cap 4
// leaves "abc". A null buffer or a capacity of zero or less is skipped, so a caller can ask for
// just one of the two theme names.
void copyName(const std::u16string& s, char16_t* buf, int cap) {
    if (!buf || cap <= 0) return;
    size_t n = std::min(s.size(), static_cast<size_t>(cap - 1));
    std::copy_n(s.begin(), n, buf);
    buf[n] = 0;
}

// Resource pixels are 0x00RRGGBB but surfaces hold 0x00BBGGRR: 0x00FF8000 turns into 0x000080FF.
Color swapRB(std::uint32_t rrggbb) { return rgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }
}  // namespace

bool OffscreenPlatform::GetDefaultInputLang(std::uintptr_t& layout) {
    layout = defaultLayout_;
    return true;
}

std::vector<std::uintptr_t> OffscreenPlatform::GetKeyboardLayoutList() { return layouts_; }

// Adding a layout again replaces its whole table, while the layout list keeps a single entry for
// it.
void OffscreenPlatform::addKeyboardLayout(std::uintptr_t layout, const std::map<char, std::int16_t>& table) {
    extraLayouts_[layout] = table;
    if (std::find(layouts_.begin(), layouts_.end(), layout) == layouts_.end()) layouts_.push_back(layout);
}

std::int16_t OffscreenPlatform::VkKeyScanExA(char ch, std::uintptr_t layout) {
    // Added tables are looked up first, so one registered for the US-English id replaces the
    // built-in mapping. A character missing from such a table gives -1, with no fallback to US
    // English.
    auto it = extraLayouts_.find(layout);
    if (it != extraLayouts_.end()) {
        auto e = it->second.find(ch);
        return e == it->second.end() ? static_cast<std::int16_t>(-1) : e->second;
    }
    if (layout == kUsEnglish) return usVkKeyScan(ch);
    return -1;
}

// The flag alone decides whether the desktop is themed; empty names still make GetCurrentThemeName
// succeed.
void OffscreenPlatform::setThemeNames(const std::u16string& themeFile, const std::u16string& colorScheme) {
    themed_ = true;
    themeFile_ = themeFile;
    themeColor_ = colorScheme;
}

void OffscreenPlatform::setNoVisualStyle() {
    themed_ = false;
    themeFile_.clear();
    themeColor_.clear();
}

Handle OffscreenPlatform::OpenThemeData(Handle hwnd, const std::u16string& classList) {
    // A null window is accepted, but a nonzero handle must name an existing window.
    if (!themed_ || classList.empty() || (hwnd && !win(hwnd))) return 0;
    Handle h = newHandle();
    // The handle has no object behind it. Membership in themes_ is what makes it valid, so closing
    // it a second time yields E_HANDLE.
    themes_.insert(h);
    return h;
}

std::int32_t OffscreenPlatform::GetCurrentThemeName(char16_t* file, int fileCap, char16_t* color, int colorCap) {
    // Without a theme both buffers are left untouched.
    if (!themed_) return kNoThemeResult;
    copyName(themeFile_, file, fileCap);
    copyName(themeColor_, color, colorCap);
    return 0;
}

std::int32_t OffscreenPlatform::CloseThemeData(Handle theme) {
    return themes_.erase(theme) ? 0 : static_cast<std::int32_t>(0x80070006);  // E_HANDLE
}

Color OffscreenPlatform::GetSysColor(int index) {
    // Overrides win over the classic scheme and may use indexes outside 0 to 30. Any other index
    // outside that range gives 0, which is black.
    auto it = sysColors_.find(index);
    if (it != sysColors_.end()) return it->second;
    return index >= 0 && index < 31 ? kSysColors[index] : 0;
}

// The pixel count isn't checked here; LoadBitmapResource rejects an entry with too few pixels.
void OffscreenPlatform::addBitmapResource(const std::u16string& name, int w, int h, const std::vector<std::uint32_t>& pixels) {
    resources_[name] = {w, h, pixels};
}

Handle OffscreenPlatform::LoadBitmapResource(const std::u16string& name) {
    int w = 0, h = 0;
    const std::uint32_t* px = nullptr;
    if (auto it = resources_.find(name); it != resources_.end()) {
        w = it->second.w;
        h = it->second.h;
        // An added bitmap with too few pixels fails the load instead of falling through to an
        // embedded one of the same name. The copy loop below depends on this check.
        if (it->second.pixels.size() < static_cast<size_t>(w) * h) return 0;
        px = it->second.pixels.data();
    }
#if defined(VM_OFFSCREEN_HAVE_RESOURCES)
    else if (const EmbeddedBitmap* e = findEmbeddedBitmap(name)) {
        w = e->width;
        h = e->height;
        px = e->pixels;
    }
#endif
    if (!px || w <= 0 || h <= 0) return 0;
    auto g = std::make_unique<offscreen::GdiObj>();
    // Each load builds a new bitmap with its own copy of the pixels, owned by objs_, so drawing
    // into one leaves the resource and earlier loads unchanged.
    Handle handle = g->handle = newHandle();
    g->kind = offscreen::ObjKind::Bitmap;
    g->bitmap = std::make_shared<offscreen::Surface>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) g->bitmap->set(x, y, swapRB(px[static_cast<size_t>(y) * w + x]));
    objs_[handle] = std::move(g);
    return handle;
}

// ---- image lists (32-bit colour with a mask; images laid out four to a row, as comctl32 keeps them) ----

Handle OffscreenPlatform::ImageListCreate(int w, int h, int) {
    // ImageListAdd divides by the width, so zero must never get into a list. The initial capacity
    // is ignored because the image vector grows as needed.
    if (w <= 0 || h <= 0) return 0;
    auto il = std::make_unique<offscreen::ImageListObj>();
    il->width = w;
    il->height = h;
    Handle handle = newHandle();
    imageLists_[handle] = std::move(il);
    return handle;
}

int OffscreenPlatform::ImageListAdd(Handle iml, Handle bitmap, Color maskColor) {
    auto it = imageLists_.find(iml);
    offscreen::GdiObj* g = obj(bitmap);
    if (it == imageLists_.end() || !g || g->kind != offscreen::ObjKind::Bitmap || !g->bitmap) return -1;
    auto& il = *it->second;
    const auto& s = *g->bitmap;
    // Integer division drops a partial image at the right edge: a 50-pixel strip in a 16-pixel
    // list adds 3 images and ignores the last 2 columns. Rows below the list's height are ignored
    // too.
    int count = s.width / il.width;  // a strip of images side by side
    if (count <= 0 || s.height < il.height) return -1;
    int first = static_cast<int>(il.images.size());
    for (int k = 0; k < count; ++k) {
        offscreen::ImageListObj::Image img;
        img.pixels.resize(static_cast<size_t>(il.width) * il.height);
        img.mask.resize(img.pixels.size());
        for (int y = 0; y < il.height; ++y)
            for (int x = 0; x < il.width; ++x) {
                Color c = s.get(k * il.width + x, y);
                // Surface colours have a zero top byte, so the mask colour is cut to 24 bits
                // before the exact comparison.
                bool transparent = c == (maskColor & 0xFFFFFF);
                size_t i = static_cast<size_t>(y) * il.width + x;
                img.mask[i] = transparent;
                img.pixels[i] = transparent ? 0 : c;  // masked pixels are kept black, as AddMasked does
            }
        il.images.push_back(std::move(img));
    }
    // New images get consecutive indexes from here: adding 3 to a list of 5 returns 5, and they
    // are 5, 6 and 7.
    return first;
}

bool OffscreenPlatform::ImageListDraw(Handle iml, int index, Handle hdc, int x, int y, std::uint32_t) {
    // The list's background colour is CLR_NONE, so normal and transparent drawing both honour the mask.
    auto it = imageLists_.find(iml);
    offscreen::DcObj* d = dc(hdc);
    if (it == imageLists_.end() || !d) return false;
    auto& il = *it->second;
    if (index < 0 || index >= static_cast<int>(il.images.size())) return false;
    int bw = 0, bh = 0;
    // Clipping is done per pixel against these bounds, so an image partly or wholly outside the DC
    // still counts as drawn.
    if (!dcBounds(*d, bw, bh)) return false;
    const auto& img = il.images[static_cast<size_t>(index)];
    for (int j = 0; j < il.height; ++j)
        for (int i = 0; i < il.width; ++i) {
            size_t k = static_cast<size_t>(j) * il.width + i;
            int px = x + i, py = y + j;
            if (!img.mask[k] && px >= 0 && py >= 0 && px < bw && py < bh) writePixel(*d, px, py, img.pixels[k]);
        }
    return true;
}

bool OffscreenPlatform::ImageListGetImageRect(Handle iml, int index, Rect& out) {
    auto it = imageLists_.find(iml);
    if (it == imageLists_.end()) return false;
    auto& il = *it->second;
    if (index < 0 || index >= static_cast<int>(il.images.size())) return false;
    // Images are stored separately, so the rectangle is computed from the four-column layout:
    // index 5 in a 16x16 list is column 1, row 1, giving {16, 16, 32, 32}.
    int col = index % 4, row = index / 4;
    out = {col * il.width, row * il.height, (col + 1) * il.width, (row + 1) * il.height};
    return true;
}

int OffscreenPlatform::ImageListGetImageCount(Handle iml) {
    auto it = imageLists_.find(iml);
    // An unknown handle gives 0, the same answer as an empty list.
    return it == imageLists_.end() ? 0 : static_cast<int>(it->second->images.size());
}

// Erasing the entry frees the images with it; bitmaps passed to ImageListAdd were copied and are
// unaffected.
bool OffscreenPlatform::ImageListDestroy(Handle iml) { return imageLists_.erase(iml) != 0; }

}  // namespace vm
