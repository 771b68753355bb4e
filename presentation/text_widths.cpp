/*
 * Remembers text widths per thread, so that text is measured again only when its font or content
 * is new. The constructor finds or creates the tables of the current desktop, pixel size, text
 * path and font; the call operator then caches single texts, and widestOf caches one result for a
 * whole list. An instance points into the thread's shared font list, so use it on the thread that
 * made it, and not after clear() or after another instance has reordered or trimmed that list.
 */
#include "presentation/text_widths.h"

#include <deque>

#include "presentation/text.h"

namespace vm {

namespace {

// Bounds on what a thread keeps: a font's table starts over past kMaxTexts, and the font used
// least recently goes past kMaxFonts.
constexpr std::size_t kMaxTexts = 1 << 16;
constexpr std::size_t kMaxFonts = 16;
constexpr std::size_t kMaxLists = 256;  // the widest texts of this many menu contents

struct FontWidths {
    Platform* desktop;
    double twipsPerPixelY;
    bool wide;
    FontDesc font;
    TextWidths::Table widths;
    TextWidths::Lists lists;

    bool sameAs(const Platform* p, double tpy, bool w, const FontDesc& f) const {
        return desktop == p && twipsPerPixelY == tpy && wide == w && font.sizePoints == f.sizePoints &&
               font.bold == f.bold && font.italic == f.italic && font.underline == f.underline &&
               font.strikethrough == f.strikethrough && font.charset == f.charset && font.name == f.name;
    }
};

std::deque<FontWidths>& fonts() {
    thread_local std::deque<FontWidths> all;  // the most recently used first
    return all;
}

}  // namespace

TextWidths::TextWidths(Handle hdc, const FontDesc* font) : hdc_(hdc) {
    // Both table pointers stay null, which is what makes the later calls measure each time.
    if (!font) return;
    Platform& p = platform();
    const double tpy = p.TwipsPerPixelY();
    const bool wide = UseWideText();
    std::deque<FontWidths>& all = fonts();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->sameAs(&p, tpy, wide, *font)) {
            // Moving a hit to the front keeps the list in order of use, so the pop_back below
            // drops the font idle longest.
            if (it != all.begin()) {
                FontWidths found = std::move(*it);
                all.erase(it);
                all.push_front(std::move(found));
            }
            table_ = &all.front().widths;
            lists_ = &all.front().lists;
            return;
        }
    if (all.size() >= kMaxFonts) all.pop_back();
    all.push_front(FontWidths{&p, tpy, wide, *font, {}, {}});
    table_ = &all.front().widths;
    lists_ = &all.front().lists;
}

std::int32_t TextWidths::operator()(const std::u16string& text) {
    if (text.empty()) return 0;
    if (!table_) return MeasureTextWidth(hdc_, text);
    if (auto it = table_->find(text); it != table_->end()) return it->second;
    // The whole table is emptied rather than one entry, which needs no record of use per text.
    if (table_->size() >= kMaxTexts) table_->clear();
    const std::int32_t w = MeasureTextWidth(hdc_, text);
    table_->emplace(text, w);
    return w;
}

std::int32_t TextWidths::widestOf(std::uint64_t stamp, std::size_t count, const std::function<std::int32_t()>& measure) {
    if (stamp == 0 || !lists_) return measure();
    const auto key = std::make_pair(stamp, count);
    if (auto it = lists_->find(key); it != lists_->end()) return it->second;
    // Runs before any clearing, so if measure throws, the stored results stay as they were.
    const std::int32_t w = measure();
    if (lists_->size() >= kMaxLists) lists_->clear();
    lists_->emplace(key, w);
    return w;
}

void TextWidths::clear() { fonts().clear(); }

}  // namespace vm
