#include <bit>
#include <cstring>
#include <functional>
#include <new>
#include <string_view>
#include <unordered_map>

#include "platform/serial/Amf3.h"
#include "platform/serial/Amf3Format.h"

namespace plat {

namespace {

using namespace amf3;

struct EncodeFailure {
    std::string message;
    std::size_t offset;
};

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

// Pointer -> index, open addressing: the writer looks up every container it meets.
class PointerIndex {
  public:
    explicit PointerIndex(std::size_t slots) : _slots(slots) {}  // slots: a power of two

    // The index stored for `p`, or nullptr.
    std::uint32_t* find(const void* p) {
        for (std::size_t i = hash(p) & mask();; i = (i + 1) & mask()) {
            if (_slots[i].key == p) return &_slots[i].value;
            if (!_slots[i].key) return nullptr;
        }
    }

    // Stores `value` for `p` unless it has one; answers the stored value and whether it was new.
    std::pair<std::uint32_t, bool> insert(const void* p, std::uint32_t value) {
        if ((_count + 1) * 2 > _slots.size()) grow();
        std::size_t i = hash(p) & mask();
        for (; _slots[i].key; i = (i + 1) & mask())
            if (_slots[i].key == p) return {_slots[i].value, false};
        _slots[i] = {p, value};
        ++_count;
        return {value, true};
    }

  private:
    struct Entry {
        const void* key = nullptr;
        std::uint32_t value = 0;
    };

    static std::size_t hash(const void* p) {
        auto x = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    std::size_t mask() const { return _slots.size() - 1; }

    void grow() {
        std::vector<Entry> old(_slots.size() * 2);
        old.swap(_slots);
        _count = 0;
        for (const auto& e : old)
            if (e.key) insert(e.key, e.value);
    }

    std::vector<Entry> _slots;
    std::size_t _count = 0;
};

class Writer {
  public:
    explicit Writer(const Amf3EncodeOptions& options) : _maxDepth(options.maxDepth) {
        _out.reserve(16384);
        _strings.reserve(256);
    }

    std::vector<std::uint8_t>& out() { return _out; }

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
    [[noreturn]] void fail(std::string message) { throw EncodeFailure{std::move(message), _out.size()}; }

    void byte(std::uint8_t b) { _out.push_back(b); }

    void u29(std::uint32_t v) {
        if (v < 0x80) {
            _out.push_back(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            _out.push_back(static_cast<std::uint8_t>((v >> 7) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            _out.push_back(static_cast<std::uint8_t>((v >> 14) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v <= kU29Max) {
            // The fourth byte carries a full 8 bits.
            _out.push_back(static_cast<std::uint8_t>((v >> 22) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
            _out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        } else {
            fail("value " + std::to_string(v) + " does not fit 29 bits");
        }
    }

    // A length or index with the "inline value" flag bit.
    void header(std::size_t n, const char* what) {
        if (n > kMaxLength) fail(std::string(what) + " of " + std::to_string(n) + " is too long for AMF3");
        u29(static_cast<std::uint32_t>(n << 1 | 1));
    }

    void integer(std::int32_t v) {
        if (v >= kIntMin && v <= kIntMax) {
            byte(kInteger);
            u29(static_cast<std::uint32_t>(v) & kU29Max);
        } else {
            byte(kDouble);
            real(v);
        }
    }

    void real(double d) {
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int shift = 56; shift >= 0; shift -= 8) _out.push_back(static_cast<std::uint8_t>(bits >> shift));
    }

    void be32(std::uint32_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) _out.push_back(static_cast<std::uint8_t>(v >> shift));
    }

    // UTF-8-vr: inline the first time, then by reference; the empty string never enters the table.
    void string(std::string_view s) {
        if (s.empty()) {
            byte(0x01);
            return;
        }
        if (auto it = _strings.find(s); it != _strings.end()) {
            u29(it->second << 1);
            return;
        }
        const std::size_t valid = validUtf8Prefix(s);
        if (valid == s.size()) {
            header(s.size(), "string");
            _out.insert(_out.end(), s.begin(), s.end());
        } else {
            const std::string repaired = repairUtf8(s);
            header(repaired.size(), "string");
            _out.insert(_out.end(), repaired.begin(), repaired.end());
        }
        if (_strings.size() < kMaxLength) _strings.emplace(s, static_cast<std::uint32_t>(_strings.size()));
    }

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

    void traits(const AmfTraits& t) {
        const std::uint32_t* known = _traitsByPointer.find(&t);
        if (!known) {
            if (auto same = _traitsByContent.find(&t); same != _traitsByContent.end()) {
                _traitsByPointer.insert(&t, same->second);
                known = &same->second;
            }
        }
        if (known) {
            u29(*known << 2 | 0x01);
            return;
        }
        if (t.members.size() >= (1u << 25)) fail("too many sealed members for AMF3");
        const auto index = static_cast<std::uint32_t>(_traitsByContent.size());
        if (index < (1u << 27)) {  // beyond that a trait reference no longer fits; write inline
            _traitsByPointer.insert(&t, index);
            _traitsByContent.emplace(&t, index);
        }
        u29(static_cast<std::uint32_t>(t.members.size()) << 4 | (t.dynamic ? 0x08 : 0) | 0x03);
        string(t.className);
        for (const auto& m : t.members) string(m);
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
                be32(static_cast<std::uint32_t>(item));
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
        _out.insert(_out.end(), b.bytes.begin(), b.bytes.end());
        _open[_nextObject - 1] = false;
    }

    std::size_t _maxDepth;
    std::size_t _depth = 0;
    std::vector<std::uint8_t> _out;
    std::unordered_map<std::string_view, std::uint32_t> _strings;
    PointerIndex _objects{4096};
    std::vector<bool> _open;  // per reference slot: still being written
    std::uint32_t _nextObject = 0;
    PointerIndex _traitsByPointer{64};
    std::unordered_map<const AmfTraits*, std::uint32_t, TraitsHash, TraitsSame> _traitsByContent;
};

}  // namespace

Amf3EncodeResult amf3Encode(const AmfValue& value, const Amf3EncodeOptions& options) {
    Amf3EncodeResult result;
    try {
        Writer writer(options);
        writer.value(value);
        result.bytes = std::move(writer.out());
        return result;
    } catch (const EncodeFailure& failure) {
        result.error = Amf3Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        result.error = Amf3Error{"out of memory", 0};
    } catch (const std::exception& e) {
        result.error = Amf3Error{e.what(), 0};
    }
    return result;
}

}  // namespace plat
