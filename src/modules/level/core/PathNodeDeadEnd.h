#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Dead end (code 3): takes water through one side and passes nothing on.
class PathNodeDeadEnd : public PathNode {
  public:
    PathNodeDeadEnd();

    static const ConnectionRules& rules();
};

}  // namespace qm
