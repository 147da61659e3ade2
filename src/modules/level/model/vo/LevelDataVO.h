#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "modules/level/model/vo/TileDataVO.h"

namespace qm {

// A level board (also the type of a board snapshot): tileDatas[row][column], row 0 at the top.
// An empty tileDatas stands for a level without a board.
struct LevelDataVO {
    using TileRow = std::vector<std::shared_ptr<TileDataVO>>;
    using TileGrid = std::vector<TileRow>;

    std::uint32_t levelIndex = 0;
    std::uint32_t worldId = 0;
    std::uint32_t rowCount = 0;
    std::uint32_t columnCount = 0;
    std::uint32_t totalTime = 0;
    std::uint32_t totalPoint = 0;
    TileGrid tileDatas;

    virtual ~LevelDataVO() = default;
    LevelDataVO() = default;
    LevelDataVO(const LevelDataVO&) = default;
    LevelDataVO& operator=(const LevelDataVO&) = default;

    // The tile at a cell, or null outside the board or where the record has none.
    TileDataVO* tileAt(long long row, long long column) const {
        if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= tileDatas.size()) return nullptr;
        const TileRow& r = tileDatas[static_cast<std::size_t>(row)];
        if (static_cast<std::size_t>(column) >= r.size()) return nullptr;
        return r[static_cast<std::size_t>(column)].get();
    }
};

}  // namespace qm
