#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace plat {

// The values an AMF3 stream can hold. Scalars are held by value; arrays, objects, vectors,
// dictionaries and byte arrays are held by shared_ptr, so one object reached twice is one
// object (the codec keeps that sharing in both directions).

class AmfObject;
struct AmfArray;
struct AmfObjectVector;
template <class T>
struct AmfNumberVector;
using AmfIntVector = AmfNumberVector<std::int32_t>;
using AmfUintVector = AmfNumberVector<std::uint32_t>;
using AmfDoubleVector = AmfNumberVector<double>;
struct AmfDictionary;
struct AmfByteArray;

struct AmfUndefined {
    bool operator==(const AmfUndefined&) const = default;
};

// Milliseconds since 1970-01-01 UTC. A plain value: the codec never writes it by reference.
struct AmfDate {
    double ms = 0;
};

// In the order of AmfValue's alternatives.
enum class AmfType {
    Undefined,
    Null,
    Bool,
    Int,
    Double,
    String,
    Date,
    Array,
    Object,
    ObjectVector,
    IntVector,
    UintVector,
    DoubleVector,
    Dictionary,
    ByteArray,
};

const char* amfTypeName(AmfType type);

class AmfValue {
  public:
    using Storage = std::variant<AmfUndefined, std::nullptr_t, bool, std::int32_t, double, std::string,
                                 AmfDate, std::shared_ptr<AmfArray>, std::shared_ptr<AmfObject>,
                                 std::shared_ptr<AmfObjectVector>, std::shared_ptr<AmfIntVector>,
                                 std::shared_ptr<AmfUintVector>, std::shared_ptr<AmfDoubleVector>,
                                 std::shared_ptr<AmfDictionary>, std::shared_ptr<AmfByteArray>>;

    AmfValue() = default;
    AmfValue(AmfUndefined) {}
    AmfValue(std::nullptr_t) : _v(nullptr) {}
    AmfValue(bool b) : _v(b) {}
    // Any integer: an int when it fits 32 bits, otherwise a double (as a uint above 2^31 would be).
    template <std::integral T>
    requires(!std::same_as<T, bool>) AmfValue(T v)
        : _v(std::in_range<std::int32_t>(v)
                 ? Storage(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(v))
                 : Storage(std::in_place_type<double>, static_cast<double>(v))) {}
    AmfValue(double d) : _v(d) {}
    AmfValue(std::string s) : _v(std::move(s)) {}
    AmfValue(std::string_view s) : _v(std::in_place_type<std::string>, s) {}
    AmfValue(const char* s) : _v(std::in_place_type<std::string>, s) {}
    AmfValue(AmfDate d) : _v(d) {}
    // A null pointer of any container kind becomes null.
    AmfValue(std::shared_ptr<AmfArray> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfObject> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfObjectVector> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfIntVector> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfUintVector> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfDoubleVector> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfDictionary> p) : _v(wrap(std::move(p))) {}
    AmfValue(std::shared_ptr<AmfByteArray> p) : _v(wrap(std::move(p))) {}

    AmfType type() const { return static_cast<AmfType>(_v.index()); }
    const Storage& storage() const { return _v; }

    bool isUndefined() const { return type() == AmfType::Undefined; }
    bool isNull() const { return type() == AmfType::Null; }
    bool isUndefinedOrNull() const { return isUndefined() || isNull(); }
    bool isBool() const { return type() == AmfType::Bool; }
    bool isInt() const { return type() == AmfType::Int; }
    bool isDouble() const { return type() == AmfType::Double; }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return type() == AmfType::String; }
    bool isDate() const { return type() == AmfType::Date; }
    bool isArray() const { return type() == AmfType::Array; }
    bool isObject() const { return type() == AmfType::Object; }
    bool isObjectVector() const { return type() == AmfType::ObjectVector; }
    bool isDictionary() const { return type() == AmfType::Dictionary; }
    bool isByteArray() const { return type() == AmfType::ByteArray; }

    // Readers with a fallback for a missing value or one of another type.
    bool asBool(bool fallback = false) const;
    // An int, or a double holding a whole number in range (large values travel as doubles).
    std::int32_t asInt(std::int32_t fallback = 0) const;
    std::uint32_t asUint(std::uint32_t fallback = 0) const;
    double asNumber(double fallback = 0) const;
    std::string asString(std::string_view fallback = {}) const;
    const std::string* str() const { return std::get_if<std::string>(&_v); }
    std::optional<AmfDate> asDate() const;

    // The container, or null when the value is of another type.
    std::shared_ptr<AmfArray> asArray() const { return get<AmfArray>(); }
    std::shared_ptr<AmfObject> asObject() const { return get<AmfObject>(); }
    std::shared_ptr<AmfObjectVector> asObjectVector() const { return get<AmfObjectVector>(); }
    std::shared_ptr<AmfIntVector> asIntVector() const { return get<AmfIntVector>(); }
    std::shared_ptr<AmfUintVector> asUintVector() const { return get<AmfUintVector>(); }
    std::shared_ptr<AmfDoubleVector> asDoubleVector() const { return get<AmfDoubleVector>(); }
    std::shared_ptr<AmfDictionary> asDictionary() const { return get<AmfDictionary>(); }
    std::shared_ptr<AmfByteArray> asByteArray() const { return get<AmfByteArray>(); }

    // The shared container this value points to; null for scalars.
    const void* identity() const;

    static const AmfValue& undefined();

  private:
    template <class T>
    static Storage wrap(std::shared_ptr<T> p) {
        if (p) return Storage(std::in_place_type<std::shared_ptr<T>>, std::move(p));
        return Storage(nullptr);
    }
    template <class T>
    std::shared_ptr<T> get() const {
        auto* p = std::get_if<std::shared_ptr<T>>(&_v);
        return p ? *p : nullptr;
    }

    Storage _v;
};

