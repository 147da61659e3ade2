#include "modules/level/controller/commands/UpdateLevelDataCMD.h"

#include "modules/level/model/GameEngineModel.h"

namespace qm {

void UpdateLevelDataCMD::execute() {
    inject<GameEngineModel>().updateNodes(event().levelData());
}

}  // namespace qm
