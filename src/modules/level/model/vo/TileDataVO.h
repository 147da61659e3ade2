#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "modules/level/model/Directions.h"

namespace qm {

// One board cell. Tile records hold their own copy of the piece's filled flags: a board
// snapshot copies the flags as they are at that moment, and the engine overwrites them from
// fill reports, so nothing changes them behind the engine's back.
struct TileDataVO {
    std::uint32_t id = 0;
    std::uint32_t type = 0;
    std::int32_t rowIndex = 0;
    std::int32_t columnIndex = 0;
    std::uint32_t rotationMultiplier = 0;
    std::optional<std::vector<bool>> sideConnectionStatuses;  // not used
    bool isFillingPeriodActive = false;
    bool isFilled = false;  // not used
    bool isLocked = false;
    FilledFlags filledDirections{false, false, false, false};

    virtual ~TileDataVO() = default;
    TileDataVO() = default;
    TileDataVO(const TileDataVO&) = default;
    TileDataVO& operator=(const TileDataVO&) = default;
};

}  // namespace qm
