// Hot-key texts and the key-name table: texts built from modifier words, default key names,
// single characters and noise, on the items of a few menus, with the host renaming key names
// (also to another key's default name) between.
// Rules: parsing never raises; a Ctrl text ending in a name the host gave a key fires that key (or
// an earlier one of the same name), and one ending in any other name fires a key of that current or
// default name; the virtual key and character asked for with each modifier combination follow the
// parse; the index answers every key press as the plain walk over the items does; a renamed name
// reads back as it was set.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz/stage.h"

namespace {

using namespace vm;

const char16_t* const kPieces[] = {u"Ctrl", u"Alt", u"Shift", u"+", u"F5", u"F12", u"Del", u"PageDn", u"N4",
                                   u"Esc", u"Space", u"ctrl", u"f5", u" ", u"++", u"\u00e9", u"\u20ac", u"&"};

std::u16string hotKeyText(FuzzedDataProvider& in) {
    std::u16string s;
    const int parts = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < parts; ++i) {
        const auto pick = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) + 1);
        if (pick < std::size(kPieces)) s += kPieces[pick];
        else if (pick == std::size(kPieces)) s += static_cast<char16_t>(in.ConsumeIntegralInRange<int>(0x20, 0x7E));
        else s += in.ConsumeIntegral<char16_t>();
    }
    return s;
}

void checkOneText(const std::u16string& text, const ParsedHotKey& parsed) {
    for (int m = 0; m < 4; ++m) {
        const bool alt = m & 1, shift = m & 2;
        const std::int16_t vk = HotKeyVirtualKey(text, alt, shift);
        fuzz::require(vk == (parsed.accepts(alt, shift) ? parsed.vk : 0), "HotKeyVirtualKey disagrees with the parse");
        fuzz::require(HotKeyChar(text, alt, shift).empty() == (vk == 0), "HotKeyChar disagrees with HotKeyVirtualKey");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Stage st;
    Velmora30& c = st.newInstance();

    std::vector<std::u16string> texts;
    std::vector<ParsedHotKey> parsed;
    const int menus = in.ConsumeIntegralInRange<int>(1, 3);
    for (int m = 0; m < menus; ++m) {
        auto items = c.Menus()->Add()->MenuItems();
        const int n = in.ConsumeIntegralInRange<int>(0, 6);
        for (int i = 0; i < n; ++i) {
            texts.push_back(hotKeyText(in));
            parsed.push_back(ParseHotKey(texts.back()));
            auto item = items->Add(tsMenuCaption, u"x", VFalse, in.ConsumeBool() ? VTrue : VFalse);
            item->SetHotKey(texts.back());
            if (in.ConsumeBool()) item->SetVisible(VFalse);
        }
    }
    // The host renames keys, to noise or to the default name of another key.
    const int renames = in.ConsumeIntegralInRange<int>(0, 4);
    std::vector<std::pair<std::int16_t, std::u16string>> renamed;
    for (int r = 0; r < renames; ++r) {
        const auto key = in.ConsumeIntegralInRange<std::int16_t>(-2, 258);
        std::u16string name = in.ConsumeBool() ? hotKeyText(in) : std::u16string(kPieces[in.ConsumeIntegralInRange<std::size_t>(0, 10)]);
        const std::int32_t err = fuzz::errorOf([&] { c.SetHotKeyConstant(key, name); });
        fuzz::require(err == ((key < 0 || key > 256) ? 9 : 0), "a key name outside 0..256 must raise 9, inside none");
        if (!err) renamed.emplace_back(key, name);
    }
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
        bool later = false;
        for (auto j = renamed.rbegin(); j != it; ++j) later |= j->first == it->first;
        if (!later) fuzz::require(c.HotKeyConstant(it->first) == it->second, "a renamed key name reads back otherwise");
    }

    // A key name the host set is a name of its key: a text ending in it fires that key (the lowest
    // code when several keys share the name); the modifier words do not depend on the table.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const ParsedHotKey again = ParseHotKey(texts[i]);
        fuzz::require(again.namesAlt == parsed[i].namesAlt && again.namesShift == parsed[i].namesShift,
                      "renaming key names changed which modifiers a hot key names");
        const std::size_t plus = texts[i].rfind(u'+');
        const std::u16string rest = plus == std::u16string::npos ? std::u16string() : texts[i].substr(plus + 1);
        const bool named = rest.size() > 1 && texts[i].find(u"Ctrl") != std::u16string::npos;
        if (named && again.vk != 0)
            fuzz::require(c.HotKeyConstant(again.vk) == rest || DefaultKeyNameCode(rest) == again.vk,
                          "a hot key fires a key that has neither the current nor the default name it gives");
        for (const auto& [key, name] : renamed)
            if (named && name == rest && key >= 1 && key <= 254 && c.HotKeyConstant(key) == name)
                fuzz::require(again.vk != 0 && again.vk <= key, "a hot key names a renamed key but does not fire it");
        parsed[i] = again;
        checkOneText(texts[i], again);
    }

    const MenuStore& store = c;
    HotKeyIndex index;
    std::vector<std::int32_t> keys;
    for (const ParsedHotKey& p : parsed) keys.push_back(p.vk);
    for (int k = 0; k < 4; ++k) keys.push_back(in.ConsumeIntegralInRange<std::int32_t>(-1, 300));
    for (std::int32_t vk : keys)
        for (int m = 0; m < 4; ++m)
            fuzz::require(FindHotKeyPlain(store, vk, m & 1, m & 2) == index.find(store, 1, vk, m & 1, m & 2),
                          "the hot-key index and the plain walk disagree");
    return 0;
}
