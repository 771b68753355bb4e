// VARIANT <-> vm::Variant and OLE font <-> vm::Font conversions, and a late-bound call through
// DispatchObject on a real OLE font object.
#include <gtest/gtest.h>

#include "com/variant_bridge.h"

using namespace vm;
using namespace vm::com;

namespace {

class Bridge : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

TEST_F(Bridge, ScalarsSurviveTheRoundTripWithTheirKind) {
    std::vector<Variant> cases = {Variant(),           Variant::null(),         Variant::missing(),
                                  Variant::boolean(true), Variant::integer(-7),   Variant::long_(123456),
                                  Variant::single(2.5f), Variant::double_(-0.125), Variant::string(u"Ctrl+S"),
                                  Variant::byte(200)};
    for (const Variant& c : cases) {
        VARIANT v;
        toVariant(c, v);
        Variant back = fromVariant(v);
        EXPECT_EQ(c.type(), back.type());
        EXPECT_TRUE(c == back) << narrow(c.toString());
        VariantClear(&v);
    }
}

TEST_F(Bridge, ByReferenceValuesAreReadThrough) {
    short s = 42;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I2;
    ref.piVal = &s;
    VARIANT outer;
    VariantInit(&outer);
    outer.vt = VT_BYREF | VT_VARIANT;
    outer.pvarVal = &ref;
    Variant got = fromVariant(outer);
    EXPECT_EQ(Variant::Type::Integer, got.type());
    EXPECT_EQ(42, got.toInteger());
}

TEST_F(Bridge, StringArraysKeepTheirBoundsBothWays) {
    auto a = std::make_shared<VariantArray>();
    a->elementType = VariantArray::ElementType::String;
    a->lowerBound = 3;
    a->elements = {Variant::string(u"A"), Variant::string(u""), Variant::string(u"PageDn")};
    VARIANT v;
    toVariant(Variant::array(a), v);
    ASSERT_EQ(VT_ARRAY | VT_BSTR, v.vt);
    LONG lo = 0, hi = 0;
    SafeArrayGetLBound(v.parray, 1, &lo);
    SafeArrayGetUBound(v.parray, 1, &hi);
    EXPECT_EQ(3, lo);
    EXPECT_EQ(5, hi);
    Variant back = fromVariant(v);
    ASSERT_TRUE(back.isArray());
    EXPECT_EQ(3, back.arr()->lowerBound);
    ASSERT_EQ(3u, back.arr()->elements.size());
    EXPECT_EQ(u"PageDn", back.arr()->elements[2].str());
    VariantClear(&v);
}

TEST_F(Bridge, TwoDimensionalArraysAreATypeMismatch) {
    SAFEARRAYBOUND b[2] = {{2, 0}, {2, 0}};
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ARRAY | VT_VARIANT;
    v.parray = SafeArrayCreate(VT_VARIANT, 2, b);
    try {
        fromVariant(v);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(13, e.number);
    }
    VariantClear(&v);
}

TEST_F(Bridge, FontsCrossAsOleFontObjects) {
    Font f(u"Tahoma", 9.75, true, true, false, true);
    IFontDisp* ole = fontToOle(f);
    ASSERT_TRUE(ole);
    FontRef back = fontFromOle(ole);
    EXPECT_EQ(u"Tahoma", back->name);
    EXPECT_DOUBLE_EQ(9.75, back->size);
    EXPECT_TRUE(back->bold);
    EXPECT_TRUE(back->italic);
    EXPECT_FALSE(back->underline);
    EXPECT_TRUE(back->strikethrough);

    // The same object reached late-bound, as the control reaches host objects.
    DispatchObject obj(ole);
    std::vector<Variant> none;
    EXPECT_EQ(u"Tahoma", obj.invoke(u"Name", InvokeKind::PropertyGet, none).toString());
    std::vector<Variant> name = {Variant::string(u"Marlett")};
    obj.invoke(u"name", InvokeKind::PropertyPut, name);
    EXPECT_EQ(u"Marlett", fontFromOle(ole)->name);
    try {
        obj.invoke(u"NoSuchMember", InvokeKind::Method, none);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(438, e.number);
    }
    ole->Release();
}

}  // namespace
