#include "modules/db/model/GameStateSerializer.h"

#include <unordered_map>
#include <utility>

#include "modules/db/model/GameStateStream.h"
#include "modules/db/model/SavedRecordLayout.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm {

using plat::AmfArray;
using plat::AmfDictionary;
using plat::AmfObject;
using plat::AmfObjectVector;
using plat::AmfTraits;
using plat::AmfTraitsPtr;
using plat::AmfType;
using plat::AmfValue;

namespace {

constexpr std::size_t kKeptProblems = 16;

// The registry's traits of an alias; a registry without it gets traits made from the layout,
// so writing never depends on registration order.
template <class Layout>
AmfTraitsPtr traitsOf(const plat::AmfClassRegistry& registry) {
    if (auto t = registry.traits(Layout::alias)) return t;
    auto traits = std::make_shared<AmfTraits>();
    traits->className = Layout::alias;
    traits->members.assign(Layout::members.begin(), Layout::members.end());
    return traits;
}

// ---- writing

class Writer {
  public:
    explicit Writer(const plat::AmfClassRegistry& r)
        : _tile(traitsOf<saved::TileDataVO>(r)),
          _pathTile(traitsOf<saved::LevelSelectTileDataVO>(r)),
          _level(traitsOf<saved::LevelDataVO>(r)),
          _path(traitsOf<saved::LevelSelectDataVO>(r)),
          _world(traitsOf<saved::WorldDataVO>(r)),
          _worldModel(traitsOf<saved::WorldModelDataVO>(r)),
          _gameState(traitsOf<saved::GameStateDataVO>(r)),
          _powerUp(traitsOf<saved::PowerUpDataVO>(r)),
          _powerUpModel(traitsOf<saved::PowerUpModelDataVO>(r)),
          _user(traitsOf<saved::UserModelData>(r)),
          _stat(traitsOf<saved::LevelStatDataVO>(r)),
          _sound(traitsOf<saved::SoundModelDataVO>(r)) {}

    AmfValue gameState(const GameStateDataVO& s) {
        auto o = AmfObject::make(_gameState);
        using F = saved::GameStateDataVO;
        set(*o, F::worldModelData, worldModel(s.worldModelData));
        set(*o, F::powerUpModelData, powerUpModel(s.powerUpModelData));
        set(*o, F::userModelData, user(s.userModelData));
        set(*o, F::soundModelData, sound(s.soundModelData));
        return o;
    }

  private:
    static void set(AmfObject& o, std::size_t member, AmfValue v) {
        if (member < o.memberCount()) o.memberValue(member) = std::move(v);
    }

    // A record held in more than one place is written as one object; records held once
    // (nearly all) skip the look-up.
    template <class T, class Build>
    AmfValue once(const std::shared_ptr<T>& p, Build build) {
        if (!p) return nullptr;
        if (p.use_count() == 1) return build(*p);
        const void* key = p.get();
        if (auto it = _seen.find(key); it != _seen.end()) return it->second;
        AmfValue made = build(*p);
        _seen.emplace(key, made);
        return made;
    }

    static AmfValue flags(const FilledFlags& f) {
        auto a = std::make_shared<AmfArray>();
        a->dense.reserve(4);
        for (bool b : f) a->dense.emplace_back(b);
        return a;
    }

    static AmfValue boolList(const std::vector<bool>& list) {
        auto a = std::make_shared<AmfArray>();
        a->dense.reserve(list.size());
        for (bool b : list) a->dense.emplace_back(static_cast<bool>(b));
        return a;
    }

    void tileMembers(AmfObject& o, const TileDataVO& t) {
        using F = saved::TileDataVO;
        set(o, F::id, t.id);
        set(o, F::type, t.type);
        set(o, F::rowIndex, t.rowIndex);
        set(o, F::columnIndex, t.columnIndex);
        set(o, F::rotationMultiplier, t.rotationMultiplier);
        set(o, F::sideConnectionStatuses,
            t.sideConnectionStatuses ? boolList(*t.sideConnectionStatuses) : AmfValue(nullptr));
        set(o, F::isFillingPeriodActive, t.isFillingPeriodActive);
        set(o, F::isFilled, t.isFilled);
        set(o, F::isLocked, t.isLocked);
        set(o, F::filledDirections, flags(t.filledDirections));
    }

    AmfValue tile(const std::shared_ptr<TileDataVO>& p) {
        return once(p, [this](const TileDataVO& t) -> AmfValue {
            // The map editor's grid holds path entries: they keep their own class.
            if (const auto* entry = dynamic_cast<const LevelSelectTileDataVO*>(&t))
                return pathTileObject(*entry);
            auto o = AmfObject::make(_tile);
            tileMembers(*o, t);
            return o;
        });
    }

