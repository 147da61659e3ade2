#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Finish pipe (code 5): reached only through its local UP side; the water goes on out of DOWN.
class PathNodeFinish : public PathNodeOf<TileTypes::PIPE_FINISH> {};

}  // namespace qm
