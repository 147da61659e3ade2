#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Double L (code 7): two channels, LEFT-UP and RIGHT-DOWN, each visited and emptied on its own.
class PathNodeDoubleL : public PathNodeOf<TileTypes::PIPE_DOUBLE_L> {};

}  // namespace qm
