#include "modules/level/controller/commands/LevelFinishedCMD.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"

namespace qm {

void LevelFinishedCMD::execute() {
    inject<GameEngineModel>().finishLevelOperations();
    // A quit keeps the score of the last clock tick; every other ending computes it once more.
    if (event().type() != GameEngineEvent::LEVEL_QUIT) inject<ScoreModel>().levelCompleted();
}

}  // namespace qm
