#include "modules/level/core/PathNodeTCross.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeTCross::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::LEFT].takes = true;
        r[Directions::LEFT].outputs.push(Directions::DOWN);
        r[Directions::LEFT].outputs.push(Directions::RIGHT);
        r[Directions::RIGHT].takes = true;
        r[Directions::RIGHT].outputs.push(Directions::DOWN);
        r[Directions::RIGHT].outputs.push(Directions::LEFT);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::LEFT);
        r[Directions::DOWN].outputs.push(Directions::RIGHT);
        return r;
    }();
    return kRules;
}

PathNodeTCross::PathNodeTCross() : PathNode(rules()) {}

}  // namespace qm
