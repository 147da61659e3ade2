#include "modules/db/controller/commands/LoadGameCMD.h"

#include <limits>

#include "GameConfig.h"
#include "modules/db/model/DBConnectorModel.h"
#include "modules/db/model/SavedStateRanges.h"
#include "modules/level/model/WorldModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "modules/sound/model/SoundModel.h"
#include "modules/user/model/UserModel.h"

namespace qm {

void LoadGameCMD::execute() {
    std::shared_ptr<GameStateDataVO> state = inject<DBConnectorModel>().getGameState();
    // Values out of their range are brought into it (and logged) before any model adopts them.
    SavedStateRanges::bringIntoRange(*state);

    // The models adopt the stored records themselves: later saves write them back.
    inject<WorldModel>().init(state->worldModelData);
    inject<PowerUpModel>().init(state->powerUpModelData);
    UserModel& user = inject<UserModel>();
    user.init(state->userModelData);
    GameConfig::allowAds = user.userModelData()->allowAds;

    // The table is built and the sounds start loading; the stored volumes are applied before any
    // sound is asked for (each volume command saves).
    SoundModel& sound = inject<SoundModel>();
    sound.init(state->soundModelData);
    SoundEvent music(SoundEvent::MUSIC_VOLUME, "", sound.data()->musicVolume);
    dispatch(music);
    SoundEvent sfx(SoundEvent::SFX_VOLUME, "", sound.data()->sfxVolume);
    dispatch(sfx);

    // A counter already at the top of its range (only a damaged save holds one) stays there.
    if (user.sessionCounter() < std::numeric_limits<std::int32_t>::max())
        user.setSessionCounter(user.sessionCounter() + 1);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
