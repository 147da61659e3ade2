#pragma once

#include "modules/level/core/PathNode.h"

namespace qm {

// Double straight (code 6): two channels, LEFT-RIGHT and UP-DOWN, each visited and emptied on its own.
class PathNodeDoubleStraight : public PathNode {
  public:
    PathNodeDoubleStraight();

    void markVisitedPathDirections(int realEntrySide) override;
    void emptyConnectionsByDirection(int realEntrySide) override;
    void fillConnectionPointsByIncomingDirection(int realEntrySide) override;

    static const ConnectionRules& rules();
};

}  // namespace qm
