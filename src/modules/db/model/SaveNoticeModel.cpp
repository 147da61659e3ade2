#include "modules/db/model/SaveNoticeModel.h"

#include <algorithm>

#include "GameConfig.h"
#include "modules/resources/controller/events/AssetEvent.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Clock.h"
#include "platform/framework/Context.h"
#include "screens/popups/alert/model/PopupAlertDataVO.h"

namespace qm {

SaveNoticeModel::SaveNoticeModel(plat::Context& context) : _context(context) {
    _context.eventDispatcher().addEventListener(AssetEvent::PERMANENT_ASSETS_LOADED, this,
                                                &SaveNoticeModel::onPermanentAssetsLoaded);
}

SaveNoticeModel::~SaveNoticeModel() {
    _context.eventDispatcher().removeListenersOf(this);
    plat::Clock::main().cancelAll(this);
}

std::string SaveNoticeModel::message(SaveFailure cause) {
    const std::string lead = "Your progress could not be saved: ";
    const std::string retry = " The game goes on and tries again at the next save.";
    switch (cause) {
        case SaveFailure::DiskFull:
            return lead + "the disk is full." + retry;
        case SaveFailure::ReadOnly:
            return lead + "the save folder cannot be written to." + retry;
        case SaveFailure::Off:
            return lead +
                   "the save file could not be read, so it is left as it is. Nothing is saved until "
                   "the game starts again.";
        case SaveFailure::Other:
        case SaveFailure::None:
            break;
    }
    return lead + "the save file could not be written." + retry;
}

void SaveNoticeModel::saveFailed(SaveFailure cause) {
    if (cause == SaveFailure::None || _told.count(cause) ||
        std::find(_waiting.begin(), _waiting.end(), cause) != _waiting.end())
        return;
    // Popups asked for before the permanent assets are in are dropped: this one waits.
    if (!GameConfig::permanentAssetsLoaded) {
        _waiting.push_back(cause);
        return;
    }
    tell(cause);
}

void SaveNoticeModel::onPermanentAssetsLoaded(plat::Event&) {
    // The main menu builds its content in this same event, and popups open only after it.
    if (!_waiting.empty())
        plat::Clock::main().callLater(
            0, [this] { tellWaiting(); }, this, this);
}

void SaveNoticeModel::tellWaiting() {
    auto waiting = std::move(_waiting);
    _waiting.clear();
    for (SaveFailure cause : waiting) tell(cause);
}

void SaveNoticeModel::tell(SaveFailure cause) {
    _told.insert(cause);
    auto alert = std::make_shared<PopupAlertDataVO>();
    alert->header = HEADER;
    alert->alert = message(cause);
    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::ALERT, alert);
    _context.dispatch(show);
}

}  // namespace qm
