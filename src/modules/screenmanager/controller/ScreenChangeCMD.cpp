#include "modules/screenmanager/controller/ScreenChangeCMD.h"

#include "corvex/analytics/AnalyticsManager.h"
#include "corvex/core/APIManager.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"

namespace qm {

namespace {

const std::string SCREEN_PREFIX = "ScreenList_";

}  // namespace

void ScreenChangeCMD::execute() {
    // Copies: closing the popup may run code that raises further events.
    const std::string screenName = event().screenName;
    const std::string transition = event().transition;
    std::any parameter = event().parameter;

    ScreenPopupEvent close(ScreenPopupEvent::CLOSE_POPUP);
    dispatch(close);

    if (!inject<ScreenManagerModel>().changeScreen(screenName, 1, transition, true, std::move(parameter)))
        return;

    AnalyticLogDataVO log;
    log.category = "Screen";
    log.action =
        screenName.rfind(SCREEN_PREFIX, 0) == 0 ? screenName.substr(SCREEN_PREFIX.size()) : screenName;
    log.value = 1;
    log.param = {{"action", log.action}};
    APIManager::instance().analyticsManager().logEvent(log);
}

}  // namespace qm
