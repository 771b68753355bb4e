/*
 * Holds a per-thread table from virtual-key codes to short names and lets a host read or change
 * one name or swap the whole table through an array. EnsureKeyNames has to come first on a thread:
 * before it the table has no entries and slot raises for any key. Single-name access goes through
 * slot, which raises outside the bounds, while the default names go through put, which skips such
 * codes. The table and its built flag are both thread_local, so they need no locking.
 */
#include "keyboard/key_names.h"

namespace vm {

namespace {

constexpr std::int32_t kLastCode = 256;

struct NamedCode {
    int code;
    const char* name;
};

constexpr NamedCode kNamed[] = {
    {1, "LButton"},   {2, "RButton"},  {3, "Cancel"},     {4, "MButton"},  {8, "Back"},     {9, "Tab"},
    {12, "Clear"},    {13, "Enter"},   {16, "Shift"},     {17, "Ctrl"},    {18, "Menu"},    {19, "Pause"},
    {20, "CapsLock"}, {27, "Esc"},     {32, "Space"},     {33, "PageUp"},  {34, "PageDn"},  {35, "End"},
    {36, "Home"},     {37, "Left"},    {38, "Up"},        {39, "Right"},   {40, "Dn"},      {41, "Select"},
    {42, "Print"},    {43, "Execute"}, {44, "SShot"},     {45, "Ins"},     {46, "Del"},     {47, "Help"},
    {91, "Win"},      {106, "*"},      {107, "+"},        {108, "Separator"}, {109, "-"},   {110, "."},
    {111, "/"},       {144, "NumLock"}, {145, "ScrollLock"},
};

// Codes outside the bounds are skipped because a host may have replaced the table: with a lower
// bound of 10, code 8 gives index -2 and is dropped, while code 12 goes to names[2].
void put(KeyNameTable& t, std::int32_t code, std::u16string name) {
    std::int32_t i = code - t.lowerBound;
    if (i >= 0 && i < static_cast<std::int32_t>(t.names.size())) t.names[static_cast<std::size_t>(i)] = std::move(name);
}

std::u16string& slot(std::int16_t iKey) {
    KeyNameTable& t = KeyNames();
    if (iKey < t.lowerBound || iKey > t.upperBound()) raiseSubscriptRange();
    return t.names[static_cast<std::size_t>(iKey - t.lowerBound)];
}

}  // namespace

KeyNameTable& KeyNames() {
    thread_local KeyNameTable table;
    return table;
}

bool& KeyNamesReady() {
    thread_local bool ready = false;
    return ready;
}

void BuildKeyNames() {
    KeyNameTable& t = KeyNames();
    for (const NamedCode& n : kNamed) put(t, n.code, u16(n.name));
    // The digit row starts at 48 and the number pad at 96, so d = 4 puts "4" at 52 and "N4" at
    // 100.
    for (int d = 0; d <= 9; ++d) {
        put(t, 48 + d, std::u16string(1, char16_t(u'0' + d)));
        put(t, 96 + d, u"N" + std::u16string(1, char16_t(u'0' + d)));
    }
    for (int c = 0; c < 26; ++c) put(t, 65 + c, std::u16string(1, char16_t(u'A' + c)));
    for (int f = 1; f <= 16; ++f) put(t, 111 + f, u"F" + u16(std::to_string(f)));
    // Set last: if an allocation above throws during the first build, the flag stays false and the
    // next EnsureKeyNames starts again.
    KeyNamesReady() = true;
}

void EnsureKeyNames() {
    if (KeyNamesReady()) return;
    KeyNameTable& t = KeyNames();
    t.lowerBound = 0;
    // Sizing comes before BuildKeyNames because put drops a name that has no entry to go to.
    t.names.assign(kLastCode + 1, std::u16string());
    BuildKeyNames();
}

std::u16string GetHotKeyConstant(std::int16_t iKey) { return slot(iKey); }

void LetHotKeyConstant(std::int16_t iKey, const std::u16string& name) { slot(iKey) = name; }

Variant GetHotKeyConstants() {
    const KeyNameTable& t = KeyNames();
    auto a = std::make_shared<VariantArray>();
    a->elementType = VariantArray::ElementType::String;
    a->lowerBound = t.lowerBound;
    a->elements.reserve(t.names.size());
    for (const auto& n : t.names) a->elements.push_back(Variant::string(n));
    return Variant::array(std::move(a));
}

void LetHotKeyConstants(const Variant& table) {
    if (!table.isArray() || !table.arr()) raiseTypeMismatch();
    const VariantArray& a = *table.arr();
    if (a.upperBound() != kLastCode) return;
    // Filled apart from the live table, so an element that fails to convert leaves the current
    // names untouched.
    KeyNameTable next;
    next.lowerBound = a.lowerBound;
    next.names.reserve(a.elements.size());
    for (const Variant& e : a.elements) {
        try {
            next.names.push_back(e.toString());
        } catch (const AutomationError&) {
            // Any element that cannot become a String makes the whole value a type mismatch.
            raiseTypeMismatch();
        }
    }
    KeyNames() = std::move(next);
}

}  // namespace vm
