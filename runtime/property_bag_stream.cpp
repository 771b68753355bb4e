#include "runtime/property_bag_stream.h"

#include <algorithm>
#include <cstring>

#include "runtime/font.h"

namespace vm {

namespace {

class Writer {
public:
    std::vector<std::uint8_t> out;
    template <class T>
    void raw(T v) {
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        // Stored little-endian whatever the host order.
        if (!little()) std::reverse(b, b + sizeof(T));
        out.insert(out.end(), b, b + sizeof(T));
    }
    void text(const std::u16string& s) {
        raw<std::uint32_t>(static_cast<std::uint32_t>(s.size()));
        for (char16_t c : s) raw<std::uint16_t>(c);
    }
    static bool little() {
        const std::uint16_t one = 1;
        std::uint8_t b;
        std::memcpy(&b, &one, 1);
        return b == 1;
    }
};

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& in) : in_(in) {}
    template <class T>
    bool raw(T& v) {
        if (in_.size() - pos_ < sizeof(T)) return false;
        std::uint8_t b[sizeof(T)];
        std::memcpy(b, in_.data() + pos_, sizeof(T));
        if (!Writer::little()) std::reverse(b, b + sizeof(T));
        std::memcpy(&v, b, sizeof(T));
        pos_ += sizeof(T);
        return true;
    }
    bool text(std::u16string& s) {
        std::uint32_t n;
        if (!raw(n) || (in_.size() - pos_) / 2 < n) return false;
        s.resize(n);
        for (auto& c : s) {
            std::uint16_t u;
            raw(u);
            c = u;
        }
        return true;
    }
    bool atEnd() const { return pos_ == in_.size(); }

private:
    const std::vector<std::uint8_t>& in_;
    std::size_t pos_ = 0;
};

using T = Variant::Type;

}  // namespace

std::vector<std::uint8_t> savePropertyBag(const MemoryPropertyBag& bag) {
    Writer w;
    w.out = {'V', 'M', 'P', 'B'};
    w.raw<std::uint16_t>(1);
    w.raw<std::uint32_t>(static_cast<std::uint32_t>(bag.entries.size()));
    for (const auto& [name, v] : bag.entries) {
        w.text(name);
        // A font property set to Nothing (as an Empty entry reads) is saved as Empty, which reads back
        // as Nothing: the control stays savable whatever it was given.
        const bool nothing = v.type() == T::Font && !v.fontObj();
        w.raw<std::uint8_t>(static_cast<std::uint8_t>(nothing ? T::Empty : v.type()));
        if (nothing) continue;
        switch (v.type()) {
            case T::Empty:
            case T::Null: break;
            case T::Boolean:
            case T::Integer:
            case T::Byte:
            case T::Long: w.raw<std::int32_t>(v.toLong()); break;
            case T::Single: w.raw<float>(v.toSingle()); break;
            case T::Double: w.raw<double>(v.toDouble()); break;
            case T::String: w.text(v.str()); break;
            case T::Font: {
                auto f = v.fontObj();
                w.text(f->name);
                w.raw<double>(f->size);
                w.raw<std::uint8_t>(static_cast<std::uint8_t>((f->bold ? 1 : 0) | (f->italic ? 2 : 0) |
                                                              (f->underline ? 4 : 0) | (f->strikethrough ? 8 : 0)));
                w.raw<std::int32_t>(f->charset);
                break;
            }
            default: raiseTypeMismatch();
        }
    }
    return w.out;
}

bool loadPropertyBag(const std::vector<std::uint8_t>& bytes, MemoryPropertyBag& bag) {
    if (bytes.size() < 10 || std::memcmp(bytes.data(), "VMPB", 4) != 0) return false;
    std::vector<std::uint8_t> body(bytes.begin() + 4, bytes.end());
    Reader r(body);
    std::uint16_t version;
    std::uint32_t count;
    if (!r.raw(version) || version != 1 || !r.raw(count)) return false;
    std::map<std::u16string, Variant> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string name;
        std::uint8_t type;
        if (!r.text(name) || !r.raw(type)) return false;
        Variant v;
        switch (static_cast<T>(type)) {
            case T::Empty: break;
            case T::Null: v = Variant::null(); break;
            case T::Boolean:
            case T::Integer:
            case T::Byte:
            case T::Long: {
                std::int32_t n;
                if (!r.raw(n)) return false;
                T t = static_cast<T>(type);
                v = t == T::Boolean   ? Variant::boolean(n != 0)
                    : t == T::Integer ? Variant::integer(static_cast<std::int16_t>(n))
                    : t == T::Byte    ? Variant::byte(static_cast<std::uint8_t>(n))
                                      : Variant::long_(n);
                break;
            }
            case T::Single: {
                float f;
                if (!r.raw(f)) return false;
                v = Variant::single(f);
                break;
            }
            case T::Double: {
                double d;
                if (!r.raw(d)) return false;
                v = Variant::double_(d);
                break;
            }
            case T::String: {
                std::u16string s;
                if (!r.text(s)) return false;
                v = Variant::string(std::move(s));
                break;
            }
            case T::Font: {
                auto f = std::make_shared<Font>();
                std::uint8_t flags;
                if (!r.text(f->name) || !r.raw(f->size) || !r.raw(flags) || !r.raw(f->charset)) return false;
                f->size = drawableFontSize(f->size);
                f->bold = flags & 1;
                f->italic = flags & 2;
                f->underline = flags & 4;
                f->strikethrough = flags & 8;
                v = Variant::font(f);
                break;
            }
            default: return false;
        }
        entries[name] = v;
    }
    if (!r.atEnd()) return false;
    bag.entries = std::move(entries);
    return true;
}

}  // namespace vm
