#include "screens/PopupBaseMed.h"

#include "modules/level/controller/events/PauseEvent.h"
#include "modules/resources/model/IAssetModel.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/user/controller/events/CoinEvent.h"
#include "modules/user/model/UserModel.h"
#include "screens/PopupBaseVC.h"
#include "screens/popups/wheeloffortune/controller/events/WheelEvent.h"

namespace qm {

void PopupBaseMed::onRegister() {
    addViewListener(PopupBaseVC::CLOSE, &PopupBaseMed::onCloseClicked);
    addViewListener(PopupBaseVC::WHEEL_CLOSED, &PopupBaseMed::onWheelClosed);
    addContextListener(CoinEvent::UPDATE_UI, &PopupBaseMed::onCoinUpdate);
}

void PopupBaseMed::initBaseContent(PopupBaseVC& view) {
    _popupView = &view;
    view.initBaseContent(assetModel(), userCoins());
}

IAssetModel* PopupBaseMed::assetModel() {
    return injector().hasMapping<IAssetModel>() ? &inject<IAssetModel>() : nullptr;
}

UserModel& PopupBaseMed::userModel() {
    return inject<UserModel>();
}

unsigned PopupBaseMed::userCoins() {
    int coins = userModel().getUserCoins();
    return coins > 0 ? static_cast<unsigned>(coins) : 0u;
}

void PopupBaseMed::onCoinUpdate(plat::Event&) {
    if (_popupView) _popupView->updateCoin(userCoins());
}

void PopupBaseMed::onCloseClicked(plat::Event&) {
    close();
}

void PopupBaseMed::close(bool triggerPause) {
    ScreenPopupEvent closeTop(ScreenPopupEvent::CLOSE_POPUP);
    dispatch(closeTop);
    if (!triggerPause) return;
    PauseEvent resume(PauseEvent::TRIGGER, false);
    dispatch(resume);
}

void PopupBaseMed::onWheelClosed(plat::Event&) {
    WheelEvent dismissed(WheelEvent::WHEEL_DISMISSED);
    dispatch(dismissed);
}

}  // namespace qm
