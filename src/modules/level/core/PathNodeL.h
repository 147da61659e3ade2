#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// L bend (code 1).
class PathNodeL : public PathNode {
  public:
    PathNodeL();

    static const ConnectionRules& rules();
};

}  // namespace qm
