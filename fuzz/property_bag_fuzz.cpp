// The stored-property reader: a saved stream of any bytes, or a bag holding any value types under
// the control's names, read into a control that then shows a menu and saves itself again.
// Rules: nothing but an automation error may escape ReadProperties; what the control saves loads
// back and saves to the same bytes; a level shown with what was read fits in int arithmetic (the
// sanitizers check that).
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <string>
#include <vector>

#include "fuzz/stage.h"
#include "runtime/property_bag_stream.h"

namespace {

using namespace vm;

const char16_t* const kNames[] = {
    u"AutoSelectTheme", u"VisualStyle", u"DefaultMenuItemFont", u"DefaultMenuItemForeColor", u"Enabled",
    u"DisabledMenuItemForeColor", u"HighlightInfrequents", u"RightToLeft", u"ToolTipPreTime", u"ToolTipPostTime",
    u"ToolTipBackColor", u"ToolTipForeColor", u"ToolTipBorderColor", u"ToolTipFont", u"MenuItemSpacing", u"Theme",
    u"MenuShadows",
};

class Dummy : public AutomationObject {
public:
    std::u16string typeName() const override { return u"Dummy"; }
    Variant invoke(const std::u16string&, InvokeKind, std::vector<Variant>&) override { raiseNotSupported(); }
};

std::u16string text(FuzzedDataProvider& in, std::size_t most) {
    std::u16string s(in.ConsumeIntegralInRange<std::size_t>(0, most), u' ');
    for (char16_t& c : s) c = in.ConsumeIntegral<char16_t>();
    return s;
}

Variant anyValue(FuzzedDataProvider& in, int depth = 0) {
    switch (in.ConsumeIntegralInRange<int>(0, 12)) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::boolean(in.ConsumeBool());
        case 3: return Variant::integer(in.ConsumeIntegral<std::int16_t>());
        case 4: return Variant::long_(in.ConsumeIntegral<std::int32_t>());
        case 5: return Variant::single(in.ConsumeFloatingPoint<float>());
        case 6: return Variant::double_(in.ConsumeFloatingPoint<double>());
        case 7: return Variant::string(text(in, 40));
        case 8: {
            auto f = std::make_shared<Font>(text(in, 12), in.ConsumeFloatingPoint<double>(), in.ConsumeBool(),
                                            in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool());
            f->charset = in.ConsumeIntegral<int>();
            return Variant::font(f);
        }
        case 9: {
            auto a = std::make_shared<VariantArray>();
            a->lowerBound = in.ConsumeIntegral<std::int32_t>() / 2;
            const int n = depth < 2 ? in.ConsumeIntegralInRange<int>(0, 3) : 0;
            for (int i = 0; i < n; ++i) a->elements.push_back(anyValue(in, depth + 1));
            return Variant::array(a);
        }
        case 10: return Variant::object(in.ConsumeBool() ? std::make_shared<Dummy>() : nullptr);
        case 11: return Variant::missing();
        default: return Variant::byte(in.ConsumeIntegral<std::uint8_t>());
    }
}

void readShowAndSave(fuzz::Stage& st, MemoryPropertyBag& bag) {
    Velmora30& c = st.c();
    try {
        c.ReadProperties(bag);
    } catch (const AutomationError&) {
        return;  // a stored value it cannot take: the container reports the error
    }
    auto items = c.Menus()->Add(u"m")->MenuItems();
    items->Add(tsMenuCaption, u"&Open", VFalse, VTrue, -1, -1, -1, VFalse, u"", u"", 0, Variant(), u"", u"tip",
               u"Ctrl+O");
    items->Add(tsMenuSeperator);
    items->Add(tsMenuCaption, std::u16string(300, u'W'));
    c.PopUpMenu(u"m", 1500, 1500);
    DoEvents();
    st.pointer().MoveMouse(110, 112);
    st.pointer().Advance(1500);  // the tooltip's delay
    c.KillAllMenus();

    MemoryPropertyBag saved;
    c.WriteProperties(saved);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = savePropertyBag(saved);
    } catch (const AutomationError&) {
        fuzz::fail("the control saved a value its own stream cannot hold");
    }
    MemoryPropertyBag back;
    fuzz::require(loadPropertyBag(bytes, back), "a saved stream does not load");
    fuzz::require(savePropertyBag(back) == bytes, "a loaded stream saves to other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::Stage st;
    MemoryPropertyBag bag;
    if (data[0] & 1) {  // a stream of the remaining bytes
        if (!loadPropertyBag(std::vector<std::uint8_t>(data + 1, data + size), bag)) return 0;
    } else {  // a bag built from them
        FuzzedDataProvider in(data + 1, size - 1);
        while (in.remaining_bytes() > 0) {
            const auto name = in.ConsumeIntegralInRange<std::size_t>(0, std::size(kNames));
            bag.entries[name < std::size(kNames) ? kNames[name] : text(in, 8)] = anyValue(in);
        }
    }
    readShowAndSave(st, bag);
    return 0;
}
