#include "modules/level/controller/commands/HurryUpStartCMD.h"

#include <unordered_set>
#include <vector>

#include "modules/level/core/PathNode.h"
#include "modules/level/model/TileTypes.h"
#include "modules/pipe/controller/events/PipeEvent.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "screens/playscreen/controller/events/BusterEvent.h"

namespace qm {

void HurryUpStartCMD::execute() {
    std::vector<PathNode*> nodes;
    if (const auto& data = event().data()) nodes = data->nodes;
    std::unordered_set<const PathNode*> marked;
    for (PathNode* node : nodes) {
        if (!node || !marked.insert(node).second) continue;
        PipeEvent hurry(PipeEvent::START_HURRY, node->row(), node->column(), -1);
        dispatch(hurry);
        for (PathNode* next : node->allNeighbors) {
            if (!next || next->type() == TileTypes::PIPE_DEAD_END || next->type() == TileTypes::PIPE_FINISH)
                continue;
            if (next->isAnyConnectionFilled() || marked.count(next)) continue;
            marked.insert(next);
            PipeEvent wiggle(PipeEvent::START_WIGGLE, next->row(), next->column(), -1);
            dispatch(wiggle);
        }
    }
    if (nodes.empty()) {
        PowerUpEvent warn(PowerUpEvent::WARN, -1);
        dispatch(warn);
    } else {
        BusterEvent sad(BusterEvent::PLAY_ANIM, "sad");
        dispatch(sad);
    }
}

}  // namespace qm
