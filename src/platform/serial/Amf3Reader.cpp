#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>
#include <optional>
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

std::string byteCount(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " byte" : " bytes");
}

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
          _stringBudget(options.maxStringBytes ? options.maxStringBytes : (1u << 20) + 16 * in.size()) {
        // Every container takes at least two bytes.
        _objects.reserve(std::min<std::size_t>(in.size() / 2, 1u << 16));
    }

    std::size_t position() const { return _pos; }

    AmfValue single() {
        AmfValue out;
        value([&out](auto&& v) { out = AmfValue(std::forward<decltype(v)>(v)); });
        return out;
    }

  private:
    // Reads one value and hands it to `emit` as its own alternative (an int, a string, a
    // shared_ptr...), or as the AmfValue a reference points to, so that containers construct
    // their elements in place.
    template <class Emit>
    void value(Emit&& emit) {
        const std::size_t at = _pos;
        const std::uint8_t marker = u8();
        switch (marker) {
            case kUndefined:
                return emit(AmfUndefined{});
            case kNull:
                return emit(nullptr);
            case kFalse:
                return emit(false);
            case kTrue:
                return emit(true);
            case kInteger: {
                const std::uint32_t u = u29();
                // Sign-extend from 29 bits.
                return emit(static_cast<std::int32_t>(u << 3) >> 3);
            }
            case kDouble:
                return emit(real());
            case kString:
                return emit(string());
            case kDate:
                return date(at, emit);
            case kArray:
                return array(at, emit);
            case kObject:
                return object(at, emit);
            case kByteArray:
                return byteArray(at, emit);
            case kVectorInt:
                return numberVector<std::int32_t>(at, AmfType::IntVector, emit);
            case kVectorUint:
                return numberVector<std::uint32_t>(at, AmfType::UintVector, emit);
            case kVectorDouble:
                return numberVector<double>(at, AmfType::DoubleVector, emit);
            case kVectorObject:
                return objectVector(at, emit);
            case kDictionary:
                return dictionary(at, emit);
            case kXmlDoc:
            case kXml:
                fail(at, "XML values are not supported");
            default:
                fail(at, "unknown type marker " + hexByte(marker));
        }
    }

    // Reads `count` values onto the end of `out`.
    void values(std::vector<AmfValue>& out, std::size_t count) {
        out.reserve(out.size() + count);
        for (std::size_t i = 0; i < count; ++i)
            value([&out](auto&& v) { out.emplace_back(std::forward<decltype(v)>(v)); });
    }

    [[noreturn, gnu::cold, gnu::noinline]] void fail(std::size_t at, std::string message) {
        throw DecodeFailure{std::move(message), at};
    }

    std::size_t remaining() const { return _in.size() - _pos; }

    void need(std::size_t n, const char* what) {
        if (n > remaining()) [[unlikely]]
            truncated(n, what);
    }

    [[noreturn, gnu::cold, gnu::noinline]] void truncated(std::size_t n, const char* what) {
        fail(_pos, std::string("truncated ") + what + ": needs " + byteCount(n) + ", " +
                       byteCount(remaining()) + " left");
    }

    std::uint8_t u8() {
        need(1, "value");
        return _in[_pos++];
    }

    std::uint32_t u29() {
        if (remaining() >= 4) [[likely]] {
            // Enough bytes for the longest form: no check per byte.
            const std::uint8_t* p = _in.data() + _pos;
            std::uint32_t v = 0;
            for (int i = 0; i < 3; ++i) {
                v = (v << 7) | (p[i] & 0x7F);
                if (!(p[i] & 0x80)) {
                    _pos += static_cast<std::size_t>(i) + 1;
                    return v;
                }
            }
            _pos += 4;
            return (v << 8) | p[3];
        }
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

    // Null for an inline value's header; otherwise the value the reference points to, checked
    // against the marker.
    const AmfValue* referenced(std::uint32_t h, std::size_t at, AmfType expected) {
        if (h & 1) return nullptr;
        const std::uint32_t index = h >> 1;
        if (index >= _objects.size())
            fail(at, "object reference " + std::to_string(index) + " out of range (" +
                         std::to_string(_objects.size()) + " objects)");
        const Slot& slot = _objects[index];
        if (slot.open) fail(at, "object reference " + std::to_string(index) + " is cyclic");
        if (slot.value.type() != expected)
            fail(at, "object reference " + std::to_string(index) + " points to " +
                         amfTypeName(slot.value.type()) + ", expected " + amfTypeName(expected));
        return &slot.value;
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

    template <class Emit>
    void date(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::Date)) return emit(*ref);
        const AmfDate d{real()};
        _objects.push_back({d, false});
        emit(d);
    }

    template <class Emit>
    void array(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::Array)) return emit(*ref);
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto a = std::make_shared<AmfArray>();
        const std::size_t slot = open(a);
        for (;;) {
            std::string key = string();
            if (key.empty()) break;
            AmfValue v = single();
            a->associative.emplace_back(std::move(key), std::move(v));
        }
        needElements(count, 1, "array");
        values(a->dense, count);
        _objects[slot].open = false;
        emit(std::move(a));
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

    template <class Emit>
    void object(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::Object)) return emit(*ref);
        Nest nest(*this, at);
        // The slot is taken before the traits and members are read, as AMF3 numbers them.
        const std::size_t slot = open(AmfValue());
        AmfTraitsPtr t = traits(h, at);
        const std::size_t count = t->members.size();
        needElements(count, 1, "object");
        std::vector<AmfValue> sealed;
        values(sealed, count);
        auto o = std::make_shared<AmfObject>(std::move(t), std::move(sealed));
        _objects[slot].value = o;
        if (o->isDynamic()) {
            for (;;) {
                std::string name = string();
                if (name.empty()) break;
                AmfValue v = single();
                o->addDynamic(std::move(name), std::move(v));
            }
        }
        _objects[slot].open = false;
        emit(std::move(o));
    }

    template <class Emit>
    void byteArray(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::ByteArray)) return emit(*ref);
        const std::size_t length = h >> 1;
        need(length, "byte array");
        auto b = std::make_shared<AmfByteArray>();
        b->bytes.assign(_in.begin() + static_cast<std::ptrdiff_t>(_pos),
                        _in.begin() + static_cast<std::ptrdiff_t>(_pos + length));
        _pos += length;
        _objects.push_back({b, false});
        emit(std::move(b));
    }

    template <class T, class Emit>
    void numberVector(std::size_t at, AmfType type, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, type)) return emit(*ref);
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
        emit(std::move(v));
    }

    template <class Emit>
    void objectVector(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::ObjectVector)) return emit(*ref);
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto v = std::make_shared<AmfObjectVector>();
        const std::size_t slot = open(v);
        v->fixed = u8() != 0;
        v->typeName = string();
        needElements(count, 1, "vector");
        values(v->items, count);
        _objects[slot].open = false;
        emit(std::move(v));
    }

    template <class Emit>
    void dictionary(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::Dictionary)) return emit(*ref);
        Nest nest(*this, at);
        const std::size_t count = h >> 1;
        auto d = std::make_shared<AmfDictionary>();
        const std::size_t slot = open(d);
        d->weakKeys = u8() != 0;
        needElements(count, 2, "dictionary");
        d->entries.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            AmfValue key = single();
            AmfValue v = single();
            d->entries.emplace_back(std::move(key), std::move(v));
        }
        _objects[slot].open = false;
        emit(std::move(d));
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
    std::optional<Reader> reader;
    const auto where = [&] { return reader ? reader->position() : 0; };
    try {
        reader.emplace(bytes, options);
        result.value = reader->single();
        result.consumed = reader->position();
        if (!options.allowTrailingBytes && result.consumed != bytes.size()) {
            result.error = Amf3Error{byteCount(bytes.size() - result.consumed) + " left after the value",
                                     result.consumed};
        }
    } catch (const DecodeFailure& failure) {
        result.error = Amf3Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        result.error = Amf3Error{"out of memory", where()};
    } catch (const std::exception& e) {
        result.error = Amf3Error{e.what(), where()};
    }
    if (result.error) result.value = AmfValue();
    return result;
}

}  // namespace plat
