#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// T-cross (code 0).
class PathNodeTCross : public PathNode {
  public:
    PathNodeTCross();

    static const ConnectionRules& rules();
};

}  // namespace qm
