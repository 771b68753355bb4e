#include "presentation/text.h"

#include "platform/runtime/automation.h"

namespace vm {

bool& UseWideText() {
    thread_local bool wide = true;
    return wide;
}

bool WideTextFromVersion(const VersionInfo& v) { return v.platformId > 1; }

namespace {

Size extent(Handle hdc, const std::u16string& text) {
    Size s;
    if (UseWideText())
        platform().GetTextExtentPoint32W(hdc, text, s);
    else
        platform().GetTextExtentPoint32A(hdc, toAnsi(text), s);
    return s;
}

}  // namespace

std::int32_t MeasureTextWidth(Handle hdc, const std::u16string& text) {
    if (text.empty()) return 0;
    return extent(hdc, text).cx;
}

std::int32_t MeasureTextHeight(Handle hdc, const std::u16string& text) { return extent(hdc, text).cy; }

std::int32_t MeasureLineHeight(Handle hdc) { return MeasureTextHeight(hdc, u"Qq"); }

void DrawItemText(Handle hdc, const std::u16string& text, std::int32_t left, std::int32_t right, std::int32_t top,
                  std::int32_t bottom, std::uint32_t format) {
    Rect r{left, top, right, bottom};
    if (UseWideText())
        platform().DrawTextW(hdc, text, r, format);
    else
        platform().DrawTextA(hdc, toAnsi(text), r, format);
}

}  // namespace vm
