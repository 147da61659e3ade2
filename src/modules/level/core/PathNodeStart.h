#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Start pipe (code 4): entered through its local UP side, passes the water on through DOWN.
class PathNodeStart : public PathNode {
  public:
    PathNodeStart();

    static const ConnectionRules& rules();
};

}  // namespace qm
