#include "platform/serial/AmfValue.h"

#include <cmath>
#include <limits>

namespace plat {

const char* amfTypeName(AmfType type) {
    switch (type) {
        case AmfType::Undefined:
            return "undefined";
        case AmfType::Null:
            return "null";
        case AmfType::Bool:
            return "boolean";
        case AmfType::Int:
            return "integer";
        case AmfType::Double:
            return "double";
        case AmfType::String:
            return "string";
        case AmfType::Date:
            return "date";
        case AmfType::Array:
            return "array";
        case AmfType::Object:
            return "object";
        case AmfType::ObjectVector:
            return "object vector";
        case AmfType::IntVector:
            return "int vector";
        case AmfType::UintVector:
            return "uint vector";
        case AmfType::DoubleVector:
            return "double vector";
        case AmfType::Dictionary:
            return "dictionary";
        case AmfType::ByteArray:
            return "byte array";
    }
    return "?";
}

// ---- AmfValue

const AmfValue& AmfValue::undefined() {
    static const AmfValue none;
    return none;
}

bool AmfValue::asBool(bool fallback) const {
    const bool* b = std::get_if<bool>(&_v);
    return b ? *b : fallback;
}

namespace {

// A double that holds a whole number within [lo, hi].
template <class T>
std::optional<T> wholeIn(double d) {
    if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d > static_cast<double>(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(d);
}

}  // namespace

std::int32_t AmfValue::asInt(std::int32_t fallback) const {
    if (const auto* i = std::get_if<std::int32_t>(&_v)) return *i;
    if (const auto* d = std::get_if<double>(&_v)) return wholeIn<std::int32_t>(*d).value_or(fallback);
    return fallback;
}

std::uint32_t AmfValue::asUint(std::uint32_t fallback) const {
    if (const auto* i = std::get_if<std::int32_t>(&_v))
        return *i >= 0 ? static_cast<std::uint32_t>(*i) : fallback;
    if (const auto* d = std::get_if<double>(&_v)) return wholeIn<std::uint32_t>(*d).value_or(fallback);
    return fallback;
}

double AmfValue::asNumber(double fallback) const {
    if (const auto* i = std::get_if<std::int32_t>(&_v)) return *i;
    if (const auto* d = std::get_if<double>(&_v)) return *d;
    return fallback;
}

std::string AmfValue::asString(std::string_view fallback) const {
    if (const auto* s = std::get_if<std::string>(&_v)) return *s;
    return std::string(fallback);
}

std::optional<AmfDate> AmfValue::asDate() const {
    if (const auto* d = std::get_if<AmfDate>(&_v)) return *d;
    return std::nullopt;
}

const void* AmfValue::identity() const {
    return std::visit(
        [](const auto& alt) -> const void* {
            if constexpr (requires { alt.get(); }) {
                return alt.get();
            } else {
                return nullptr;
            }
        },
        _v);
}

// ---- comparisons

namespace {

bool sameDouble(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Deep structures built by hand could loop; past this depth two values count as different.
constexpr int kMaxCompareDepth = 1000;

bool equalAt(const AmfValue& a, const AmfValue& b, int depth);

bool equalList(const std::vector<AmfValue>& a, const std::vector<AmfValue>& b, int depth) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!equalAt(a[i], b[i], depth)) return false;
    return true;
}

bool equalNamed(const std::vector<std::pair<std::string, AmfValue>>& a,
                const std::vector<std::pair<std::string, AmfValue>>& b, int depth) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !equalAt(a[i].second, b[i].second, depth)) return false;
    return true;
}