    AmfValue pathTile(const std::shared_ptr<LevelSelectTileDataVO>& p) {
        return once(p, [this](const LevelSelectTileDataVO& t) { return pathTileObject(t); });
    }

    AmfValue pathTileObject(const LevelSelectTileDataVO& t) {
        auto o = AmfObject::make(_pathTile);
        tileMembers(*o, t);
        using F = saved::LevelSelectTileDataVO;
        set(*o, F::index1, t.index1);
        set(*o, F::index2, t.index2);
        set(*o, F::direction1, t.direction1);
        set(*o, F::direction2, t.direction2);
        set(*o, F::worldId, t.worldId);
        set(*o, F::levelId, t.levelId);
        set(*o, F::totalStarInput, t.totalStarInput);
        auto dic = AmfDictionary::make();
        dic->entries.reserve(t.directionDic.size());
        for (const auto& [position, side] : t.directionDic) dic->entries.emplace_back(position, side);
        set(*o, F::directionDic, dic);
        return o;
    }

    void levelMembers(AmfObject& o, const LevelDataVO& l) {
        using F = saved::LevelDataVO;
        set(o, F::levelIndex, l.levelIndex);
        set(o, F::worldId, l.worldId);
        set(o, F::rowCount, l.rowCount);
        set(o, F::columnCount, l.columnCount);
        set(o, F::totalTime, l.totalTime);
        set(o, F::totalPoint, l.totalPoint);
        // A level without a board has none at all, as a new record does.
        if (l.tileDatas.empty()) {
            set(o, F::tileDatas, nullptr);
            return;
        }
        auto rows = std::make_shared<AmfArray>();
        rows->dense.reserve(l.tileDatas.size());
        for (const auto& row : l.tileDatas) {
            auto columns = std::make_shared<AmfArray>();
            columns->dense.reserve(row.size());
            for (const auto& t : row) columns->dense.push_back(tile(t));
            rows->dense.emplace_back(std::move(columns));
        }
        set(o, F::tileDatas, std::move(rows));
    }

    AmfValue level(const std::shared_ptr<LevelDataVO>& p) {
        return once(p, [this](const LevelDataVO& l) -> AmfValue {
            if (const auto* path = dynamic_cast<const LevelSelectDataVO*>(&l)) return pathObject(*path);
            auto o = AmfObject::make(_level);
            levelMembers(*o, l);
            return o;
        });
    }

    AmfValue pathObject(const LevelSelectDataVO& p) {
        auto o = AmfObject::make(_path);
        levelMembers(*o, p);
        using F = saved::LevelSelectDataVO;
        if (p.sortedPipes.empty()) {
            set(*o, F::sortedPipes, nullptr);
        } else {
            auto list = std::make_shared<AmfArray>();
            list->dense.reserve(p.sortedPipes.size());
            for (const auto& entry : p.sortedPipes) list->dense.push_back(pathTile(entry));
            set(*o, F::sortedPipes, std::move(list));
        }
        set(*o, F::pipeCount, p.pipeCount);
        auto temp = AmfDictionary::make();
        temp->entries.reserve(p.tempPipes.size());
        for (const auto& [position, entry] : p.tempPipes)
            temp->entries.emplace_back(position, pathTile(entry));
        set(*o, F::tempPipes, temp);
        return o;
    }

    AmfValue world(const std::shared_ptr<WorldDataVO>& p) {
        return once(p, [this](const WorldDataVO& w) -> AmfValue {
            auto o = AmfObject::make(_world);
            using F = saved::WorldDataVO;
            set(*o, F::id, w.id);
            set(*o, F::name, w.name);
            auto levels = AmfObjectVector::make(saved::LevelDataVO::alias);
            levels->items.reserve(w.levels.size());
            for (const auto& l : w.levels) levels->items.push_back(level(l));
            set(*o, F::levels, levels);
            return o;
        });
    }

    AmfValue worldModel(const std::shared_ptr<WorldModelDataVO>& p) {
        return once(p, [this](const WorldModelDataVO& m) -> AmfValue {
            auto o = AmfObject::make(_worldModel);
            using F = saved::WorldModelDataVO;
            set(*o, F::version, m.version);
            set(*o, F::tileId, m.tileId);
            set(*o, F::levelSelect, m.levelSelect ? level(m.levelSelect) : AmfValue(nullptr));
            auto worlds = AmfObjectVector::make(saved::WorldDataVO::alias);
            worlds->items.reserve(m.allWorlds.size());
            for (const auto& w : m.allWorlds) worlds->items.push_back(world(w));
            set(*o, F::allWorlds, worlds);
            return o;
        });
    }

