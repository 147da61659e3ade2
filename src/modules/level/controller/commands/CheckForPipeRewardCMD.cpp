#include "modules/level/controller/commands/CheckForPipeRewardCMD.h"

#include "modules/db/controller/events/DbEvent.h"
#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/model/UserModel.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"

namespace qm {

void CheckForPipeRewardCMD::execute() {
    GameEngineModel& engine = inject<GameEngineModel>();
    UserModel& user = inject<UserModel>();
    engine.setIsRewardCollected(true);
    const int world = engine.currentWorldId();
    const int level = engine.currentLevelId();
    if (user.isRewardUsed(world, level)) return;
    PauseEvent pause(PauseEvent::TRIGGER, true);
    dispatch(pause);
    user.setRewardUsed(world, level, true);
    // On file at once: a wheel that was shown never comes back, even if the run is cut short.
    DbEvent save(DbEvent::SAVE_GAME);
    dispatch(save);
    ScreenPopupEvent popup(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::WHEEL_OF_FORTUNE);
    dispatch(popup);
    WheelEvent willShow(WheelEvent::WHEEL_WILL_SHOW);
    dispatch(willShow);
}

}  // namespace qm
