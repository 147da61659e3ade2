#include "modules/pipe/view/PipeFactory.h"

#include "modules/level/model/TileTypes.h"
#include "modules/pipe/view/Pipe4WayVC.h"
#include "modules/pipe/view/PipeCoinedVC.h"
#include "modules/pipe/view/PipeDeadEndVC.h"
#include "modules/pipe/view/PipeDoubleLVC.h"
#include "modules/pipe/view/PipeDoubleStraightVC.h"
#include "modules/pipe/view/PipeFinishVC.h"
#include "modules/pipe/view/PipeLVC.h"
#include "modules/pipe/view/PipeLevelVC.h"
#include "modules/pipe/view/PipeStartVC.h"
#include "modules/pipe/view/PipeStraightVC.h"
#include "modules/pipe/view/PipeTCrossVC.h"
#include "modules/pipe/view/PipeWorldUnlockVC.h"

namespace qm {

PipeBaseVCPtr PipeFactory::create(unsigned code) {
    switch (code) {
        case TileTypes::PIPE_T_CROSS:
            return std::make_shared<PipeTCrossVC>();
        case TileTypes::PIPE_L:
            return std::make_shared<PipeLVC>();
        case TileTypes::PIPE_STRAIGHT:
            return std::make_shared<PipeStraightVC>();
        case TileTypes::PIPE_DEAD_END:
            return std::make_shared<PipeDeadEndVC>();
        case TileTypes::PIPE_START:
            return std::make_shared<PipeStartVC>();
        case TileTypes::PIPE_FINISH:
            return std::make_shared<PipeFinishVC>();
        case TileTypes::PIPE_DOUBLE_STRAIGHT:
            return std::make_shared<PipeDoubleStraightVC>();
        case TileTypes::PIPE_DOUBLE_L:
            return std::make_shared<PipeDoubleLVC>();
        case TileTypes::PIPE_FOUR_WAY:
            return std::make_shared<Pipe4WayVC>();
        case TileTypes::PIPE_LEVEL:
            return std::make_shared<PipeLevelVC>();
        case TileTypes::PIPE_WORLD_UNLOCK:
            return std::make_shared<PipeWorldUnlockVC>();
        case TileTypes::PIPE_COINED:
            return std::make_shared<PipeCoinedVC>();
        default:
            return nullptr;
    }
}

}  // namespace qm
