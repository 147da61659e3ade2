/*
 * Turns a game state straight into AMF3 bytes and back, without building a value tree. Both
 * directions walk the fields of the record tables in the same order, and the kind tag of each
 * field picks the matching put or get overload at compile time, so a new kind needs both. Writer
 * and Reader also number containers alike, in the order they start, which is what lets a repeated
 * record be sent as a back reference. The reading side takes just the form the writing side gives;
 * any departure throws and ends as a null result from GameStateReader.
 */
#include "modules/db/model/GameStateStream.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "modules/db/model/SavedRecords.h"
#include "platform/serial/Amf3Stream.h"

namespace qm {

using namespace plat::amf3;
using namespace saved;

namespace {

// ---- writing

class Writer {
  public:
    std::vector<std::uint8_t> take() { return _out.take(); }

    // The root comes as a plain reference, so it takes slot 0 without an entry in _shared.
    void gameState(const GameStateDataVO& s) { object<GameState>(s); }

  private:
    void null() { _out.byte(kNull); }

    // Every container takes the next slot of the reference table.
    void slot() { ++_nextSlot; }

    template <class Table>
    void object(const typename Table::Record& r) {
        _out.byte(kObject);
        // The slot is taken before the fields are written, so a parent has a lower number than the
        // containers inside it. Reader opens its slots in the same order.
        slot();
        _out.traits(&Table::alias, Table::alias, memberNames<Table>, false);
        forEachField<Table>(
            [&](const auto& f, auto) { put(typename std::decay_t<decltype(f)>::Kind{}, r.*f.member); });
    }

    // A record held in more than one place is written once, then by reference.
    template <class P, class Write>
    void shared(const std::shared_ptr<P>& p, Write write) {
        if (!p) {
            null();
            return;
        }
        // A sole owner means the record cannot turn up again, which spares the map lookup. Owners
        // outside the state also raise the count, at the cost of just an unused map entry.
        if (p.use_count() > 1) {
            if (auto it = _shared.find(p.get()); it != _shared.end()) {
                _out.byte(kObject);
                // A clear low bit marks a reference: slot 5 goes out as 10. Inline headers have
                // that bit set.
                _out.u29(it->second << 1);
                return;
            }
            // Must come right before write: object() takes its slot first thing, so _nextSlot is
            // still the number this record is about to get.
            _shared.emplace(p.get(), _nextSlot);
        }
        write(*p);
    }

    // integer() puts out its own marker, unlike byte() and real() below, because values outside
    // the 29-bit range go out as doubles.
    void put(Int, std::int32_t v) { _out.integer(v); }
    void put(Uint, std::uint32_t v) { _out.integer(v); }
    void put(Bool, bool v) { _out.byte(v ? kTrue : kFalse); }
    void put(Number, double v) {
        _out.byte(kDouble);
        _out.real(v);
    }
    void put(Text, const std::string& v) {
        _out.byte(kString);
        _out.string(v);
    }
    void put(Sides, const FilledFlags& f) { put(Array<Bool>{}, f); }

    template <class E, class V>
    void put(Optional<E>, const std::optional<V>& v) {
        // Null stands for the absent value, so E must be a kind that never writes null itself.
        if (v)
            put(E{}, *v);
        else
            null();
    }
    template <class E, class List>
    void put(Array<E>, const List& list) {
        _out.byte(kArray);
        slot();
        _out.header(list.size(), "array");
        _out.byte(0x01);  // no associative members
        for (const auto& item : list) put(E{}, item);
    }
    template <class E, class List>
    void put(ArrayOrNull<E>, const List& list) {
        // An empty list has this one form; Reader refuses an inline array of length zero for this
        // kind.
        if (list.empty())
            null();
        else
            put(Array<E>{}, list);
    }
    template <class E, class List>
    void put(Vector<E>, const List& list) {
        _out.byte(kVectorObject);
        slot();
        _out.header(list.size(), "vector");
        _out.byte(0);  // not fixed
        _out.string(ElementAlias<E>::value);
        for (const auto& item : list) put(E{}, item);
    }
    template <class E, class Map>
    void put(ByKey<E>, const Map& map) {
        _out.byte(kDictionary);
        slot();
        _out.header(map.size(), "dictionary");
        _out.byte(0);  // strong keys
        // Entries go out in the map's own iteration order, each as an integer key followed by its
        // value.
        for (const auto& [key, value] : map) {
            _out.integer(key);
            put(E{}, value);
        }
    }
    template <class T, bool N, class P>
    void put(One<T, N>, const std::shared_ptr<P>& p) {
        shared(p, [this](const P& r) { object<T>(r); });
    }
    template <class T, class S, class P>
    void put(OneOf<T, S>, const std::shared_ptr<P>& p) {
        shared(p, [this](const P& r) {
            // The subtype is tried first: written through T, such a record would lose the members
            // that only S lists.
            if (const auto* sub = dynamic_cast<const typename S::Record*>(&r))
                object<S>(*sub);
            else
                object<T>(r);
        });
    }

