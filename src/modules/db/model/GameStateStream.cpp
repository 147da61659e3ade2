#include "modules/db/model/GameStateStream.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "modules/db/model/SavedRecordLayout.h"
#include "platform/serial/Amf3Format.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm {

using namespace plat::amf3;

namespace {

// The records of the save file, by alias.
enum class Alias : std::uint8_t {
    Tile,
    PathTile,
    Level,
    Path,
    World,
    WorldModel,
    GameState,
    PowerUp,
    PowerUpModel,
    User,
    Stat,
    Sound,
    Count
};

template <class Layout>
constexpr std::span<const char* const> membersOf() {
    return {Layout::members.data(), Layout::members.size()};
}

struct AliasInfo {
    const char* name;
    std::span<const char* const> members;
};

constexpr AliasInfo kAliases[] = {
    {saved::TileDataVO::alias, membersOf<saved::TileDataVO>()},
    {saved::LevelSelectTileDataVO::alias, membersOf<saved::LevelSelectTileDataVO>()},
    {saved::LevelDataVO::alias, membersOf<saved::LevelDataVO>()},
    {saved::LevelSelectDataVO::alias, membersOf<saved::LevelSelectDataVO>()},
    {saved::WorldDataVO::alias, membersOf<saved::WorldDataVO>()},
    {saved::WorldModelDataVO::alias, membersOf<saved::WorldModelDataVO>()},
    {saved::GameStateDataVO::alias, membersOf<saved::GameStateDataVO>()},
    {saved::PowerUpDataVO::alias, membersOf<saved::PowerUpDataVO>()},
    {saved::PowerUpModelDataVO::alias, membersOf<saved::PowerUpModelDataVO>()},
    {saved::UserModelData::alias, membersOf<saved::UserModelData>()},
    {saved::LevelStatDataVO::alias, membersOf<saved::LevelStatDataVO>()},
    {saved::SoundModelDataVO::alias, membersOf<saved::SoundModelDataVO>()},
};
static_assert(std::size(kAliases) == static_cast<std::size_t>(Alias::Count));

const AliasInfo& info(Alias a) {
    return kAliases[static_cast<std::size_t>(a)];
}

// ---- writing

struct TooLong {};

class Writer {
  public:
    Writer() {
        _out.resize(128 * 1024);
        _strings.reserve(512);
        _traits.fill(-1);
    }

    std::vector<std::uint8_t> take() {
        _out.resize(_size);
        return std::move(_out);
    }

    void gameState(const GameStateDataVO& s) {
        byte(kObject);
        slot();
        traits(Alias::GameState);
        nullable(s.worldModelData, [this](const WorldModelDataVO& m) { worldModel(m); });
        nullable(s.powerUpModelData, [this](const PowerUpModelDataVO& m) { powerUpModel(m); });
        nullable(s.userModelData, [this](const UserModelData& u) { user(u); });
        nullable(s.soundModelData, [this](const SoundModelDataVO& d) { sound(d); });
    }

  private:
    // Room for `n` more bytes; the buffer only grows between values.
    std::uint8_t* room(std::size_t n) {
        if (_out.size() - _size < n) _out.resize(std::max(_out.size() * 2, _size + n));
        return _out.data() + _size;
    }
    void put(std::uint8_t b) { _out[_size++] = b; }

    void byte(std::uint8_t b) {
        room(1);
        put(b);
    }

    void u29(std::uint32_t v) {
        room(4);
        if (v < 0x80) {
            put(static_cast<std::uint8_t>(v));
        } else if (v < 0x4000) {
            put(static_cast<std::uint8_t>((v >> 7) | 0x80));
            put(static_cast<std::uint8_t>(v & 0x7F));
        } else if (v < 0x200000) {
            put(static_cast<std::uint8_t>((v >> 14) | 0x80));
            put(static_cast<std::uint8_t>(((v >> 7) & 0x7F) | 0x80));
            put(static_cast<std::uint8_t>(v & 0x7F));
        } else {
            put(static_cast<std::uint8_t>((v >> 22) | 0x80));
            put(static_cast<std::uint8_t>(((v >> 15) & 0x7F) | 0x80));
            put(static_cast<std::uint8_t>(((v >> 8) & 0x7F) | 0x80));
            put(static_cast<std::uint8_t>(v & 0xFF));
        }
    }

