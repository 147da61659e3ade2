#include "modules/level/core/PathNodeL.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeL::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::LEFT].takes = true;
        r[Directions::LEFT].outputs.push(Directions::DOWN);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::LEFT);
        return r;
    }();
    return kRules;
}

PathNodeL::PathNodeL() : PathNode(rules()) {}

}  // namespace qm
