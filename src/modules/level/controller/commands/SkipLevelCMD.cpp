#include "modules/level/controller/commands/SkipLevelCMD.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/user/controller/events/CoinEvent.h"

namespace qm {

void SkipLevelCMD::execute() {
    CoinEvent remove(CoinEvent::REMOVE, 20);
    dispatch(remove);
    ScoreModel& score = inject<ScoreModel>();
    score.setRemainingTime(0);
    score.levelSkipped();
    auto finish = std::make_shared<LevelFinishDataVO>();
    finish->finishType = LevelFinishTypes::SUCCESSFUL;
    GameEngineEvent complete(GameEngineEvent::LEVEL_COMPLETED, nullptr, finish);
    dispatch(complete);
}

}  // namespace qm
