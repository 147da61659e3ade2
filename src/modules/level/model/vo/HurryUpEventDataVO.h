#pragma once

#include <vector>

namespace qm {

class PathNode;

// The water front of the hurry-up warning. The nodes belong to the engine's flow graph and are
// valid while the event is being handled (the next board snapshot replaces them).
struct HurryUpEventDataVO {
    std::vector<PathNode*> nodes;
};

}  // namespace qm