    void real(double d) {
        room(8);
        const auto bits = std::bit_cast<std::uint64_t>(d);
        for (int shift = 56; shift >= 0; shift -= 8) put(static_cast<std::uint8_t>(bits >> shift));
    }

    void raw(std::string_view s) {
        std::memcpy(room(s.size()), s.data(), s.size());
        _size += s.size();
    }

    void integer(std::int64_t v) {
        if (v >= kIntMin && v <= kIntMax) {
            byte(kInteger);
            u29(static_cast<std::uint32_t>(v) & kU29Max);
        } else {
            byte(kDouble);
            real(static_cast<double>(v));
        }
    }
    void boolean(bool b) { byte(b ? kTrue : kFalse); }
    void number(double d) {
        byte(kDouble);
        real(d);
    }

    // Lengths past AMF3's limit are left to the general encoder, which reports them.
    void header(std::size_t n) {
        if (n > kMaxLength) throw TooLong{};
        u29(static_cast<std::uint32_t>(n << 1 | 1));
    }

    // A dense array of n entries (no associative part); the entries follow.
    void denseArray(std::size_t n) {
        byte(kArray);
        slot();
        header(n);
        byte(0x01);
    }

    // A dictionary of n pairs with strong keys; the pairs follow.
    void dictionary(std::size_t n) {
        byte(kDictionary);
        slot();
        header(n);
        byte(0);
    }

    void string(std::string_view s) {
        if (s.empty()) {
            byte(0x01);
            return;
        }
        if (auto it = _strings.find(s); it != _strings.end()) {
            u29(it->second << 1);
            return;
        }
        if (validUtf8Prefix(s) == s.size()) {
            header(s.size());
            raw(s);
        } else {
            const std::string repaired = repairUtf8(s);
            header(repaired.size());
            raw(repaired);
        }
        _strings.emplace(s, static_cast<std::uint32_t>(_strings.size()));
    }
    void text(const std::string& s) {
        byte(kString);
        string(s);
    }

    // Every container takes the next slot of the reference table.
    std::uint32_t slot() { return _nextSlot++; }

    // A record held in more than one place is written once, then by reference.
    template <class T, class Write>
    void nullable(const std::shared_ptr<T>& p, Write write) {
        if (!p) {
            byte(kNull);
            return;
        }
        if (p.use_count() > 1) {
            if (auto it = _shared.find(p.get()); it != _shared.end()) {
                byte(kObject);
                u29(it->second << 1);
                return;
            }
            _shared.emplace(p.get(), _nextSlot);
        }
        write(*p);
    }

    void traits(Alias a) {
        int& index = _traits[static_cast<std::size_t>(a)];
        if (index >= 0) {
            u29(static_cast<std::uint32_t>(index) << 2 | 0x01);
            return;
        }
        index = _traitsCount++;
        const AliasInfo& i = info(a);
        u29(static_cast<std::uint32_t>(i.members.size()) << 4 | 0x03);
        string(i.name);
        for (const char* m : i.members) string(m);
    }

    void object(Alias a) {
        byte(kObject);
        slot();
        traits(a);
    }

    void flags(const FilledFlags& f) {
        denseArray(f.size());
        for (bool b : f) boolean(b);
    }

    void tileMembers(const TileDataVO& t) {
        integer(t.id);
        integer(t.type);
        integer(t.rowIndex);
        integer(t.columnIndex);
        integer(t.rotationMultiplier);
        if (t.sideConnectionStatuses) {
            denseArray(t.sideConnectionStatuses->size());
            for (bool b : *t.sideConnectionStatuses) boolean(b);
        } else {
            byte(kNull);
        }
        boolean(t.isFillingPeriodActive);
        boolean(t.isFilled);
        boolean(t.isLocked);
        flags(t.filledDirections);
    }

    void pathTileMembers(const LevelSelectTileDataVO& t) {
        tileMembers(t);
        integer(t.index1);
        integer(t.index2);
        integer(t.direction1);
        integer(t.direction2);
        integer(t.worldId);
        integer(t.levelId);
        integer(t.totalStarInput);
        dictionary(t.directionDic.size());
        for (const auto& [position, side] : t.directionDic) {
            integer(position);
            integer(side);
        }
    }

