#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "modules/db/model/vo/GameStateDataVO.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm::saved {

// The one description of each saved record: its class alias and its sealed members in order,
// each with its name, how it is stored and the record's field it holds. The fast writer and
// reader, the value-tree writer and reader and the class registry all work from these tables.
// Stored classes are matched by alias and members by name, so a reordered or extended stored
// class still reads through the value tree.

// ---- how a member is stored

struct Int {};     // std::int32_t: an AMF3 integer, a double outside 29 bits
struct Uint {};    // std::uint32_t: the same, never below 0
struct Bool {};    // bool
struct Number {};  // double: always a double
struct Text {};    // std::string
struct Sides {};   // FilledFlags: an array of its four Booleans

// A record held by shared_ptr: a typed object of the table's class (or a reference to one met
// before), or null. A record that may not be null is refused by the fast reader and, read
// through the value tree, leaves the field (or the list) as it was.
template <class Table, bool MayBeNull = true>
struct One {};
// A record of a class or of its subclass (a board cell may be a path entry, a level the path).
template <class Table, class SubTable>
struct OneOf {};

// std::optional: null, or the value.
template <class Element>
struct Optional {};
// A list: an array of its elements.
template <class Element>
struct Array {};
// A list that is null when empty.
template <class Element>
struct ArrayOrNull {};
// A list of records: an object vector typed with the element class's alias.
template <class Element>
struct Vector {};
// A std::map with integer keys: a dictionary without weak keys.
template <class Element>
struct ByKey {};

template <class K, class Record, class T>
struct Field {
    using Kind = K;
    std::string_view name;
    T Record::*member;
};

template <class Kind, class Record, class T>
constexpr Field<Kind, Record, T> field(std::string_view name, T Record::*member) {
    return {name, member};
}

// ---- the records

struct Tile {
    using Record = TileDataVO;
    using Family = Tile;  // the records a stored object may be shared as
    static constexpr std::string_view alias = "TileDataVO";
    static constexpr auto fields = std::tuple{
        field<Uint>("id", &TileDataVO::id),
        field<Uint>("type", &TileDataVO::type),
        field<Int>("rowIndex", &TileDataVO::rowIndex),
        field<Int>("columnIndex", &TileDataVO::columnIndex),
        field<Uint>("rotationMultiplier", &TileDataVO::rotationMultiplier),
        field<Optional<Array<Bool>>>("sideConnectionStatuses", &TileDataVO::sideConnectionStatuses),
        field<Bool>("isFillingPeriodActive", &TileDataVO::isFillingPeriodActive),
        field<Bool>("isFilled", &TileDataVO::isFilled),
        field<Bool>("isLocked", &TileDataVO::isLocked),
        field<Sides>("filledDirections", &TileDataVO::filledDirections),
    };
};

// A path entry: a tile's members first, then its own.
struct PathTile {
    using Record = LevelSelectTileDataVO;
    using Family = Tile;
    static constexpr std::string_view alias = "LevelSelectTileDataVO";
    static constexpr auto fields = std::tuple_cat(
        Tile::fields, std::tuple{
                          field<Int>("index1", &LevelSelectTileDataVO::index1),
                          field<Int>("index2", &LevelSelectTileDataVO::index2),
                          field<Int>("direction1", &LevelSelectTileDataVO::direction1),
                          field<Int>("direction2", &LevelSelectTileDataVO::direction2),
                          field<Int>("worldId", &LevelSelectTileDataVO::worldId),
                          field<Int>("levelId", &LevelSelectTileDataVO::levelId),
                          field<Int>("totalStarInput", &LevelSelectTileDataVO::totalStarInput),
                          field<ByKey<Int>>("directionDic", &LevelSelectTileDataVO::directionDic),
                      });
};

// A board: rows of cells, none at all for a level without a board.
using Board = ArrayOrNull<Array<OneOf<Tile, PathTile>>>;

struct Level {
    using Record = LevelDataVO;
    using Family = Level;
    static constexpr std::string_view alias = "LevelDataVO";
    static constexpr auto fields = std::tuple{
        field<Uint>("levelIndex", &LevelDataVO::levelIndex),
        field<Uint>("worldId", &LevelDataVO::worldId),
        field<Uint>("rowCount", &LevelDataVO::rowCount),
        field<Uint>("columnCount", &LevelDataVO::columnCount),
        field<Uint>("totalTime", &LevelDataVO::totalTime),
        field<Uint>("totalPoint", &LevelDataVO::totalPoint),
        field<Board>("tileDatas", &LevelDataVO::tileDatas),
    };
};

// The world map's path: a level's members first, then its own.
struct Path {
    using Record = LevelSelectDataVO;
    using Family = Level;
    static constexpr std::string_view alias = "LevelSelectDataVO";
    static constexpr auto fields = std::tuple_cat(
        Level::fields, std::tuple{
                           field<ArrayOrNull<One<PathTile>>>("sortedPipes", &LevelSelectDataVO::sortedPipes),
                           field<Int>("pipeCount", &LevelSelectDataVO::pipeCount),
                           field<ByKey<One<PathTile>>>("tempPipes", &LevelSelectDataVO::tempPipes),
                       });
};

struct World {
    using Record = WorldDataVO;
    using Family = World;
    static constexpr std::string_view alias = "WorldDataVO";
    static constexpr auto fields = std::tuple{
        field<Uint>("id", &WorldDataVO::id),
        field<Text>("name", &WorldDataVO::name),
        field<Vector<OneOf<Level, Path>>>("levels", &WorldDataVO::levels),
    };
};