    AmfValue powerUp(const std::shared_ptr<PowerUpDataVO>& p) {
        return once(p, [this](const PowerUpDataVO& u) -> AmfValue {
            auto o = AmfObject::make(_powerUp);
            using F = saved::PowerUpDataVO;
            set(*o, F::type, u.type);
            set(*o, F::name, u.name);
            set(*o, F::count_, u.count);
            set(*o, F::iconTextureName, u.iconTextureName);
            set(*o, F::description, u.description);
            return o;
        });
    }

    AmfValue powerUpModel(const std::shared_ptr<PowerUpModelDataVO>& p) {
        return once(p, [this](const PowerUpModelDataVO& m) -> AmfValue {
            auto o = AmfObject::make(_powerUpModel);
            auto list = AmfObjectVector::make(saved::PowerUpDataVO::alias);
            list->items.reserve(m.powerUpVector.size());
            for (const auto& u : m.powerUpVector) list->items.push_back(powerUp(u));
            set(*o, saved::PowerUpModelDataVO::powerUpVector, list);
            return o;
        });
    }

    AmfValue stat(const std::shared_ptr<LevelStatDataVO>& p) {
        return once(p, [this](const LevelStatDataVO& s) -> AmfValue {
            auto o = AmfObject::make(_stat);
            using F = saved::LevelStatDataVO;
            set(*o, F::isFinished, s.isFinished);
            set(*o, F::isRewardUsed, s.isRewardUsed);
            set(*o, F::isPerfect, s.isPerfect);
            set(*o, F::starCount, s.starCount);
            set(*o, F::highScore, s.highScore);
            return o;
        });
    }

    AmfValue user(const std::shared_ptr<UserModelData>& p) {
        return once(p, [this](const UserModelData& u) -> AmfValue {
            auto o = AmfObject::make(_user);
            using F = saved::UserModelData;
            set(*o, F::userName, u.userName);
            set(*o, F::isUserCancelSignIn, u.isUserCancelSignIn);
            set(*o, F::userSignInCancelSession, u.userSignInCancelSession);
            set(*o, F::sessionCounter, u.sessionCounter);
            set(*o, F::lastFilledLevel, u.lastFilledLevel);
            set(*o, F::lastFilledWorld, u.lastFilledWorld);
            set(*o, F::lastUnlockedLevel, u.lastUnlockedLevel);
            set(*o, F::lastUnlockedWorld, u.lastUnlockedWorld);
            set(*o, F::isHard, u.isHard);
            set(*o, F::coins, u.coins);
            set(*o, F::allowAds, u.allowAds);
            set(*o, F::isIntroWatched, u.isIntroWatched);
            auto worlds = AmfDictionary::make();
            worlds->entries.reserve(u.levelData.size());
            for (const auto& [w, levels] : u.levelData) {
                auto byLevel = AmfDictionary::make();
                byLevel->entries.reserve(levels.size());
                for (const auto& [l, s] : levels) byLevel->entries.emplace_back(l, stat(s));
                worlds->entries.emplace_back(w, std::move(byLevel));
            }
            set(*o, F::levelData, worlds);
            return o;
        });
    }

    AmfValue sound(const std::shared_ptr<SoundModelDataVO>& p) {
        return once(p, [this](const SoundModelDataVO& d) -> AmfValue {
            auto o = AmfObject::make(_sound);
            set(*o, saved::SoundModelDataVO::sfxVolume, d.sfxVolume);
            set(*o, saved::SoundModelDataVO::musicVolume, d.musicVolume);
            return o;
        });
    }

    AmfTraitsPtr _tile, _pathTile, _level, _path, _world, _worldModel, _gameState, _powerUp, _powerUpModel,
        _user, _stat, _sound;
    std::unordered_map<const void*, AmfValue> _seen;
};

// ---- reading

// Where each member of a layout sits in the traits met last (objects of one class share traits).
template <class Layout>
class Fields {
  public:
    const AmfValue& get(const AmfObject& o, std::size_t member) {
        if (&o.traits() != _traits) {
            _traits = &o.traits();
            for (std::size_t i = 0; i < Layout::count; ++i)
                _index[i] = o.traits().indexOf(Layout::members[i]);
        }
        const int i = _index[member];
        if (i >= 0) return o.memberValue(static_cast<std::size_t>(i));
        // Not sealed: perhaps a dynamic member, else undefined.
        return o.isDynamic() ? o.get(Layout::members[member]) : AmfValue::undefined();
    }

  private:
    const AmfTraits* _traits = nullptr;
    std::array<int, Layout::count> _index{};
};

class Reader {
  public:
    explicit Reader(std::size_t entryBudget) : _entryBudget(entryBudget) {}

    std::vector<std::string> problems;
    std::size_t problemCount = 0;

