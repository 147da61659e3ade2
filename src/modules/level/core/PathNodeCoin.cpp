#include "modules/level/core/PathNodeCoin.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeCoin::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::UP].takes = true;
        return r;
    }();
    return kRules;
}

PathNodeCoin::PathNodeCoin() : PathNode(rules()) {}

}  // namespace qm
