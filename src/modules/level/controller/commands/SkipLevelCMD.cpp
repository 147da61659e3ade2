#include "modules/level/controller/commands/SkipLevelCMD.h"

#include "modules/level/controller/events/GameEngineEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/level/model/ScoreModel.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"

namespace qm {

void SkipLevelCMD::execute() {
    if (!inject<GameEngineModel>().isLevelUndecided()) {
        plat::Log::line("SkipLevel: no undecided level runs; nothing skipped");
        return;
    }
    const int held = inject<UserModel>().getUserCoins();
    if (held < PRICE) {
        // An unpaid skip would still open the next level.
        plat::Log::line("SkipLevel: " + std::to_string(held) + " coins held, " + std::to_string(PRICE) +
                        " needed; nothing skipped");
        return;
    }
    CoinEvent remove(CoinEvent::REMOVE, PRICE);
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