    std::shared_ptr<GameStateDataVO> gameState(const AmfObject& o) {
        auto s = std::make_shared<GameStateDataVO>();
        using F = saved::GameStateDataVO;
        if (auto w = worldModel(_gameStateF.get(o, F::worldModelData), "GameStateDataVO.worldModelData"))
            s->worldModelData = std::move(w);
        if (auto p =
                powerUpModel(_gameStateF.get(o, F::powerUpModelData), "GameStateDataVO.powerUpModelData"))
            s->powerUpModelData = std::move(p);
        if (auto u = user(_gameStateF.get(o, F::userModelData), "GameStateDataVO.userModelData"))
            s->userModelData = std::move(u);
        if (auto d = sound(_gameStateF.get(o, F::soundModelData), "GameStateDataVO.soundModelData"))
            s->soundModelData = std::move(d);
        return s;
    }

    void problem(std::string text) {
        ++problemCount;
        if (problems.size() < kKeptProblems) problems.push_back(std::move(text));
    }

  private:
    // Kinds of shared records, so one stored object is never taken as two different types.
    enum class Kind { Tile, Level, World, WorldModel, PowerUp, PowerUpModel, User, Stat, Sound };

    struct Shared {
        Kind kind;
        std::shared_ptr<void> record;
    };

    static const std::shared_ptr<AmfObject>* objectPtr(const AmfValue& v) {
        return std::get_if<std::shared_ptr<AmfObject>>(&v.storage());
    }

    void wrongType(const char* where, const char* expected, const AmfValue& v) {
        problem(std::string(where) + ": expected " + expected + ", found " + plat::amfTypeName(v.type()));
    }

    // The object, or null (null and undefined are no problem where `nullable`).
    const AmfObject* objectOf(const AmfValue& v, std::string_view alias, const char* where, bool nullable,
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
            problem(std::string(where) + ": expected " + std::string(alias) + ", found class \"" + name +
                    "\"");
        return p->get();
    }

    // A stored object read again as another kind of record: its look-ups are paid for like
    // entries, or one object named from thousands of places would cost millions of them.
    template <class T, class Build>
    std::shared_ptr<T> rebuild(const AmfObject& o, const char* where, Build build) {
        if (!charge(o.memberCount() + o.dynamicMembers().size(), where)) return nullptr;
        return build();
    }

    // Builds a record once per stored object; a stored object reached again gives the same record.
    template <class T, class Build>
    std::shared_ptr<T> once(const AmfValue& v, Kind kind, const char* where, Build build) {
        const auto* p = objectPtr(v);
        if (!p || p->use_count() == 1) return build();
        auto it = _seen.find(p->get());
        if (it != _seen.end()) {
            if (it->second.kind == kind) return std::static_pointer_cast<T>(it->second.record);
            problem(std::string(where) + ": one stored object is used as two kinds of record");
            return rebuild<T>(**p, where, build);
        }
        std::shared_ptr<T> made = build();
        if (made) _seen.emplace(p->get(), Shared{kind, made});
        return made;
    }

    std::int32_t toInt(const AmfValue& v, std::int32_t def, const char* where) {
        if (v.isUndefined()) return def;
        if (const auto* i = std::get_if<std::int32_t>(&v.storage())) return *i;
        if (v.isDouble()) {
            const double d = v.asNumber();
            if (v.asInt(0) == d) return v.asInt(def);
        }
        wrongType(where, "a 32-bit integer", v);
        return def;
    }

    std::uint32_t toUint(const AmfValue& v, std::uint32_t def, const char* where) {
        if (v.isUndefined()) return def;
        if (const auto* i = std::get_if<std::int32_t>(&v.storage()); i && *i >= 0)
            return static_cast<std::uint32_t>(*i);
        if (v.isDouble() && static_cast<double>(v.asUint(0)) == v.asNumber()) return v.asUint(def);
        wrongType(where, "an unsigned integer", v);
        return def;
    }

    double toDouble(const AmfValue& v, double def, const char* where) {
        if (v.isUndefined()) return def;
        if (v.isNumber()) return v.asNumber();
        wrongType(where, "a number", v);
        return def;
    }

    bool toBool(const AmfValue& v, bool def, const char* where) {
        if (v.isUndefined()) return def;
        if (v.isBool()) return v.asBool();
        wrongType(where, "a Boolean", v);
        return def;
    }

    // Texts left unset are null; both read as empty.
    std::string toString(const AmfValue& v, const std::string& def, const char* where) {
        if (v.isUndefined()) return def;
        if (v.isNull()) return std::string();
        if (const auto* s = v.str()) return *s;
        wrongType(where, "a text", v);
        return def;
    }

