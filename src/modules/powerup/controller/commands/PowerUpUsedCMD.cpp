#include "modules/powerup/controller/commands/PowerUpUsedCMD.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/powerup/model/PowerUpTypes.h"
#include "modules/sound/controller/events/SoundEvent.h"
#include "screens/playscreen/controller/events/BusterEvent.h"

namespace qm {

void PowerUpUsedCMD::execute() {
    const int type = event().powerUpType();
    // Nothing of a kind the player does not hold: no effect, no fish, no save.
    auto held = inject<PowerUpModel>().getPowerUpWithType(type);
    if (!held || held->count <= 0) return;
    GameEngineModel& engine = inject<GameEngineModel>();
    switch (type) {
        case PowerUpTypes::FREEZE: {
            engine.freezePowerUpTrigger();
            SoundEvent sound(SoundEvent::PLAY, "sounds/Freeze.mp3");
            dispatch(sound);
            break;
        }
        case PowerUpTypes::ADDITIONAL_TIME: {
            engine.additionalTimePowerUpTrigger();
            SoundEvent sound(SoundEvent::PLAY, "sounds/Time.mp3");
            dispatch(sound);
            break;
        }
        case PowerUpTypes::UNDO:
            engine.undo3PowerUpTrigger();
            break;
        default:
            break;  // Cross: the play screen has placed the four-way piece itself
    }
    BusterEvent happy(BusterEvent::PLAY_ANIM, "happy");
    dispatch(happy);
    inject<PowerUpModel>().powerUsed(type);
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
}

}  // namespace qm
