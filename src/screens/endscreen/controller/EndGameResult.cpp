#include "screens/endscreen/controller/EndGameResult.h"

#include <cstdint>

#include "modules/db/controller/SaveGroup.h"
#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/WorldEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/framework/Context.h"
#include "screens/endscreen/model/EndGameParamVO.h"

namespace qm {

void EndGameResult::write(plat::Context& context, const EndGameParamVO& p, int score, bool next) {
    // The coin command saves on its own: held here, the coins, the finished flag and the next
    // level go to the file together.
    SaveGroup group(context.injector());
    const int w = p.worldId, l = p.levelId;
    UserModel& user = context.injector().get<UserModel>();
    const bool succeeded = p.starCount > -1;
    if (succeeded && score > user.getHighScore(w, l)) user.setHighScore(w, l, score);
    user.setStarCount(w, l, succeeded ? p.starCount : 0);
    user.setLevelPerfect(w, l, p.isPerfect);
    if (succeeded) {
        if (next) user.setLevelFinished(w, l, true);
        CoinEvent pay(CoinEvent::ADD, p.coinWon > 0 ? static_cast<std::uint32_t>(p.coinWon) : 0u);
        context.dispatch(pay);
        if (next) {
            WorldEvent unlock(WorldEvent::UNLOCK_NEXT_LEVEL, w, l);
            context.dispatch(unlock);
        }
    }
    DbEvent save(DbEvent::SAVE_GAME);
    context.dispatch(save);
    group.end();
}

}  // namespace qm