    // Every entry walked is paid for. Stored bytes hold each list once, but a list can be
    // referenced from many places: walked each time, a few kilobytes could name billions of
    // entries. Past the budget a list is left empty and reported.
    bool charge(std::size_t entries, const char* where) {
        if (entries <= _entryBudget) {
            _entryBudget -= entries;
            return true;
        }
        _entryBudget = 0;
        problem(std::string(where) +
                ": more entries than the stored bytes hold (lists shared over and over)");
        return false;
    }

    // A list of values: an array's dense part or an object vector's items.
    const std::vector<AmfValue>* listOf(const AmfValue& v, const char* where) {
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

    const AmfDictionary* dictionaryOf(const AmfValue& v, const char* where) {
        if (v.isUndefinedOrNull()) return nullptr;
        if (const auto* d = std::get_if<std::shared_ptr<AmfDictionary>>(&v.storage()))
            return charge((*d)->entries.size(), where) ? d->get() : nullptr;
        wrongType(where, "a dictionary", v);
        return nullptr;
    }

    bool intKey(const AmfValue& key, std::int32_t& out, const char* where) {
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

    void readFlags(const AmfValue& v, FilledFlags& out, const char* where) {
        const auto* list = listOf(v, where);
        if (!list) return;
        for (std::size_t i = 0; i < out.size() && i < list->size(); ++i)
            out[i] = toBool((*list)[i], false, where);
    }

    void tileMembers(const AmfObject& o, TileDataVO& t, Fields<saved::TileDataVO>& f) {
        using F = saved::TileDataVO;
        t.id = toUint(f.get(o, F::id), 0, "TileDataVO.id");
        t.type = toUint(f.get(o, F::type), 0, "TileDataVO.type");
        t.rowIndex = toInt(f.get(o, F::rowIndex), 0, "TileDataVO.rowIndex");
        t.columnIndex = toInt(f.get(o, F::columnIndex), 0, "TileDataVO.columnIndex");
        t.rotationMultiplier = toUint(f.get(o, F::rotationMultiplier), 0, "TileDataVO.rotationMultiplier");
        if (const auto* list =
                listOf(f.get(o, F::sideConnectionStatuses), "TileDataVO.sideConnectionStatuses")) {
            std::vector<bool> sides;
            sides.reserve(list->size());
            for (const auto& b : *list)
                sides.push_back(toBool(b, false, "TileDataVO.sideConnectionStatuses"));
            t.sideConnectionStatuses = std::move(sides);
        }
        t.isFillingPeriodActive =
            toBool(f.get(o, F::isFillingPeriodActive), false, "TileDataVO.isFillingPeriodActive");
        t.isFilled = toBool(f.get(o, F::isFilled), false, "TileDataVO.isFilled");
        t.isLocked = toBool(f.get(o, F::isLocked), false, "TileDataVO.isLocked");
        readFlags(f.get(o, F::filledDirections), t.filledDirections, "TileDataVO.filledDirections");
    }

    std::shared_ptr<LevelSelectTileDataVO> pathTileFrom(const AmfObject& o) {
        auto t = std::make_shared<LevelSelectTileDataVO>();
        tileMembers(o, *t, _pathTileAsTileF);
        auto& f = _pathTileF;
        using F = saved::LevelSelectTileDataVO;
        t->index1 = toInt(f.get(o, F::index1), 0, "LevelSelectTileDataVO.index1");
        t->index2 = toInt(f.get(o, F::index2), 0, "LevelSelectTileDataVO.index2");
        t->direction1 = toInt(f.get(o, F::direction1), 0, "LevelSelectTileDataVO.direction1");
        t->direction2 = toInt(f.get(o, F::direction2), 0, "LevelSelectTileDataVO.direction2");
        t->worldId = toInt(f.get(o, F::worldId), 0, "LevelSelectTileDataVO.worldId");
        t->levelId = toInt(f.get(o, F::levelId), 0, "LevelSelectTileDataVO.levelId");
        t->totalStarInput = toInt(f.get(o, F::totalStarInput), 0, "LevelSelectTileDataVO.totalStarInput");
        if (const auto* dic = dictionaryOf(f.get(o, F::directionDic), "LevelSelectTileDataVO.directionDic")) {
            for (const auto& [key, value] : dic->entries) {
                std::int32_t position = 0;
                if (intKey(key, position, "LevelSelectTileDataVO.directionDic"))
                    t->directionDic[position] = toInt(value, 0, "LevelSelectTileDataVO.directionDic");
            }
        }
        return t;
    }

    // A board cell: a path entry keeps its own class.
    std::shared_ptr<TileDataVO> tile(const AmfValue& v) {
        const AmfObject* o =
            objectOf(v, saved::TileDataVO::alias, "board tile", true, saved::LevelSelectTileDataVO::alias);
        if (!o) return nullptr;
        return once<TileDataVO>(v, Kind::Tile, "board tile", [&]() -> std::shared_ptr<TileDataVO> {
            if (o->className() == saved::LevelSelectTileDataVO::alias) return pathTileFrom(*o);
            auto t = std::make_shared<TileDataVO>();
            tileMembers(*o, *t, _tileF);
            return t;
        });
    }

    std::shared_ptr<LevelSelectTileDataVO> pathTile(const AmfValue& v, const char* where) {
        const AmfObject* o = objectOf(v, saved::LevelSelectTileDataVO::alias, where, true);
        if (!o) return nullptr;
        auto asTile = once<TileDataVO>(v, Kind::Tile, where,
                                       [&]() -> std::shared_ptr<TileDataVO> { return pathTileFrom(*o); });
        if (auto entry = std::dynamic_pointer_cast<LevelSelectTileDataVO>(asTile)) return entry;
        problem(std::string(where) + ": a board tile is used as a path entry");
        return rebuild<LevelSelectTileDataVO>(*o, where, [&] { return pathTileFrom(*o); });
    }

    void levelMembers(const AmfObject& o, LevelDataVO& l, Fields<saved::LevelDataVO>& f) {
        using F = saved::LevelDataVO;
        l.levelIndex = toUint(f.get(o, F::levelIndex), 0, "LevelDataVO.levelIndex");
        l.worldId = toUint(f.get(o, F::worldId), 0, "LevelDataVO.worldId");
        l.rowCount = toUint(f.get(o, F::rowCount), 0, "LevelDataVO.rowCount");
        l.columnCount = toUint(f.get(o, F::columnCount), 0, "LevelDataVO.columnCount");
        l.totalTime = toUint(f.get(o, F::totalTime), 0, "LevelDataVO.totalTime");
        l.totalPoint = toUint(f.get(o, F::totalPoint), 0, "LevelDataVO.totalPoint");
        if (const auto* rows = listOf(f.get(o, F::tileDatas), "LevelDataVO.tileDatas")) {
            l.tileDatas.reserve(rows->size());
            for (const auto& row : *rows) {
                LevelDataVO::TileRow cells;
                if (const auto* columns = listOf(row, "LevelDataVO.tileDatas row")) {
                    cells.reserve(columns->size());
                    for (const auto& cell : *columns) cells.push_back(tile(cell));
                }
                l.tileDatas.push_back(std::move(cells));
            }
        }
    }

    std::shared_ptr<LevelSelectDataVO> pathFrom(const AmfObject& o) {
        auto p = std::make_shared<LevelSelectDataVO>();
        levelMembers(o, *p, _pathAsLevelF);
        auto& f = _pathF;
        using F = saved::LevelSelectDataVO;
        if (const auto* list = listOf(f.get(o, F::sortedPipes), "LevelSelectDataVO.sortedPipes")) {
            p->sortedPipes.reserve(list->size());
            for (const auto& entry : *list)
                p->sortedPipes.push_back(pathTile(entry, "LevelSelectDataVO.sortedPipes"));
        }
        p->pipeCount = toInt(f.get(o, F::pipeCount), 0, "LevelSelectDataVO.pipeCount");
        if (const auto* dic = dictionaryOf(f.get(o, F::tempPipes), "LevelSelectDataVO.tempPipes")) {
            for (const auto& [key, value] : dic->entries) {
                std::int32_t position = 0;
                if (intKey(key, position, "LevelSelectDataVO.tempPipes"))
                    p->tempPipes[position] = pathTile(value, "LevelSelectDataVO.tempPipes");
            }
        }
        return p;
    }

    std::shared_ptr<LevelDataVO> level(const AmfValue& v, const char* where) {
        const AmfObject* o =
            objectOf(v, saved::LevelDataVO::alias, where, true, saved::LevelSelectDataVO::alias);
        if (!o) return nullptr;
        return once<LevelDataVO>(v, Kind::Level, where, [&]() -> std::shared_ptr<LevelDataVO> {
            if (o->className() == saved::LevelSelectDataVO::alias) return pathFrom(*o);
            auto l = std::make_shared<LevelDataVO>();
            levelMembers(*o, *l, _levelF);
            return l;
        });
    }

    std::shared_ptr<LevelSelectDataVO> path(const AmfValue& v) {
        const char* where = "WorldModelDataVO.levelSelect";
        const AmfObject* o = objectOf(v, saved::LevelSelectDataVO::alias, where, true);
        if (!o) return nullptr;
        auto asLevel = once<LevelDataVO>(v, Kind::Level, where,
                                         [&]() -> std::shared_ptr<LevelDataVO> { return pathFrom(*o); });
        if (auto p = std::dynamic_pointer_cast<LevelSelectDataVO>(asLevel)) return p;
        problem(std::string(where) + ": a level is used as the world map's path");
        return rebuild<LevelSelectDataVO>(*o, where, [&] { return pathFrom(*o); });
    }

    std::shared_ptr<WorldDataVO> world(const AmfValue& v) {
        const char* where = "WorldModelDataVO.allWorlds";
        const AmfObject* o = objectOf(v, saved::WorldDataVO::alias, where, true);
        if (!o) return nullptr;
        return once<WorldDataVO>(v, Kind::World, where, [&] {
            auto w = std::make_shared<WorldDataVO>();
            using F = saved::WorldDataVO;
            w->id = toUint(_worldF.get(*o, F::id), 0, "WorldDataVO.id");
            w->name = toString(_worldF.get(*o, F::name), {}, "WorldDataVO.name");
            if (const auto* list = listOf(_worldF.get(*o, F::levels), "WorldDataVO.levels")) {
                w->levels.reserve(list->size());
                for (const auto& l : *list) w->levels.push_back(level(l, "WorldDataVO.levels"));
            }
            return w;
        });
    }

    std::shared_ptr<WorldModelDataVO> worldModel(const AmfValue& v, const char* where) {
        const AmfObject* o = objectOf(v, saved::WorldModelDataVO::alias, where, false);
        if (!o) return nullptr;
        return once<WorldModelDataVO>(v, Kind::WorldModel, where, [&] {
            auto m = std::make_shared<WorldModelDataVO>();
            auto& f = _worldModelF;
            using F = saved::WorldModelDataVO;
            m->version = toDouble(f.get(*o, F::version), 0, "WorldModelDataVO.version");
            m->tileId = toInt(f.get(*o, F::tileId), 0, "WorldModelDataVO.tileId");
            m->levelSelect = path(f.get(*o, F::levelSelect));
            if (const auto* list = listOf(f.get(*o, F::allWorlds), "WorldModelDataVO.allWorlds")) {
                m->allWorlds.reserve(list->size());
                for (const auto& w : *list) m->allWorlds.push_back(world(w));
            }
            return m;
        });
    }

    std::shared_ptr<PowerUpDataVO> powerUp(const AmfValue& v) {
        const char* where = "PowerUpModelDataVO.powerUpVector";
        const AmfObject* o = objectOf(v, saved::PowerUpDataVO::alias, where, true);
        if (!o) return nullptr;
        return once<PowerUpDataVO>(v, Kind::PowerUp, where, [&] {
            auto u = std::make_shared<PowerUpDataVO>();
            auto& f = _powerUpF;
            using F = saved::PowerUpDataVO;
            u->type = toInt(f.get(*o, F::type), 0, "PowerUpDataVO.type");
            u->name = toString(f.get(*o, F::name), {}, "PowerUpDataVO.name");
            u->count = toInt(f.get(*o, F::count_), 0, "PowerUpDataVO.count");
            u->iconTextureName =
                toString(f.get(*o, F::iconTextureName), u->iconTextureName, "PowerUpDataVO.iconTextureName");
            u->description = toString(f.get(*o, F::description), {}, "PowerUpDataVO.description");
            return u;
        });
    }

    std::shared_ptr<PowerUpModelDataVO> powerUpModel(const AmfValue& v, const char* where) {
        const AmfObject* o = objectOf(v, saved::PowerUpModelDataVO::alias, where, false);
        if (!o) return nullptr;
        return once<PowerUpModelDataVO>(v, Kind::PowerUpModel, where, [&] {
            auto m = std::make_shared<PowerUpModelDataVO>();
            Fields<saved::PowerUpModelDataVO> f;
            if (const auto* list = listOf(f.get(*o, saved::PowerUpModelDataVO::powerUpVector),
                                          "PowerUpModelDataVO.powerUpVector")) {
                for (const auto& u : *list)
                    if (auto record = powerUp(u)) m->powerUpVector.push_back(std::move(record));
            }
            return m;
        });
    }

    std::shared_ptr<LevelStatDataVO> stat(const AmfValue& v) {
        const char* where = "UserModelData.levelData";
        const AmfObject* o = objectOf(v, saved::LevelStatDataVO::alias, where, false);
        if (!o) return nullptr;
        return once<LevelStatDataVO>(v, Kind::Stat, where, [&] {
            auto s = std::make_shared<LevelStatDataVO>();
            auto& f = _statF;
            using F = saved::LevelStatDataVO;
            s->isFinished = toBool(f.get(*o, F::isFinished), false, "LevelStatDataVO.isFinished");
            s->isRewardUsed = toBool(f.get(*o, F::isRewardUsed), false, "LevelStatDataVO.isRewardUsed");
            s->isPerfect = toBool(f.get(*o, F::isPerfect), false, "LevelStatDataVO.isPerfect");
            s->starCount = toInt(f.get(*o, F::starCount), 0, "LevelStatDataVO.starCount");
            s->highScore = toInt(f.get(*o, F::highScore), 0, "LevelStatDataVO.highScore");
            return s;
        });
    }

    std::shared_ptr<UserModelData> user(const AmfValue& v, const char* where) {
        const AmfObject* o = objectOf(v, saved::UserModelData::alias, where, false);
        if (!o) return nullptr;
        return once<UserModelData>(v, Kind::User, where, [&] {
            auto u = std::make_shared<UserModelData>();
            Fields<saved::UserModelData> f;
            using F = saved::UserModelData;
            u->userName = toString(f.get(*o, F::userName), u->userName, "UserModelData.userName");
            u->isUserCancelSignIn =
                toBool(f.get(*o, F::isUserCancelSignIn), false, "UserModelData.isUserCancelSignIn");
            u->userSignInCancelSession =
                toInt(f.get(*o, F::userSignInCancelSession), 0, "UserModelData.userSignInCancelSession");
            u->sessionCounter = toInt(f.get(*o, F::sessionCounter), 0, "UserModelData.sessionCounter");
            u->lastFilledLevel = toInt(f.get(*o, F::lastFilledLevel), -1, "UserModelData.lastFilledLevel");
            u->lastFilledWorld = toInt(f.get(*o, F::lastFilledWorld), -1, "UserModelData.lastFilledWorld");
            u->lastUnlockedLevel =
                toInt(f.get(*o, F::lastUnlockedLevel), 0, "UserModelData.lastUnlockedLevel");
            u->lastUnlockedWorld =
                toInt(f.get(*o, F::lastUnlockedWorld), 0, "UserModelData.lastUnlockedWorld");
            u->isHard = toBool(f.get(*o, F::isHard), true, "UserModelData.isHard");
            u->coins = toInt(f.get(*o, F::coins), 100, "UserModelData.coins");
            u->allowAds = toBool(f.get(*o, F::allowAds), false, "UserModelData.allowAds");
            u->isIntroWatched = toBool(f.get(*o, F::isIntroWatched), false, "UserModelData.isIntroWatched");
            if (const auto* worlds = dictionaryOf(f.get(*o, F::levelData), "UserModelData.levelData")) {
                for (const auto& [worldKey, levels] : worlds->entries) {
                    std::int32_t w = 0;
                    if (!intKey(worldKey, w, "UserModelData.levelData")) continue;
                    auto& byLevel = u->levelData[w];
                    const auto* dic = dictionaryOf(levels, "UserModelData.levelData world");
                    if (!dic) continue;
                    for (const auto& [levelKey, s] : dic->entries) {
                        std::int32_t l = 0;
                        if (!intKey(levelKey, l, "UserModelData.levelData world")) continue;
                        if (auto record = stat(s)) byLevel[l] = std::move(record);
                    }
                }
            }
            return u;
        });
    }

    std::shared_ptr<SoundModelDataVO> sound(const AmfValue& v, const char* where) {
        const AmfObject* o = objectOf(v, saved::SoundModelDataVO::alias, where, false);
        if (!o) return nullptr;
        return once<SoundModelDataVO>(v, Kind::Sound, where, [&] {
            auto d = std::make_shared<SoundModelDataVO>();
            Fields<saved::SoundModelDataVO> f;
            d->sfxVolume =
                toUint(f.get(*o, saved::SoundModelDataVO::sfxVolume), 1, "SoundModelDataVO.sfxVolume");
            d->musicVolume =
                toUint(f.get(*o, saved::SoundModelDataVO::musicVolume), 1, "SoundModelDataVO.musicVolume");
            return d;
        });
    }

    std::size_t _entryBudget;
    std::unordered_map<const AmfObject*, Shared> _seen;
    Fields<saved::GameStateDataVO> _gameStateF;
    Fields<saved::TileDataVO> _tileF, _pathTileAsTileF;
    Fields<saved::LevelSelectTileDataVO> _pathTileF;
    Fields<saved::LevelDataVO> _levelF, _pathAsLevelF;
    Fields<saved::LevelSelectDataVO> _pathF;
    Fields<saved::WorldDataVO> _worldF;
    Fields<saved::WorldModelDataVO> _worldModelF;
    Fields<saved::PowerUpDataVO> _powerUpF;
    Fields<saved::LevelStatDataVO> _statF;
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
    if (!object || (*object)->className() != saved::GameStateDataVO::alias) {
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
