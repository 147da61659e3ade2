#include "modules/db/model/GameStateSerializer.h"

#include <unordered_map>
#include <utility>

#include "modules/db/model/GameStateStream.h"
#include "modules/db/model/SavedRecords.h"

namespace qm {

using plat::AmfArray;
using plat::AmfDictionary;
using plat::AmfObject;
using plat::AmfObjectVector;
using plat::AmfTraits;
using plat::AmfTraitsPtr;
using plat::AmfValue;
using namespace saved;

namespace {

constexpr std::size_t kKeptProblems = 16;

template <class Element>
inline constexpr bool isRequiredRecord = false;
template <class T>
inline constexpr bool isRequiredRecord<One<T, false>> = true;

// ---- writing

class Writer {
  public:
    explicit Writer(const plat::AmfClassRegistry& r) : _registry(r) {}

    AmfValue gameState(const GameStateDataVO& s) { return object<GameState>(s); }

  private:
    // The registry's traits of an alias; a registry without it gets traits made from the table,
    // so writing never depends on registration order.
    template <class Table>
    const AmfTraitsPtr& traits() {
        AmfTraitsPtr& t = _traits[tableIndex<Table>];
        if (!t) t = _registry.traits(Table::alias);
        if (!t) {
            auto made = std::make_shared<AmfTraits>();
            made->className = Table::alias;
            made->members.assign(memberNames<Table>.begin(), memberNames<Table>.end());
            t = std::move(made);
        }
        return t;
    }

    template <class Table>
    AmfValue object(const typename Table::Record& r) {
        auto o = AmfObject::make(traits<Table>());
        forEachField<Table>([&](const auto& f, auto i) {
            if (i < o->memberCount())
                o->memberValue(i) = value(typename std::decay_t<decltype(f)>::Kind{}, r.*f.member);
        });
        return o;
    }

    // A record held in more than one place is written as one object; records held once
    // (nearly all) skip the look-up.
    template <class P, class Build>
    AmfValue once(const std::shared_ptr<P>& p, Build build) {
        if (!p) return nullptr;
        if (p.use_count() == 1) return build(*p);
        const void* key = p.get();
        if (auto it = _seen.find(key); it != _seen.end()) return it->second;
        AmfValue made = build(*p);
        _seen.emplace(key, made);
        return made;
    }

    static AmfValue value(Int, std::int32_t v) { return v; }
    static AmfValue value(Uint, std::uint32_t v) { return v; }
    static AmfValue value(Bool, bool v) { return v; }
    static AmfValue value(Number, double v) { return v; }
    static AmfValue value(Text, const std::string& v) { return v; }
    AmfValue value(Sides, const FilledFlags& f) { return value(Array<Bool>{}, f); }

    template <class E, class V>
    AmfValue value(Optional<E>, const std::optional<V>& v) {
        return v ? value(E{}, *v) : AmfValue(nullptr);
    }
    template <class E, class List>
    AmfValue value(Array<E>, const List& list) {
        auto a = std::make_shared<AmfArray>();
        a->dense.reserve(list.size());
        for (const auto& item : list) a->dense.push_back(value(E{}, item));
        return a;
    }
    // A list without entries has none at all, as a new record does.
    template <class E, class List>
    AmfValue value(ArrayOrNull<E>, const List& list) {
        return list.empty() ? AmfValue(nullptr) : value(Array<E>{}, list);
    }
    template <class E, class List>
    AmfValue value(Vector<E>, const List& list) {
        auto v = AmfObjectVector::make(std::string(ElementAlias<E>::value));
        v->items.reserve(list.size());
        for (const auto& item : list) v->items.push_back(value(E{}, item));
        return v;
    }
    template <class E, class Map>
    AmfValue value(ByKey<E>, const Map& map) {
        auto d = AmfDictionary::make();
        d->entries.reserve(map.size());
        for (const auto& [key, item] : map) d->entries.emplace_back(key, value(E{}, item));
        return d;
    }
    template <class T, bool N, class P>
    AmfValue value(One<T, N>, const std::shared_ptr<P>& p) {
        return once(p, [this](const P& r) { return object<T>(r); });
    }
    template <class T, class S, class P>
    AmfValue value(OneOf<T, S>, const std::shared_ptr<P>& p) {
        return once(p, [this](const P& r) {
            if (const auto* sub = dynamic_cast<const typename S::Record*>(&r)) return object<S>(*sub);
            return object<T>(r);
        });
    }

