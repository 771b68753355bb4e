// Index arguments of every variant type and value, on the menus and on the items of a menu.
// Rules: Exists is True exactly when Item returns a menu without raising; Item and Remove fail
// alike; a Remove that succeeds on an existing Index takes out the record Item named, and nothing
// else; failures leave the counts as they were.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>

#include "fuzz/stage.h"

namespace {

using namespace vm;

// Stands in for an object passed as an index: every member call on it raises, so code that tries
// to read a value out of it through invoke gets an error.
class Dummy : public AutomationObject {
public:
    std::u16string typeName() const override { return u"Dummy"; }
    Variant invoke(const std::u16string&, InvokeKind, std::vector<Variant>&) override { raiseNotSupported(); }
};

// These texts serve both as keys given to Add and as string indexes, so lookups often hit a key
// that is present. Several look like numbers, which brings the choice between key and position
// into play.
const char16_t* const kKeys[] = {u"File", u"Edit", u"a", u"1", u" 2 ", u"&H1", u"1e1", u"", u"-1", u"M1"};

// The random branch yields 0 to 12 arbitrary 16-bit units, so NULs and unpaired surrogates can
// occur.
std::u16string text(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return kKeys[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
    std::u16string s(in.ConsumeIntegralInRange<std::size_t>(0, 12), u' ');
    for (char16_t& c : s) c = in.ConsumeIntegral<char16_t>();
    return s;
}

Variant anyIndex(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange<int>(0, 13)) {
        case 0: return Variant();
        case 1: return Variant::null();
        case 2: return Variant::boolean(in.ConsumeBool());
        case 3: return Variant::integer(in.ConsumeIntegral<std::int16_t>());
        // The full 16-bit range above seldom lands on a valid position; this narrow one does, and
        // also covers 0 and -1.
        case 4: return Variant::integer(in.ConsumeIntegralInRange<std::int16_t>(-1, 5));
        case 5: return Variant::long_(in.ConsumeIntegral<std::int32_t>());
        case 6: return Variant::single(in.ConsumeFloatingPoint<float>());
        case 7: return Variant::double_(in.ConsumeFloatingPoint<double>());
        // Quarter steps from -1.0 to 6.0, so fractions and exact halves turn up: a draw of 10
        // gives 2.5.
        case 8: return Variant::double_(in.ConsumeIntegralInRange<int>(-4, 24) / 4.0);
        case 9: return Variant::string(text(in));
        case 10: return Variant::font(std::make_shared<Font>());
        // The single element, 1, would often be a valid index if passed by itself.
        case 11: {
            auto a = std::make_shared<VariantArray>();
            a->elements.push_back(Variant::integer(1));
            return Variant::array(a);
        }
        case 12: return in.ConsumeBool() ? Variant::object(std::make_shared<Dummy>()) : Variant::missing();
        default: return Variant::byte(in.ConsumeIntegral<std::uint8_t>());
    }
}

// One collection face: count, exists, item (as a position, 0 for Nothing), remove.
template <class Count, class Exists, class Item, class Remove>
void probe(const Variant& index, Count count, Exists exists, Item item, Remove remove, bool doRemove) {
    // Both the count and Item's answer must be taken before Remove runs, since they are what its
    // effect is measured against.
    const std::int32_t before = count();
    std::int16_t position = 0;
    const std::int32_t itemError = fuzz::errorOf([&] { position = item(index); });
    // If Item raises, position keeps its initial 0, so an error and a Nothing result both count as
    // not found.
    const bool found = itemError == 0 && position > 0;
    fuzz::require((exists(index) != VFalse) == found, "Exists disagrees with Item");
    fuzz::require(found ? position <= before : true, "Item named a position beyond the count");
    if (!doRemove) return;
    const std::int32_t removeError = fuzz::errorOf([&] { remove(index); });
    // When Item returns Nothing without raising, both errors are 0, so Remove must then succeed
    // quietly as well.
    fuzz::require(removeError == itemError, "Remove and Item fail differently");
    // With 3 entries and Item naming position 2, the count must drop to 2; if Item raised or gave
    // Nothing, it must stay 3.
    fuzz::require(count() == before - (found ? 1 : 0), "Remove took out other than what Item named");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    fuzz::Stage st;
    Velmora30& c = st.newInstance();
    auto menus = c.Menus();
    for (int m = in.ConsumeIntegralInRange<int>(0, 4); m > 0; --m) {
        std::u16string key = text(in);
        // An Add that raises is tolerated; the run goes on with fewer menus.
        if (fuzz::errorOf([&] { menus->Add(key); }) != 0) continue;
    }
    // Fetched once, before any removal, so later passes keep probing this same item collection
    // even if menu positions shift. It is null when there are no menus, and the loop below then
    // adds nothing.
    auto first = menus->Count() > 0 ? menus->Item(Variant::integer(1))->MenuItems() : nullptr;
    for (int i = first ? in.ConsumeIntegralInRange<int>(0, 5) : 0; i > 0; --i)
        fuzz::errorOf([&] { first->Add(tsMenuCaption, u"x", VFalse, VTrue, -1, -1, -1, VFalse, u"", text(in)); });

    // Each pass draws at least one byte, so the loop ends; once the input runs out mid-pass, the
    // remaining draws fall back to their lowest values.
    while (in.remaining_bytes() > 0) {
        const Variant index = anyIndex(in);
        const bool doRemove = in.ConsumeBool();
        if (in.ConsumeBool() || !first) {
            // Removal is requested only while more than one menu is left, so this loop never asks
            // for the last one to go. The items branch has no such limit.
            probe(
                index, [&] { return menus->Count(); }, [&](const Variant& v) { return menus->Exists(v); },
                [&](const Variant& v) -> std::int16_t {
                    auto m = menus->Item(v);
                    return m ? m->MenuIndex() : 0;
                },
                [&](const Variant& v) { menus->Remove(v); }, doRemove && menus->Count() > 1);
        } else {
            probe(
                index, [&] { return first->Count(); },
                [&](const Variant& v) {
                    // Existence is derived from Item here, with a raise read as False, so probe's
                    // first check compares two Item calls made with the same index.
                    VBool e = VFalse;
                    fuzz::errorOf([&] { e = first->Item(v) ? VTrue : VFalse; });
                    return e;
                },
                [&](const Variant& v) -> std::int16_t {
                    auto it = first->Item(v);
                    return it ? it->ItemIndex() : 0;
                },
                [&](const Variant& v) { first->Remove(v); }, doRemove);
        }
    }
    return 0;
}
