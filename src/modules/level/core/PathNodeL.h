#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// L bend (code 1).
class PathNodeL : public PathNodeOf<TileTypes::PIPE_L> {};

}  // namespace qm
