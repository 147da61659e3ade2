#include "modules/level/core/PathNodeFourWay.h"

namespace qm {

const PathNode::ConnectionRules& PathNodeFourWay::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::LEFT].takes = true;
        r[Directions::LEFT].outputs.push(Directions::DOWN);
        r[Directions::LEFT].outputs.push(Directions::RIGHT);
        r[Directions::LEFT].outputs.push(Directions::UP);
        r[Directions::RIGHT].takes = true;
        r[Directions::RIGHT].outputs.push(Directions::DOWN);
        r[Directions::RIGHT].outputs.push(Directions::LEFT);
        r[Directions::RIGHT].outputs.push(Directions::UP);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::LEFT);
        r[Directions::DOWN].outputs.push(Directions::RIGHT);
        r[Directions::DOWN].outputs.push(Directions::UP);
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::LEFT);
        r[Directions::UP].outputs.push(Directions::RIGHT);
        r[Directions::UP].outputs.push(Directions::DOWN);
        return r;
    }();
    return kRules;
}

PathNodeFourWay::PathNodeFourWay() : PathNode(rules()) {}

}  // namespace qm