    Output _out{128 * 1024};
    // Slot numbers of records with several owners, keyed by address. They hold for one write,
    // while the state stays alive and unchanged.
    std::unordered_map<const void*, std::uint32_t> _shared;
    // Must rise once for each object, array, vector and dictionary, or every later reference
    // points at the wrong record.
    std::uint32_t _nextSlot = 0;
};

// ---- reading

// The bytes are not of the exact shape the writer gives.
struct Unexpected {};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : _in(in) {
        // A container takes at least two bytes, a marker and a header, so half the input size is
        // enough: 1000 bytes reserve 500 slots. The cap of 65536 limits only this first
        // reservation.
        _slots.reserve(std::min<std::size_t>(in.size() / 2, 1u << 16));
    }

    std::size_t position() const { return _in.position(); }

    std::shared_ptr<GameStateDataVO> gameState() { return recordOf<GameStateDataVO, GameState>(false); }

  private:
    // One entry per container, in order of appearance. A record's slot stays open until its fields
    // are read; a list's is closed at once but keeps a null record, so neither state can be
    // referenced.
    struct Slot {
        std::shared_ptr<void> record;  // of the table's own record type; null for lists
        std::size_t table = AllTables::count;
        bool open = true;
    };

    std::uint8_t u8() { return _in.u8(); }
    bool takeNull() {
        // Only peeks, so that a marker other than null is left for the get that follows.
        if (_in.peek() != kNull) return false;
        _in.u8();
        return true;
    }
    // An inline count whose elements (one byte at least each) the input can hold.
    std::size_t count(std::uint32_t h) {
        // A clear low bit would be a reference to an earlier list, which the writer never sends. A
        // header of 7 gives 3 elements.
        if (!(h & 1)) throw Unexpected{};
        const std::size_t n = h >> 1;
        // Checked before anyone reserves memory, so a damaged count cannot ask for more elements
        // than there are bytes left.
        if (n > _in.remaining()) throw Unexpected{};
        return n;
    }
    std::size_t open() {
        if (_slots.size() >= kMaxLength) throw Unexpected{};
        _slots.push_back({});
        // An index rather than a pointer, since nested containers grow the vector and may move its
        // slots.
        return _slots.size() - 1;
    }
    // A list or dictionary: it takes a slot, which nothing may reference as a record.
    void openList() { _slots[open()].open = false; }

    void get(Int, std::int32_t& v) {
        const std::uint8_t m = u8();
        if (m == kInteger) {
            v = _in.integer();
            return;
        }
        if (m != kDouble) throw Unexpected{};
        // Only what the writer sends as a double: a whole number outside the 29-bit range.
        const double d = _in.real();
        // The negated range test also refuses NaN. 300000000.0 passes, while 5.0 is refused
        // because the writer sends it as an integer.
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::trunc(d) ||
            (d >= kIntMin && d <= kIntMax))
            throw Unexpected{};
        v = static_cast<std::int32_t>(d);
    }
    void get(Uint, std::uint32_t& v) {
        const std::uint8_t m = u8();
        if (m == kInteger) {
            const std::int32_t i = _in.integer();
            if (i < 0) throw Unexpected{};
            v = static_cast<std::uint32_t>(i);
            return;
        }
        if (m != kDouble) throw Unexpected{};
        const double d = _in.real();
        // Starts above kIntMax, as smaller values come as integers: 3000000000.0 passes, 7.0 does
        // not.
        if (!(d > kIntMax && d <= 4294967295.0) || d != std::trunc(d)) throw Unexpected{};
        v = static_cast<std::uint32_t>(d);
    }
    void get(Number, double& v) {
        if (u8() != kDouble) throw Unexpected{};
        v = _in.real();
    }
    void get(Bool, bool& v) {
        const std::uint8_t m = u8();
        if (m != kTrue && m != kFalse) throw Unexpected{};
        v = m == kTrue;
    }
    void get(Text, std::string& v) {
        if (u8() != kString) throw Unexpected{};
        v = std::string(_in.string());
    }
    void get(Sides, FilledFlags& f) {
        // The flags have a fixed size, so the stored count must match it exactly.
        if (arrayStart() != f.size()) throw Unexpected{};
        for (bool& b : f) get(Bool{}, b);
    }

