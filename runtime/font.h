// The shared font object (an OLE font as the host hands it over): held by reference,
// so two properties given the same object see each other's changes.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace vm {

// The sizes the platform draws run above 0 up to kLargestFontSize points. A size outside them
// (a stored 1e64, infinity, NaN, 0 or below) reads as the default size, wherever a font is taken
// in: the text and width sums that follow from it then stay in range.
constexpr double kDefaultFontSize = 8.25;
constexpr double kLargestFontSize = 2048.0;
double drawableFontSize(double points);

class Font {
public:
    Font() = default;
    Font(std::u16string name, double size, bool bold = false, bool italic = false, bool underline = false,
         bool strikethrough = false)
        : name(std::move(name)), size(size), bold(bold), italic(italic), underline(underline),
          strikethrough(strikethrough) {}

    std::u16string name = u"MS Sans Serif";
    double size = kDefaultFontSize;  // points
    bool bold = false, italic = false, underline = false, strikethrough = false;
    int charset = DEFAULT_CHARSET;

    FontDesc desc() const { return FontDesc{name, size, bold, italic, underline, strikethrough, charset}; }
    std::shared_ptr<Font> clone() const { return std::make_shared<Font>(*this); }
    bool sameAs(const Font& o) const {
        return name == o.name && size == o.size && bold == o.bold && italic == o.italic &&
               underline == o.underline && strikethrough == o.strikethrough;
    }
};

using FontRef = std::shared_ptr<Font>;

// The character set a face needs: the symbol set for "Marlett" (its glyphs are symbols), the
// default set for every other face.
int charsetForFace(const std::u16string& face);
// The platform font description of a font object, with the character set of its face.
FontDesc platformFontDesc(const Font& f);

}  // namespace vm