bool equalAt(const AmfValue& a, const AmfValue& b, int depth) {
    if (a.type() != b.type()) return false;
    if (a.identity() != nullptr && a.identity() == b.identity()) return true;
    if (depth > kMaxCompareDepth) return false;
    const int next = depth + 1;
    switch (a.type()) {
        case AmfType::Undefined:
        case AmfType::Null:
            return true;
        case AmfType::Bool:
            return a.asBool() == b.asBool();
        case AmfType::Int:
            return a.asInt() == b.asInt();
        case AmfType::Double:
            return sameDouble(a.asNumber(), b.asNumber());
        case AmfType::String:
            return *a.str() == *b.str();
        case AmfType::Date:
            return sameDouble(a.asDate()->ms, b.asDate()->ms);
        case AmfType::Array: {
            auto x = a.asArray(), y = b.asArray();
            return equalList(x->dense, y->dense, next) && equalNamed(x->associative, y->associative, next);
        }
        case AmfType::Object: {
            auto x = a.asObject(), y = b.asObject();
            if (x->traits() != y->traits()) return false;
            for (std::size_t i = 0; i < x->memberCount(); ++i)
                if (!equalAt(x->memberValue(i), y->memberValue(i), next)) return false;
            return equalNamed(x->dynamicMembers(), y->dynamicMembers(), next);
        }
        case AmfType::ObjectVector: {
            auto x = a.asObjectVector(), y = b.asObjectVector();
            return x->typeName == y->typeName && x->fixed == y->fixed && equalList(x->items, y->items, next);
        }
        case AmfType::IntVector: {
            auto x = a.asIntVector(), y = b.asIntVector();
            return x->fixed == y->fixed && x->items == y->items;
        }
        case AmfType::UintVector: {
            auto x = a.asUintVector(), y = b.asUintVector();
            return x->fixed == y->fixed && x->items == y->items;
        }
        case AmfType::DoubleVector: {
            auto x = a.asDoubleVector(), y = b.asDoubleVector();
            if (x->fixed != y->fixed || x->items.size() != y->items.size()) return false;
            for (std::size_t i = 0; i < x->items.size(); ++i)
                if (!sameDouble(x->items[i], y->items[i])) return false;
            return true;
        }
        case AmfType::Dictionary: {
            auto x = a.asDictionary(), y = b.asDictionary();
            if (x->weakKeys != y->weakKeys || x->entries.size() != y->entries.size()) return false;
            for (std::size_t i = 0; i < x->entries.size(); ++i)
                if (!equalAt(x->entries[i].first, y->entries[i].first, next) ||
                    !equalAt(x->entries[i].second, y->entries[i].second, next))
                    return false;
            return true;
        }
        case AmfType::ByteArray:
            return a.asByteArray()->bytes == b.asByteArray()->bytes;
    }
    return false;
}

}  // namespace

bool amfEquals(const AmfValue& a, const AmfValue& b) {
    return equalAt(a, b, 0);
}

bool amfKeyEquals(const AmfValue& a, const AmfValue& b) {
    if (a.isNumber() && b.isNumber()) return a.asNumber() == b.asNumber();
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case AmfType::Undefined:
        case AmfType::Null:
            return true;
        case AmfType::Bool:
            return a.asBool() == b.asBool();
        case AmfType::String:
            return *a.str() == *b.str();
        case AmfType::Date:
            return a.asDate()->ms == b.asDate()->ms;
        default:
            return a.identity() == b.identity();
    }
}

// ---- AmfTraits and AmfObject

int AmfTraits::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i] == name) return static_cast<int>(i);
    return -1;
}

AmfObject::AmfObject(AmfTraitsPtr traits) : AmfObject(std::move(traits), {}) {}

AmfObject::AmfObject(AmfTraitsPtr traits, std::vector<AmfValue> values)
    : _traits(std::move(traits)), _values(std::move(values)) {
    if (!_traits) {
        _traits = std::make_shared<AmfTraits>();
        _ownsTraits = true;
    }
    _values.resize(_traits->members.size());
}

std::shared_ptr<AmfObject> AmfObject::make(std::string className, bool dynamic) {
    auto traits = std::make_shared<AmfTraits>();
    traits->className = std::move(className);
    traits->dynamic = dynamic;
    auto object = std::make_shared<AmfObject>(std::move(traits));
    object->_ownsTraits = true;
    return object;
}

