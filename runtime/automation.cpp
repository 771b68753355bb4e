// Automation errors and the Variant with its conversions.
#include "runtime/automation.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "runtime/font.h"

namespace vm {

// The base class is initialised before the members, so its message reads description before the
// move below empties it. Error 6 gives "error 6: Overflow".
AutomationError::AutomationError(std::int32_t number, std::u16string source, std::u16string description)
    : std::runtime_error("error " + std::to_string(number) + ": " + narrow(description)),
      number(number),
      source(std::move(source)),
      description(std::move(description)) {}

// An unlisted number yields an empty text, and raiseRuntimeError still throws with that number.
std::u16string runtimeErrorDescription(std::int32_t number) {
    switch (number) {
        case 3: return u"Return without GoSub";
        case 5: return u"Invalid procedure call or argument";
        case 6: return u"Overflow";
        case 7: return u"Out of memory";
        case 9: return u"Subscript out of range";
        case 10: return u"This array is fixed or temporarily locked";
        case 11: return u"Division by zero";
        case 13: return u"Type mismatch";
        case 28: return u"Out of stack space";
        case 91: return u"Object variable or With block variable not set";
        case 92: return u"For loop not initialized";
        case 94: return u"Invalid use of Null";
        case 380: return u"Invalid property value";
        case 381: return u"Invalid property array index";
        case 424: return u"Object required";
        case 438: return u"Object doesn't support this property or method";
        case 440: return u"Automation error";
        case 448: return u"Named argument not found";
        case 449: return u"Argument not optional";
        case 450: return u"Wrong number of arguments or invalid property assignment";
        case 457: return u"This key is already associated with an element of this collection";
        default: return u"";
    }
}

// The named helpers below all throw through here, so their texts come from the one table above.
void raiseRuntimeError(std::int32_t number) { throw AutomationError(number, u"", runtimeErrorDescription(number)); }
void raiseOverflow() { raiseRuntimeError(err::Overflow); }
void raiseSubscriptRange() { raiseRuntimeError(err::SubscriptRange); }
void raiseTypeMismatch() { raiseRuntimeError(err::TypeMismatch); }
void raiseInvalidCall() { raiseRuntimeError(err::InvalidCall); }
void raiseDivisionByZero() { raiseRuntimeError(err::DivisionByZero); }
void raiseObjectNotSet() { raiseRuntimeError(err::ObjectNotSet); }
void raiseInvalidUseOfNull() { raiseRuntimeError(err::InvalidUseOfNull); }
void raiseObjectRequired() { raiseRuntimeError(err::ObjectRequired); }
void raiseNotSupported() { raiseRuntimeError(err::NotSupported); }

// ---- construction ----

Variant Variant::null() {
    Variant v;
    v.type_ = Type::Null;
    return v;
}
Variant Variant::missing() {
    Variant v;
    v.type_ = Type::Missing;
    return v;
}
Variant Variant::boolean(bool b) {
    Variant v;
    v.type_ = Type::Boolean;
    // Boolean shares the 32-bit slot with Byte, Integer and Long, and only type_ tells them apart.
    // True is stored as -1, so it converts to the number -1.
    v.v_ = std::int32_t(b ? VTrue : VFalse);
    return v;
}
Variant Variant::integer(std::int16_t i) {
    Variant v;
    v.type_ = Type::Integer;
    v.v_ = std::int32_t(i);
    return v;
}
Variant Variant::byte(std::uint8_t b) {
    Variant v;
    v.type_ = Type::Byte;
    v.v_ = std::int32_t(b);
    return v;
}
Variant Variant::long_(std::int32_t l) {
    Variant v;
    v.type_ = Type::Long;
    v.v_ = l;
    return v;
}
Variant Variant::single(float f) {
    Variant v;
    v.type_ = Type::Single;
    // Single and Double share the double slot. Widening is exact, so a Single 0.1 keeps its Single
    // error and does not equal a Double 0.1.
    v.v_ = double(f);
    return v;
}
Variant Variant::double_(double d) {
    Variant v;
    v.type_ = Type::Double;
    v.v_ = d;
    return v;
}
Variant Variant::string(std::u16string s) {
    Variant v;
    v.type_ = Type::String;
    v.v_ = std::move(s);
    return v;
}
Variant Variant::object(std::shared_ptr<AutomationObject> o) {
    Variant v;
    v.type_ = Type::Object;
    // A null pointer still makes an Object: obj() hands it back as null, while the conversions
    // raise 91 for it.
    v.v_ = std::move(o);
    return v;
}
Variant Variant::font(std::shared_ptr<Font> f) {
    Variant v;
    v.type_ = Type::Font;
    v.v_ = std::move(f);
    return v;
}
Variant Variant::array(std::shared_ptr<VariantArray> a) {
    Variant v;
    v.type_ = Type::Array;
    v.v_ = std::move(a);
    return v;
}

// Empty and String are not numeric types, although isNumeric accepts Empty and may accept a text.
bool Variant::isNumericType() const {
    switch (type_) {
        case Type::Boolean:
        case Type::Byte:
        case Type::Integer:
        case Type::Long:
        case Type::Single:
        case Type::Double: return true;
        default: return false;
    }
}

// ---- raw access ----

const std::u16string& Variant::str() const {
    // Checking the kind first makes a mismatch raise error 13 instead of the standard library's
    // bad_variant_access.
    if (type_ != Type::String) raiseTypeMismatch();
    return std::get<std::u16string>(v_);
}
std::shared_ptr<AutomationObject> Variant::obj() const {
    if (type_ != Type::Object) raiseTypeMismatch();
    return std::get<std::shared_ptr<AutomationObject>>(v_);
}
std::shared_ptr<Font> Variant::fontObj() const {
    if (type_ != Type::Font) raiseTypeMismatch();
    return std::get<std::shared_ptr<Font>>(v_);
}
std::shared_ptr<VariantArray> Variant::arr() const {
    if (type_ != Type::Array) raiseTypeMismatch();
    return std::get<std::shared_ptr<VariantArray>>(v_);
}

// ---- conversions ----

namespace {

// The one numeric view every conversion starts from. Kinds without a number raise the error the
// language raises for them.
double numberOf(const Variant& v, Variant::Type type, const auto& storage) {
    using T = Variant::Type;
    // The raise functions do not return, so the cases without a return cannot fall into the next
    // one.
    switch (type) {
        case T::Empty: return 0.0;
        case T::Null: raiseInvalidUseOfNull();
        case T::Boolean:
        case T::Byte:
        case T::Integer:
        case T::Long: return double(std::get<std::int32_t>(storage));
        case T::Single:
        case T::Double: return std::get<double>(storage);
        case T::String: return textToNumber(std::get<std::u16string>(storage));
        case T::Object:
            // Nothing raises 91 and a live object 13; the object itself is not asked for a default
            // value.
            if (!std::get<std::shared_ptr<AutomationObject>>(storage)) raiseObjectNotSet();
            raiseTypeMismatch();
        // Font, Array and Missing end here. A Font converts to text through its name, but not to a
        // number.
        default: (void)v; raiseTypeMismatch();
    }
}

// Shortest text of a floating value with the given significant digits, the way the language prints
// it: no trailing zeros, an exponent "E+nn" / "E-nn" when the value is too large or too small.
std::u16string formatFloat(double d, int digits) {
    // Negative zero also compares equal to 0.0, so it prints without a sign.
    if (d == 0.0) return u"0";
    char buf[64];
    // %G drops trailing zeros and changes to an exponent when that is below -4 or not below
    // digits. With 7 digits 1234567 prints in full, and 12345678 becomes 1.234568E+07.
    std::snprintf(buf, sizeof buf, "%.*G", digits, d);
    std::string s(buf);
    // Some C runtimes print three exponent digits; the language prints at least two.
    auto e = s.find('E');
    if (e != std::string::npos && e + 2 < s.size()) {
        // Splits around the sign after E: "1E+007" gives "1", "+" and "007", and trimming leaves
        // "1E+07". An exponent such as 100 has no leading zero and keeps its three digits.
        std::string mant = s.substr(0, e), sign = s.substr(e + 1, 1), exp = s.substr(e + 2);
        while (exp.size() > 2 && exp[0] == '0') exp.erase(0, 1);
        s = mant + "E" + sign + exp;
    }
    return u16(s);
}

}  // namespace

double Variant::toDouble() const { return numberOf(*this, type_, v_); }

// Anything but zero is True, and nothing is rounded first, so 0.4 is True although toInteger makes
// it 0.
VBool Variant::toBoolean() const {
    if (type_ == Type::String) {
        // textToNumber already maps "True" / "False".
        return toVBool(textToNumber(std::get<std::u16string>(v_)) != 0.0);
    }
    return toVBool(numberOf(*this, type_, v_) != 0.0);
}

// Goes through double, which holds every 32-bit integer exactly, so a Long loses nothing before
// the range check. 2.5 gives 2 and 3.5 gives 4.
std::int16_t Variant::toInteger() const { return roundToInt16(toDouble()); }

std::int32_t Variant::toLong() const { return roundToInt32(toDouble()); }

std::uint8_t Variant::toByte() const {
    double r = roundHalfEven(toDouble());
    // The range is tested after rounding: 255.4 passes as 255, 255.5 becomes 256 and raises, and
    // -0.5 passes as 0. The negated form also catches NaN, for which both comparisons are false.
    if (!(r >= 0.0 && r <= 255.0)) raiseOverflow();
    return static_cast<std::uint8_t>(r);
}

float Variant::toSingle() const {
    double d = toDouble();
    // NaN needs its own test because it is never greater than anything; infinity is caught by the
    // comparison.
    if (std::isnan(d) || std::fabs(d) > double(FLT_MAX)) raiseOverflow();
    return static_cast<float>(d);
}

std::u16string Variant::toString() const {
    switch (type_) {
        case Type::Empty: return u"";
        case Type::Null: raiseInvalidUseOfNull();
        case Type::Boolean: return std::get<std::int32_t>(v_) ? u"True" : u"False";
        case Type::Byte:
        case Type::Integer:
        case Type::Long: return u16(std::to_string(std::get<std::int32_t>(v_)));
        // Seven digits hide the widening error, so a Single 0.1 prints as "0.1" and not
        // 0.1000000014901161.
        case Type::Single: return formatFloat(std::get<double>(v_), 7);
        case Type::Double: return formatFloat(std::get<double>(v_), 15);
        case Type::String: return std::get<std::u16string>(v_);
        case Type::Font: {
            // A font object's default member is its name.
            auto f = std::get<std::shared_ptr<Font>>(v_);
            if (!f) raiseObjectNotSet();
            return f->name;
        }
        case Type::Object:
            if (!std::get<std::shared_ptr<AutomationObject>>(v_)) raiseObjectNotSet();
            raiseTypeMismatch();
        // Array and Missing have no text form.
        default: raiseTypeMismatch();
    }
}

// type_ must be compared too: Integer 1 and Long 1 hold the same stored value, and Empty, Null and
// Missing all hold none.
bool Variant::operator==(const Variant& o) const { return type_ == o.type_ && v_ == o.v_; }

bool Variant::sameValue(const Variant& o) const {
    // Numbers are compared before the types are, otherwise Integer 2 and Long 2 would count as
    // different.
    if (isNumericType() && o.isNumericType()) return toDouble() == o.toDouble();
    if (type_ != o.type_) return false;
    if (type_ == Type::Font) {
        auto a = std::get<std::shared_ptr<Font>>(v_), b = std::get<std::shared_ptr<Font>>(o.v_);
        // Also true for two null fonts. With just one null, the line below gives false before
        // sameAs could be reached through it.
        if (a == b) return true;
        return a && b && a->sameAs(*b);
    }
    return v_ == o.v_;
}

bool isNumeric(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::Empty: return true;
        // str() raises 13 for other kinds, but this case is reached only for a String. Null,
        // Missing, objects, fonts and arrays get false from the default case.
        case Variant::Type::String: return isNumericText(v.str());
        default: return v.isNumericType();
    }
}

}  // namespace vm
