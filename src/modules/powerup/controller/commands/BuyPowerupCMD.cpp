#include "modules/powerup/controller/commands/BuyPowerupCMD.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/powerup/model/PowerUpModel.h"

namespace qm {

void BuyPowerupCMD::execute() {
    inject<PowerUpModel>().addPowerUpByType(event().powerUpType(), event().amount());
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
    PowerUpEvent updated(PowerUpEvent::UPDATED, -1);
    dispatch(updated);
}

}  // namespace qm