    void tile(const std::shared_ptr<TileDataVO>& p) {
        nullable(p, [this](const TileDataVO& t) {
            // The map editor's grid holds path entries: they keep their own class.
            if (const auto* entry = dynamic_cast<const LevelSelectTileDataVO*>(&t)) {
                object(Alias::PathTile);
                pathTileMembers(*entry);
            } else {
                object(Alias::Tile);
                tileMembers(t);
            }
        });
    }

    void pathTile(const std::shared_ptr<LevelSelectTileDataVO>& p) {
        nullable(p, [this](const LevelSelectTileDataVO& t) {
            object(Alias::PathTile);
            pathTileMembers(t);
        });
    }

    void levelMembers(const LevelDataVO& l) {
        integer(l.levelIndex);
        integer(l.worldId);
        integer(l.rowCount);
        integer(l.columnCount);
        integer(l.totalTime);
        integer(l.totalPoint);
        if (l.tileDatas.empty()) {
            byte(kNull);
            return;
        }
        denseArray(l.tileDatas.size());
        for (const auto& row : l.tileDatas) {
            denseArray(row.size());
            for (const auto& t : row) tile(t);
        }
    }

    void pathMembers(const LevelSelectDataVO& p) {
        levelMembers(p);
        if (p.sortedPipes.empty()) {
            byte(kNull);
        } else {
            denseArray(p.sortedPipes.size());
            for (const auto& entry : p.sortedPipes) pathTile(entry);
        }
        integer(p.pipeCount);
        dictionary(p.tempPipes.size());
        for (const auto& [position, entry] : p.tempPipes) {
            integer(position);
            pathTile(entry);
        }
    }

    void level(const std::shared_ptr<LevelDataVO>& p) {
        nullable(p, [this](const LevelDataVO& l) {
            if (const auto* path = dynamic_cast<const LevelSelectDataVO*>(&l)) {
                object(Alias::Path);
                pathMembers(*path);
            } else {
                object(Alias::Level);
                levelMembers(l);
            }
        });
    }

    template <class T, class Each>
    void vector(const char* typeName, const std::vector<std::shared_ptr<T>>& items, Each each) {
        byte(kVectorObject);
        slot();
        header(items.size());
        byte(0);
        string(typeName);
        for (const auto& item : items) each(item);
    }

    void worldModel(const WorldModelDataVO& m) {
        object(Alias::WorldModel);
        number(m.version);
        integer(m.tileId);
        level(m.levelSelect);
        vector(saved::WorldDataVO::alias, m.allWorlds, [this](const std::shared_ptr<WorldDataVO>& p) {
            nullable(p, [this](const WorldDataVO& w) {
                object(Alias::World);
                integer(w.id);
                text(w.name);
                vector(saved::LevelDataVO::alias, w.levels,
                       [this](const std::shared_ptr<LevelDataVO>& l) { level(l); });
            });
        });
    }

    void powerUpModel(const PowerUpModelDataVO& m) {
        object(Alias::PowerUpModel);
        vector(saved::PowerUpDataVO::alias, m.powerUpVector, [this](const std::shared_ptr<PowerUpDataVO>& p) {
            nullable(p, [this](const PowerUpDataVO& u) {
                object(Alias::PowerUp);
                integer(u.type);
                text(u.name);
                integer(u.count);
                text(u.iconTextureName);
                text(u.description);
            });
        });
    }

    void user(const UserModelData& u) {
        object(Alias::User);
        text(u.userName);
        boolean(u.isUserCancelSignIn);
        integer(u.userSignInCancelSession);
        integer(u.sessionCounter);
        integer(u.lastFilledLevel);
        integer(u.lastFilledWorld);
        integer(u.lastUnlockedLevel);
        integer(u.lastUnlockedWorld);
        boolean(u.isHard);
        integer(u.coins);
        boolean(u.allowAds);
        boolean(u.isIntroWatched);
        dictionary(u.levelData.size());
        for (const auto& [w, levels] : u.levelData) {
            integer(w);
            dictionary(levels.size());
            for (const auto& [l, s] : levels) {
                integer(l);
                nullable(s, [this](const LevelStatDataVO& stat) {
                    object(Alias::Stat);
                    boolean(stat.isFinished);
                    boolean(stat.isRewardUsed);
                    boolean(stat.isPerfect);
                    integer(stat.starCount);
                    integer(stat.highScore);
                });
            }
        }
    }