    const plat::AmfClassRegistry& _registry;
    std::array<AmfTraitsPtr, AllTables::count> _traits;
    std::unordered_map<const void*, AmfValue> _seen;
};

// ---- reading

// Where a value sits, for problem reports (made into text only when there is a problem).
struct Where {
    std::string_view record;
    std::string_view member;
    std::string text() const { return std::string(record) + "." + std::string(member); }
};

class Reader {
  public:
    explicit Reader(std::size_t entryBudget) : _entryBudget(entryBudget) {}

    std::vector<std::string> problems;
    std::size_t problemCount = 0;

    std::shared_ptr<GameStateDataVO> gameState(const AmfObject& o) { return build<GameState>(o); }

    void problem(std::string text) {
        ++problemCount;
        if (problems.size() < kKeptProblems) problems.push_back(std::move(text));
    }

  private:
    // A record built from a stored object that more than one place holds, with the family of
    // tables it was built as, so one stored object is never taken as two different types.
    struct Shared {
        std::size_t family;
        std::shared_ptr<void> record;  // of the family's record type
    };
    // Where each member of a table sits in the traits met last (objects of one class share traits).
    struct Positions {
        const AmfTraits* traits = nullptr;
        std::vector<int> index;
    };

    static const std::shared_ptr<AmfObject>* objectPtr(const AmfValue& v) {
        return std::get_if<std::shared_ptr<AmfObject>>(&v.storage());
    }

    void wrongType(const Where& where, const char* expected, const AmfValue& v) {
        problem(where.text() + ": expected " + expected + ", found " + plat::amfTypeName(v.type()));
    }

    template <class Table>
    const AmfValue& member(const AmfObject& o, std::size_t i) {
        Positions& p = _positions[tableIndex<Table>];
        if (&o.traits() != p.traits) {
            p.traits = &o.traits();
            p.index.resize(fieldCount<Table>);
            for (std::size_t m = 0; m < fieldCount<Table>; ++m)
                p.index[m] = o.traits().indexOf(memberNames<Table>[m]);
        }
        const int at = p.index[i];
        if (at >= 0) return o.memberValue(static_cast<std::size_t>(at));
        // Not sealed: perhaps a dynamic member, else undefined.
        return o.isDynamic() ? o.get(memberNames<Table>[i]) : AmfValue::undefined();
    }

    template <class Table>
    std::shared_ptr<typename Table::Record> build(const AmfObject& o) {
        auto r = std::make_shared<typename Table::Record>();
        forEachField<Table>([&](const auto& f, auto i) {
            read(typename std::decay_t<decltype(f)>::Kind{}, member<Table>(o, i), (*r).*f.member,
                 Where{Table::alias, f.name});
        });
        return r;
    }

    // The object, or null (null and undefined are no problem where `nullable`).
    const AmfObject* objectOf(const AmfValue& v, std::string_view alias, const Where& where, bool nullable,
                              std::string_view otherAlias = {}) {
        if (v.isUndefined()) return nullptr;
        if (v.isNull()) {
            if (!nullable) wrongType(where, "an object", v);
            return nullptr;
        }
        const auto* p = objectPtr(v);
        if (!p) {
            wrongType(where, "an object", v);
            return nullptr;
        }
        const std::string& name = (*p)->className();
        if (name != alias && (otherAlias.empty() || name != otherAlias))
            problem(where.text() + ": expected " + std::string(alias) + ", found class \"" + name + "\"");
        return p->get();
    }

