#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Dead end (code 3): takes water through one side and passes nothing on.
class PathNodeDeadEnd : public PathNodeOf<TileTypes::PIPE_DEAD_END> {};

}  // namespace qm
