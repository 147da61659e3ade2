#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MapLayout.h"
#include "modules/level/model/vo/WorldModelDataVO.h"

namespace levels {

// The members of each object of "worldDatas.json", in the order the file writes them.
const std::vector<std::string>& topMembers();
const std::vector<std::string>& worldMembers();
const std::vector<std::string>& levelMembers();
const std::vector<std::string>& tileMembers();
const std::vector<std::string>& pathMembers();

// The level file's text: worlds and levels from the records, the path from the map entries.
// Small objects (tiles, path entries) stand on one line each, so the file stays editable by hand.
std::string writeLevelFile(double version, const std::vector<std::shared_ptr<qm::WorldDataVO>>& worlds,
                           const std::vector<MapEntry>& path);

// The path entries of a record read by the game's reader, as map entries.
std::vector<MapEntry> mapEntriesOf(const qm::LevelSelectDataVO& path);

}  // namespace levels
