// Random sequences of collection operations, checked after every step against a plain model of
// what the collections must hold: menus and items added (with given or generated keys), removed by
// position or key, cleared; sub-menu items opening child levels; menus popped up, walked with the
// pointer and closed, with removals while they show.
// Rules: counts, keys and captions match the model; a refused call (duplicate or numeric key)
// changes nothing; no level is left showing a menu that lost items; closing leaves no level.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "fuzz/stage.h"
#include "presentation/menu_window.h"

namespace {

using namespace vm;

struct ItemModel {
    std::u16string key, caption;
};
struct MenuModel {
    std::u16string key;
    std::vector<ItemModel> items;
};

const char16_t* const kKeys[] = {u"", u"", u"a", u"b", u"File", u"sub", u"1", u"x y"};

std::size_t levelsShowing(std::int16_t menuIndex) {
    std::size_t n = 0;
    for (Form* f : loadedForms())
        if (auto* level = dynamic_cast<frmMenu*>(f); level && f->isLoaded() && level->m_MenuIndex == menuIndex) ++n;
    return n;
}

std::size_t menuLevels() {
    std::size_t n = 0;
    for (Form* f : loadedForms())
        if (f->isLoaded() && dynamic_cast<frmMenu*>(f)) ++n;
    return n;
}

void check(Velmora30& c, const std::vector<MenuModel>& model) {
    auto menus = c.Menus();
    fuzz::require(menus->Count() == static_cast<std::int32_t>(model.size()), "menu count");
    for (std::size_t m = 0; m < model.size(); ++m) {
        const auto index = static_cast<std::int16_t>(m + 1);
        fuzz::require(c.FindMenuIndex(model[m].key) == index, "menu key");
        auto items = menus->Item(Variant::integer(index))->MenuItems();
        fuzz::require(items->Count() == static_cast<std::int32_t>(model[m].items.size()), "item count");
        for (std::size_t i = 0; i < model[m].items.size(); ++i) {
            auto item = items->Item(Variant::integer(static_cast<std::int16_t>(i + 1)));
            fuzz::require(item->Key() == model[m].items[i].key, "item key");
            fuzz::require(item->Caption() == model[m].items[i].caption, "item caption");
        }
    }
}

bool taken(const std::vector<std::u16string>& keys, const std::u16string& k) {
    for (const auto& x : keys)
        if (x == k) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Stage st;
    Velmora30& c = st.newInstance();
    std::vector<MenuModel> model;
    int steps = 0;
    while (in.remaining_bytes() > 0 && ++steps < 200) {
        const int op = in.ConsumeIntegralInRange<int>(0, 9);
        const std::u16string key = kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
        const auto pick = [&](std::size_t n) { return n ? in.ConsumeIntegralInRange<std::size_t>(0, n - 1) : 0; };
        std::vector<std::u16string> menuKeys;
        for (const auto& m : model) menuKeys.push_back(m.key);
        switch (op) {
            case 0: {  // add a menu
                const std::u16string k = key.empty() ? u"M" + u16(std::to_string(model.size() + 1)) : key;
                if (key.empty() && taken(menuKeys, k)) break;  // a generated key in use: not modelled here
                const std::int32_t err = fuzz::errorOf([&] { c.Menus()->Add(key); });
                const std::int32_t want = taken(menuKeys, k) ? 457 : isNumericText(k) ? 13 : 0;
                fuzz::require(err == want, "menu Add result");
                if (!err) model.push_back({k, {}});
                break;
            }
            case 1:
            case 2: {  // add an item, sometimes a sub-menu item naming another menu
                if (model.empty()) break;
                const std::size_t m = pick(model.size());
                std::vector<std::u16string> itemKeys;
                for (const auto& it : model[m].items) itemKeys.push_back(it.key);
                const std::u16string k = key.empty() ? u"MI" + u16(std::to_string(itemKeys.size() + 1)) : key;
                if (key.empty() && taken(itemKeys, k)) break;
                const bool sub = op == 2;
                const std::u16string caption = u"c" + u16(std::to_string(steps));
                const std::u16string target = sub ? model[pick(model.size())].key : u"";
                auto items = c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(m + 1)))->MenuItems();
                const std::int32_t err = fuzz::errorOf([&] {
                    items->Add(sub ? tsSubMenu : tsMenuCaption, caption, VFalse, VTrue, -1, -1, -1, VFalse, target, key);
                });
                fuzz::require(err == (taken(itemKeys, k) ? 457 : isNumericText(k) ? 13 : 0), "item Add result");
                if (!err) model[m].items.push_back({k, caption});
                break;
            }
            case 3: {  // remove an item by position or key
                if (model.empty()) break;
                const std::size_t m = pick(model.size());
                if (model[m].items.empty()) break;
                const std::size_t i = pick(model[m].items.size());
                auto items = c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(m + 1)))->MenuItems();
                const Variant index = in.ConsumeBool() ? Variant::integer(static_cast<std::int16_t>(i + 1))
                                                       : Variant::string(model[m].items[i].key);
                items->Remove(index);
                model[m].items.erase(model[m].items.begin() + static_cast<std::ptrdiff_t>(i));
                fuzz::require(levelsShowing(static_cast<std::int16_t>(m + 1)) == 0, "a level still shows a menu that lost an item");
                break;
            }
            case 4: {  // remove a menu
                if (model.empty()) break;
                const std::size_t m = pick(model.size());
                c.Menus()->Remove(in.ConsumeBool() ? Variant::integer(static_cast<std::int16_t>(m + 1))
                                                   : Variant::string(model[m].key));
                model.erase(model.begin() + static_cast<std::ptrdiff_t>(m));
                for (std::size_t later = m; later <= model.size(); ++later)
                    fuzz::require(levelsShowing(static_cast<std::int16_t>(later + 1)) == 0, "a level shows a moved menu");
                break;
            }
            case 5: {  // clear one menu's items, or every menu
                if (model.empty()) break;
                if (in.ConsumeBool()) {
                    const std::size_t m = pick(model.size());
                    c.Menus()->Item(Variant::integer(static_cast<std::int16_t>(m + 1)))->MenuItems()->Clear();
                    model[m].items.clear();
                } else {
                    c.Menus()->Clear();
                    model.clear();
                }
                break;
            }
            case 6:
            case 7: {  // pop up a menu and walk its rows with the pointer (cascading into sub-menus)
                if (model.empty()) break;
                c.PopUpMenu(model[pick(model.size())].key, 1500, 1500);
                DoEvents();
                for (int moves = in.ConsumeIntegralInRange<int>(0, 3); moves > 0; --moves) {
                    st.pointer().MoveMouse(100 + in.ConsumeIntegralInRange<int>(0, 400), 100 + in.ConsumeIntegralInRange<int>(0, 200));
                    st.pointer().Advance(in.ConsumeIntegralInRange<std::uint32_t>(0, 600));
                }
                break;
            }
            case 8:  // a click where the pointer is
                st.pointer().PressButton(vk::VK_LBUTTON);
                st.pointer().ReleaseButton(vk::VK_LBUTTON);
                break;
            default:  // close everything
                c.KillAllMenus();
                fuzz::require(menuLevels() == 0, "a level outlived KillAllMenus");
                break;
        }
        check(c, model);
    }
    c.KillAllMenus();
    fuzz::require(menuLevels() == 0, "a level outlived KillAllMenus");
    return 0;
}
