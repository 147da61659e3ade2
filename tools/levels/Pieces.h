#pragma once

#include <vector>

#include "modules/level/core/PathNode.h"

namespace levels {

// Real sides the water leaves by when it enters a piece at a rotation through a real side
// (empty when the piece takes no water there).
std::vector<int> outputsOf(unsigned type, unsigned rotation, int realEntry);
bool takesFrom(unsigned type, unsigned rotation, int realEntry);
// Rotations at which a piece takes water through `entry` and sends it out through `exit`.
std::vector<unsigned> rotationsFor(unsigned type, int entry, int exit);
// Whether two rotations of a piece let the water through in the same way.
bool sameFlow(unsigned type, unsigned a, unsigned b);

}  // namespace levels
