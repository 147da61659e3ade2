#include "modules/level/controller/commands/InitializeLevelCMD.h"

#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"

namespace qm {

void InitializeLevelCMD::execute() {
    auto level = event().levelData();
    inject<GameEngineModel>().levelInitialize(level);
    if (level) inject<ScoreModel>().initLevelDatas(*level);
}

}  // namespace qm
