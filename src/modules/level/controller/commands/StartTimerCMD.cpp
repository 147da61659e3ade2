#include "modules/level/controller/commands/StartTimerCMD.h"

#include "modules/level/model/GameEngineModel.h"

namespace qm {

void StartTimerCMD::execute() {
    inject<GameEngineModel>().startTimers();
}

}  // namespace qm
