#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Four-way pipe (code 9): water from any side leaves through the three others.
class PathNodeFourWay : public PathNodeOf<TileTypes::PIPE_FOUR_WAY> {};

}  // namespace qm
