#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Straight pipe (code 2).
class PathNodeStraight : public PathNode {
  public:
    PathNodeStraight();

    static const ConnectionRules& rules();
};

}  // namespace qm