    void sound(const SoundModelDataVO& d) {
        object(Alias::Sound);
        integer(d.sfxVolume);
        integer(d.musicVolume);
    }

    std::vector<std::uint8_t> _out;
    std::size_t _size = 0;
    std::unordered_map<std::string_view, std::uint32_t> _strings;
    std::unordered_map<const void*, std::uint32_t> _shared;
    std::array<int, static_cast<std::size_t>(Alias::Count)> _traits{};
    int _traitsCount = 0;
    std::uint32_t _nextSlot = 0;
};

// ---- reading

struct Unexpected {};

class Reader {
  public:
    explicit Reader(std::span<const std::uint8_t> in) : _in(in) {
        _slots.reserve(std::min<std::size_t>(in.size() / 2, 1u << 16));
    }

    std::shared_ptr<GameStateDataVO> gameState() {
        if (u8() != kObject) throw Unexpected{};
        const std::uint32_t h = u29();
        if (!(h & 1)) throw Unexpected{};
        const std::size_t slot = open();
        expectTraits(h, Alias::GameState);
        auto s = std::make_shared<GameStateDataVO>();
        s->worldModelData = record<WorldModelDataVO>(Alias::WorldModel, false,
                                                     [this](WorldModelDataVO& m) { worldModel(m); });
        s->powerUpModelData = record<PowerUpModelDataVO>(Alias::PowerUpModel, false,
                                                         [this](PowerUpModelDataVO& m) { powerUpModel(m); });
        s->userModelData = record<UserModelData>(Alias::User, false, [this](UserModelData& u) { user(u); });
        s->soundModelData = record<SoundModelDataVO>(Alias::Sound, false, [this](SoundModelDataVO& d) {
            d.sfxVolume = uinteger();
            d.musicVolume = uinteger();
        });
        close(slot, Alias::GameState, s);
        return s;
    }

    std::size_t position() const { return _pos; }

  private:
    struct Slot {
        std::shared_ptr<void> record;  // null for lists and dictionaries
        Alias alias = Alias::Count;
        bool open = true;
    };

    std::size_t remaining() const { return _in.size() - _pos; }
    void need(std::size_t n) {
        if (n > remaining()) throw Unexpected{};
    }
    std::uint8_t u8() {
        need(1);
        return _in[_pos++];
    }
    std::uint32_t u29() {
        std::uint32_t v = 0;
        for (int i = 0; i < 3; ++i) {
            const std::uint8_t b = u8();
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return v;
        }
        return (v << 8) | u8();
    }
    double real() {
        need(8);
        std::uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | _in[_pos++];
        return std::bit_cast<double>(bits);
    }
    // An inline count whose elements (one byte at least each) the input can hold.
    std::size_t count(std::uint32_t h) {
        if (!(h & 1)) throw Unexpected{};
        const std::size_t n = h >> 1;
        if (n > remaining()) throw Unexpected{};
        return n;
    }

    std::string_view string() {
        const std::uint32_t h = u29();
        if (!(h & 1)) {
            const std::uint32_t index = h >> 1;
            if (index >= _strings.size()) throw Unexpected{};
            return _strings[index];
        }
        const std::size_t length = h >> 1;
        if (length == 0) return {};
        need(length);
        std::string_view text(reinterpret_cast<const char*>(_in.data() + _pos), length);
        if (validUtf8Prefix(text) != length) throw Unexpected{};
        _pos += length;
        _strings.push_back(text);
        return text;
    }

