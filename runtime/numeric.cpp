// Numeric text reading, round-half-to-even and checked 16/32-bit arithmetic.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "runtime/automation.h"

namespace vm {

namespace {

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == 0x00A0; }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
char16_t upper(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

std::u16string_view trimmed(std::u16string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

enum class Read { Ok, Malformed, Overflow };

struct Reading {
    Read status = Read::Malformed;
    double value = 0.0;
};

// &H / &O literals: the value's width decides whether it reads as a signed 16- or 32-bit number.
Reading readRadix(std::u16string_view s) {
    Reading r;
    if (s.size() < 3 || s[0] != u'&') return r;
    char16_t kind = upper(s[1]);
    std::u16string_view digits = s.substr(2);
    unsigned base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
    if (!base || digits.empty()) return r;
    std::uint64_t v = 0;
    for (char16_t c : digits) {
        unsigned d;
        char16_t u = upper(c);
        if (isDigit(u)) d = u - u'0';
        else if (base == 16 && u >= u'A' && u <= u'F') d = 10 + (u - u'A');
        else return r;
        if (d >= base) return r;
        v = v * base + d;
        if (v > 0xFFFFFFFFull) {
            r.status = Read::Overflow;
            return r;
        }
    }
    bool shortForm = base == 16 ? digits.size() <= 4 : (digits.size() <= 6 && v <= 0xFFFF);
    if (shortForm) r.value = double(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
    else r.value = double(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
    r.status = Read::Ok;
    return r;
}

// The power of ten of the leading non-zero digit of "digits[.digits][e[sign]digits]" (saturating);
// only its sign matters, so an all-zero mantissa reads as far below zero.
long long decimalMagnitude(const std::string& ascii) {
    constexpr long long limit = 1'000'000'000'000LL;
    std::size_t e = ascii.find('e');
    std::string mantissa = ascii.substr(0, e);
    long long exponent = 0;
    if (e != std::string::npos) {
        std::size_t j = e + 1;
        bool minus = j < ascii.size() && ascii[j] == '-';
        if (j < ascii.size() && (ascii[j] == '-' || ascii[j] == '+')) ++j;
        for (; j < ascii.size(); ++j) exponent = std::min(limit, exponent * 10 + (ascii[j] - '0'));
        if (minus) exponent = -exponent;
    }
    std::size_t point = mantissa.find('.');
    if (point == std::string::npos) point = mantissa.size();
    std::size_t lead = mantissa.find_first_not_of("0.");
    if (lead == std::string::npos) return -limit;
    long long place = lead < point ? static_cast<long long>(point - lead - 1) : -static_cast<long long>(lead - point);
    return std::clamp(place, -limit, limit) + exponent;
}

// [sign] digits [. digits] [E|D [sign] digits], at least one mantissa digit.
Reading readDecimal(std::u16string_view s) {
    Reading r;
    std::string ascii;
    std::size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    int mantissaDigits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            ascii += char(s[i]);
            ++mantissaDigits;
        } else if (s[i] == u'.' && !point) {
            point = true;
            ascii += '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) return r;
    bool negativeExponent = false;
    if (i < s.size() && (upper(s[i]) == u'E' || upper(s[i]) == u'D')) {
        ascii += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
            negativeExponent = s[i] == u'-';
            ascii += char(s[i++]);
        }
        int expDigits = 0;
        for (; i < s.size() && isDigit(s[i]); ++i, ++expDigits) ascii += char(s[i]);
        if (expDigits == 0) return r;
    }
    if (i != s.size()) return r;
    if (ascii.front() == '.') ascii.insert(0, "0");
    double v = 0.0;
    auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        // Out of range either way: a long mantissa can outweigh a negative exponent.
        if (!negativeExponent || decimalMagnitude(ascii) >= 0) {
            r.status = Read::Overflow;
            return r;
        }
        v = 0.0;  // too small to tell from zero
    } else if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) {
        return r;
    }
    if (!std::isfinite(v)) {
        r.status = Read::Overflow;
        return r;
    }
    r.value = negative ? -v : v;
    r.status = Read::Ok;
    return r;
}

Reading readNumber(const std::u16string& text) {
    std::u16string_view s = trimmed(text);
    if (s.empty()) return {};
    return s[0] == u'&' ? readRadix(s) : readDecimal(s);
}

bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

}  // namespace

bool isNumericText(const std::u16string& s) { return readNumber(s).status == Read::Ok; }

double parseNumericText(const std::u16string& s) {
    Reading r = readNumber(s);
    if (r.status == Read::Overflow) raiseOverflow();
    if (r.status != Read::Ok) raiseTypeMismatch();
    return r.value;
}

double textToNumber(const std::u16string& s) {
    std::u16string_view t = trimmed(s);
    if (equalsNoCase(t, u"True")) return -1.0;
    if (equalsNoCase(t, u"False")) return 0.0;
    return parseNumericText(s);
}

double roundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    double f = std::floor(v);
    double diff = v - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

std::int16_t checkedInt16(std::int64_t v) {
    if (v < -32768 || v > 32767) raiseOverflow();
    return static_cast<std::int16_t>(v);
}
std::int16_t addInt16(std::int16_t a, std::int16_t b) { return checkedInt16(std::int64_t(a) + b); }
std::int16_t subInt16(std::int16_t a, std::int16_t b) { return checkedInt16(std::int64_t(a) - b); }
std::int16_t mulInt16(std::int16_t a, std::int16_t b) { return checkedInt16(std::int64_t(a) * b); }
std::int16_t divInt16(std::int16_t a, std::int16_t b) {
    if (b == 0) raiseDivisionByZero();
    return checkedInt16(std::int64_t(a) / b);
}
std::int16_t negInt16(std::int16_t a) { return checkedInt16(-std::int64_t(a)); }

std::int32_t checkedInt32(std::int64_t v) {
    if (v < INT32_MIN || v > INT32_MAX) raiseOverflow();
    return static_cast<std::int32_t>(v);
}
std::int32_t addInt32(std::int32_t a, std::int32_t b) { return checkedInt32(std::int64_t(a) + b); }
std::int32_t mulInt32(std::int32_t a, std::int32_t b) { return checkedInt32(std::int64_t(a) * b); }

std::int16_t roundToInt16(double v) {
    double r = roundHalfEven(v);
    if (!(r >= -32768.0 && r <= 32767.0)) raiseOverflow();
    return static_cast<std::int16_t>(r);
}

std::int32_t roundToInt32(double v) {
    double r = roundHalfEven(v);
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) raiseOverflow();
    return static_cast<std::int32_t>(r);
}

}  // namespace vm
