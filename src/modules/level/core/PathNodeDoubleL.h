#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Double L (code 7): two channels, LEFT-UP and RIGHT-DOWN, each visited and emptied on its own.
class PathNodeDoubleL : public PathNode {
  public:
    PathNodeDoubleL();

    void markVisitedPathDirections(int realEntrySide) override;
    void emptyConnectionsByDirection(int realEntrySide) override;
    void fillConnectionPointsByIncomingDirection(int realEntrySide) override;

    static const ConnectionRules& rules();
};

}  // namespace qm
