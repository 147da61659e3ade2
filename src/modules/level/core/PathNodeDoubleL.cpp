#include "modules/level/core/PathNodeDoubleL.h"

namespace qm {

namespace {
constexpr std::array<std::array<int, 2>, 2> kChannels{
    {{Directions::LEFT, Directions::UP}, {Directions::RIGHT, Directions::DOWN}}};
}

const PathNode::ConnectionRules& PathNodeDoubleL::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::LEFT].takes = true;
        r[Directions::LEFT].outputs.push(Directions::UP);
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::LEFT);
        r[Directions::RIGHT].takes = true;
        r[Directions::RIGHT].outputs.push(Directions::DOWN);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::RIGHT);
        return r;
    }();
    return kRules;
}

PathNodeDoubleL::PathNodeDoubleL() : PathNode(rules()) {}

void PathNodeDoubleL::markVisitedPathDirections(int realEntrySide) {
    setChannelFlags(visitedPathDirections, realEntrySide, true, kChannels);
}

void PathNodeDoubleL::emptyConnectionsByDirection(int realEntrySide) {
    if (tileData) setChannelFlags(tileData->filledDirections, realEntrySide, false, kChannels);
}

void PathNodeDoubleL::fillConnectionPointsByIncomingDirection(int realEntrySide) {
    if (tileData) setChannelFlags(tileData->filledDirections, realEntrySide, true, kChannels);
}

}  // namespace qm
