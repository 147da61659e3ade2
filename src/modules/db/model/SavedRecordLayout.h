#pragma once

#include <array>
#include <cstddef>

namespace qm::saved {

// The saved records' class aliases and their sealed members in declared order. The mapping
// between records and stored values writes members by these positions and reads them back
// by name, so a reordered or extended stored class still reads.

struct TileDataVO {
    static constexpr const char* alias = "TileDataVO";
    enum : std::size_t {
        id,
        type,
        rowIndex,
        columnIndex,
        rotationMultiplier,
        sideConnectionStatuses,
        isFillingPeriodActive,
        isFilled,
        isLocked,
        filledDirections,
        count
    };
    static constexpr std::array<const char*, count> members{"id",
                                                            "type",
                                                            "rowIndex",
                                                            "columnIndex",
                                                            "rotationMultiplier",
                                                            "sideConnectionStatuses",
                                                            "isFillingPeriodActive",
                                                            "isFilled",
                                                            "isLocked",
                                                            "filledDirections"};
};

// A path entry: a tile's members first, then its own.
struct LevelSelectTileDataVO {
    static constexpr const char* alias = "LevelSelectTileDataVO";
    enum : std::size_t {
        index1 = TileDataVO::count,
        index2,
        direction1,
        direction2,
        worldId,
        levelId,
        totalStarInput,
        directionDic,
        count
    };
    static constexpr std::array<const char*, count> members{"id",
                                                            "type",
                                                            "rowIndex",
                                                            "columnIndex",
                                                            "rotationMultiplier",
                                                            "sideConnectionStatuses",
                                                            "isFillingPeriodActive",
                                                            "isFilled",
                                                            "isLocked",
                                                            "filledDirections",
                                                            "index1",
                                                            "index2",
                                                            "direction1",
                                                            "direction2",
                                                            "worldId",
                                                            "levelId",
                                                            "totalStarInput",
                                                            "directionDic"};
};

struct LevelDataVO {
    static constexpr const char* alias = "LevelDataVO";
    enum : std::size_t {
        levelIndex,
        worldId,
        rowCount,
        columnCount,
        totalTime,
        totalPoint,
        tileDatas,
        count
    };
    static constexpr std::array<const char*, count> members{
        "levelIndex", "worldId", "rowCount", "columnCount", "totalTime", "totalPoint", "tileDatas"};
};

// The world map's path: a level's members first, then its own.
struct LevelSelectDataVO {
    static constexpr const char* alias = "LevelSelectDataVO";
    enum : std::size_t { sortedPipes = LevelDataVO::count, pipeCount, tempPipes, count };
    static constexpr std::array<const char*, count> members{
        "levelIndex", "worldId",   "rowCount",    "columnCount", "totalTime",
        "totalPoint", "tileDatas", "sortedPipes", "pipeCount",   "tempPipes"};
};

struct WorldDataVO {
    static constexpr const char* alias = "WorldDataVO";
    enum : std::size_t { id, name, levels, count };
    static constexpr std::array<const char*, count> members{"id", "name", "levels"};
};

struct WorldModelDataVO {
    static constexpr const char* alias = "WorldModelDataVO";
    enum : std::size_t { version, tileId, levelSelect, allWorlds, count };
    static constexpr std::array<const char*, count> members{"version", "tileId", "levelSelect", "allWorlds"};
};

struct GameStateDataVO {
    static constexpr const char* alias = "GameStateDataVO";
    enum : std::size_t { worldModelData, powerUpModelData, userModelData, soundModelData, count };
    static constexpr std::array<const char*, count> members{"worldModelData", "powerUpModelData",
                                                            "userModelData", "soundModelData"};
};

struct PowerUpDataVO {
    static constexpr const char* alias = "PowerUpDataVO";
    enum : std::size_t { type, name, count_, iconTextureName, description, count };
    static constexpr std::array<const char*, count> members{"type", "name", "count", "iconTextureName",
                                                            "description"};
};

struct PowerUpModelDataVO {
    static constexpr const char* alias = "PowerUpModelDataVO";
    enum : std::size_t { powerUpVector, count };
    static constexpr std::array<const char*, count> members{"powerUpVector"};
};

struct UserModelData {
    static constexpr const char* alias = "UserModelData";
    enum : std::size_t {
        userName,
        isUserCancelSignIn,
        userSignInCancelSession,
        sessionCounter,
        lastFilledLevel,
        lastFilledWorld,
        lastUnlockedLevel,
        lastUnlockedWorld,
        isHard,
        coins,
        allowAds,
        isIntroWatched,
        levelData,
        count
    };
    static constexpr std::array<const char*, count> members{"userName",
                                                            "isUserCancelSignIn",
                                                            "userSignInCancelSession",
                                                            "sessionCounter",
                                                            "lastFilledLevel",
                                                            "lastFilledWorld",
                                                            "lastUnlockedLevel",
                                                            "lastUnlockedWorld",
                                                            "isHard",
                                                            "coins",
                                                            "allowAds",
                                                            "isIntroWatched",
                                                            "levelData"};
};

struct LevelStatDataVO {
    static constexpr const char* alias = "LevelStatDataVO";
    enum : std::size_t { isFinished, isRewardUsed, isPerfect, starCount, highScore, count };
    static constexpr std::array<const char*, count> members{"isFinished", "isRewardUsed", "isPerfect",
                                                            "starCount", "highScore"};
};

struct SoundModelDataVO {
    static constexpr const char* alias = "SoundModelDataVO";
    enum : std::size_t { sfxVolume, musicVolume, count };
    static constexpr std::array<const char*, count> members{"sfxVolume", "musicVolume"};
};

}  // namespace qm::saved