    std::int32_t integer() {
        const std::uint8_t m = u8();
        if (m == kInteger) return static_cast<std::int32_t>(u29() << 3) >> 3;
        if (m != kDouble) throw Unexpected{};
        // Only what the writer sends as a double: a whole number outside the 29-bit range.
        const double d = real();
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != std::trunc(d) ||
            (d >= kIntMin && d <= kIntMax))
            throw Unexpected{};
        return static_cast<std::int32_t>(d);
    }
    std::uint32_t uinteger() {
        const std::uint8_t m = u8();
        if (m == kInteger) {
            const std::int32_t v = static_cast<std::int32_t>(u29() << 3) >> 3;
            if (v < 0) throw Unexpected{};
            return static_cast<std::uint32_t>(v);
        }
        if (m != kDouble) throw Unexpected{};
        const double d = real();
        if (!(d > kIntMax && d <= 4294967295.0) || d != std::trunc(d)) throw Unexpected{};
        return static_cast<std::uint32_t>(d);
    }
    double number() {
        if (u8() != kDouble) throw Unexpected{};
        return real();
    }
    bool boolean() {
        const std::uint8_t m = u8();
        if (m != kTrue && m != kFalse) throw Unexpected{};
        return m == kTrue;
    }
    // Text is copied out of the string table; a short stream could name one long string many
    // times, so the copies have a budget (the general decoder's).
    std::string text() {
        if (u8() != kString) throw Unexpected{};
        const std::string_view s = string();
        if (s.size() > _textBudget) throw Unexpected{};
        _textBudget -= s.size();
        return std::string(s);
    }

    std::size_t open(Alias alias = Alias::Count) {
        if (_slots.size() >= kMaxLength) throw Unexpected{};
        _slots.push_back({nullptr, alias, true});
        return _slots.size() - 1;
    }
    void close(std::size_t slot, Alias alias, std::shared_ptr<void> record) {
        _slots[slot].record = std::move(record);
        _slots[slot].alias = alias;
        _slots[slot].open = false;
    }

    // The object's traits, which must be those our writer gives the alias.
    void expectTraits(std::uint32_t h, Alias alias) {
        const auto a = static_cast<std::size_t>(alias);
        if (!(h & 2)) {
            const std::uint32_t index = h >> 2;
            if (index >= _traits.size() || _traits[index] != alias) throw Unexpected{};
            return;
        }
        const AliasInfo& i = info(alias);
        if ((h & 0x0C) || (h >> 4) != i.members.size()) throw Unexpected{};
        if (_traitsSeen[a]) throw Unexpected{};  // the writer gives each class its traits once
        if (string() != i.name) throw Unexpected{};
        for (const char* m : i.members)
            if (string() != m) throw Unexpected{};
        _traitsSeen[a] = true;
        _traits.push_back(alias);
    }

    // A record of one of `first`/`second` (the second for a subclass), null, or a reference to
    // one read before. `read` fills a new record.
    template <class T, class Read>
    std::shared_ptr<T> record(Alias alias, bool nullable, Read read) {
        const std::uint8_t m = u8();
        if (m == kNull && nullable) return nullptr;
        if (m != kObject) throw Unexpected{};
        const std::uint32_t h = u29();
        if (!(h & 1)) return std::static_pointer_cast<T>(referenced(h, alias));
        const std::size_t slot = open();
        expectTraits(h, alias);
        auto made = std::make_shared<T>();
        read(*made);
        close(slot, alias, made);
        return made;
    }

    std::shared_ptr<void> referenced(std::uint32_t h, Alias alias) {
        const std::uint32_t index = h >> 1;
        if (index >= _slots.size()) throw Unexpected{};
        const Slot& s = _slots[index];
        if (s.open || s.alias != alias || !s.record) throw Unexpected{};
        return s.record;
    }

    // The alias of the object that starts here (after its marker and header): the class its
    // traits name, or the class of the record it references.
    Alias peekAlias(std::uint32_t h) {
        if (!(h & 1)) {
            const std::uint32_t index = h >> 1;
            if (index >= _slots.size() || _slots[index].open) throw Unexpected{};
            return _slots[index].alias;
        }
        if (!(h & 2)) {
            const std::uint32_t index = h >> 2;
            if (index >= _traits.size()) throw Unexpected{};
            return _traits[index];
        }
        // Inline traits: look at the class name without taking it.
        const std::size_t at = _pos;
        const std::size_t strings = _strings.size();
        const std::string_view name = string();
        _pos = at;
        _strings.resize(strings);
        for (std::size_t a = 0; a < std::size(kAliases); ++a)
            if (name == kAliases[a].name) return static_cast<Alias>(a);
        throw Unexpected{};
    }

