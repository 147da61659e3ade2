#include "modules/level/core/PathNodeDoubleStraight.h"

namespace qm {

namespace {
constexpr std::array<std::array<int, 2>, 2> kChannels{
    {{Directions::LEFT, Directions::RIGHT}, {Directions::UP, Directions::DOWN}}};
}

const PathNode::ConnectionRules& PathNodeDoubleStraight::rules() {
    static const ConnectionRules kRules = [] {
        ConnectionRules r{};
        r[Directions::LEFT].takes = true;
        r[Directions::LEFT].outputs.push(Directions::RIGHT);
        r[Directions::RIGHT].takes = true;
        r[Directions::RIGHT].outputs.push(Directions::LEFT);
        r[Directions::UP].takes = true;
        r[Directions::UP].outputs.push(Directions::DOWN);
        r[Directions::DOWN].takes = true;
        r[Directions::DOWN].outputs.push(Directions::UP);
        return r;
    }();
    return kRules;
}

PathNodeDoubleStraight::PathNodeDoubleStraight() : PathNode(rules()) {}

void PathNodeDoubleStraight::markVisitedPathDirections(int realEntrySide) {
    setChannelFlags(visitedPathDirections, realEntrySide, true, kChannels);
}

void PathNodeDoubleStraight::emptyConnectionsByDirection(int realEntrySide) {
    if (tileData) setChannelFlags(tileData->filledDirections, realEntrySide, false, kChannels);
}

void PathNodeDoubleStraight::fillConnectionPointsByIncomingDirection(int realEntrySide) {
    if (tileData) setChannelFlags(tileData->filledDirections, realEntrySide, true, kChannels);
}

}  // namespace qm
