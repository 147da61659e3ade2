#pragma once

#include <memory>
#include <string>

#include "modules/level/model/LevelFileReader.h"
#include "modules/level/model/vo/WorldModelDataVO.h"
#include "platform/framework/Command.h"

namespace qm {

// Asks for the level file and hands its content to the world model, which takes it over on
// the first run only.
class ParseWorldDataCMD : public plat::Command {
  public:
    static constexpr std::uint32_t BOARD_ROWS = LevelFileReader::BOARD_ROWS;
    static constexpr std::uint32_t BOARD_COLUMNS = LevelFileReader::BOARD_COLUMNS;

    void execute() override;

    // The level file's record, or null with the reason (LevelFileReader).
    static std::shared_ptr<WorldModelDataVO> parse(const std::string& text, std::string& error);

    // The file for the log: its name and where it is read from.
    static std::string fileNamed(const std::string& url);
};

}  // namespace qm
