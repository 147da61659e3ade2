#include "modules/powerup/controller/BootstrapPowerUp.h"

#include "modules/powerup/controller/commands/BuyPowerupCMD.h"
#include "modules/powerup/controller/commands/PowerUpUsedCMD.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "platform/framework/CommandMap.h"

namespace qm {

void BootstrapPowerUp::execute() {
    plat::CommandMap& map = context().commandMap();
    map.mapEvent<PowerUpUsedCMD>(PowerUpEvent::POWERUP_USED);
    map.mapEvent<BuyPowerupCMD>(PowerUpEvent::BUY);
}

}  // namespace qm
