// VARIANT <-> vm::Variant and OLE font <-> vm::Font conversions, and a late-bound call through
// DispatchObject on a real OLE font object.
#include <gtest/gtest.h>

#include "com/variant_bridge.h"

#include <climits>
#include <cstring>
#include <functional>

using namespace vm;
using namespace vm::com;

namespace {

// CoInitialize comes before each test body and CoUninitialize after it, so a test has to release
// its raw COM pointers before the body ends.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override { CoInitialize(nullptr); }
    void TearDown() override { CoUninitialize(); }
};

// The kind is asserted apart from the value, so an Integer -7 that came back as a Long -7 fails on
// type(), whatever == makes of the two.
TEST_F(Bridge, ScalarsSurviveTheRoundTripWithTheirKind) {
    std::vector<Variant> cases = {Variant(),           Variant::null(),         Variant::missing(),
                                  Variant::boolean(true), Variant::integer(-7),   Variant::long_(123456),
                                  Variant::single(2.5f), Variant::double_(-0.125), Variant::string(u"Ctrl+S"),
                                  Variant::byte(200)};
    for (const Variant& c : cases) {
        // Handed over uninitialised, since toVariant treats it as pure output. The loop owns the
        // filled VARIANT and must clear it, or the BSTR of the string case leaks.
        VARIANT v;
        toVariant(c, v);
        Variant back = fromVariant(v);
        EXPECT_EQ(c.type(), back.type());
        EXPECT_TRUE(c == back) << narrow(c.toString());
        VariantClear(&v);
    }
}

// The number is two hops away: outer points at ref, and ref points at s, which holds 42. Neither
// VARIANT owns what it points at, so there is nothing to clear.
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
    // Three elements from 3 end at 3 + 3 - 1 = 5. The empty string must keep its place, or PageDn
    // would not be element 2 on the way back.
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

// An array of three elements of one kind, element i written by put(slot, i).
struct ElementCase {
    const char* name;
    VARTYPE vt;
    std::function<void(void* slot, int i)> put;
    // Builds the Variant expected for element i. Its kind is compared as well as its value, so it
    // fixes which kind each VARTYPE maps to.
    std::function<Variant(int i)> want;
};

// Turns a value maker into an ElementCase::put. T decides how many bytes are written, so it must
// be the C type of the case's VARTYPE; callers name it because a lambda gives nothing to deduce it
// from.
template <class T>
std::function<void(void*, int)> putAs(std::function<T(int)> f) {
    return [f](void* slot, int i) {
        T v = f(i);
        std::memcpy(slot, &v, sizeof v);
    };
}

// DECIMAL keeps sign and magnitude apart, the magnitude being Lo64 / 10^scale. decimalOf(-12345,
// 2) sets DECIMAL_NEG, Lo64 12345 and scale 2, which is -123.45.
DECIMAL decimalOf(LONGLONG units, BYTE scale) {
    DECIMAL d{};
    d.sign = units < 0 ? DECIMAL_NEG : 0;
    d.Lo64 = static_cast<ULONGLONG>(units < 0 ? -units : units);
    d.scale = scale;
    return d;
}

