#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Start pipe (code 4): entered through its local UP side, passes the water on through DOWN.
class PathNodeStart : public PathNodeOf<TileTypes::PIPE_START> {};

}  // namespace qm
