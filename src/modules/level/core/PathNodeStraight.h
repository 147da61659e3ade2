#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Straight pipe (code 2).
class PathNodeStraight : public PathNodeOf<TileTypes::PIPE_STRAIGHT> {};

}  // namespace qm
