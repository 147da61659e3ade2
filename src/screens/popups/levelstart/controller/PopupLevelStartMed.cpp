#include "screens/popups/levelstart/controller/PopupLevelStartMed.h"

#include "corvex/core/APIManager.h"
#include "modules/powerup/controller/events/PowerUpEvent.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/screenmanager/controller/events/ScreenChangeEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenList.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/user/model/UserModel.h"
#include "platform/core/ValueEvent.h"
#include "screens/GamePost.h"
#include "screens/playscreen/model/PlayScreenParamVO.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"
#include "screens/transitions/ScreenTransition.h"

namespace qm {

void PopupLevelStartMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupLevelStartVC>();
    initBaseContent(view);
    addViewListener(PopupLevelStartVC::PLAY, &PopupLevelStartMed::onPlay);
    addViewListener(PopupLevelStartVC::POWERUP_CLICKED, &PopupLevelStartMed::onPowerupClicked);
    addViewListener(PopupLevelStartVC::FACEBOOK_CLICK, &PopupLevelStartMed::onFacebookClicked);
    addContextListener(PowerUpEvent::UPDATED, &PopupLevelStartMed::onPowerupUpdated);
    view.addContent();
    const auto& record = *view.data();
    if (userModel().getLevelData(record.worldId, record.levelId).isFinished)
        view.updatePlayButtonText("REPLAY");
    view.updatePowerUps(inject<PowerUpModel>().getPowerUps());
}

void PopupLevelStartMed::onPlay(plat::Event&) {
    // One change: a second tap in the same frame would close the popup beneath.
    if (_playing) return;
    _playing = true;
    const auto& record = *viewAs<PopupLevelStartVC>().data();
    auto param = std::make_shared<PlayScreenParamVO>();
    param->worldId = record.worldId;
    param->levelId = record.levelId;
    ScreenChangeEvent change(ScreenChangeEvent::CHANGE_SCREEN, ScreenList::PLAY_SCREEN,
                             ScreenTransition::CROSS_FADE, param);
    dispatch(change);
}

void PopupLevelStartMed::onPowerupClicked(plat::ValueEvent<int>& e) {
    auto record = std::make_shared<PopupBuyPowerupDataVO>();
    record->powerupType = e.data();
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::BUY_POWERUP, record);
    dispatch(show);
}

WallPostDataVO PopupLevelStartMed::wallPost() {
    return GamePost::make();
}

void PopupLevelStartMed::onFacebookClicked(plat::Event&) {
    APIManager::instance().social().autoLoginAndWallPost(wallPost());
}

void PopupLevelStartMed::onPowerupUpdated(plat::Event&) {
    viewAs<PopupLevelStartVC>().updatePowerUps(inject<PowerUpModel>().getPowerUps());
}

}  // namespace qm
