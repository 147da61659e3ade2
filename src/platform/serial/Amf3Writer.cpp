#include <bit>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3Format.h"
#include "platform/serial/Amf3Stream.h"

namespace plat {

namespace {

using namespace amf3;

// Traits looked up by content when the pointer is new (objects built one by one each carry
// their own traits instance).
struct TraitsHash {
    std::size_t operator()(const AmfTraits* t) const {
        std::size_t h =
            std::hash<std::string_view>()(t->className) ^ (t->dynamic ? 0x9e3779b97f4a7c15ull : 0);
        for (const auto& m : t->members) h = h * 31 + std::hash<std::string_view>()(m);
        return h;
    }
};
struct TraitsSame {
    bool operator()(const AmfTraits* a, const AmfTraits* b) const { return *a == *b; }
};

class Writer {
  public:
    explicit Writer(const Amf3EncodeOptions& options) : _maxDepth(options.maxDepth) {}

    std::vector<std::uint8_t> take() { return _out.take(); }

    void value(const AmfValue& v) {
        const auto& st = v.storage();
        switch (v.type()) {
            case AmfType::Undefined:
                byte(kUndefined);
                break;
            case AmfType::Null:
                byte(kNull);
                break;
            case AmfType::Bool:
                byte(std::get<bool>(st) ? kTrue : kFalse);
                break;
            case AmfType::Int:
                integer(std::get<std::int32_t>(st));
                break;
            case AmfType::Double:
                byte(kDouble);
                real(std::get<double>(st));
                break;
            case AmfType::String:
                byte(kString);
                string(std::get<std::string>(st));
                break;
            case AmfType::Date:
                byte(kDate);
                u29(1);
                real(std::get<AmfDate>(st).ms);
                // A date takes a slot in the reference table too.
                ++_nextObject;
                _open.push_back(false);
                break;
            case AmfType::Array:
                array(*std::get<std::shared_ptr<AmfArray>>(st));
                break;
            case AmfType::Object:
                object(*std::get<std::shared_ptr<AmfObject>>(st));
                break;
            case AmfType::ObjectVector:
                objectVector(*std::get<std::shared_ptr<AmfObjectVector>>(st));
                break;
            case AmfType::IntVector:
                numberVector(kVectorInt, *std::get<std::shared_ptr<AmfIntVector>>(st));
                break;
            case AmfType::UintVector:
                numberVector(kVectorUint, *std::get<std::shared_ptr<AmfUintVector>>(st));
                break;
            case AmfType::DoubleVector:
                numberVector(kVectorDouble, *std::get<std::shared_ptr<AmfDoubleVector>>(st));
                break;
            case AmfType::Dictionary:
                dictionary(*std::get<std::shared_ptr<AmfDictionary>>(st));
                break;
            case AmfType::ByteArray:
                byteArray(*std::get<std::shared_ptr<AmfByteArray>>(st));
                break;
        }
    }

  private:
    [[noreturn]] void fail(std::string message) { _out.fail(std::move(message)); }

    void byte(std::uint8_t b) { _out.byte(b); }
    void u29(std::uint32_t v) { _out.u29(v); }
    void header(std::size_t n, const char* what) { _out.header(n, what); }
    void integer(std::int32_t v) { _out.integer(v); }
    void real(double d) { _out.real(d); }
    void string(std::string_view s) { _out.string(s); }

    // Writes the reference and answers true when the container was written before; otherwise
    // takes the next reference slot for it.
    bool reference(const void* identity) {
        const auto [slot, inserted] = _objects.insert(identity, _nextObject);
        if (!inserted) {
            if (_open[slot]) fail("cyclic structure: a container holds itself");
            u29(slot << 1);
            return true;
        }
        if (_nextObject >= kMaxLength) fail("too many containers for AMF3 references");
        ++_nextObject;
        _open.push_back(true);
        return false;
    }

    // Nesting guard and the "done" mark of the reference slot just taken.
    class Nest {
      public:
        explicit Nest(Writer& w) : _w(w), _slot(w._nextObject - 1) {
            if (++_w._depth > _w._maxDepth)
                _w.fail("nesting deeper than " + std::to_string(_w._maxDepth) + " levels");
        }
        ~Nest() {
            --_w._depth;
            _w._open[_slot] = false;
        }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