    // The start of a list: an inline array without associative members.
    std::size_t arrayStart() {
        if (u8() != kArray) throw Unexpected{};
        const std::size_t n = count(u29());
        open();
        if (u8() != 0x01) throw Unexpected{};
        _slots.back().open = false;
        return n;
    }
    // Or null, for a list the record may lack.
    std::optional<std::size_t> nullableArrayStart() {
        need(1);
        if (_in[_pos] == kNull) {
            ++_pos;
            return std::nullopt;
        }
        return arrayStart();
    }
    std::size_t vectorStart(std::string_view typeName) {
        if (u8() != kVectorObject) throw Unexpected{};
        const std::size_t n = count(u29());
        open();
        _slots.back().open = false;
        if (u8() != 0) throw Unexpected{};
        if (string() != typeName) throw Unexpected{};
        return n;
    }
    std::size_t dictionaryStart() {
        if (u8() != kDictionary) throw Unexpected{};
        const std::size_t n = count(u29());
        open();
        _slots.back().open = false;
        if (u8() != 0) throw Unexpected{};
        return n;
    }

    void tileMembers(TileDataVO& t) {
        t.id = uinteger();
        t.type = uinteger();
        t.rowIndex = integer();
        t.columnIndex = integer();
        t.rotationMultiplier = uinteger();
        if (auto n = nullableArrayStart()) {
            std::vector<bool> sides;
            sides.reserve(*n);
            for (std::size_t i = 0; i < *n; ++i) sides.push_back(boolean());
            t.sideConnectionStatuses = std::move(sides);
        }
        t.isFillingPeriodActive = boolean();
        t.isFilled = boolean();
        t.isLocked = boolean();
        if (arrayStart() != 4) throw Unexpected{};
        for (bool& b : t.filledDirections) b = boolean();
    }

