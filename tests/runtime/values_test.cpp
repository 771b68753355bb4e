// Automation values: numeric text, conversions, rounding, checked arithmetic, text encodings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "runtime/automation.h"
#include "runtime/font.h"
#include "tests/support/error_of.h"

namespace vm {
namespace {

// Pins down how the runtime reads numeric text, converts and compares values, checks integer
// arithmetic, raises errors and encodes text. Most tests walk a local table of cases; where a call
// may fail, errorOf runs it and yields the raised error number, 0 meaning none, and the result is
// compared only when no error is expected. The tests share no state, so each can run alone or in
// any order. DummyObject answers every invoke with error 438, yet converting such an object is
// expected to fail with 13.
struct DummyObject : AutomationObject {
    std::u16string typeName() const override { return u"Dummy"; }
    Variant invoke(const std::u16string&, InvokeKind, std::vector<Variant>&) override { raiseNotSupported(); }
};

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Ties are only meaningful where the half is exact in binary, as in 2.5. 4503599627370495.5 is
    // the largest double that still has a fraction, and its even neighbour is 2^52. 1e300 fits no
    // integer type, so rounding by way of an integer cast would break that row.
    struct Case { double in, out; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4999999, 2},
        {2.5000001, 3}, {-2.5000001, -3}, {7.0, 7}, {1e300, 1e300}, {4503599627370495.5, 4503599627370496.0},
    };
    // The comparison is exact, but -0.0 equals 0, so the sign of the zero that -0.5 rounds to is
    // left open.
    for (auto c : cases) EXPECT_EQ(roundHalfEven(c.in), c.out) << c.in;
}

TEST(NumericText, AcceptsWhatTheLanguageReadsAsANumber) {
    // Blanks and tabs may surround a number but not split it. A point needs a digit on at least
    // one side, and an exponent, marked e or d, needs digits of its own. Hex and octal texts must
    // fit 32 bits: &O37777777777 is 2^32-1 and passes, &O40000000000 is 2^32 and fails. Size is
    // judged on the whole value: a 1 with 400 zeros and e-1 is 1e399, too large for a double,
    // while a value too small for one still counts as numeric.
    struct Case { std::u16string text; bool numeric; } cases[] = {
        {u"", false}, {u"   ", false}, {u"1", true}, {u"  42  ", true}, {u"\t7\t", true}, {u"+1", true},
        {u"-1.5", true}, {u".5", true}, {u"5.", true}, {u".", false}, {u"-", false}, {u"1.2.3", false},
        {u"1e5", true}, {u"1E+5", true}, {u"2.5e-3", true}, {u"1d3", true}, {u"1D-2", true}, {u"1e", false},
        {u"1e+", false}, {u"e5", false}, {u"&H1F", true}, {u"&hff", true}, {u"&HFFFFFFFF", true},
        {u"&H123456789", false}, {u"&H", false}, {u"&HG", false}, {u"&O17", true}, {u"&o777", true},
        {u"&O8", false}, {u"&O37777777777", true}, {u"&O40000000000", false}, {u"1 2", false},
        {u"1,000", false}, {u"True", false}, {u"abc", false}, {u"12abc", false}, {u"1e400", false},
        {u"1e-400", true}, {u"--1", false}, {u"&X12", false}, {u"1" + std::u16string(400, u'0') + u"e-1", false},
        {u"0.000" + std::u16string(400, u'0') + u"1e-1", true},
    };
    for (auto c : cases) EXPECT_EQ(isNumericText(c.text), c.numeric) << narrow(c.text);
}

TEST(NumericText, ValuesOfAcceptedTexts) {
    // A hex or octal literal that fits 16 bits is read as signed 16-bit, so &HFFFF and &O177777
    // both give -1 and &H8000 gives -32768. The count of hex digits matters too: &H0000FFFF has
    // the same bits as &HFFFF but is read as 32-bit and stays 65535. Text that underflows, such as
    // 1e-400, becomes 0.
    struct Case { const char16_t* text; double value; } cases[] = {
        {u" 12 ", 12}, {u"-1.25", -1.25}, {u".5", 0.5}, {u"5.", 5}, {u"1e3", 1000}, {u"1D2", 100},
        {u"2.5E-1", 0.25}, {u"&HFF", 255}, {u"&HFFFF", -1}, {u"&H8000", -32768}, {u"&H7FFF", 32767},
        {u"&H10000", 65536}, {u"&HFFFFFFFF", -1}, {u"&H0000FFFF", 65535}, {u"&O17", 15}, {u"&O177777", -1},
        {u"&O200000", 65536}, {u"1e-400", 0},
    };
    for (auto c : cases) EXPECT_EQ(parseNumericText(c.text), c.value) << narrow(c.text);
}

