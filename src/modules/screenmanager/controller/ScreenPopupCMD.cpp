#include "modules/screenmanager/controller/ScreenPopupCMD.h"

#include <functional>
#include <map>

#include "GameConfig.h"
#include "corvex/ad/AdManager.h"
#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/APIManager.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "modules/screenmanager/view/ScreenManager.h"
#include "platform/core/Log.h"
#include "screens/popups/alert/view/PopupAlertVC.h"
#include "screens/popups/confirmation/view/PopupConfirmationVC.h"
#include "screens/popups/difficulty/view/PopupDifficultyVC.h"
#include "screens/popups/unlockworld/view/PopupUnlockWorldVC.h"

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

using PopupFactory = std::function<ScreenBasePtr(const std::string& popupId, const std::any& param)>;

// The popup view built for each identifier. Popups whose views are not part of the build yet
// have no entry and are refused like any unknown identifier.
const std::map<std::string, PopupFactory>& popupTable() {
    static const std::map<std::string, PopupFactory> table = {
        {ScreenManagerModel::ALERT,
         [](const std::string& id, const std::any& p) {
             return std::make_shared<PopupAlertVC>(recordOf<PopupAlertDataVO>(id, p));
         }},
        {ScreenManagerModel::CONFIRMATION,
         [](const std::string& id, const std::any& p) {
             return std::make_shared<PopupConfirmationVC>(recordOf<PopupConfirmationDataVO>(id, p));
         }},
        {ScreenManagerModel::DIFFICULTY,
         [](const std::string& id, const std::any& p) {
             return std::make_shared<PopupDifficultyVC>(recordOf<PopupDifficultyDataVO>(id, p));
         }},
        {ScreenManagerModel::UNLOCK_WORLD,
         [](const std::string& id, const std::any& p) {
             return std::make_shared<PopupUnlockWorldVC>(recordOf<PopupUnlockWorldDataVO>(id, p));
         }},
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
    ScreenBasePtr view = it->second(popupId, event().param());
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