    void pathTileMembers(LevelSelectTileDataVO& t) {
        tileMembers(t);
        t.index1 = integer();
        t.index2 = integer();
        t.direction1 = integer();
        t.direction2 = integer();
        t.worldId = integer();
        t.levelId = integer();
        t.totalStarInput = integer();
        const std::size_t n = dictionaryStart();
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t position = integer();
            t.directionDic[position] = integer();
        }
    }

    std::shared_ptr<LevelSelectTileDataVO> pathTile() {
        return record<LevelSelectTileDataVO>(Alias::PathTile, true,
                                             [this](LevelSelectTileDataVO& t) { pathTileMembers(t); });
    }

    // A board cell: a plain tile or, in the map editor's grid, a path entry.
    std::shared_ptr<TileDataVO> tile() {
        need(2);
        if (_in[_pos] == kObject) {
            const std::size_t at = _pos;
            ++_pos;
            const Alias alias = peekAlias(u29());
            _pos = at;
            if (alias == Alias::PathTile) return pathTile();
        }
        return record<TileDataVO>(Alias::Tile, true, [this](TileDataVO& t) { tileMembers(t); });
    }

    void levelMembers(LevelDataVO& l) {
        l.levelIndex = uinteger();
        l.worldId = uinteger();
        l.rowCount = uinteger();
        l.columnCount = uinteger();
        l.totalTime = uinteger();
        l.totalPoint = uinteger();
        const auto rows = nullableArrayStart();
        if (!rows) return;
        if (*rows == 0) throw Unexpected{};  // the writer sends no board as null
        l.tileDatas.resize(*rows);
        for (auto& row : l.tileDatas) {
            const std::size_t n = arrayStart();
            row.reserve(n);
            for (std::size_t c = 0; c < n; ++c) row.push_back(tile());
        }
    }

    void pathMembers(LevelSelectDataVO& p) {
        levelMembers(p);
        if (const auto n = nullableArrayStart()) {
            if (*n == 0) throw Unexpected{};
            p.sortedPipes.reserve(*n);
            for (std::size_t i = 0; i < *n; ++i) p.sortedPipes.push_back(pathTile());
        }
        p.pipeCount = integer();
        const std::size_t n = dictionaryStart();
        for (std::size_t i = 0; i < n; ++i) {
            const std::int32_t position = integer();
            p.tempPipes[position] = pathTile();
        }
    }

    std::shared_ptr<LevelDataVO> level() {
        need(2);
        if (_in[_pos] == kObject) {
            const std::size_t at = _pos;
            ++_pos;
            const Alias alias = peekAlias(u29());
            _pos = at;
            if (alias == Alias::Path) return path();
        }
        return record<LevelDataVO>(Alias::Level, true, [this](LevelDataVO& l) { levelMembers(l); });
    }

    std::shared_ptr<LevelSelectDataVO> path() {
        return record<LevelSelectDataVO>(Alias::Path, true, [this](LevelSelectDataVO& p) { pathMembers(p); });
    }

    void worldModel(WorldModelDataVO& m) {
        m.version = number();
        m.tileId = integer();
        need(2);
        if (_in[_pos] == kNull) {
            ++_pos;
        } else {
            m.levelSelect = path();
        }
        const std::size_t worlds = vectorStart(saved::WorldDataVO::alias);
        m.allWorlds.reserve(worlds);
        for (std::size_t i = 0; i < worlds; ++i) {
            m.allWorlds.push_back(record<WorldDataVO>(Alias::World, true, [this](WorldDataVO& w) {
                w.id = uinteger();
                w.name = text();
                const std::size_t levels = vectorStart(saved::LevelDataVO::alias);
                w.levels.reserve(levels);
                for (std::size_t l = 0; l < levels; ++l) w.levels.push_back(level());
            }));
        }
    }

    void powerUpModel(PowerUpModelDataVO& m) {
        const std::size_t n = vectorStart(saved::PowerUpDataVO::alias);
        m.powerUpVector.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto p = record<PowerUpDataVO>(Alias::PowerUp, false, [this](PowerUpDataVO& u) {
                u.type = integer();
                u.name = text();
                u.count = integer();
                u.iconTextureName = text();
                u.description = text();
            });
            m.powerUpVector.push_back(std::move(p));
        }
    }

    void user(UserModelData& u) {
        u.userName = text();
        u.isUserCancelSignIn = boolean();
        u.userSignInCancelSession = integer();
        u.sessionCounter = integer();
        u.lastFilledLevel = integer();
        u.lastFilledWorld = integer();
        u.lastUnlockedLevel = integer();
        u.lastUnlockedWorld = integer();
        u.isHard = boolean();
        u.coins = integer();
        u.allowAds = boolean();
        u.isIntroWatched = boolean();
        const std::size_t worlds = dictionaryStart();
        for (std::size_t i = 0; i < worlds; ++i) {
            auto& byLevel = u.levelData[integer()];
            const std::size_t levels = dictionaryStart();
            for (std::size_t l = 0; l < levels; ++l) {
                const std::int32_t level = integer();
                byLevel[level] = record<LevelStatDataVO>(Alias::Stat, false, [this](LevelStatDataVO& s) {
                    s.isFinished = boolean();
                    s.isRewardUsed = boolean();
                    s.isPerfect = boolean();
                    s.starCount = integer();
                    s.highScore = integer();
                });
            }
        }
    }

    std::span<const std::uint8_t> _in;
    std::size_t _pos = 0;
    std::vector<std::string_view> _strings;
    std::vector<Alias> _traits;
    std::array<bool, static_cast<std::size_t>(Alias::Count)> _traitsSeen{};
    std::vector<Slot> _slots;
    std::size_t _textBudget = (1u << 20) + 16 * _in.size();
};

}  // namespace

std::optional<std::vector<std::uint8_t>> GameStateWriter::write(const GameStateDataVO& state) {
    try {
        Writer writer;
        writer.gameState(state);
        return writer.take();
    } catch (const TooLong&) {
        return std::nullopt;
    }
}

std::shared_ptr<GameStateDataVO> GameStateReader::read(std::span<const std::uint8_t> bytes) {
    std::size_t consumed = 0;
    auto state = readFirst(bytes, consumed);
    return consumed == bytes.size() ? state : nullptr;
}

std::shared_ptr<GameStateDataVO> GameStateReader::readFirst(std::span<const std::uint8_t> bytes,
                                                            std::size_t& consumed) {
    consumed = 0;
    try {
        Reader reader(bytes);
        auto state = reader.gameState();
        consumed = reader.position();
        return state;
    } catch (const Unexpected&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace qm
