#pragma once

#include <memory>

#include "modules/db/model/vo/GameStateDataVO.h"
#include "screens/levelselect/model/LevelSelectDataVO.h"
#include "screens/levelselect/model/LevelSelectTileDataVO.h"

namespace qm::test {

inline std::shared_ptr<TileDataVO> tile(std::uint32_t id, std::uint32_t type, int row, int column) {
    auto t = std::make_shared<TileDataVO>();
    t->id = id;
    t->type = type;
    t->rowIndex = row;
    t->columnIndex = column;
    t->rotationMultiplier = id % 4;
    t->isLocked = id % 3 == 0;
    return t;
}

inline std::shared_ptr<LevelSelectTileDataVO> pathEntry(std::uint32_t id, std::uint32_t type, int index1,
                                                        int index2 = 0) {
    auto p = std::make_shared<LevelSelectTileDataVO>();
    p->id = id;
    p->type = type;
    p->rowIndex = index1 / 6;
    p->columnIndex = index1 % 6;
    p->index1 = index1;
    p->index2 = index2;
    p->direction1 = 2;
    p->direction2 = index2 ? 1 : 0;
    p->worldId = 1;
    p->levelId = index1;
    p->totalStarInput = type == 11 ? 12 : 0;
    p->directionDic[index1] = 2;
    if (index2) p->directionDic[index2] = 1;
    return p;
}

// Every record kind, with the sharing the game produces: a double pipe placed twice on the path,
// the map editor's positions and grid holding the same entries.
inline GameStateDataVO richState() {
    GameStateDataVO s;
    auto& w = *s.worldModelData;
    w.version = 1;
    w.tileId = 4321;
    for (std::uint32_t id = 0; id < 2; ++id) {
        auto world = std::make_shared<WorldDataVO>();
        world->id = id;
        world->name = id == 0 ? "Grassland" : "Ice caves \xE2\x9D\x84";
        for (std::uint32_t l = 0; l < 3; ++l) {
            auto level = std::make_shared<LevelDataVO>();
            level->levelIndex = l;
            level->worldId = id;
            level->totalTime = 90 + l;
            level->totalPoint = 5000 + l;
            if (l != 2) {  // the last level has no board
                level->rowCount = 2;
                level->columnCount = 3;
                for (int r = 0; r < 2; ++r) {
                    LevelDataVO::TileRow row;
                    for (int c = 0; c < 3; ++c)
                        row.push_back(tile(100 * id + 10 * l + 3 * r + c, (r + c) % 10, r, c));
                    level->tileDatas.push_back(row);
                }
                level->tileDatas[0][1]->filledDirections = {true, false, true, false};
                level->tileDatas[1][2]->sideConnectionStatuses = std::vector<bool>{true, false, false, true};
                level->tileDatas[1][0]->isFillingPeriodActive = true;
            }
            world->levels.push_back(level);
        }
        w.allWorlds.push_back(world);
    }
    auto path = std::make_shared<LevelSelectDataVO>();
    path->rowCount = 4;
    path->columnCount = 6;
    path->pipeCount = 5;
    auto single = pathEntry(7, 10, 0);
    auto dbl = pathEntry(8, 6, 1, 2);
    auto gate = pathEntry(9, 11, 3);
    auto big = pathEntry(0x30000000u, 2, 4);  // past the 29-bit integers: written as a double
    path->sortedPipes = {single, dbl, dbl, gate, big};
    path->tempPipes = {{0, single}, {1, dbl}, {2, dbl}, {3, gate}};
    path->tileDatas = {{single, dbl, tile(99, 8, 0, 2)}};
    w.levelSelect = path;

    auto& p = s.powerUpModelData->powerUpVector;
    for (int type : {0, 2, 3, 1}) {
        auto u = std::make_shared<PowerUpDataVO>();
        u->type = type;
        u->name = "P" + std::to_string(type);
        u->count = type * 2;
        u->iconTextureName = "icon" + std::to_string(type);
        u->description = "does " + std::to_string(type);
        p.push_back(u);
    }

    auto& u = *s.userModelData;
    u.userName = "Zo\xC3\xAB";
    u.isUserCancelSignIn = true;
    u.userSignInCancelSession = 4;
    u.sessionCounter = 6;
    u.lastFilledLevel = 2;
    u.lastFilledWorld = 1;
    u.lastUnlockedLevel = 0;
    u.lastUnlockedWorld = 1;
    u.isHard = false;
    u.coins = 2147483000;
    u.allowAds = true;
    u.isIntroWatched = true;
    for (int world : {0, 2}) {
        for (int level : {0, 1, 11}) {
            auto stat = std::make_shared<LevelStatDataVO>();
            stat->isFinished = level != 11;
            stat->isRewardUsed = level == 1;
            stat->isPerfect = world == 2;
            stat->starCount = level % 4;
            stat->highScore = 1000 * world + level;
            u.levelData[world][level] = stat;
        }
    }
    s.soundModelData->sfxVolume = 0;
    return s;
}

}  // namespace qm::test
