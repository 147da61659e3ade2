#include "modules/db/controller/commands/SaveGameCMD.h"

#include "GameConfig.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/sound/model/SoundModel.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void SaveGameCMD::execute() {
    UserModel& user = inject<UserModel>();
    user.userModelData()->allowAds = GameConfig::allowAds;

    GameStateDataVO state;
    state.worldModelData = inject<WorldModel>().worldModelData();
    state.powerUpModelData = inject<PowerUpModel>().powerUpModelData();
    state.userModelData = user.userModelData();
    state.soundModelData = inject<SoundModel>().data();
    // A failed save has been logged with its reason; the live state stays for the next one.
    inject<DBConnectorModel>().updateGameState(state);
}

}  // namespace qm