struct WorldModel {
    using Record = WorldModelDataVO;
    using Family = WorldModel;
    static constexpr std::string_view alias = "WorldModelDataVO";
    static constexpr auto fields = std::tuple{
        field<Number>("version", &WorldModelDataVO::version),
        field<Int>("tileId", &WorldModelDataVO::tileId),
        field<One<Path>>("levelSelect", &WorldModelDataVO::levelSelect),
        field<Vector<One<World>>>("allWorlds", &WorldModelDataVO::allWorlds),
    };
};

struct PowerUp {
    using Record = PowerUpDataVO;
    using Family = PowerUp;
    static constexpr std::string_view alias = "PowerUpDataVO";
    static constexpr auto fields = std::tuple{
        field<Int>("type", &PowerUpDataVO::type),
        field<Text>("name", &PowerUpDataVO::name),
        field<Int>("count", &PowerUpDataVO::count),
        field<Text>("iconTextureName", &PowerUpDataVO::iconTextureName),
        field<Text>("description", &PowerUpDataVO::description),
    };
};

struct PowerUpModel {
    using Record = PowerUpModelDataVO;
    using Family = PowerUpModel;
    static constexpr std::string_view alias = "PowerUpModelDataVO";
    static constexpr auto fields = std::tuple{
        field<Vector<One<PowerUp, false>>>("powerUpVector", &PowerUpModelDataVO::powerUpVector),
    };
};

struct Stat {
    using Record = LevelStatDataVO;
    using Family = Stat;
    static constexpr std::string_view alias = "LevelStatDataVO";
    static constexpr auto fields = std::tuple{
        field<Bool>("isFinished", &LevelStatDataVO::isFinished),
        field<Bool>("isRewardUsed", &LevelStatDataVO::isRewardUsed),
        field<Bool>("isPerfect", &LevelStatDataVO::isPerfect),
        field<Int>("starCount", &LevelStatDataVO::starCount),
        field<Int>("highScore", &LevelStatDataVO::highScore),
    };
};

struct User {
    using Record = UserModelData;
    using Family = User;
    static constexpr std::string_view alias = "UserModelData";
    static constexpr auto fields = std::tuple{
        field<Text>("userName", &UserModelData::userName),
        field<Bool>("isUserCancelSignIn", &UserModelData::isUserCancelSignIn),
        field<Int>("userSignInCancelSession", &UserModelData::userSignInCancelSession),
        field<Int>("sessionCounter", &UserModelData::sessionCounter),
        field<Int>("lastFilledLevel", &UserModelData::lastFilledLevel),
        field<Int>("lastFilledWorld", &UserModelData::lastFilledWorld),
        field<Int>("lastUnlockedLevel", &UserModelData::lastUnlockedLevel),
        field<Int>("lastUnlockedWorld", &UserModelData::lastUnlockedWorld),
        field<Bool>("isHard", &UserModelData::isHard),
        field<Int>("coins", &UserModelData::coins),
        field<Bool>("allowAds", &UserModelData::allowAds),
        field<Bool>("isIntroWatched", &UserModelData::isIntroWatched),
        // world -> level -> results, under integer keys
        field<ByKey<ByKey<One<Stat, false>>>>("levelData", &UserModelData::levelData),
    };
};

struct Sound {
    using Record = SoundModelDataVO;
    using Family = Sound;
    static constexpr std::string_view alias = "SoundModelDataVO";
    static constexpr auto fields = std::tuple{
        field<Uint>("sfxVolume", &SoundModelDataVO::sfxVolume),
        field<Uint>("musicVolume", &SoundModelDataVO::musicVolume),
    };
};

struct GameState {
    using Record = GameStateDataVO;
    using Family = GameState;
    static constexpr std::string_view alias = "GameStateDataVO";
    static constexpr auto fields = std::tuple{
        field<One<WorldModel, false>>("worldModelData", &GameStateDataVO::worldModelData),
        field<One<PowerUpModel, false>>("powerUpModelData", &GameStateDataVO::powerUpModelData),
        field<One<User, false>>("userModelData", &GameStateDataVO::userModelData),
        field<One<Sound, false>>("soundModelData", &GameStateDataVO::soundModelData),
    };
};

// ---- the tables as a set

template <class... T>
struct TableList {
    static constexpr std::size_t count = sizeof...(T);
    static constexpr std::array<std::string_view, count> aliases{T::alias...};
};
using AllTables = TableList<Tile, PathTile, Level, Path, World, WorldModel, GameState, PowerUp, PowerUpModel,
                            User, Stat, Sound>;

template <class T, class... Ts>
constexpr std::size_t indexIn(TableList<Ts...>) {
    std::size_t i = 0, found = sizeof...(Ts);
    ((found = std::is_same_v<T, Ts> ? i : found, ++i), ...);
    return found;
}
// A table's place in AllTables.
template <class T>
inline constexpr std::size_t tableIndex = indexIn<T>(AllTables{});

template <class Table>
inline constexpr std::size_t fieldCount = std::tuple_size_v<std::remove_const_t<decltype(Table::fields)>>;

// The sealed member names of a table, in order.
template <class Table>
inline constexpr auto memberNames = std::apply(
    [](const auto&... f) { return std::array<std::string_view, sizeof...(f)>{f.name...}; }, Table::fields);

// The class alias a list of records is typed with.
template <class Element>
struct ElementAlias;
template <class T, bool N>
struct ElementAlias<One<T, N>> {
    static constexpr std::string_view value = T::alias;
};
template <class T, class S>
struct ElementAlias<OneOf<T, S>> {
    static constexpr std::string_view value = T::alias;
};

// Calls fn(field, index) for each field of a table, in order.
template <class Table, class Fn>
constexpr void forEachField(Fn&& fn) {
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (fn(std::get<I>(Table::fields), std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<fieldCount<Table>>{});
}

}  // namespace qm::saved
