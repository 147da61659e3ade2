#include "screens/popups/skiplevel/controller/PopupSkipLevelMed.h"

#include "corvex/core/APIManager.h"
#include "screens/popups/skiplevel/view/PopupSkipLevelVC.h"

namespace qm {

void PopupSkipLevelMed::onRegister() {
    PopupBaseMed::onRegister();
    auto& view = viewAs<PopupSkipLevelVC>();
    initBaseContent(view);
    addViewListener(PopupSkipLevelVC::FIVE_COIN_FREE, &PopupSkipLevelMed::onFiveCoinFree);
    view.addContent();
}

void PopupSkipLevelMed::onFiveCoinFree(plat::Event&) {
    APIManager& api = APIManager::instance();
    api.adManager().showAd("getMoreCoin");
    AnalyticLogDataVO log;
    log.category = "Watch_Video";
    log.action = "Click";
    log.param = {{"action", "Click"}};
    log.value = 1;
    api.analyticsManager().logEvent(log);
}

}  // namespace qm