std::shared_ptr<AmfObject> AmfObject::make(AmfTraitsPtr traits) {
    return std::make_shared<AmfObject>(std::move(traits));
}

AmfTraits& AmfObject::ownTraits() {
    // Traits are shared by every object of a shape (and by the class registry): copy before
    // changing them unless this object made them and is their only holder.
    if (!_ownsTraits || _traits.use_count() != 1) {
        _traits = std::make_shared<AmfTraits>(*_traits);
        _ownsTraits = true;
    }
    return const_cast<AmfTraits&>(*_traits);
}

AmfObject& AmfObject::set(std::string_view name, AmfValue value) {
    const int i = _traits->indexOf(name);
    if (i >= 0) {
        _values[static_cast<std::size_t>(i)] = std::move(value);
    } else {
        ownTraits().members.emplace_back(name);
        _values.push_back(std::move(value));
    }
    return *this;
}

const AmfValue& AmfObject::get(std::string_view name) const {
    const int i = _traits->indexOf(name);
    if (i >= 0) return _values[static_cast<std::size_t>(i)];
    for (auto it = _dynamic.rbegin(); it != _dynamic.rend(); ++it)
        if (it->first == name) return it->second;
    return AmfValue::undefined();
}

bool AmfObject::has(std::string_view name) const {
    if (_traits->indexOf(name) >= 0) return true;
    for (const auto& member : _dynamic)
        if (member.first == name) return true;
    return false;
}

AmfObject& AmfObject::setDynamic(std::string_view name, AmfValue value) {
    for (auto& member : _dynamic) {
        if (member.first == name) {
            member.second = std::move(value);
            return *this;
        }
    }
    return addDynamic(std::string(name), std::move(value));
}

AmfObject& AmfObject::addDynamic(std::string name, AmfValue value) {
    if (!_traits->dynamic) ownTraits().dynamic = true;
    _dynamic.emplace_back(std::move(name), std::move(value));
    return *this;
}

// ---- containers

std::shared_ptr<AmfArray> AmfArray::make(std::vector<AmfValue> dense) {
    auto a = std::make_shared<AmfArray>();
    a->dense = std::move(dense);
    return a;
}

const AmfValue& AmfArray::get(std::string_view key) const {
    for (auto it = associative.rbegin(); it != associative.rend(); ++it)
        if (it->first == key) return it->second;
    return AmfValue::undefined();
}

void AmfArray::set(std::string_view key, AmfValue value) {
    for (auto& member : associative) {
        if (member.first == key) {
            member.second = std::move(value);
            return;
        }
    }
    associative.emplace_back(std::string(key), std::move(value));
}

std::shared_ptr<AmfObjectVector> AmfObjectVector::make(std::string typeName, std::vector<AmfValue> items) {
    auto v = std::make_shared<AmfObjectVector>();
    v->typeName = std::move(typeName);
    v->items = std::move(items);
    return v;
}

std::shared_ptr<AmfDictionary> AmfDictionary::make() {
    return std::make_shared<AmfDictionary>();
}

const AmfValue& AmfDictionary::get(const AmfValue& key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (amfKeyEquals(it->first, key)) return it->second;
    return AmfValue::undefined();
}

bool AmfDictionary::contains(const AmfValue& key) const {
    for (const auto& entry : entries)
        if (amfKeyEquals(entry.first, key)) return true;
    return false;
}

void AmfDictionary::set(AmfValue key, AmfValue value) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (amfKeyEquals(it->first, key)) {
            it->second = std::move(value);
            return;
        }
    }
    entries.emplace_back(std::move(key), std::move(value));
}

std::shared_ptr<AmfByteArray> AmfByteArray::make(std::vector<std::uint8_t> bytes) {
    auto b = std::make_shared<AmfByteArray>();
    b->bytes = std::move(bytes);
    return b;
}

}  // namespace plat