// Deep comparison of content (not of sharing). Doubles compare by value, NaN equal to NaN.
bool amfEquals(const AmfValue& a, const AmfValue& b);
// How dictionaries match keys: numbers by value (an int 3 is a double 3), strings by content,
// containers by identity.
bool amfKeyEquals(const AmfValue& a, const AmfValue& b);

// Class name and sealed member names of a typed object, shared by every object of that shape.
struct AmfTraits {
    std::string className;  // the class alias; empty for an anonymous object
    std::vector<std::string> members;
    bool dynamic = false;

    // Index of the first member of that name, or -1.
    int indexOf(std::string_view name) const;
    bool operator==(const AmfTraits&) const = default;
};
using AmfTraitsPtr = std::shared_ptr<const AmfTraits>;

// A typed (or anonymous) object: sealed members in the order of its traits, plus dynamic members
// when the traits are dynamic. Unknown class aliases stay plain typed objects with their name.
class AmfObject {
  public:
    explicit AmfObject(AmfTraitsPtr traits);
    // Sealed values in the traits' order (padded with undefined or cut to the member count).
    AmfObject(AmfTraitsPtr traits, std::vector<AmfValue> values);

    // An object of that class with no members yet; set() adds them in order.
    static std::shared_ptr<AmfObject> make(std::string className = {}, bool dynamic = false);
    // An object with the given traits and every member undefined.
    static std::shared_ptr<AmfObject> make(AmfTraitsPtr traits);

    const AmfTraits& traits() const { return *_traits; }
    const AmfTraitsPtr& traitsPtr() const { return _traits; }
    const std::string& className() const { return _traits->className; }
    bool isDynamic() const { return _traits->dynamic; }

    std::size_t memberCount() const { return _values.size(); }
    const std::string& memberName(std::size_t i) const { return _traits->members[i]; }
    const AmfValue& memberValue(std::size_t i) const { return _values[i]; }
    AmfValue& memberValue(std::size_t i) { return _values[i]; }

    // Sets a sealed member, adding it after the others when the traits lack it.
    AmfObject& set(std::string_view name, AmfValue value);
    // The sealed member of that name, else the dynamic one (the last set), else undefined.
    const AmfValue& get(std::string_view name) const;
    bool has(std::string_view name) const;

    const std::vector<std::pair<std::string, AmfValue>>& dynamicMembers() const { return _dynamic; }
    // Sets a dynamic member (replacing one of that name); makes the object dynamic.
    AmfObject& setDynamic(std::string_view name, AmfValue value);
    // Appends a dynamic member without looking for an earlier one of that name.
    AmfObject& addDynamic(std::string name, AmfValue value);

  private:
    AmfTraits& ownTraits();

    AmfTraitsPtr _traits;
    bool _ownsTraits = false;  // _traits was created here as a mutable AmfTraits
    std::vector<AmfValue> _values;
    std::vector<std::pair<std::string, AmfValue>> _dynamic;
};

// An ActionScript Array: a dense part and string-keyed associative members.
struct AmfArray {
    std::vector<AmfValue> dense;
    std::vector<std::pair<std::string, AmfValue>> associative;

    static std::shared_ptr<AmfArray> make(std::vector<AmfValue> dense = {});
    std::size_t size() const { return dense.size(); }
    // Undefined past the end.
    const AmfValue& at(std::size_t i) const { return i < dense.size() ? dense[i] : AmfValue::undefined(); }
    void push(AmfValue v) { dense.push_back(std::move(v)); }
    const AmfValue& get(std::string_view key) const;
    void set(std::string_view key, AmfValue value);
};

// A Vector of objects; typeName is the element's class alias.
struct AmfObjectVector {
    std::string typeName;
    bool fixed = false;
    std::vector<AmfValue> items;

    static std::shared_ptr<AmfObjectVector> make(std::string typeName, std::vector<AmfValue> items = {});
    std::size_t size() const { return items.size(); }
    const AmfValue& at(std::size_t i) const { return i < items.size() ? items[i] : AmfValue::undefined(); }
    void push(AmfValue v) { items.push_back(std::move(v)); }
};

// Vector.<int>, Vector.<uint> and Vector.<Number>.
template <class T>
struct AmfNumberVector {
    bool fixed = false;
    std::vector<T> items;

    static std::shared_ptr<AmfNumberVector> make(std::vector<T> items = {}) {
        auto v = std::make_shared<AmfNumberVector>();
        v->items = std::move(items);
        return v;
    }
};

// A Dictionary: keys keep their own type (integer keys stay integers).
struct AmfDictionary {
    bool weakKeys = false;
    std::vector<std::pair<AmfValue, AmfValue>> entries;

    static std::shared_ptr<AmfDictionary> make();
    std::size_t size() const { return entries.size(); }
    // The value of the last entry with that key, or undefined.
    const AmfValue& get(const AmfValue& key) const;
    bool contains(const AmfValue& key) const;
    // Replaces the value of an existing key, else appends.
    void set(AmfValue key, AmfValue value);
};

struct AmfByteArray {
    std::vector<std::uint8_t> bytes;

    static std::shared_ptr<AmfByteArray> make(std::vector<std::uint8_t> bytes = {});
};

}  // namespace plat
