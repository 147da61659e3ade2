#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Reward (coin) pipe (code 12): takes water through its local UP side and passes nothing on.
class PathNodeCoin : public PathNodeOf<TileTypes::PIPE_COINED> {};

}  // namespace qm
