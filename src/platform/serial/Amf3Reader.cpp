#include <bit>
#include <cstdio>
#include <new>
#include <string_view>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3Format.h"

namespace plat {

namespace {

using namespace amf3;

struct DecodeFailure {
    std::string message;
    std::size_t offset;
};

std::string hexByte(std::uint8_t b) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// Every length is checked against what is left before anything is allocated for it; every
// element takes at least one byte, so counts are bounded by the input too.
class Reader {
  public:
    Reader(std::span<const std::uint8_t> in, const Amf3DecodeOptions& options)
        : _in(in),
          _maxDepth(options.maxDepth),
          _stringBudget(options.maxStringBytes ? options.maxStringBytes : (1u << 20) + 16 * in.size()) {}

    std::size_t position() const { return _pos; }

    AmfValue value() {
        const std::size_t at = _pos;
        const std::uint8_t marker = u8();
        switch (marker) {
            case kUndefined:
                return {};
            case kNull:
                return nullptr;
            case kFalse:
                return false;
            case kTrue:
                return true;
            case kInteger: {
                const std::uint32_t u = u29();
                // Sign-extend from 29 bits.
                return static_cast<std::int32_t>(u << 3) >> 3;
            }
            case kDouble:
                return real();
            case kString:
                return string();
            case kDate:
                return date(at);
            case kArray:
                return array(at);
            case kObject:
                return object(at);
            case kByteArray:
                return byteArray(at);
            case kVectorInt:
                return numberVector<std::int32_t>(at, AmfType::IntVector);
            case kVectorUint:
                return numberVector<std::uint32_t>(at, AmfType::UintVector);
            case kVectorDouble:
                return numberVector<double>(at, AmfType::DoubleVector);
            case kVectorObject:
                return objectVector(at);
            case kDictionary:
                return dictionary(at);
            case kXmlDoc:
            case kXml:
                fail(at, "XML values are not supported");
            default:
                fail(at, "unknown type marker " + hexByte(marker));
        }
    }

  private:
    [[noreturn]] void fail(std::size_t at, std::string message) {
        throw DecodeFailure{std::move(message), at};
    }

    std::size_t remaining() const { return _in.size() - _pos; }

    void need(std::size_t n, const char* what) {
        if (n > remaining())
            fail(_pos, std::string("truncated ") + what + ": needs " + std::to_string(n) + " bytes, " +
                           std::to_string(remaining()) + " left");
    }

    std::uint8_t u8() {
        need(1, "value");
        return _in[_pos++];
    }

    std::uint32_t u29() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            need(1, "integer");
            const std::uint8_t b = _in[_pos++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        need(1, "integer");
        return (v << 8) | _in[_pos++];
    }

    double real() {
        need(8, "double");
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | _in[_pos++];
        return std::bit_cast<double>(bits);
    }

    std::uint32_t be32() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | _in[_pos++];
        return v;
    }

    void chargeText(std::size_t n, std::size_t at) {
        if (n > _stringBudget) fail(at, "decoded text exceeds its limit");
        _stringBudget -= n;
    }

    // UTF-8-vr.
    std::string string() {
        const std::size_t at = _pos;
        const std::uint32_t h = u29();
        if (!(h & 1)) {
            const std::uint32_t index = h >> 1;
            if (index >= _strings.size())
                fail(at, "string reference " + std::to_string(index) + " out of range (" +
                             std::to_string(_strings.size()) + " strings)");
            chargeText(_strings[index].size(), at);
            return _strings[index];
        }
        const std::size_t length = h >> 1;
        if (length == 0) return {};
        need(length, "string");
        std::string_view text(reinterpret_cast<const char*>(_in.data() + _pos), length);
        const std::size_t valid = validUtf8Prefix(text);
        if (valid != length) fail(_pos + valid, "string is not valid UTF-8");
        chargeText(length, at);
        _pos += length;
        _strings.emplace_back(text);
        return _strings.back();
    }

    // The shared object reference table: slots are taken when a container starts, so a slot
    // still open is a container being read (a reference to it would be a cycle).
    struct Slot {
        AmfValue value;
        bool open;
    };

    // An inline value's header, or the value a reference points to (checked against the marker).
    std::optional<AmfValue> referenced(std::uint32_t h, std::size_t at, AmfType expected) {
        if (h & 1) return std::nullopt;
        const std::uint32_t index = h >> 1;
        if (index >= _objects.size())
            fail(at, "object reference " + std::to_string(index) + " out of range (" +
                         std::to_string(_objects.size()) + " objects)");
        const Slot& slot = _objects[index];
        if (slot.open) fail(at, "object reference " + std::to_string(index) + " is cyclic");
        if (slot.value.type() != expected)
            fail(at, "object reference " + std::to_string(index) + " points to " +
                         amfTypeName(slot.value.type()) + ", expected " + amfTypeName(expected));
        return slot.value;
    }

    std::size_t open(AmfValue v) {
        _objects.push_back({std::move(v), true});
        return _objects.size() - 1;
    }

    class Nest {
      public:
        Nest(Reader& r, std::size_t at) : _r(r) {
            if (++_r._depth > _r._maxDepth)
                _r.fail(at, "nesting deeper than " + std::to_string(_r._maxDepth) + " levels");
        }
        ~Nest() { --_r._depth; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

      private:
        Reader& _r;
    };

    // Each element of a count takes at least `bytesEach`; refuse counts the input cannot hold.
    void needElements(std::size_t count, std::size_t bytesEach, const char* what) {
        if (count > remaining() / bytesEach)
            fail(_pos, std::string(what) + " of " + std::to_string(count) + " elements is longer than the " +
                           std::to_string(remaining()) + " bytes left");
    }

