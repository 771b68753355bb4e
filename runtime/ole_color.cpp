#include "runtime/ole_color.h"

#include "platform/platform.h"
#include "runtime/font.h"

namespace vm {

Color resolveOleColor(OleColor c) {
    if (isSystemColor(c)) return platform().GetSysColor(static_cast<int>(c & 0xFF));
    return c & 0x00FFFFFFu;
}

int charsetForFace(const std::u16string& face) {
    static const std::u16string marlett = u"marlett";
    if (face.size() != marlett.size()) return DEFAULT_CHARSET;
    for (std::size_t i = 0; i < face.size(); ++i) {
        char16_t c = face[i];
        if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
        if (c != marlett[i]) return DEFAULT_CHARSET;
    }
    return SYMBOL_CHARSET;
}

double drawableFontSize(double points) {
    return points > 0.0 && points <= kLargestFontSize ? points : kDefaultFontSize;  // NaN fails both
}

FontDesc platformFontDesc(const Font& f) {
    FontDesc d = f.desc();
    d.sizePoints = drawableFontSize(d.sizePoints);  // a host may have changed a shared font's size since
    d.charset = f.charset != DEFAULT_CHARSET ? f.charset : charsetForFace(f.name);
    return d;
}

}  // namespace vm