TEST(NumericText, UnreadableTextIsATypeMismatchAndHugeOneAnOverflow) {
    // isNumericText rejects malformed and oversized text alike; parsing tells them apart, with 13
    // for the first and 6 for the second.
    EXPECT_EQ(errorOf([] { parseNumericText(u"x1"); }), 13);
    EXPECT_EQ(errorOf([] { parseNumericText(u""); }), 13);
    EXPECT_EQ(errorOf([] { parseNumericText(u"1e400"); }), 6);
    // Out of range although the exponent is negative: the mantissa outweighs it.
    EXPECT_EQ(errorOf([] { parseNumericText(u"1" + std::u16string(400, u'0') + u"e-1"); }), 6);
    // About -1e310 even after the D-10 is applied, so still below the lowest double, near
    // -1.8e308.
    EXPECT_EQ(errorOf([] { parseNumericText(u"-1" + std::u16string(320, u'0') + u".5D-10"); }), 6);
    EXPECT_EQ(parseNumericText(u"0." + std::u16string(400, u'0') + u"1e-5"), 0);
    // 2^32 needs a 33rd bit; the digits are well formed, hence an overflow and not a type
    // mismatch.
    EXPECT_EQ(errorOf([] { parseNumericText(u"&H100000000"); }), 6);
}

TEST(IsNumeric, FollowsTheKindOfTheValue) {
    // An Empty value counts as a number although an empty string does not.
    EXPECT_TRUE(isNumeric(Variant()));
    EXPECT_FALSE(isNumeric(Variant::null()));
    EXPECT_TRUE(isNumeric(Variant::boolean(false)));
    EXPECT_TRUE(isNumeric(Variant::double_(2.5)));
    EXPECT_TRUE(isNumeric(Variant::string(u" 3 ")));
    EXPECT_FALSE(isNumeric(Variant::string(u"")));
    // Being numeric is narrower than being convertible: the text "true" still converts to Integer
    // as -1.
    EXPECT_FALSE(isNumeric(Variant::string(u"True")));
    EXPECT_FALSE(isNumeric(Variant::object(std::make_shared<DummyObject>())));
    EXPECT_FALSE(isNumeric(Variant::missing()));
}

TEST(Conversion, IntegerRoundsHalfToEvenAndOverflowsOutsideSixteenBits) {
    // The range is checked after rounding, which makes the edges uneven: 32767.5 goes to the even
    // 32768 and overflows, while -32768.5 goes to the even -32768 and fits. Text follows the
    // literal rules first, so "&HFFFF" is -1 but "&H10000" is 65536 and overflows. Null gives 94,
    // an object reference that is null gives 91, and a real object, a missing argument or an array
    // gives 13.
    struct Case { Variant in; int out; int error; } cases[] = {
        {Variant::double_(2.5), 2, 0}, {Variant::double_(3.5), 4, 0}, {Variant::double_(-2.5), -2, 0},
        {Variant::double_(32767.49), 32767, 0}, {Variant::double_(32767.5), 0, 6},
        {Variant::double_(-32768.5), -32768, 0}, {Variant::double_(-32768.51), 0, 6},
        {Variant::long_(40000), 0, 6}, {Variant::single(1.5f), 2, 0}, {Variant::boolean(true), -1, 0},
        {Variant(), 0, 0}, {Variant::string(u" 12 "), 12, 0}, {Variant::string(u"2.5"), 2, 0},
        {Variant::string(u"&HFFFF"), -1, 0}, {Variant::string(u"&H10000"), 0, 6},
        {Variant::string(u"true"), -1, 0}, {Variant::string(u"abc"), 0, 13}, {Variant::string(u""), 0, 13},
        {Variant::null(), 0, 94}, {Variant::object(std::make_shared<DummyObject>()), 0, 13},
        {Variant::object(nullptr), 0, 91}, {Variant::missing(), 0, 13},
        {Variant::array(std::make_shared<VariantArray>()), 0, 13},
    };
    for (auto& c : cases) {
        int got = 0;
        int e = errorOf([&] { got = c.in.toInteger(); });
        EXPECT_EQ(e, c.error) << int(c.in.type());
        if (!c.error) EXPECT_EQ(got, c.out) << int(c.in.type());
    }
}

