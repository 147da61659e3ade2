#include "modules/level/core/PathNode.h"

namespace qm {

namespace {
const SideList kNoSides{};
}

const SideList& PathNode::inputDirByStepValue(int step) const {
    for (std::size_t i = 0; i < _inputByStepCount; ++i)
        if (_inputByStep[i].step == step) return _inputByStep[i].sides;
    return kNoSides;
}

void PathNode::addInputDirAtStep(int step, int realSide) {
    for (std::size_t i = 0; i < _inputByStepCount; ++i) {
        if (_inputByStep[i].step == step) {
            _inputByStep[i].sides.push(realSide);
            return;
        }
    }
    // A side is discovered at most once per search, so four slots always suffice.
    if (_inputByStepCount == _inputByStep.size()) return;
    StepSides& entry = _inputByStep[_inputByStepCount++];
    entry.step = step;
    entry.sides = SideList{};
    entry.sides.push(realSide);
}

void PathNode::addToParticipatedSteps(int step) {
    for (std::size_t i = 0; i < _participatedCount; ++i)
        if (_participated[i] == step) return;
    if (_participatedCount < _participated.size()) _participated[_participatedCount++] = step;
}

bool PathNode::hasConnectionFrom(int realSide) const {
    if (!Directions::isSide(realSide)) return false;
    return _rule->entries[static_cast<std::size_t>(getLocalDirection(realSide))].takes;
}

SideList PathNode::possibleOutputDirections(int realEntrySide) const {
    SideList out;
    if (!Directions::isSide(realEntrySide)) return out;
    const Rule& entry = _rule->entries[static_cast<std::size_t>(getLocalDirection(realEntrySide))];
    for (int local : entry.outputs) out.push(getRealDirection(local));
    return out;
}

void PathNode::markVisitedPathDirections(int realEntrySide) {
    setFlags(visitedPathDirections, realEntrySide, true);
}

void PathNode::emptyConnectionsByDirection(int realEntrySide) {
    if (tileData) setFlags(tileData->filledDirections, realEntrySide, false);
}

void PathNode::fillConnectionPointsByIncomingDirection(int realEntrySide) {
    if (tileData) setFlags(tileData->filledDirections, realEntrySide, true);
}

bool PathNode::areAllConnectionsFilled() const {
    if (!tileData) return false;
    const FilledFlags& f = tileData->filledDirections;
    return f[0] && f[1] && f[2] && f[3];
}

bool PathNode::isAnyConnectionFilled() const {
    if (!tileData) return false;
    const FilledFlags& f = tileData->filledDirections;
    return f[0] || f[1] || f[2] || f[3];
}

bool PathNode::isConnectedSideFilled(int realSide) const {
    if (!tileData || !Directions::isSide(realSide)) return false;
    return tileData->filledDirections[static_cast<std::size_t>(realSide)];
}

bool PathNode::areAllPathsVisited() const {
    const FilledFlags& v = visitedPathDirections;
    return v[0] && v[1] && v[2] && v[3];
}

void PathNode::setFlags(FilledFlags& flags, int realEntrySide, bool value) const {
    if (!_rule->twoChannels) {
        flags.fill(value);
        return;
    }
    if (!Directions::isSide(realEntrySide)) return;
    const int local = getLocalDirection(realEntrySide);
    for (const auto& channel : _rule->channels) {
        if (channel[0] != local && channel[1] != local) continue;
        flags[static_cast<std::size_t>(getRealDirection(channel[0]))] = value;
        flags[static_cast<std::size_t>(getRealDirection(channel[1]))] = value;
        return;
    }
}

}  // namespace qm
