// Image lists (comctl32) and the component's bitmap resources.
#include "platform/win32/win32_platform.h"

namespace vm::win32 {

// Wraps comctl32 image lists behind Handle values and loads bitmaps from the module's resources by
// name or number. A list is created, filled with bitmaps, drawn by index and finally destroyed by
// the caller, who also owns each loaded bitmap.
static HIMAGELIST imlOf(Handle h) { return reinterpret_cast<HIMAGELIST>(h); }

Handle Win32Platform::ImageListCreate(int w, int h, int initial) {
    return handleOf(ImageList_Create(w, h, ILC_COLOR32 | ILC_MASK, initial, 4));
}

// Pixels of the mask colour become transparent. Failure is -1 because 0 is the index of the first
// image.
int Win32Platform::ImageListAdd(Handle iml, Handle bitmap, Color mask) {
    return iml && bitmap ? ImageList_AddMasked(imlOf(iml), reinterpret_cast<HBITMAP>(bitmap), mask) : -1;
}

bool Win32Platform::ImageListDraw(Handle iml, int index, Handle dc, int x, int y, std::uint32_t style) {
    return iml && dc && ImageList_Draw(imlOf(iml), index, hdcOf(dc), x, y, style);
}

bool Win32Platform::ImageListGetImageRect(Handle iml, int index, Rect& out) {
    out = Rect{};
    IMAGEINFO info{};
    if (!iml || !ImageList_GetImageInfo(imlOf(iml), index, &info)) return false;
    out = Rect{info.rcImage.left, info.rcImage.top, info.rcImage.right, info.rcImage.bottom};
    return true;
}

int Win32Platform::ImageListGetImageCount(Handle iml) { return iml ? ImageList_GetImageCount(imlOf(iml)) : 0; }
bool Win32Platform::ImageListDestroy(Handle iml) { return iml && ImageList_Destroy(imlOf(iml)); }

Handle Win32Platform::LoadBitmapResource(const std::u16string& name) {
    if (name.empty()) return 0;
    LPCWSTR id = wide(name);
    if (name[0] == u'#') {  // "#30000": a numbered resource
        unsigned long n = 0;
        for (std::size_t i = 1; i < name.size(); ++i) {
            // The range test runs before the multiplication, so n cannot overflow however many
            // digits follow.
            if (name[i] < u'0' || name[i] > u'9' || n > 0xFFFF) return 0;
            n = n * 10 + (name[i] - u'0');
        }
        // Catches a bare "#" and a last digit that went over: "#70000" passes the loop with 7000
        // and ends at 70000, above 65535.
        if (name.size() < 2 || n > 0xFFFF) return 0;
        id = MAKEINTRESOURCEW(n);
    }
    // From the module holding this code: inside the control's DLL that is the DLL, not the host.
    return handleOf(LoadImageW(thisModule(), id, IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

}  // namespace vm::win32
