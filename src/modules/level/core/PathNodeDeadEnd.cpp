#include "modules/level/core/PathNodeDeadEnd.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeDeadEnd::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::RIGHT].takes = true;
        return r;
    }();
    return kRules;
}

PathNodeDeadEnd::PathNodeDeadEnd() : PathNode(rules()) {}

}  // namespace qm
