#include "modules/db/controller/commands/SaveGameCMD.h"

#include "GameConfig.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/db/model/SaveNoticeModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/sound/model/SoundModel.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/Log.h"

namespace qm {

void SaveGameCMD::execute() {
    DBConnectorModel& db = inject<DBConnectorModel>();
    // Before the load the models hold defaults: saving them would write over the player's game.
    if (!db.gameStateRead()) {
        plat::Log::line("DbEvent_SaveGame before the game was loaded: not saved");
        return;
    }
    UserModel& user = inject<UserModel>();
    user.userModelData()->allowAds = GameConfig::allowAds;

    GameStateDataVO state;
    state.worldModelData = inject<WorldModel>().worldModelData();
    state.powerUpModelData = inject<PowerUpModel>().powerUpModelData();
    state.userModelData = user.userModelData();
    state.soundModelData = inject<SoundModel>().data();
    // A failed save has been logged with its reason; the live state stays for the next one, and
    // the player is told.
    if (!db.updateGameState(state)) inject<SaveNoticeModel>().saveFailed(db.lastFailure());
}

}  // namespace qm
