// Automation values and errors, as the control's public interface knows them:
// Boolean is 16-bit (True = -1), Integer 16-bit, Long 32-bit, Single and Double floats, String UTF-16,
// Variant any of these, an object or an array. Conversions follow the automation rules:
// fractions round half to even, out-of-range values raise 6 "Overflow", wrong kinds 13 "Type mismatch".
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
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

class Variant;
class AutomationObject;
class Font;

// An automation array (SAFEARRAY of one dimension): lower bound and elements.
struct VariantArray {
    enum class ElementType { Variant, String };
    ElementType elementType = ElementType::Variant;
    std::int32_t lowerBound = 0;
    std::vector<Variant> elements;
    std::int32_t upperBound() const { return lowerBound + static_cast<std::int32_t>(elements.size()) - 1; }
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

    bool operator==(const Variant& o) const;  // same type and value (for property-bag defaults)

private:
    Type type_ = Type::Empty;
    std::variant<std::monostate, std::int32_t, double, std::u16string, std::shared_ptr<AutomationObject>,
                 std::shared_ptr<Font>, std::shared_ptr<VariantArray>>
        v_;
};

// IsNumeric: numbers, Booleans, and texts that read as a number (optional sign, digits with at most
// one decimal separator, optional exponent, blanks around, or an &H / &O literal). Empty text is not.
bool isNumeric(const Variant& v);
bool isNumericText(const std::u16string& s);
// The value of a text that isNumericText accepts.
double parseNumericText(const std::u16string& s);

// Round half to even, as every fraction-to-integer conversion of the runtime does.
double roundHalfEven(double v);

// 16-bit checked arithmetic: raise 6 "Overflow" outside -32768..32767.
std::int16_t checkedInt16(std::int64_t v);
std::int16_t addInt16(std::int16_t a, std::int16_t b);
std::int16_t mulInt16(std::int16_t a, std::int16_t b);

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
std::string toAnsi(const std::u16string& s);
std::u16string fromAnsi(std::string_view s);

}  // namespace vm
