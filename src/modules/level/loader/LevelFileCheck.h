#pragma once

#include <string>

#include "modules/level/model/vo/WorldModelDataVO.h"

namespace qm {

// What a level file that reads must also hold before the game takes it over: once taken over
// (and saved with a version other than 0) it is never read again, so a file that would leave
// the player without levels, or with progress filed under the wrong numbers, is refused.
class LevelFileCheck {
  public:
    LevelFileCheck() = delete;

    // Why the content cannot be taken over; empty when it can.
    static std::string refusal(const WorldModelDataVO& data);

    // Worlds: at least one; ids 0 to count - 1, each once. Levels: at least one per world; ids
    // 0 to the world's level count - 1, each once per world; worldId one of the worlds.
    static std::string worldsRefusal(const WorldModelDataVO& data);

    // The map's path: every entry in a cell of the 6 x 49 map and of a kind the map can show
    // (codes 0 to 7 and 9 to 11); a level node names a level of the worlds, a gate one of the
    // worlds.
    static std::string pathRefusal(const WorldModelDataVO& data);
};

}  // namespace qm
