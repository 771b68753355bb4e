#include "presentation/theme_detect.h"

#include <string>

#include "model/control_error.h"
#include "platform/platform.h"

namespace vm {

namespace {

constexpr int kNameCapacity = 260;

// A buffer of 260 characters cut before its first NUL, unless that NUL is the very first
// character: then all 260 are kept.
std::u16string fromBuffer(const char16_t* buf) {
    std::u16string s(buf, kNameCapacity);
    std::size_t nul = s.find(u'\0');
    if (nul != std::u16string::npos && nul != 0) s.resize(nul);
    return s;
}

}  // namespace

bool& IsXPOrLater() {
    thread_local bool xp = false;
    return xp;
}

std::int16_t DetectTheme(std::int16_t current, Handle hWnd) {
    const std::int16_t found = detectedTheme(hWnd);
    return found < 0 ? current : found;
}

std::int16_t detectedTheme(Handle hWnd) {
    std::int16_t result = -1;
    if (!IsXPOrLater()) return result;
    // Every runtime error is ignored: a step that fails leaves its value empty, and a failure
    // outside the steps keeps the current theme.
    TrapErrors([&] {
        Platform& p = platform();
        Handle h = 0;
        TrapErrors([&] { h = p.OpenThemeData(hWnd, u"ExplorerBar"); });
        if (h == 0) return;

        char16_t fileBuf[kNameCapacity] = {};
        char16_t colorBuf[kNameCapacity] = {};
        TrapErrors([&] { p.GetCurrentThemeName(fileBuf, kNameCapacity, colorBuf, kNameCapacity); });
        std::u16string file = fromBuffer(fileBuf);
        std::u16string color = fromBuffer(colorBuf);

        std::size_t slash = file.rfind(u'\\');
        std::u16string folder = slash == std::u16string::npos ? file : file.substr(0, slash + 1);
        std::u16string path = folder + u"Shell\\" + color + u"\\shellstyle.dll";

        TrapErrors([&] { p.CloseThemeData(h); });

        if (path.find(u"Luna") == std::u16string::npos) return;
        if (color == u"NormalColor") result = 0;
        else if (color == u"Metallic") result = 1;
        else if (color == u"HomeStead") result = 2;
    });
    return result;
}

}  // namespace vm
