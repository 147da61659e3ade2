#include "modules/level/controller/commands/ActivateDeactivatePauseCMD.h"

#include "GameConfig.h"
#include "modules/level/model/GameEngineModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "screens/popups/pause/model/PopupPauseDataVO.h"

namespace qm {

void ActivateDeactivatePauseCMD::execute() {
    const PauseEvent& e = event();
    GameEngineModel& engine = inject<GameEngineModel>();
    if (e.triggeredFromDeactivater()) {
        // Leaving the application pauses a running level and shows the pause popup, once.
        if (!engine.isGameStarted() || GameConfig::isGamePaused) return;
        apply(engine, true);
        ScreenPopupEvent popup(ScreenPopupEvent::SHOW_POPUP, "ScreenManagerModel_Popup_PauseGame",
                               std::make_shared<PopupPauseDataVO>());
        dispatch(popup);
        return;
    }
    apply(engine, e.isActivated());
}

void ActivateDeactivatePauseCMD::apply(GameEngineModel& engine, bool isActivated) {
    engine.togglePause(isActivated);
    GameConfig::isGamePaused = isActivated;
}

}  // namespace qm