    // A stored object read again as another kind of record: its look-ups are paid for like
    // entries, or one object named from thousands of places would cost millions of them.
    template <class Build>
    auto rebuild(const AmfObject& o, const Where& where, Build build) -> decltype(build()) {
        if (!charge(o.memberCount() + o.dynamicMembers().size(), where)) return nullptr;
        return build();
    }

    // Builds a record once per stored object; a stored object reached again gives the same record.
    template <class Family, class Build>
    std::shared_ptr<typename Family::Record> once(const AmfValue& v, const Where& where, Build build) {
        const auto* p = objectPtr(v);
        if (!p || p->use_count() == 1) return build();
        auto it = _seen.find(p->get());
        if (it != _seen.end()) {
            if (it->second.family == tableIndex<Family>)
                return std::static_pointer_cast<typename Family::Record>(it->second.record);
            problem(where.text() + ": one stored object is used as two kinds of record");
            return rebuild(**p, where, build);
        }
        std::shared_ptr<typename Family::Record> made = build();
        if (made) _seen.emplace(p->get(), Shared{tableIndex<Family>, made});
        return made;
    }

    // Each read leaves the field as it is (the record's default) when the stored value is
    // missing, and also when it is of the wrong type, which is reported.
    void read(Int, const AmfValue& v, std::int32_t& out, const Where& where) {
        if (v.isUndefined()) return;
        if (const auto* i = std::get_if<std::int32_t>(&v.storage())) {
            out = *i;
            return;
        }
        if (v.isDouble() && v.asInt(0) == v.asNumber()) {
            out = v.asInt(out);
            return;
        }
        wrongType(where, "a 32-bit integer", v);
    }
    void read(Uint, const AmfValue& v, std::uint32_t& out, const Where& where) {
        if (v.isUndefined()) return;
        if (const auto* i = std::get_if<std::int32_t>(&v.storage()); i && *i >= 0) {
            out = static_cast<std::uint32_t>(*i);
            return;
        }
        if (v.isDouble() && static_cast<double>(v.asUint(0)) == v.asNumber()) {
            out = v.asUint(out);
            return;
        }
        wrongType(where, "an unsigned integer", v);
    }
    void read(Number, const AmfValue& v, double& out, const Where& where) {
        if (v.isUndefined()) return;
        if (v.isNumber())
            out = v.asNumber();
        else
            wrongType(where, "a number", v);
    }
    void read(Bool, const AmfValue& v, bool& out, const Where& where) {
        if (v.isUndefined()) return;
        if (v.isBool())
            out = v.asBool();
        else
            wrongType(where, "a Boolean", v);
    }
    void read(Text, const AmfValue& v, std::string& out, const Where& where) {
        if (v.isUndefined()) return;
        if (v.isNull()) {
            out.clear();  // a text left unset is null
        } else if (const auto* s = v.str()) {
            out = *s;
        } else {
            wrongType(where, "a text", v);
        }
    }
    void read(Sides, const AmfValue& v, FilledFlags& out, const Where& where) {
        const auto* list = listOf(v, where);
        if (!list) return;
        for (std::size_t i = 0; i < out.size() && i < list->size(); ++i)
            read(Bool{}, (*list)[i], out[i], where);
    }

