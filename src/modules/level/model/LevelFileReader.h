#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "modules/level/model/vo/WorldModelDataVO.h"

namespace qm {

// Reads the level file's text ("worldDatas.json") into its record. Pure: the game's command and
// the level tool both read through here.
class LevelFileReader {
  public:
    // The level file's record, or null (with the reason in `error`) when the text is not a
    // well-formed level file. The file is untrusted: counts, codes, rotations, sides and sizes
    // are checked, and nothing of a file that fails a check is used.
    static std::shared_ptr<WorldModelDataVO> parse(const std::string& text, std::string& error);

    // Every level's board; a level of another size is rejected.
    static constexpr std::uint32_t BOARD_ROWS = 8;
    static constexpr std::uint32_t BOARD_COLUMNS = 6;

    LevelFileReader() = delete;
};

}  // namespace qm