      private:
        Writer& _w;
        std::uint32_t _slot;
    };

    void array(const AmfArray& a) {
        byte(kArray);
        if (reference(&a)) return;
        Nest nest(*this);
        header(a.dense.size(), "array");
        for (const auto& [key, v] : a.associative) {
            if (key.empty()) fail("an array member with an empty name cannot be written");
            string(key);
            value(v);
        }
        byte(0x01);
        for (const auto& v : a.dense) value(v);
    }

    void object(const AmfObject& o) {
        byte(kObject);
        if (reference(&o)) return;
        Nest nest(*this);
        traits(o.traits());
        for (std::size_t i = 0; i < o.memberCount(); ++i) value(o.memberValue(i));
        if (o.isDynamic()) {
            for (const auto& [name, v] : o.dynamicMembers()) {
                if (name.empty()) fail("a dynamic member with an empty name cannot be written");
                string(name);
                value(v);
            }
            byte(0x01);
        }
    }

    // Equal traits are one entry of the table, whichever object carries them.
    void traits(const AmfTraits& t) {
        const AmfTraits* key = &t;
        if (const std::uint32_t* known = _sameTraits.find(&t)) {
            key = _firstTraits[*known];
        } else {
            auto [it, added] = _traitsByContent.emplace(&t, static_cast<std::uint32_t>(_firstTraits.size()));
            if (added) _firstTraits.push_back(&t);
            key = _firstTraits[it->second];
            _sameTraits.insert(&t, it->second);
        }
        _out.traits(key, t.className, t.members, t.dynamic);
    }

    void objectVector(const AmfObjectVector& v) {
        byte(kVectorObject);
        if (reference(&v)) return;
        Nest nest(*this);
        header(v.items.size(), "vector");
        byte(v.fixed ? 1 : 0);
        string(v.typeName);
        for (const auto& item : v.items) value(item);
    }

    template <class T>
    void numberVector(Marker marker, const AmfNumberVector<T>& v) {
        byte(marker);
        if (reference(&v)) return;
        Nest nest(*this);
        header(v.items.size(), "vector");
        byte(v.fixed ? 1 : 0);
        for (T item : v.items) {
            if constexpr (std::is_same_v<T, double>) {
                real(item);
            } else {
                _out.be32(static_cast<std::uint32_t>(item));
            }
        }
    }

    void dictionary(const AmfDictionary& d) {
        byte(kDictionary);
        if (reference(&d)) return;
        Nest nest(*this);
        header(d.entries.size(), "dictionary");
        byte(d.weakKeys ? 1 : 0);
        for (const auto& [key, v] : d.entries) {
            value(key);
            value(v);
        }
    }

    void byteArray(const AmfByteArray& b) {
        byte(kByteArray);
        if (reference(&b)) return;
        header(b.bytes.size(), "byte array");
        _out.raw(b.bytes.data(), b.bytes.size());
        _open[_nextObject - 1] = false;
    }

    std::size_t _maxDepth;
    std::size_t _depth = 0;
    amf3::Output _out;
    amf3::PointerIndex _objects{4096};
    std::vector<bool> _open;  // per reference slot: still being written
    std::uint32_t _nextObject = 0;
    amf3::PointerIndex _sameTraits{64};
    std::vector<const AmfTraits*> _firstTraits;
    std::unordered_map<const AmfTraits*, std::uint32_t, TraitsHash, TraitsSame> _traitsByContent;
};

}  // namespace

Amf3EncodeResult amf3Encode(const AmfValue& value, const Amf3EncodeOptions& options) {
    Amf3EncodeResult result;
    try {
        Writer writer(options);
        writer.value(value);
        result.bytes = writer.take();
        return result;
    } catch (const amf3::StreamError& failure) {
        result.error = Amf3Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        result.error = Amf3Error{"out of memory", 0};
    } catch (const std::exception& e) {
        result.error = Amf3Error{e.what(), 0};
    }
    return result;
}

}  // namespace plat
