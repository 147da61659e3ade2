#include "modules/db/controller/commands/LoadGameCMD.h"

#include "GameConfig.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void LoadGameCMD::execute() {
    DBConnectorModel& db = inject<DBConnectorModel>();
    std::shared_ptr<GameStateDataVO> state = db.getGameState();

    // The models adopt the stored records themselves: later saves write them back.
    inject<WorldModel>().init(state->worldModelData);
    inject<PowerUpModel>().init(state->powerUpModelData);
    UserModel& user = inject<UserModel>();
    user.init(state->userModelData);
    GameConfig::allowAds = user.userModelData()->allowAds;

    db.setSoundModelData(state->soundModelData);
    SoundEvent music(SoundEvent::MUSIC_VOLUME, "",
                     GameStateSerializer::soundVolume(state->soundModelData, true));
    dispatch(music);
    SoundEvent sfx(SoundEvent::SFX_VOLUME, "",
                   GameStateSerializer::soundVolume(state->soundModelData, false));
    dispatch(sfx);

    user.setSessionCounter(user.sessionCounter() + 1);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
