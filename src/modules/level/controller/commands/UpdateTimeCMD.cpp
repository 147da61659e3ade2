#include "modules/level/controller/commands/UpdateTimeCMD.h"

#include "modules/level/model/ScoreModel.h"

namespace qm {

void UpdateTimeCMD::execute() {
    if (const auto& time = event().gameEngineTimeData()) inject<ScoreModel>().updateScore(time->timerCount);
}

}  // namespace qm