// UI1, I2, I4 and R4 keep a kind of their own, while the other plain numeric types are expected as
// Double; INT is one of them, although I4 gives Long. A CY is an integer scaled by 10000, so
// 12345678 reads as 1234.5678. For ERROR, DISP_E_PARAMNOTFOUND means missing and the other codes
// come back as Long. The two object cases write nothing and rely on the new array's zeroed slots
// being null pointers.
TEST_F(Bridge, ArraysOfEveryAcceptedElementTypeReadEachElementFromItsOwnSlot) {
    const std::vector<ElementCase> cases = {
        {"I1", VT_I1, putAs<CHAR>([](int i) { return static_cast<CHAR>(-5 - i); }),
         [](int i) { return Variant::double_(-5 - i); }},
        {"UI1", VT_UI1, putAs<BYTE>([](int i) { return static_cast<BYTE>(200 + i); }),
         [](int i) { return Variant::byte(static_cast<std::uint8_t>(200 + i)); }},
        {"I2", VT_I2, putAs<SHORT>([](int i) { return static_cast<SHORT>(-300 - i); }),
         [](int i) { return Variant::integer(static_cast<std::int16_t>(-300 - i)); }},
        {"UI2", VT_UI2, putAs<USHORT>([](int i) { return static_cast<USHORT>(60000 + i); }),
         [](int i) { return Variant::double_(60000 + i); }},
        {"BOOL", VT_BOOL, putAs<VARIANT_BOOL>([](int i) { return i == 1 ? VARIANT_TRUE : VARIANT_FALSE; }),
         [](int i) { return Variant::boolean(i == 1); }},
        {"I4", VT_I4, putAs<LONG>([](int i) { return 123456 + i; }), [](int i) { return Variant::long_(123456 + i); }},
        {"UI4", VT_UI4, putAs<ULONG>([](int i) { return 4000000000u + i; }),
         [](int i) { return Variant::double_(4000000000.0 + i); }},
        {"INT", VT_INT, putAs<INT>([](int i) { return -70000 - i; }), [](int i) { return Variant::double_(-70000 - i); }},
        {"UINT", VT_UINT, putAs<UINT>([](int i) { return 70000u + i; }), [](int i) { return Variant::double_(70000 + i); }},
        {"R4", VT_R4, putAs<FLOAT>([](int i) { return 2.5f + i; }), [](int i) { return Variant::single(2.5f + i); }},
        {"ERROR", VT_ERROR, putAs<SCODE>([](int i) { return i == 0 ? DISP_E_PARAMNOTFOUND : 1000 + i; }),
         [](int i) { return i == 0 ? Variant::missing() : Variant::long_(1000 + i); }},
        {"I8", VT_I8, putAs<LONGLONG>([](int i) { return (1LL << 40) + i; }),
         [](int i) { return Variant::double_(static_cast<double>((1LL << 40) + i)); }},
        {"UI8", VT_UI8, putAs<ULONGLONG>([](int i) { return (1ULL << 41) + i; }),
         [](int i) { return Variant::double_(static_cast<double>((1ULL << 41) + i)); }},
        {"R8", VT_R8, putAs<DOUBLE>([](int i) { return -0.125 * (i + 1); }),
         [](int i) { return Variant::double_(-0.125 * (i + 1)); }},
        {"CY", VT_CY, putAs<LONGLONG>([](int i) { return 12345678LL + 10000 * i; }),
         [](int i) { return Variant::double_(1234.5678 + i); }},
        {"DATE", VT_DATE, putAs<DATE>([](int i) { return 36526.5 + i; }), [](int i) { return Variant::double_(36526.5 + i); }},
        // 16 bytes an element: the kind that once landed in the middle of a VARIANT.
        {"DECIMAL", VT_DECIMAL, putAs<DECIMAL>([](int i) { return decimalOf(5 + 100 * i, 0); }),
         [](int i) { return Variant::double_(5 + 100 * i); }},
        {"DECIMAL with scale and sign", VT_DECIMAL, putAs<DECIMAL>([](int i) { return decimalOf(-12345 - i, 2); }),
         [](int i) { return Variant::double_((-12345 - i) / 100.0); }},
        {"BSTR", VT_BSTR,
         [](void* slot, int i) { *static_cast<BSTR*>(slot) = SysAllocString(i == 0 ? L"A" : i == 1 ? L"" : L"PageDn"); },
         [](int i) { return Variant::string(i == 0 ? u"A" : i == 1 ? u"" : u"PageDn"); }},
        {"VARIANT", VT_VARIANT,
         [](void* slot, int i) {
             // The slot starts out as an Empty VARIANT, so nothing has to be cleared first. The
             // elements are Integer 7, the string mid and Integer 9, so each must be read by its
             // own vt.
             auto* v = static_cast<VARIANT*>(slot);
             v->vt = i == 1 ? VT_BSTR : VT_I2;
             if (i == 1) v->bstrVal = SysAllocString(L"mid");
             else v->iVal = static_cast<SHORT>(i + 7);
         },
         [](int i) { return i == 1 ? Variant::string(u"mid") : Variant::integer(static_cast<std::int16_t>(i + 7)); }},
        {"DISPATCH (nothing)", VT_DISPATCH, [](void*, int) {}, [](int) { return Variant::object(nullptr); }},
        {"UNKNOWN (nothing)", VT_UNKNOWN, [](void*, int) {}, [](int) { return Variant::object(nullptr); }},
    };
    for (const ElementCase& c : cases) {
        SCOPED_TRACE(c.name);
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | c.vt;
        // The bounds run from -2 to 0, so a reader that used the lower bound as an offset would
        // start before the data.
        v.parray = SafeArrayCreateVector(c.vt, -2, 3);
        ASSERT_TRUE(v.parray);
        void* data = nullptr;
        ASSERT_EQ(S_OK, SafeArrayAccessData(v.parray, &data));
        // Steps by the array's own element size: the DECIMAL slots lie at bytes 0, 16 and 32, the
        // UI1 slots at 0, 1 and 2.
        for (int i = 0; i < 3; ++i) c.put(static_cast<char*>(data) + i * v.parray->cbElements, i);
        // The access lock has to go before VariantClear, which cannot destroy a locked array.
        SafeArrayUnaccessData(v.parray);
        Variant got = fromVariant(v);
        ASSERT_TRUE(got.isArray());
        EXPECT_EQ(-2, got.arr()->lowerBound);
        ASSERT_EQ(3u, got.arr()->elements.size());
        for (int i = 0; i < 3; ++i) {
            const Variant want = c.want(i);
            EXPECT_EQ(want.type(), got.arr()->elements[i].type()) << "element " << i;
            EXPECT_TRUE(want == got.arr()->elements[i])
                << "element " << i << ": " << narrow(got.arr()->elements[i].toString());
        }
        VariantClear(&v);
    }
}

