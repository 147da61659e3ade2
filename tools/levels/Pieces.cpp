#include "Pieces.h"

#include <algorithm>

#include "modules/level/core/BoardSolver.h"
#include "modules/level/model/TileTypes.h"

namespace levels {

using qm::Directions;
using qm::TileTypes;

std::vector<int> outputsOf(unsigned type, unsigned rotation, int realEntry) {
    std::vector<int> out;
    const auto* rules = qm::BoardSolver::rulesFor(type);
    if (!rules || !Directions::isSide(realEntry)) return out;
    const auto& rule = (*rules)[static_cast<std::size_t>(Directions::realToLocal(realEntry, rotation))];
    for (int local : rule.outputs) out.push_back(Directions::localToReal(local, rotation));
    return out;
}

bool takesFrom(unsigned type, unsigned rotation, int realEntry) {
    const auto* rules = qm::BoardSolver::rulesFor(type);
    if (!rules || !Directions::isSide(realEntry)) return false;
    return (*rules)[static_cast<std::size_t>(Directions::realToLocal(realEntry, rotation))].takes;
}

std::vector<unsigned> rotationsFor(unsigned type, int entry, int exit) {
    std::vector<unsigned> found;
    for (unsigned r = 0; r < 4; ++r) {
        if (!takesFrom(type, r, entry)) continue;
        const auto out = outputsOf(type, r, entry);
        if (std::find(out.begin(), out.end(), exit) != out.end()) found.push_back(r);
    }
    return found;
}

bool sameFlow(unsigned type, unsigned a, unsigned b) {
    for (int e = 0; e < 4; ++e) {
        if (takesFrom(type, a, e) != takesFrom(type, b, e)) return false;
        auto x = outputsOf(type, a, e), y = outputsOf(type, b, e);
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        if (x != y) return false;
    }
    return true;
}

}  // namespace levels
