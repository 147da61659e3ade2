#include "modules/level/core/PathNodeFinish.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeFinish::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::DOWN);
        return r;
    }();
    return kRules;
}

PathNodeFinish::PathNodeFinish() : PathNode(rules()) {}

}  // namespace qm