// A loop over LONG indexes from lower to upper bound can wrap here, so the conversion has to go by
// the element count. The VARIANT elements are numbered from 1, which shows one that was skipped or
// read twice.
TEST_F(Bridge, ArraysAtTheEndsOfALongAreWalkedByTheirCountAndKeepTheirBounds) {
    struct Case {
        const char* name;
        LONG lower;
        ULONG count;
    };
    const Case cases[] = {
        {"empty at INT_MIN", LONG_MIN, 0},
        {"empty at INT_MAX", LONG_MAX, 0},
        {"one at INT_MAX", LONG_MAX, 1},
        {"two at INT_MIN", LONG_MIN, 2},
        {"three past INT_MAX", LONG_MAX - 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (VARTYPE vt : {VT_VARIANT, VT_BSTR}) {
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_ARRAY | vt;
            // SAFEARRAYBOUND lists the element count before the lower bound, the reverse of Case.
            SAFEARRAYBOUND b{c.count, c.lower};
            v.parray = SafeArrayCreate(vt, 1, &b);
            ASSERT_TRUE(v.parray);
            void* data = nullptr;
            ASSERT_EQ(S_OK, SafeArrayAccessData(v.parray, &data));
            for (ULONG i = 0; i < c.count; ++i) {
                if (vt == VT_BSTR) {
                    static_cast<BSTR*>(data)[i] = SysAllocString(i ? L"b" : L"a");
                } else {
                    static_cast<VARIANT*>(data)[i].vt = VT_I4;
                    static_cast<VARIANT*>(data)[i].lVal = static_cast<LONG>(i + 1);
                }
            }
            SafeArrayUnaccessData(v.parray);

            Variant got = fromVariant(v);
            // The source is destroyed before got is looked at, so the checks below need got to
            // hold its own copies of the elements.
            VariantClear(&v);
            ASSERT_TRUE(got.isArray());
            const VariantArray& a = *got.arr();
            EXPECT_EQ(c.lower, a.lowerBound);
            ASSERT_EQ(c.count, a.elements.size());
            // Worked out in 64 bits because the result can leave the range of a LONG: three
            // elements from 2147483646 end at 2147483648, and an empty array at LONG_MIN ends at
            // -2147483649.
            EXPECT_EQ(static_cast<std::int64_t>(c.lower) + c.count - 1, a.upperBound());
            for (ULONG i = 0; i < c.count; ++i)
                EXPECT_TRUE(a.elements[i] == (vt == VT_BSTR ? Variant::string(i ? u"b" : u"a")
                                                            : Variant::long_(static_cast<std::int32_t>(i + 1))));

            // And back: the same descriptor, each element in its place.
            VARIANT out;
            toVariant(got, out);
            // The element type must come back even for the empty arrays, where there is no element
            // to infer it from.
            ASSERT_EQ(VT_ARRAY | vt, out.vt);
            EXPECT_EQ(c.lower, out.parray->rgsabound[0].lLbound);
            EXPECT_EQ(c.count, out.parray->rgsabound[0].cElements);
            Variant again = fromVariant(out);
            ASSERT_EQ(c.count, again.arr()->elements.size());
            for (ULONG i = 0; i < c.count; ++i) EXPECT_TRUE(again.arr()->elements[i] == a.elements[i]);
            VariantClear(&out);
        }
    }
}

// Each case has to raise error 13, type mismatch. The vt of the VARIANT looks valid in all of
// them, so the fault shows only when it is compared with the array's own description.
TEST_F(Bridge, ArraysThatCannotBeReadAreATypeMismatch) {
    SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    SAFEARRAYBOUND three{3, 0};
    struct Case {
        const char* name;
        VARTYPE says;  // the element type the VARIANT names
        // Created while the table is built and destroyed at the end of its loop turn. The VARIANT
        // in the loop only borrows it and is not cleared, as that would destroy the array a second
        // time.
        SAFEARRAY* array;
    };
    const Case cases[] = {
        {"two dimensions", VT_VARIANT, SafeArrayCreate(VT_VARIANT, 2, two)},
        // The VARIANT names a wider element than its array holds: reading it would run past the data.
        {"I4 over an array of I2", VT_I4, SafeArrayCreate(VT_I2, 1, &three)},
        {"DECIMAL over an array of R8", VT_DECIMAL, SafeArrayCreate(VT_R8, 1, &three)},
        {"VARIANT over an array of I4", VT_VARIANT, SafeArrayCreate(VT_I4, 1, &three)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.array);
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_ARRAY | c.says;
        v.parray = c.array;
        try {
            fromVariant(v);
            ADD_FAILURE() << "no error";
        } catch (const AutomationError& e) {
            EXPECT_EQ(13, e.number);
        }
        SafeArrayDestroy(c.array);
    }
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
    // The lower-case spelling must find the property that Name found. Reading the font back from
    // ole then proves that the put reached the shared object and not a copy.
    obj.invoke(u"name", InvokeKind::PropertyPut, name);
    EXPECT_EQ(u"Marlett", fontFromOle(ole)->name);
    try {
        obj.invoke(u"NoSuchMember", InvokeKind::Method, none);
        ADD_FAILURE() << "no error";
    } catch (const AutomationError& e) {
        EXPECT_EQ(438, e.number);
    }
    // The reference that fontToOle returned belongs to the test.
    ole->Release();
}

}  // namespace
