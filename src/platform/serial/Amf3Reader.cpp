#include <algorithm>
#include <bit>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3Format.h"
#include "platform/serial/Amf3Stream.h"

namespace plat {

namespace {

using namespace amf3;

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
        : _in(in, options.maxStringBytes), _maxDepth(options.maxDepth) {
        // Every container takes at least two bytes.
        _objects.reserve(std::min<std::size_t>(in.size() / 2, 1u << 16));
    }

    std::size_t position() const { return _in.position(); }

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
        const std::size_t at = _in.position();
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
            case kInteger:
                return emit(_in.integer());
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

    [[noreturn]] void fail(std::size_t at, std::string message) { _in.fail(at, std::move(message)); }

    std::uint8_t u8() { return _in.u8(); }
    std::uint32_t u29() { return _in.u29(); }
    double real() { return _in.real(); }
    std::string string() { return std::string(_in.string()); }
    void needElements(std::size_t count, std::size_t bytesEach, const char* what) {
        _in.needElements(count, bytesEach, what);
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

    template <class Emit>
    void object(std::size_t at, Emit& emit) {
        const std::uint32_t h = u29();
        if (const AmfValue* ref = referenced(h, at, AmfType::Object)) return emit(*ref);
        Nest nest(*this, at);
        // The slot is taken before the traits and members are read, as AMF3 numbers them.
        const std::size_t slot = open(AmfValue());
        AmfTraitsPtr t = _in.traitsAt(_in.traits(h, at).index);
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
        const auto raw = _in.bytes(length, "byte array");
        auto b = std::make_shared<AmfByteArray>();
        b->bytes.assign(raw.begin(), raw.end());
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
                v->items.push_back(static_cast<T>(_in.be32()));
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

    amf3::Input _in;
    std::size_t _maxDepth;
    std::size_t _depth = 0;
    std::vector<Slot> _objects;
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
    } catch (const amf3::StreamError& failure) {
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
