#include "modules/level/controller/commands/UnlockWorldCMD.h"

#include <string>

#include "corvex/analytics/AnalyticLogDataVO.h"
#include "corvex/core/APIManager.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void UnlockWorldCMD::execute() {
    const UnlockWorldEvent& e = event();
    UserModel& user = inject<UserModel>();
    // The pointer only ever moves forward: opening a world the player has already passed, or
    // the one being played, must not take progress back to its first level.
    if (static_cast<long long>(e.worldId()) > user.getLastUnlockedWorld())
        user.setLastUnlocked(static_cast<std::int32_t>(e.worldId()), 0);
    UnlockWorldEvent unlocked(UnlockWorldEvent::UNLOCKED, e.worldId(), e.starAmount(), e.coinAmount());
    dispatch(unlocked);
    AnalyticLogDataVO log;
    log.category = "Unlock_World";
    log.action = "World_ID : " + std::to_string(e.worldId() + 1);
    log.param["action"] = log.action;
    log.value = 1;
    APIManager::instance().analyticsManager().logEvent(log);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
