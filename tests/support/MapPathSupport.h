#pragma once

// World map paths for tests: entries as the level file's reader makes them.

#include <memory>

#include "screens/levelselect/model/LevelSelectDataVO.h"

namespace qmtest {

struct PathEntry {
    unsigned type;
    int row, column;
    int index1, direction1;
    unsigned rotation = 0;
    int world = 0, level = 0, totalStar = 0;
    int index2 = 0, direction2 = 0;
};

// One entry as read from the file: position 1 first, then position 2, so a single piece (index2
// 0) at position 0 keeps direction2.
inline std::shared_ptr<qm::LevelSelectTileDataVO> makeEntry(const PathEntry& p, unsigned id) {
    auto e = std::make_shared<qm::LevelSelectTileDataVO>();
    e->type = p.type;
    e->id = id;
    e->rowIndex = p.row;
    e->columnIndex = p.column;
    e->rotationMultiplier = p.rotation;
    e->index1 = p.index1;
    e->direction1 = p.direction1;
    e->index2 = p.index2;
    e->direction2 = p.direction2;
    e->worldId = p.world;
    e->levelId = p.level;
    e->totalStarInput = p.totalStar;
    e->directionDic[e->index1] = e->direction1;
    e->directionDic[e->index2] = e->direction2;
    return e;
}

// A path record in path order; a double piece's entry stands at both of its positions.
inline std::shared_ptr<qm::LevelSelectDataVO> makePath(const std::vector<PathEntry>& entries) {
    auto path = std::make_shared<qm::LevelSelectDataVO>();
    path->rowCount = 49;
    path->columnCount = 6;
    std::vector<std::shared_ptr<qm::LevelSelectTileDataVO>> made;
    for (std::size_t i = 0; i < entries.size(); ++i) made.push_back(makeEntry(entries[i], unsigned(i + 1)));
    std::map<int, std::shared_ptr<qm::LevelSelectTileDataVO>> byPosition;
    for (auto& e : made) {
        byPosition[e->index1] = e;
        if (e->type == 6 || e->type == 7) byPosition[e->index2] = e;
    }
    for (auto& [position, e] : byPosition) path->sortedPipes.push_back(e);
    path->pipeCount = static_cast<std::int32_t>(path->sortedPipes.size());
    return path;
}

}  // namespace qmtest