    template <class E, class V>
    void read(Optional<Array<E>>, const AmfValue& v, std::optional<V>& out, const Where& where) {
        const auto* list = listOf(v, where);
        if (!list) return;
        V items;
        elements(E{}, *list, items, where);
        out = std::move(items);
    }
    template <class E, class List>
    void read(Array<E>, const AmfValue& v, List& out, const Where& where) {
        if (const auto* list = listOf(v, where)) elements(E{}, *list, out, where);
    }
    template <class E, class List>
    void read(ArrayOrNull<E>, const AmfValue& v, List& out, const Where& where) {
        read(Array<E>{}, v, out, where);
    }
    template <class E, class List>
    void read(Vector<E>, const AmfValue& v, List& out, const Where& where) {
        read(Array<E>{}, v, out, where);
    }
    // A record that may not be null is left out of its list when it does not read.
    template <class E, class List>
    void elements(E, const std::vector<AmfValue>& list, List& out, const Where& where) {
        out.reserve(list.size());
        for (const auto& v : list) {
            typename List::value_type item{};
            read(E{}, v, item, where);
            if constexpr (isRequiredRecord<E>) {
                if (!item) continue;
            }
            out.push_back(std::move(item));
        }
    }
    template <class E, class Map>
    void read(ByKey<E>, const AmfValue& v, Map& out, const Where& where) {
        const auto* dic = dictionaryOf(v, where);
        if (!dic) return;
        for (const auto& [key, value] : dic->entries) {
            std::int32_t k = 0;
            if (!intKey(key, k, where)) continue;
            if constexpr (isRequiredRecord<E>) {
                typename Map::mapped_type item{};
                read(E{}, value, item, where);
                if (item) out[k] = std::move(item);
            } else {
                read(E{}, value, out[k], where);
            }
        }
    }

    template <class T, bool N, class P>
    void read(One<T, N>, const AmfValue& v, std::shared_ptr<P>& out, const Where& where) {
        const AmfObject* o = objectOf(v, T::alias, where, N);
        if (!o) return;
        using Family = typename T::Family;
        auto asFamily = once<Family>(
            v, where, [&]() -> std::shared_ptr<typename Family::Record> { return build<T>(*o); });
        if constexpr (std::is_same_v<T, Family>) {
            if (asFamily) out = std::move(asFamily);
        } else {
            if (!asFamily) return;
            if (auto record = std::dynamic_pointer_cast<typename T::Record>(asFamily)) {
                out = std::move(record);
                return;
            }
            problem(where.text() + ": a record of another class is used as a " + std::string(T::alias));
            if (auto record = rebuild(*o, where, [&] { return build<T>(*o); })) out = std::move(record);
        }
    }
    template <class T, class S, class P>
    void read(OneOf<T, S>, const AmfValue& v, std::shared_ptr<P>& out, const Where& where) {
        const AmfObject* o = objectOf(v, T::alias, where, true, S::alias);
        if (!o) return;
        using Family = typename T::Family;
        out = once<Family>(v, where, [&]() -> std::shared_ptr<typename Family::Record> {
            if (o->className() == S::alias) return build<S>(*o);
            return build<T>(*o);
        });
    }

    // Every entry walked is paid for. Stored bytes hold each list once, but a list can be
    // referenced from many places: walked each time, a few kilobytes could name billions of
    // entries. Past the budget a list is left empty and reported.
    bool charge(std::size_t entries, const Where& where) {
        if (entries <= _entryBudget) {
            _entryBudget -= entries;
            return true;
        }
        _entryBudget = 0;
        problem(where.text() + ": more entries than the stored bytes hold (lists shared over and over)");
        return false;
    }

    // A list of values: an array's dense part or an object vector's items.
    const std::vector<AmfValue>* listOf(const AmfValue& v, const Where& where) {
        if (v.isUndefinedOrNull()) return nullptr;
        const std::vector<AmfValue>* list = nullptr;
        if (const auto* a = std::get_if<std::shared_ptr<AmfArray>>(&v.storage())) list = &(*a)->dense;
        if (const auto* ov = std::get_if<std::shared_ptr<AmfObjectVector>>(&v.storage()))
            list = &(*ov)->items;
        if (!list) {
            wrongType(where, "a list", v);
            return nullptr;
        }
        return charge(list->size(), where) ? list : nullptr;
    }