    // An inline array without associative members.
    std::size_t arrayStart() {
        if (u8() != kArray) throw Unexpected{};
        const std::size_t n = count(_in.u29());
        openList();
        if (u8() != 0x01) throw Unexpected{};
        return n;
    }
    template <class E, class List>
    void elements(E, List& list, std::size_t n) {
        list.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // Each element is read into a fresh local, so one that reads as null keeps its default
            // value.
            typename List::value_type item{};
            get(E{}, item);
            list.push_back(std::move(item));
        }
    }

    template <class E, class V>
    void get(Optional<E>, std::optional<V>& v) {
        // Null leaves v as the record's constructor set it.
        if (takeNull()) return;
        V value{};
        get(E{}, value);
        v = std::move(value);
    }
    template <class E, class List>
    void get(Array<E>, List& list) {
        elements(E{}, list, arrayStart());
    }
    template <class E, class List>
    void get(ArrayOrNull<E>, List& list) {
        if (takeNull()) return;
        const std::size_t n = arrayStart();
        if (n == 0) throw Unexpected{};  // the writer sends an empty list as null
        elements(E{}, list, n);
    }
    template <class E, class List>
    void get(Vector<E>, List& list) {
        if (u8() != kVectorObject) throw Unexpected{};
        const std::size_t n = count(_in.u29());
        openList();
        if (u8() != 0) throw Unexpected{};
        if (_in.string() != ElementAlias<E>::value) throw Unexpected{};
        elements(E{}, list, n);
    }
    template <class E, class Map>
    void get(ByKey<E>, Map& map) {
        if (u8() != kDictionary) throw Unexpected{};
        const std::size_t n = count(_in.u29());
        openList();
        if (u8() != 0) throw Unexpected{};
        for (std::size_t i = 0; i < n; ++i) {
            std::int32_t key = 0;
            get(Int{}, key);
            get(E{}, map[key]);
        }
    }
    template <class T, bool N, class P>
    void get(One<T, N>, std::shared_ptr<P>& p) {
        // N decides whether null is accepted here.
        p = recordOf<P, T>(N);
    }
    template <class T, class S, class P>
    void get(OneOf<T, S>, std::shared_ptr<P>& p) {
        p = recordOf<P, T, S>(true);
    }

    // A record of one of the tables, null (where allowed) or a reference to one read before.
    template <class P, class... Tables>
    std::shared_ptr<P> recordOf(bool nullable) {
        const std::uint8_t m = u8();
        if (m == kNull && nullable) return nullptr;
        if (m != kObject) throw Unexpected{};
        const std::size_t at = _in.position();
        const std::uint32_t h = _in.u29();
        std::shared_ptr<P> out;
        if (!(h & 1)) {
            const std::uint32_t index = h >> 1;
            if (index >= _slots.size()) throw Unexpected{};
            const Slot& s = _slots[index];
            // An open slot is a record still being read, so a reference from inside a record to
            // itself or to its parent is refused.
            if (s.open || !s.record) throw Unexpected{};
            ((s.table == tableIndex<Tables>
                  ? (out = std::static_pointer_cast<typename Tables::Record>(s.record), true)
                  : false) ||
             ...);
            // Still null when the earlier record belongs to a table this field does not allow. The
            // cast goes first to the exact type inlineRecord stored, and only then to P, because a
            // void pointer may not be cast straight to a base.
            if (!out) throw Unexpected{};
            return out;
        }
        const std::size_t slot = open();
        // Returns one of the allowed tables or throws, so the fold below always finds its match.
        const std::size_t table = traits(h, at, {tableIndex<Tables>...});
        ((table == tableIndex<Tables> ? (out = inlineRecord<Tables>(slot), true) : false) || ...);
        return out;
    }

    template <class Table>
    std::shared_ptr<typename Table::Record> inlineRecord(std::size_t slot) {
        auto made = std::make_shared<typename Table::Record>();
        forEachField<Table>(
            [&](const auto& f, auto) { get(typename std::decay_t<decltype(f)>::Kind{}, (*made).*f.member); });
        // Filled only once the fields are read, and looked up again by index because reading them
        // may have moved the slots.
        _slots[slot] = {made, tableIndex<Table>, false};
        return made;
    }

    // The table the object's traits name, one of `allowed`; inline traits must be exactly those
    // the writer gives that class, once.
    std::size_t traits(std::uint32_t h, std::size_t at, std::initializer_list<std::size_t> allowed) {
        const auto ref = _in.traits(h, at);
        // The tag keeps the table index with the traits, so later objects that refer to these
        // traits skip the comparison of names.
        int& tag = _in.traitsTag(ref.index);
        if (ref.inlined) {
            const plat::AmfTraits& t = *_in.traitsAt(ref.index);
            const auto& aliases = AllTables::aliases;
            const auto named = std::find(aliases.begin(), aliases.end(), t.className);
            const auto table = static_cast<std::size_t>(named - aliases.begin());
            // The order matters: an unknown alias gives an index past the tables, which must be
            // ruled out before it indexes _traitsSeen.
            if (t.dynamic || table >= AllTables::count || _traitsSeen[table] || !sameMembers(table, t))
                throw Unexpected{};
            _traitsSeen[table] = true;
            tag = static_cast<int>(table);
        }
        const auto table = static_cast<std::size_t>(tag);
        if (tag < 0 || std::find(allowed.begin(), allowed.end(), table) == allowed.end()) throw Unexpected{};
        return table;
    }

    // Names must agree in order as well, since inlineRecord reads the values by table position and
    // never looks at names. The fold turns the runtime index into the table type.
    static bool sameMembers(std::size_t table, const plat::AmfTraits& t) {
        bool same = false;
        [&]<class... Ts>(TableList<Ts...>) {
            ((table == tableIndex<Ts> ? (same = std::equal(t.members.begin(), t.members.end(),
                                                           memberNames<Ts>.begin(), memberNames<Ts>.end()),
                                         true)
                                      : false) ||
             ...);
        }(AllTables{});
        return same;
    }

    Input _in;
    std::vector<Slot> _slots;
    std::array<bool, AllTables::count> _traitsSeen{};
};

}  // namespace

