// Automation values and errors, as the control's public interface knows them:
// Boolean is 16-bit (True = -1), Integer 16-bit, Long 32-bit, Single and Double floats, String UTF-16,
// Variant any of these, an object or an array. Conversions follow the automation rules:
// fractions round half to even, out-of-range values raise 6 "Overflow", wrong kinds 13 "Type mismatch".
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vm {

using VBool = std::int16_t;  // True = -1, False = 0
constexpr VBool VTrue = -1;
constexpr VBool VFalse = 0;
inline VBool toVBool(bool b) { return b ? VTrue : VFalse; }

// An error as the host receives it: number, source, description.
class AutomationError : public std::runtime_error {
public:
    AutomationError(std::int32_t number, std::u16string source, std::u16string description);
    std::int32_t number;
    std::u16string source;
    std::u16string description;
};

// The runtime's own errors, with their usual English descriptions.
[[noreturn]] void raiseOverflow();          // 6 "Overflow"
[[noreturn]] void raiseSubscriptRange();    // 9 "Subscript out of range"
[[noreturn]] void raiseTypeMismatch();      // 13 "Type mismatch"
[[noreturn]] void raiseRuntimeError(std::int32_t number);  // with the usual description when known
std::u16string runtimeErrorDescription(std::int32_t number);  // "" when unknown
[[noreturn]] void raiseInvalidCall();       // 5 "Invalid procedure call or argument"
[[noreturn]] void raiseDivisionByZero();    // 11 "Division by zero"
[[noreturn]] void raiseObjectNotSet();      // 91 "Object variable or With block variable not set"
[[noreturn]] void raiseInvalidUseOfNull();  // 94 "Invalid use of Null"
[[noreturn]] void raiseObjectRequired();    // 424 "Object required"
[[noreturn]] void raiseNotSupported();      // 438 "Object doesn't support this property or method"
// Errors the runtime raises by itself carry an empty source; the COM layer fills in its own.
namespace err {
constexpr std::int32_t InvalidCall = 5, Overflow = 6, SubscriptRange = 9, DivisionByZero = 11, TypeMismatch = 13,
                       ObjectNotSet = 91, InvalidUseOfNull = 94, ObjectRequired = 424, NotSupported = 438;
}

class Variant;
class AutomationObject;
class Font;

// An automation array (SAFEARRAY of one dimension): lower bound and elements.
struct VariantArray {
    enum class ElementType { Variant, String };
    ElementType elementType = ElementType::Variant;
    std::int32_t lowerBound = 0;
    std::vector<Variant> elements;
    std::int64_t upperBound() const;  // defined below Variant: the element type must be complete
};

class Variant {
public:
    enum class Type { Empty, Null, Boolean, Integer, Long, Single, Double, String, Object, Font, Array, Missing, Byte };

    Variant() = default;
    static Variant empty() { return Variant(); }
    static Variant null();
    static Variant missing();  // an optional argument that was not given
    static Variant boolean(bool b);
    static Variant integer(std::int16_t v);
    static Variant byte(std::uint8_t v);
    static Variant long_(std::int32_t v);
    static Variant single(float v);
    static Variant double_(double v);
    static Variant string(std::u16string s);
    static Variant object(std::shared_ptr<AutomationObject> o);  // null pointer = Nothing
    static Variant font(std::shared_ptr<Font> f);
    static Variant array(std::shared_ptr<VariantArray> a);

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isMissing() const { return type_ == Type::Missing; }
    bool isObject() const { return type_ == Type::Object; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }
    bool isNumericType() const;  // Boolean, Byte, Integer, Long, Single, Double

    // Raw access (no conversion); throw 13 when the kind differs.
    const std::u16string& str() const;
    std::shared_ptr<AutomationObject> obj() const;
    std::shared_ptr<Font> fontObj() const;
    std::shared_ptr<VariantArray> arr() const;

    // Conversions with the automation rules.
    VBool toBoolean() const;          // CBool
    std::int16_t toInteger() const;   // CInt: round half to even, 6 outside -32768..32767
    std::uint8_t toByte() const;
    std::int32_t toLong() const;      // CLng
    float toSingle() const;
    double toDouble() const;          // CDbl: strings parsed as IsNumeric reads them
    std::u16string toString() const;  // CStr

    bool operator==(const Variant& o) const;  // same type and value; objects, fonts, arrays by identity

    // The comparison a property bag uses to decide whether a value equals its default: numbers
    // (Boolean, Byte, Integer, Long, Single, Double) compare by value whatever their types, so Long 2
    // equals Integer 2 and True equals -1; strings compare exactly; fonts by their attributes;
    // objects and arrays by identity; Empty, Null and Missing only equal themselves.
    bool sameValue(const Variant& o) const;

private:
    Type type_ = Type::Empty;
    std::variant<std::monostate, std::int32_t, double, std::u16string, std::shared_ptr<AutomationObject>,
                 std::shared_ptr<Font>, std::shared_ptr<VariantArray>>
        v_;
};

// 64-bit: an empty array at INT_MIN ends below a Long, one that starts at INT_MAX may end above it.
inline std::int64_t VariantArray::upperBound() const {
    return static_cast<std::int64_t>(lowerBound) + static_cast<std::int64_t>(elements.size()) - 1;
}

// IsNumeric: Empty, numbers, Booleans, and texts that read as a number (optional sign, digits with at most
// one decimal separator, optional exponent, blanks around, or an &H / &O literal). Empty text is not.
bool isNumeric(const Variant& v);
bool isNumericText(const std::u16string& s);
// The value of a text that isNumericText accepts; raises 13 "Type mismatch" for any other text.
// &H and &O literals of up to 16 bits (at most 4 hex or 6 octal digits, value <= &HFFFF) read as a
// signed Integer (&HFFFF = -1); longer ones, up to 32 bits, as a signed Long (&HFFFFFFFF = -1).
double parseNumericText(const std::u16string& s);
// The numeric value of a text for conversions: a numeric text, or "True" / "False" (any case,
// blanks around) as -1 / 0. Raises 13 for anything else.
double textToNumber(const std::u16string& s);

// Round half to even, as every fraction-to-integer conversion of the runtime does.
double roundHalfEven(double v);

// 16-bit checked arithmetic: raise 6 "Overflow" outside -32768..32767.
std::int16_t checkedInt16(std::int64_t v);
std::int16_t addInt16(std::int16_t a, std::int16_t b);
std::int16_t subInt16(std::int16_t a, std::int16_t b);
std::int16_t mulInt16(std::int16_t a, std::int16_t b);
std::int16_t divInt16(std::int16_t a, std::int16_t b);  // a \ b: truncates toward zero, 11 on b = 0
std::int16_t negInt16(std::int16_t a);
// The same for Long (32-bit).
std::int32_t checkedInt32(std::int64_t v);
std::int32_t addInt32(std::int32_t a, std::int32_t b);
std::int32_t mulInt32(std::int32_t a, std::int32_t b);
// A fraction to Integer / Long as CInt / CLng do it: round half to even, 6 outside the range.
std::int16_t roundToInt16(double v);
std::int32_t roundToInt32(double v);

// How a late-bound member is called.
enum class InvokeKind { Method, PropertyGet, PropertyPut, PropertyPutRef };

// An object reached late-bound: the host form, the host's image-list control, a font.
class AutomationObject {
public:
    virtual ~AutomationObject() = default;
    virtual std::u16string typeName() const = 0;  // TypeName()
    // Calls the member by name; args in order, by reference where the member writes them back.
    // Throws AutomationError (438 "Object doesn't support this property or method" when unknown).
    virtual Variant invoke(const std::u16string& member, InvokeKind kind, std::vector<Variant>& args) = 0;
};

// UTF-16 helpers.
std::u16string u16(std::string_view ascii);  // widen an ASCII / UTF-8 text
std::string narrow(const std::u16string& s);  // to UTF-8 (for messages and logs)
// The system ANSI code page conversion used by the A text functions (Windows-1252 here).
// A character with no single-byte form becomes '?'. The five bytes 1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the control characters of the same value, both ways.
std::string toAnsi(const std::u16string& s);
std::u16string fromAnsi(std::string_view s);

}  // namespace vm
