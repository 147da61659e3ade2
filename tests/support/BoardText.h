#pragma once

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "modules/level/model/TileTypes.h"
#include "modules/level/model/vo/LevelDataVO.h"

namespace qm::test {

// Builds a level record from a small text board: one string per row, cells separated by
// spaces, each cell a kind letter and a rotation digit ("S0", "L3"), "." for an empty cell.
// Kinds: T t-cross, L bend, I straight, D dead end, S start, F finish, H double straight,
// J double L, X four-way, C coin pipe, V level pipe (map only). A trailing "!" locks the piece.
inline unsigned kindCode(char c) {
    switch (c) {
        case 'T':
            return TileTypes::PIPE_T_CROSS;
        case 'L':
            return TileTypes::PIPE_L;
        case 'I':
            return TileTypes::PIPE_STRAIGHT;
        case 'D':
            return TileTypes::PIPE_DEAD_END;
        case 'S':
            return TileTypes::PIPE_START;
        case 'F':
            return TileTypes::PIPE_FINISH;
        case 'H':
            return TileTypes::PIPE_DOUBLE_STRAIGHT;
        case 'J':
            return TileTypes::PIPE_DOUBLE_L;
        case 'X':
            return TileTypes::PIPE_FOUR_WAY;
        case 'C':
            return TileTypes::PIPE_COINED;
        case 'V':
            return TileTypes::PIPE_LEVEL;
        case '.':
            return TileTypes::BLANK;
        default:
            throw std::invalid_argument(std::string("unknown kind ") + c);
    }
}

inline std::shared_ptr<LevelDataVO> boardFromText(const std::vector<std::string>& rows,
                                                  unsigned totalTime = 90, unsigned totalPoint = 5000) {
    auto level = std::make_shared<LevelDataVO>();
    level->rowCount = static_cast<std::uint32_t>(rows.size());
    level->totalTime = totalTime;
    level->totalPoint = totalPoint;
    std::uint32_t id = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::istringstream in(rows[r]);
        std::string cell;
        LevelDataVO::TileRow row;
        while (in >> cell) {
            auto tile = std::make_shared<TileDataVO>();
            tile->id = id++;
            tile->type = kindCode(cell[0]);
            tile->rowIndex = static_cast<std::int32_t>(r);
            tile->columnIndex = static_cast<std::int32_t>(row.size());
            if (cell.size() > 1 && cell[1] >= '0' && cell[1] <= '3') tile->rotationMultiplier = cell[1] - '0';
            tile->isLocked = cell.back() == '!';
            row.push_back(tile);
        }
        level->columnCount = static_cast<std::uint32_t>(row.size());
        level->tileDatas.push_back(std::move(row));
    }
    return level;
}

}  // namespace qm::test