// Only StreamError becomes nullopt; other exceptions, such as a failed allocation, reach the
// caller.
std::optional<std::vector<std::uint8_t>> GameStateWriter::write(const GameStateDataVO& state) {
    try {
        Writer writer;
        writer.gameState(state);
        return writer.take();
    } catch (const StreamError&) {
        // A list longer than AMF3 can hold: the general encoder says so.
        return std::nullopt;
    }
}

std::shared_ptr<GameStateDataVO> GameStateReader::read(std::span<const std::uint8_t> bytes) {
    std::size_t consumed = 0;
    auto state = readFirst(bytes, consumed);
    // Bytes left over make the result null. After a failed read consumed is 0 and state is already
    // null, so the comparison cannot turn a failure into a result.
    return consumed == bytes.size() ? state : nullptr;
}

std::shared_ptr<GameStateDataVO> GameStateReader::readFirst(std::span<const std::uint8_t> bytes,
                                                            std::size_t& consumed) {
    // Stays 0 unless the whole record was read; then it is the offset of the first byte after it,
    // and what follows is left to the caller.
    consumed = 0;
    try {
        Reader reader(bytes);
        auto state = reader.gameState();
        consumed = reader.position();
        return state;
    } catch (const Unexpected&) {
        return nullptr;
    } catch (const StreamError&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as unreadable input, and the partly built state is released
        // on the way out.
        return nullptr;
    }
}

}  // namespace qm