TEST(Conversion, LongByteAndSingleRanges) {
    EXPECT_EQ(Variant::double_(2147483647.49).toLong(), 2147483647);
    EXPECT_EQ(errorOf([] { Variant::double_(2147483647.5).toLong(); }), 6);
    // The half rounds to the even -2147483648, just inside the range; the positive edge above has
    // no such luck, as 2147483647.5 rounds up to 2^31.
    EXPECT_EQ(Variant::double_(-2147483648.5).toLong(), INT32_MIN);
    EXPECT_EQ(Variant::string(u"&HFFFFFFFF").toLong(), -1);
    EXPECT_EQ(Variant::string(u"&HFFFF").toLong(), -1);  // a 16-bit literal stays negative when widened
    EXPECT_EQ(Variant::double_(1234567.5).toLong(), 1234568);
    EXPECT_EQ(Variant::double_(254.5).toByte(), 254);
    // Rounds to 0 before the range check, so a slightly negative value is accepted where -1 is
    // not.
    EXPECT_EQ(Variant::double_(-0.5).toByte(), 0);
    EXPECT_EQ(errorOf([] { Variant::double_(255.5).toByte(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::long_(-1).toByte(); }), 6);
    // The largest finite single is about 3.4e38.
    EXPECT_EQ(errorOf([] { Variant::double_(1e39).toSingle(); }), 6);
    EXPECT_FLOAT_EQ(Variant::string(u"0.1").toSingle(), 0.1f);
}

TEST(Conversion, Boolean) {
    // The result is compared as an int, so True has to be -1 and not 1. Numbers are tested against
    // zero without rounding: 0.4 would round to 0 but is True. Text may be a number or the words
    // true and false with blanks around them; "yes" is neither.
    struct Case { Variant in; int out; int error; } cases[] = {
        {Variant::string(u"True"), -1, 0}, {Variant::string(u" false "), 0, 0}, {Variant::string(u"0"), 0, 0},
        {Variant::string(u"-2"), -1, 0}, {Variant::string(u"yes"), 0, 13}, {Variant::double_(0.4), -1, 0},
        {Variant::double_(0), 0, 0}, {Variant(), 0, 0}, {Variant::null(), 0, 94},
        {Variant::integer(1), -1, 0},
    };
    for (auto& c : cases) {
        int got = 99;
        EXPECT_EQ(errorOf([&] { got = c.in.toBoolean(); }), c.error);
        if (!c.error) EXPECT_EQ(got, c.out);
    }
}

TEST(Conversion, StringsOfNumbersAndOtherKinds) {
    // Doubles show at most 15 significant digits and singles 7, so a third prints 15 or 7 threes.
    // 123456789012345 still fits in plain digits, but 1e15 switches to exponent form, as does
    // 1e-5, while 0.0001 stays plain. Exponents have a sign and at least two digits. Negative zero
    // loses its sign, and a font gives its face name.
    struct Case { Variant in; const char16_t* out; } cases[] = {
        {Variant(), u""}, {Variant::boolean(true), u"True"}, {Variant::boolean(false), u"False"},
        {Variant::integer(-5), u"-5"}, {Variant::long_(2147483647), u"2147483647"}, {Variant::byte(200), u"200"},
        {Variant::double_(0.1), u"0.1"}, {Variant::double_(1.0 / 3), u"0.333333333333333"},
        {Variant::double_(1e15), u"1E+15"}, {Variant::double_(123456789012345.0), u"123456789012345"},
        {Variant::double_(1e-5), u"1E-05"}, {Variant::double_(0.0001), u"0.0001"},
        {Variant::double_(-0.0), u"0"}, {Variant::double_(2.5), u"2.5"}, {Variant::double_(-1e100), u"-1E+100"},
        {Variant::single(0.1f), u"0.1"}, {Variant::single(1.0f / 3), u"0.3333333"},
        {Variant::string(u"as is"), u"as is"}, {Variant::font(std::make_shared<Font>(u"Tahoma", 9)), u"Tahoma"},
    };
    for (auto& c : cases) EXPECT_EQ(c.in.toString(), std::u16string(c.out)) << narrow(c.out);
    EXPECT_EQ(errorOf([] { Variant::null().toString(); }), 94);
    EXPECT_EQ(errorOf([] { Variant::object(std::make_shared<DummyObject>()).toString(); }), 13);
}

TEST(Conversion, DoubleFromTextAndEmpty) {
    EXPECT_EQ(Variant::string(u"1D2").toDouble(), 100.0);
    EXPECT_EQ(Variant::string(u"False").toDouble(), 0.0);
    EXPECT_EQ(Variant().toDouble(), 0.0);
    EXPECT_EQ(errorOf([] { Variant::string(u"1e400").toDouble(); }), 6);
}

TEST(VariantAccess, RawAccessOfTheWrongKindIsATypeMismatch) {
    // The raw accessors do not convert: a Long has a text form through toString, but str() still
    // refuses it.
    EXPECT_EQ(errorOf([] { Variant::long_(1).str(); }), 13);
    EXPECT_EQ(errorOf([] { Variant::string(u"x").obj(); }), 13);
    EXPECT_EQ(errorOf([] { Variant().fontObj(); }), 13);
    EXPECT_EQ(errorOf([] { Variant().arr(); }), 13);
    auto f = std::make_shared<Font>();
    EXPECT_EQ(Variant::font(f).fontObj(), f);
    EXPECT_EQ(Variant::integer(7).type(), Variant::Type::Integer);
}

TEST(VariantEquality, StrictEqualityAndBagComparison) {
    auto font = std::make_shared<Font>(u"Tahoma", 9);
    auto twin = std::make_shared<Font>(u"Tahoma", 9);
    auto bold = std::make_shared<Font>(u"Tahoma", 9, true);
    auto o = std::make_shared<DummyObject>();
    // Strict equality wants the same type and, for fonts and objects, the same instance. sameValue
    // compares numbers across kinds, so True matches -1, and compares fonts by content, so the
    // twin matches and the bold one does not. It stays strict elsewhere: "2" differs from 2,
    // letter case counts, Empty is neither 0 nor Null, and two objects match only by identity.
    struct Case { Variant a, b; bool strict, same; } cases[] = {
        {Variant::long_(2), Variant::integer(2), false, true},
        {Variant::long_(2), Variant::long_(2), true, true},
        {Variant::boolean(true), Variant::long_(-1), false, true},
        {Variant::double_(0.5), Variant::single(0.5f), false, true},
        {Variant::string(u"2"), Variant::long_(2), false, false},
        {Variant::string(u"a"), Variant::string(u"A"), false, false},
        {Variant(), Variant::long_(0), false, false},
        {Variant(), Variant(), true, true},
        {Variant::null(), Variant(), false, false},
        {Variant::font(font), Variant::font(twin), false, true},
        {Variant::font(font), Variant::font(bold), false, false},
        {Variant::font(font), Variant::font(font), true, true},
        {Variant::object(o), Variant::object(o), true, true},
        {Variant::object(o), Variant::object(std::make_shared<DummyObject>()), false, false},
    };
    for (auto& c : cases) {
        EXPECT_EQ(c.a == c.b, c.strict) << int(c.a.type()) << " vs " << int(c.b.type());
        EXPECT_EQ(c.a.sameValue(c.b), c.same) << int(c.a.type()) << " vs " << int(c.b.type());
    }
}

TEST(CheckedArithmetic, SixteenBitOperationsRaiseOverflowAtTheEdges) {
    // Each operation is wrapped in a function so that its error is raised inside errorOf and not
    // while the table is being built. The rows sit on the limits: 181 * 181 is 32761 and fits, 182
    // * 181 is 32942 and does not. Division truncates toward zero, so -7 / 2 is -3, and -32768 /
    // -1 overflows because 32768 has no 16-bit form.
    struct Case { std::function<int()> op; int out; int error; } cases[] = {
        {[] { return addInt16(32766, 1); }, 32767, 0},
        {[] { return addInt16(32767, 1); }, 0, 6},
        {[] { return addInt16(-32768, -1); }, 0, 6},
        {[] { return subInt16(-32767, 1); }, -32768, 0},
        {[] { return subInt16(-32768, 1); }, 0, 6},
        {[] { return mulInt16(181, 181); }, 32761, 0},
        {[] { return mulInt16(182, 181); }, 0, 6},
        {[] { return mulInt16(-128, 256); }, -32768, 0},
        {[] { return divInt16(7, -2); }, -3, 0},
        {[] { return divInt16(-7, 2); }, -3, 0},
        {[] { return divInt16(-32768, -1); }, 0, 6},
        {[] { return divInt16(1, 0); }, 0, 11},
        {[] { return negInt16(-32768); }, 0, 6},
        {[] { return checkedInt16(-32768); }, -32768, 0},
        {[] { return checkedInt16(32768); }, 0, 6},
        {[] { return addInt32(INT32_MAX, 1); }, 0, 6},
        {[] { return mulInt32(65536, 32768); }, 0, 6},
        {[] { return mulInt32(-65536, 32768); }, INT32_MIN, 0},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        int got = 0;
        EXPECT_EQ(errorOf([&] { got = cases[i].op(); }), cases[i].error) << "case " << i;
        if (!cases[i].error) EXPECT_EQ(got, cases[i].out) << "case " << i;
    }
}

TEST(Errors, RaiseHelpersCarryNumberDescriptionAndAnEmptySource) {
    struct Case { void (*raise)(); int number; const char16_t* text; } cases[] = {
        {raiseInvalidCall, 5, u"Invalid procedure call or argument"},
        {raiseOverflow, 6, u"Overflow"},
        {raiseSubscriptRange, 9, u"Subscript out of range"},
        {raiseDivisionByZero, 11, u"Division by zero"},
        {raiseTypeMismatch, 13, u"Type mismatch"},
        {raiseObjectNotSet, 91, u"Object variable or With block variable not set"},
        {raiseInvalidUseOfNull, 94, u"Invalid use of Null"},
        {raiseObjectRequired, 424, u"Object required"},
        {raiseNotSupported, 438, u"Object doesn't support this property or method"},
    };
    for (auto c : cases) {
        try {
            c.raise();
            // Reached only if the helper returns, which would otherwise let the case pass without
            // a single check.
            ADD_FAILURE() << "no error for " << c.number;
        } catch (const AutomationError& e) {
            EXPECT_EQ(e.number, c.number);
            EXPECT_EQ(e.description, std::u16string(c.text));
            EXPECT_TRUE(e.source.empty());
            // what() carries the description as narrow text, so a handler for standard exceptions
            // can still report it.
            EXPECT_NE(std::string(e.what()).find(narrow(c.text)), std::string::npos);
        }
    }
}

TEST(Errors, UnknownNumbersHaveNoDescription) {
    EXPECT_EQ(runtimeErrorDescription(12345), u"");
    try {
        // A number without a known description is still raised unchanged; only the text is empty.
        raiseRuntimeError(12345);
        ADD_FAILURE();
    } catch (const AutomationError& e) {
        EXPECT_EQ(e.number, 12345);
        EXPECT_TRUE(e.description.empty());
    }
}

TEST(TextEncoding, Utf8RoundTripsIncludingSurrogatePairs) {
    std::u16string s = u"A\u00e9\u20ac\U0001F600z";
    // The last symbol is a surrogate pair in UTF-16 and must become one four-byte sequence, not
    // two three-byte ones.
    EXPECT_EQ(narrow(s), "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z");
    EXPECT_EQ(u16(narrow(s)), s);
    EXPECT_EQ(u16("\xC3"), u"\uFFFD");      // truncated sequence
    // The literal is split because b is a hex digit and would otherwise be read as part of the
    // \xFF escape.
    EXPECT_EQ(u16("a\xFF" "b"), u"a\uFFFDb");  // invalid lead byte
    // These bytes are U+FFFD in UTF-8, so a lone surrogate is replaced and does not survive a
    // round trip.
    EXPECT_EQ(narrow(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(TextEncoding, Windows1252BothWays) {
    EXPECT_EQ(toAnsi(u"caf\u00e9 \u20ac\u2122"), "caf\xE9 \x80\x99");
    // The expected text is split because two question marks followed by an exclamation mark form a
    // trigraph in older C++ standards.
    EXPECT_EQ(toAnsi(u"\u4e2d\U0001F600!"), "?" "?!");  // no single-byte form; a pair is one character
    EXPECT_EQ(fromAnsi("\x80\x9F\xFF"), u"\u20ac\u0178\u00ff");
    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    // Holds only if each byte, zero and those without an assigned Windows-1252 character included,
    // decodes to a character of its own that encodes back to it.
    EXPECT_EQ(toAnsi(fromAnsi(all)), all);
}

}  // namespace
}  // namespace vm
