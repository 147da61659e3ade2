#include "modules/user/controller/commands/UpdateCoinCMD.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"

namespace qm {

void UpdateCoinCMD::execute() {
    UserModel& user = inject<UserModel>();
    const std::uint32_t amount = event().amount();
    if (event().type() == CoinEvent::ADD) {
        user.addCoins(amount);
    } else if (event().type() == CoinEvent::REMOVE) {
        const std::int32_t held = user.getUserCoins();
        const bool covered = user.removeCoins(amount);
        event().setCovered(covered);
        if (!covered)
            plat::Log::line("CoinEvent_Remove: " + std::to_string(amount) + " coins asked, " +
                            std::to_string(held) + " held; the balance stops at 0");
    } else {
        return;
    }
    // The new balance is on file before anyone is told.
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
    CoinEvent update(CoinEvent::UPDATE_UI);
    dispatch(update);
}

}  // namespace qm