    AmfValue date(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::Date)) return *ref;
        AmfValue v(AmfDate{real()});
        _objects.push_back({v, false});
        return v;
    }

    AmfValue array(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::Array)) return *ref;
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto a = std::make_shared<AmfArray>();
        const std::size_t slot = open(a);
        for (;;) {
            std::string key = string();
            if (key.empty()) break;
            AmfValue v = value();
            a->associative.emplace_back(std::move(key), std::move(v));
        }
        needElements(count, 1, "array");
        a->dense.reserve(count);
        for (std::size_t i = 0; i < count; ++i) a->dense.push_back(value());
        _objects[slot].open = false;
        return a;
    }

    AmfTraitsPtr traits(std::uint32_t h, std::size_t at) {
        if (!(h & 2)) {
            const std::uint32_t index = h >> 2;
            if (index >= _traits.size())
                fail(at, "traits reference " + std::to_string(index) + " out of range (" +
                             std::to_string(_traits.size()) + " traits)");
            return _traits[index];
        }
        if (h & 4) {
            const std::string className = string();
            fail(at, "externalizable object (class \"" + className + "\") is not supported");
        }
        auto t = std::make_shared<AmfTraits>();
        t->dynamic = (h & 8) != 0;
        const std::size_t count = h >> 4;
        t->className = string();
        needElements(count, 1, "traits");
        t->members.reserve(count);
        for (std::size_t i = 0; i < count; ++i) t->members.push_back(string());
        _traits.push_back(t);
        return t;
    }

    AmfValue object(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::Object)) return *ref;
        Nest nest(*this, at);
        // The slot comes first: members may refer to the object's slot number as AMF3 counts them.
        const std::size_t slot = open(AmfValue());
        AmfTraitsPtr t = traits(h, at);
        needElements(t->members.size(), 1, "object");
        auto o = std::make_shared<AmfObject>(std::move(t));
        _objects[slot].value = o;
        for (std::size_t i = 0; i < o->memberCount(); ++i) o->memberValue(i) = value();
        if (o->isDynamic()) {
            for (;;) {
                std::string name = string();
                if (name.empty()) break;
                AmfValue v = value();
                o->addDynamic(std::move(name), std::move(v));
            }
        }
        _objects[slot].open = false;
        return o;
    }

    AmfValue byteArray(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::ByteArray)) return *ref;
        const std::size_t length = h >> 1;
        need(length, "byte array");
        auto b = std::make_shared<AmfByteArray>();
        b->bytes.assign(_in.begin() + static_cast<std::ptrdiff_t>(_pos),
                        _in.begin() + static_cast<std::ptrdiff_t>(_pos + length));
        _pos += length;
        _objects.push_back({b, false});
        return b;
    }

    template <class T>
    AmfValue numberVector(std::size_t at, AmfType type) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, type)) return *ref;
        const std::size_t count = h >> 1;
        const bool fixed = u8() != 0;
        needElements(count, sizeof(T), "vector");
        auto v = std::make_shared<AmfNumberVector<T>>();
        v->fixed = fixed;
        v->items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            if constexpr (std::is_same_v<T, double>) {
                v->items.push_back(real());
            } else {
                v->items.push_back(static_cast<T>(be32()));
            }
        }
        _objects.push_back({v, false});
        return v;
    }

    AmfValue objectVector(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::ObjectVector)) return *ref;
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto v = std::make_shared<AmfObjectVector>();
        const std::size_t slot = open(v);
        v->fixed = u8() != 0;
        v->typeName = string();
        needElements(count, 1, "vector");
        v->items.reserve(count);
        for (std::size_t i = 0; i < count; ++i) v->items.push_back(value());
        _objects[slot].open = false;
        return v;
    }

    AmfValue dictionary(std::size_t at) {
        const std::uint32_t h = u29();
        if (auto ref = referenced(h, at, AmfType::Dictionary)) return *ref;
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto d = std::make_shared<AmfDictionary>();
        const std::size_t slot = open(d);
        d->weakKeys = u8() != 0;
        needElements(count, 2, "dictionary");
        d->entries.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            AmfValue key = value();
            AmfValue v = value();
            d->entries.emplace_back(std::move(key), std::move(v));
        }
        _objects[slot].open = false;
        return d;
    }

    std::span<const std::uint8_t> _in;
    std::size_t _pos = 0;
    std::size_t _maxDepth;
    std::size_t _depth = 0;
    std::size_t _stringBudget;
    std::vector<std::string> _strings;
    std::vector<Slot> _objects;
    std::vector<AmfTraitsPtr> _traits;
};

}  // namespace

Amf3DecodeResult amf3Decode(std::span<const std::uint8_t> bytes, const Amf3DecodeOptions& options) {
    Amf3DecodeResult result;
    Reader reader(bytes, options);
    try {
        result.value = reader.value();
        result.consumed = reader.position();
        if (!options.allowTrailingBytes && result.consumed != bytes.size()) {
            result.error =
                Amf3Error{std::to_string(bytes.size() - result.consumed) + " bytes left after the value",
                          result.consumed};
        }
    } catch (const DecodeFailure& failure) {
        result.error = Amf3Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        result.error = Amf3Error{"out of memory", reader.position()};
    } catch (const std::exception& e) {
        result.error = Amf3Error{e.what(), reader.position()};
    }
    if (result.error) result.value = AmfValue();
    return result;
}

}  // namespace plat
