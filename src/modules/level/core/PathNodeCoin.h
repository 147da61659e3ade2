#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Reward (coin) pipe (code 12): takes water through its local UP side and passes nothing on.
class PathNodeCoin : public PathNode {
  public:
    PathNodeCoin();

    static const ConnectionRules& rules();
};

}  // namespace qm
