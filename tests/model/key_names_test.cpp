// The per-thread key-name table: defaults, bounds, copies and replacement.
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "keyboard/key_names.h"
#include "tests/support/error_of.h"

namespace vm {
namespace {

// Exercises the table that maps key codes to names, one table per thread, through single reads and
// writes and through whole arrays. The fixture gives each test a freshly built default table, so a
// test may overwrite names freely. Whole-array writes have three outcomes: replacement, a silent
// no-op for another upper bound, or error 13 with the table untouched. stringArray() builds the
// inputs, naming each element after its index, so a read shows whether the bounds were kept.
Variant stringArray(std::int32_t lower, std::int32_t upper, const std::u16string& prefix = u"k") {
    auto a = std::make_shared<VariantArray>();
    a->elementType = VariantArray::ElementType::String;
    a->lowerBound = lower;
    for (std::int32_t i = lower; i <= upper; ++i) a->elements.push_back(Variant::string(prefix + u16(std::to_string(i))));
    return Variant::array(a);
}

class KeyNames : public ::testing::Test {
protected:
    void SetUp() override {
        // EnsureKeyNames() leaves an already built table alone, so the flag has to be cleared
        // first or names changed by an earlier test on this thread would remain.
        KeyNamesReady() = false;
        EnsureKeyNames();
    }
    void TearDown() override { KeyNamesReady() = false; }
};

TEST_F(KeyNames, DefaultNames) {
    struct Case {
        std::int16_t code;
        const char16_t* name;
    } cases[] = {
        {0, u""},     {1, u"LButton"}, {4, u"MButton"},  {5, u""},        {8, u"Back"},       {13, u"Enter"},
        {17, u"Ctrl"}, {27, u"Esc"},   {34, u"PageDn"},  {40, u"Dn"},     {44, u"SShot"},     {47, u"Help"},
        {48, u"0"},   {57, u"9"},      {58, u""},        {64, u""},       {65, u"A"},         {90, u"Z"},
        {91, u"Win"}, {92, u""},       {96, u"N0"},      {100, u"N4"},    {105, u"N9"},       {106, u"*"},
        {108, u"Separator"}, {111, u"/"}, {112, u"F1"},  {116, u"F5"},    {127, u"F16"},      {128, u""},
        {144, u"NumLock"}, {145, u"ScrollLock"}, {146, u""}, {256, u""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetHotKeyConstant(c.code), c.name) << c.code;
    // Inside a fixture test the bare name KeyNames finds the fixture class, so the function needs
    // the vm:: qualifier.
    const KeyNameTable& t = vm::KeyNames();
    EXPECT_EQ(t.lowerBound, 0);
    EXPECT_EQ(t.upperBound(), 256);
    int named = 0;
    for (const auto& n : t.names) named += n.empty() ? 0 : 1;
    // The total catches a name added at a code the cases above don't list.
    EXPECT_EQ(named, 101);
}

TEST_F(KeyNames, OutsideTheBoundsRaises9AndChangesNothing) {
    // 257 and -1 lie just outside the bounds 0 to 256; the other two are the ends of the 16-bit
    // range.
    for (std::int16_t k : {std::int16_t(257), std::int16_t(-1), std::int16_t(-32768), std::int16_t(32767)}) {
        EXPECT_EQ(errorOf([&] { GetHotKeyConstant(k); }), 9) << k;
        EXPECT_EQ(errorOf([&] { LetHotKeyConstant(k, u"x"); }), 9) << k;
    }
    EXPECT_EQ(vm::KeyNames().names.size(), 257u);
    LetHotKeyConstant(13, u"Return");
    EXPECT_EQ(GetHotKeyConstant(13), u"Return");
}

TEST_F(KeyNames, BuildingAgainOnTheSameThreadKeepsHostChanges) {
    LetHotKeyConstant(13, u"Return");
    // The ready flag is still set here, so this call must not restore "Enter".
    EnsureKeyNames();
    EXPECT_EQ(GetHotKeyConstant(13), u"Return");
    // Another thread has a table of its own.
    std::u16string other;
    // The new thread has to build its table before reading it, and it sees the default although
    // this thread has changed code 13. The join comes before other is read.
    std::thread([&] {
        EnsureKeyNames();
        other = GetHotKeyConstant(13);
    }).join();
    EXPECT_EQ(other, u"Enter");
}

TEST_F(KeyNames, ReadingTheTableGivesAStringArrayCopy) {
    Variant v = GetHotKeyConstants();
    ASSERT_TRUE(v.isArray());
    auto a = v.arr();
    EXPECT_EQ(a->elementType, VariantArray::ElementType::String);
    EXPECT_EQ(a->lowerBound, 0);
    EXPECT_EQ(a->upperBound(), 256);
    EXPECT_EQ(a->elements[17].str(), u"Ctrl");
    // The write goes through the shared array held by v, so it would show up in the table if the
    // getter handed out its own storage.
    a->elements[17] = Variant::string(u"changed in the copy");
    EXPECT_EQ(GetHotKeyConstant(17), u"Ctrl");

    LetHotKeyConstants(GetHotKeyConstants());  // assigning the copy back leaves the table as it was
    EXPECT_EQ(GetHotKeyConstant(17), u"Ctrl");
    EXPECT_EQ(GetHotKeyConstant(256), u"");
    EXPECT_EQ(vm::KeyNames().lowerBound, 0);
    EXPECT_EQ(vm::KeyNames().names.size(), 257u);
}

TEST_F(KeyNames, OnlyAnUpperBoundOf256Replaces) {
    // Upper bounds 255, 257 and 4 are each ignored without an error, so a caller gets no sign that
    // nothing was stored.
    LetHotKeyConstants(stringArray(0, 255));
    LetHotKeyConstants(stringArray(0, 257));
    LetHotKeyConstants(stringArray(5, 4));  // empty
    EXPECT_EQ(GetHotKeyConstant(17), u"Ctrl");

    // The lower bound is free and is taken over with the names: with 1 to 256, code 0 falls
    // outside the table and raises 9.
    LetHotKeyConstants(stringArray(1, 256));
    EXPECT_EQ(GetHotKeyConstant(1), u"k1");
    EXPECT_EQ(GetHotKeyConstant(256), u"k256");
    EXPECT_EQ(errorOf([] { GetHotKeyConstant(0); }), 9);
    Variant back = GetHotKeyConstants();
    EXPECT_EQ(back.arr()->lowerBound, 1);
    EXPECT_EQ(back.arr()->upperBound(), 256);

    LetHotKeyConstants(stringArray(-10, 256, u"n"));
    EXPECT_EQ(GetHotKeyConstant(-10), u"n-10");
    // From -10 to 256 there are 256 + 10 + 1 = 267 names.
    EXPECT_EQ(vm::KeyNames().names.size(), 267u);
}

TEST_F(KeyNames, ElementsAreConvertedToStrings) {
    auto a = std::make_shared<VariantArray>();  // a Variant array of mixed values
    for (int i = 0; i <= 256; ++i) a->elements.push_back(Variant::integer(static_cast<std::int16_t>(i)));
    // A Boolean becomes "True" and an Empty element becomes an empty string, while Null raises 13
    // in the next test.
    a->elements[1] = Variant::boolean(true);
    a->elements[2] = Variant();
    a->elements[3] = Variant::double_(2.5);
    LetHotKeyConstants(Variant::array(a));
    EXPECT_EQ(GetHotKeyConstant(0), u"0");
    EXPECT_EQ(GetHotKeyConstant(1), u"True");
    EXPECT_EQ(GetHotKeyConstant(2), u"");
    EXPECT_EQ(GetHotKeyConstant(3), u"2.5");
    EXPECT_EQ(GetHotKeyConstant(256), u"256");
}

TEST_F(KeyNames, NoArrayOrAnUnconvertibleArrayRaises13AndChangesNothing) {
    auto withNull = std::make_shared<VariantArray>();
    withNull->elements.assign(257, Variant::string(u"x"));
    withNull->elements[100] = Variant::null();
    auto withObject = std::make_shared<VariantArray>();
    withObject->elements.assign(257, Variant::string(u"x"));
    // The bad element is the last one, after 256 convertible ones. The table can stay unchanged
    // only if all elements are converted before any name is replaced.
    withObject->elements[256] = Variant::object(nullptr);
    for (const Variant& v : {Variant(), Variant::string(u"Ctrl"), Variant::long_(256), Variant::null(),
                             Variant::array(withNull), Variant::array(withObject), Variant::array(nullptr)})
        EXPECT_EQ(errorOf([&] { LetHotKeyConstants(v); }), 13);
    EXPECT_EQ(GetHotKeyConstant(17), u"Ctrl");
    EXPECT_EQ(GetHotKeyConstant(100), u"N4");
    EXPECT_EQ(vm::KeyNames().names.size(), 257u);

    // With another upper bound the elements are never looked at.
    auto shortNull = std::make_shared<VariantArray>();
    shortNull->elements.assign(10, Variant::null());
    // Ten elements give upper bound 9, so the array is ignored before its Nulls could raise 13;
    // errorOf gives 0 as nothing was raised.
    EXPECT_EQ(errorOf([&] { LetHotKeyConstants(Variant::array(shortNull)); }), 0);
}

}  // namespace
}  // namespace vm
