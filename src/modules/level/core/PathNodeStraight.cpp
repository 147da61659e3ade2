#include "modules/level/core/PathNodeStraight.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeStraight::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::DOWN);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::UP);
        return r;
    }();
    return kRules;
}

PathNodeStraight::PathNodeStraight() : PathNode(rules()) {}

}  // namespace qm
