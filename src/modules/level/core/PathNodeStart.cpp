#include "modules/level/core/PathNodeStart.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeStart::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::DOWN);
        return r;
    }();
    return kRules;
}

PathNodeStart::PathNodeStart() : PathNode(rules()) {}

}  // namespace qm
