#include "modules/level/controller/commands/CheckForPipeRewardCMD.h"

#include "modules/level/controller/events/PauseEvent.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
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
    ScreenPopupEvent popup(ScreenPopupEvent::SHOW_POPUP, "ScreenManagerModel_Popup_WheelOfFortune");
    dispatch(popup);
    WheelEvent willShow(WheelEvent::WHEEL_WILL_SHOW);
    dispatch(willShow);
}

}  // namespace qm
