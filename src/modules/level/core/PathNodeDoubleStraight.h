#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Double straight (code 6): two channels, LEFT-RIGHT and UP-DOWN, each visited and emptied on its own.
class PathNodeDoubleStraight : public PathNodeOf<TileTypes::PIPE_DOUBLE_STRAIGHT> {};

}  // namespace qm
