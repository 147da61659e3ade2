#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// T-cross (code 0).
class PathNodeTCross : public PathNodeOf<TileTypes::PIPE_T_CROSS> {};

}  // namespace qm
