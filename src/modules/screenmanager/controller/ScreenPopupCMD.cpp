#include "modules/screenmanager/controller/ScreenPopupCMD.h"

#include <functional>
#include <map>

#include "GameConfig.h"
#include "corvex/ad/AdManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/APIManager.h"
#include "modules/powerup/model/PowerUpModel.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "screens/popups/buypowerup/model/PopupBuyPowerupDataVO.h"
#include "screens/popups/buypowerup/view/PopupBuyPowerupVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/difficulty/view/PopupDifficultyVC.h"
#include "screens/popups/levelstart/view/PopupLevelStartVC.h"
#include "screens/popups/pause/view/PopupPauseVC.h"
#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"
#include "screens/popups/wheeloffortune/view/PopupWheelOfFortuneVC.h"

namespace qm {

namespace {

const std::string POPUP_PREFIX = "ScreenManagerModel_Popup_";

// The request's record, or a default one (with a debug line when the request carried
// something else).
template <class R>
std::shared_ptr<R> recordOf(const std::string& popupId, const std::any& param) {
    if (auto record = paramAs<R>(param)) return record;
    if (param.has_value())
        plat::Log::line("Popup \"" + popupId + "\" got a record of another kind; using defaults");
    return std::make_shared<R>();
}

// A popup view of an identifier, or null when the request cannot be shown.
using PopupFactory =
    std::function<ScreenBasePtr(const std::string& popupId, const std::any& param, plat::Injector& injector)>;

template <class V, class R>
PopupFactory withRecord() {
    return [](const std::string& id, const std::any& p, plat::Injector&) {
        return std::make_shared<V>(recordOf<R>(id, p));
    };
}

template <class V>
PopupFactory withoutRecord() {
    return [](const std::string&, const std::any&, plat::Injector&) { return std::make_shared<V>(); };
}

// The buy popup shows the inventory's own record of the type asked for.
ScreenBasePtr buyPowerupPopup(const std::string& id, const std::any& p, plat::Injector& injector) {
    const int type = recordOf<PopupBuyPowerupDataVO>(id, p)->powerupType;
    auto record = injector.get<PowerUpModel>().getPowerUpWithType(type);
    if (!record) {
        plat::Log::line("Popup \"" + id + "\": no power-up of type " + std::to_string(type) +
                        " in the inventory; nothing to sell");
        return nullptr;
    }
    return std::make_shared<PopupBuyPowerupVC>(record);
}

// The popup view built for each identifier. Popups whose views are not part of the build yet
// have no entry and are refused like any unknown identifier.
const std::map<std::string, PopupFactory>& popupTable() {
    static const std::map<std::string, PopupFactory> table = {
        {ScreenManagerModel::ALERT, withRecord<PopupAlertVC, PopupAlertDataVO>()},
        {ScreenManagerModel::CONFIRMATION, withRecord<PopupConfirmationVC, PopupConfirmationDataVO>()},
        {ScreenManagerModel::DIFFICULTY, withRecord<PopupDifficultyVC, PopupDifficultyDataVO>()},
        {ScreenManagerModel::PAUSE, withRecord<PopupPauseVC, PopupPauseDataVO>()},
        {ScreenManagerModel::LEVEL_START, withRecord<PopupLevelStartVC, PopupLevelStartDataVO>()},
        {ScreenManagerModel::BUY_POWERUP, buyPowerupPopup},
        {ScreenManagerModel::SKIP_LEVEL, withoutRecord<PopupSkipLevelVC>()},
        {ScreenManagerModel::WHEEL_OF_FORTUNE, withoutRecord<PopupWheelOfFortuneVC>()},
        {ScreenManagerModel::UNLOCK_WORLD, withRecord<PopupUnlockWorldVC, PopupUnlockWorldDataVO>()},
    };
    return table;
}

}  // namespace

void ScreenPopupCMD::execute() {
    auto& manager = *inject<ScreenManagerModel>().manager;
    const std::string& type = event().type();
    if (type == ScreenPopupEvent::SHOW_POPUP) {
        showPopup();
        return;
    }
    manager.closePopUp(type == ScreenPopupEvent::CLOSE_ALL_POPUPS);
    if (GameConfig::allowAds) APIManager::instance().adManager().toggleVisibility(false);
}

void ScreenPopupCMD::showPopup() {
    // The flag turns true only after the assets-loaded event has been handled.
    if (!GameConfig::permanentAssetsLoaded) return;
    const std::string popupId = event().popupId();
    auto it = popupTable().find(popupId);
    if (it == popupTable().end()) {
        // Reported, not thrown: the request arrives inside a dispatch.
        plat::Log::line("There is no Popup Registered as : " + popupId);
        return;
    }
    ScreenBasePtr view = it->second(popupId, event().param(), context().injector());
    if (!view) return;
    inject<ScreenManagerModel>().manager->showPopup(view);

    AnalyticLogDataVO log;
    log.category = "Popup";
    log.action = popupId.rfind(POPUP_PREFIX, 0) == 0 ? popupId.substr(POPUP_PREFIX.size()) : popupId;
    log.value = 1;
    log.param = {{"action", log.action}};
    APIManager::instance().analyticsManager().logEvent(log);

    if (GameConfig::allowAds) APIManager::instance().adManager().toggleVisibility(true);
}

}  // namespace qm