    const AmfDictionary* dictionaryOf(const AmfValue& v, const Where& where) {
        if (v.isUndefinedOrNull()) return nullptr;
        if (const auto* d = std::get_if<std::shared_ptr<AmfDictionary>>(&v.storage()))
            return charge((*d)->entries.size(), where) ? d->get() : nullptr;
        wrongType(where, "a dictionary", v);
        return nullptr;
    }

    bool intKey(const AmfValue& key, std::int32_t& out, const Where& where) {
        if (const auto* i = std::get_if<std::int32_t>(&key.storage())) {
            out = *i;
            return true;
        }
        if (key.isDouble() && static_cast<double>(key.asInt(0)) == key.asNumber()) {
            out = key.asInt();
            return true;
        }
        wrongType(where, "an integer key", key);
        return false;
    }

    std::size_t _entryBudget;
    std::unordered_map<const AmfObject*, Shared> _seen;
    std::array<Positions, AllTables::count> _positions;
};

}  // namespace

GameStateSerializer::GameStateSerializer(const plat::AmfClassRegistry& registry) : _registry(registry) {}

AmfValue GameStateSerializer::toAmf(const GameStateDataVO& state) const {
    Writer writer(_registry);
    return writer.gameState(state);
}

plat::Amf3EncodeResult GameStateSerializer::encode(const GameStateDataVO& state) const {
    if (auto bytes = GameStateWriter::write(state))
        return plat::Amf3EncodeResult{std::move(*bytes), std::nullopt};
    return plat::amf3Encode(toAmf(state));
}

std::string GameStateSerializer::ReadResult::summary() const {
    std::string text;
    for (const auto& p : problems) {
        if (!text.empty()) text += "; ";
        text += p;
    }
    if (problemCount > problems.size())
        text += "; and " + std::to_string(problemCount - problems.size()) + " more";
    return text;
}

GameStateSerializer::ReadResult GameStateSerializer::fromAmf(const AmfValue& value,
                                                             std::size_t entryBudget) const {
    ReadResult result;
    Reader reader(entryBudget);
    const auto* object = std::get_if<std::shared_ptr<AmfObject>>(&value.storage());
    if (!object || (*object)->className() != saved::GameState::alias) {
        std::string found =
            object ? "class \"" + (*object)->className() + "\"" : plat::amfTypeName(value.type());
        reader.problem(std::string("the stored value is not a GameStateDataVO but ") + found);
        result.state = std::make_shared<GameStateDataVO>();
    } else {
        result.isGameState = true;
        result.state = reader.gameState(**object);
    }
    result.problems = std::move(reader.problems);
    result.problemCount = reader.problemCount;
    return result;
}

GameStateSerializer::ReadResult GameStateSerializer::decode(std::span<const std::uint8_t> bytes) const {
    // What this store wrote reads directly; anything else goes through the general decoder.
    std::size_t consumed = 0;
    if (auto state = GameStateReader::readFirst(bytes, consumed)) {
        ReadResult result;
        result.state = std::move(state);
        result.isGameState = true;
        result.trailingBytes = bytes.size() - consumed;
        return result;
    }
    return decodeThroughValues(bytes);
}

GameStateSerializer::ReadResult GameStateSerializer::decodeThroughValues(
    std::span<const std::uint8_t> bytes) const {
    plat::Amf3DecodeOptions options;
    options.allowTrailingBytes = true;
    auto decoded = plat::amf3Decode(bytes, options);
    if (!decoded.ok()) {
        ReadResult result;
        result.state = std::make_shared<GameStateDataVO>();
        result.problems.push_back("the stored bytes do not decode: " + decoded.error->describe());
        result.problemCount = 1;
        return result;
    }
    // Every entry takes a byte at least; what the bytes hold once, with room to spare.
    ReadResult result = fromAmf(decoded.value, 4 * decoded.consumed + 4096);
    result.trailingBytes = bytes.size() - decoded.consumed;
    return result;
}

}  // namespace qm
