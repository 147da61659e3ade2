#include "modules/keyboard/model/KeyboardModel.h"

#include "GameConfig.h"
#include "modules/screenmanager/controller/events/ScreenPopupEvent.h"
#include "modules/screenmanager/model/ScreenManagerModel.h"
#include "platform/core/Log.h"
#include "platform/framework/Context.h"
#include "screens/popups/confirmation/model/PopupConfirmationDataVO.h"

namespace qm {

namespace {

plat::ListenerKey exitPopupKey(const KeyboardModel* owner) {
    return plat::ListenerKey::named(owner, "exitPopupGone");
}

}  // namespace

KeyboardModel::KeyboardModel(plat::Context& context) : _context(context) {}

KeyboardModel::~KeyboardModel() {
    if (auto popup = _exitPopup.lock())
        popup->removeEventListener(plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this));
}

void KeyboardModel::handleKeyDown(unsigned keyCode, plat::Event& e) {
    // Nothing reaches the system's default handling, and no other listener hears the key.
    e.preventDefault();
    e.stopImmediatePropagation();
    if (keyCode != BACK_KEY_CODE || GameConfig::isExitPopupActive || !GameConfig::permanentAssetsLoaded)
        return;

    GameConfig::isExitPopupActive = true;
    auto record = std::make_shared<PopupConfirmationDataVO>();
    record->header = "Exit";
    record->question = "Are you sure?";
    plat::LifeGuard life(this);
    record->callback = [this, life](bool answer) {
        if (life.alive()) exitGameCallback(answer);
    };
    watchExitPopup(record);
}

void KeyboardModel::watchExitPopup(const std::shared_ptr<PopupConfirmationDataVO>& record) {
    auto& manager = *_context.injector().get<ScreenManagerModel>().manager;
    ScreenBasePtr before = manager.topPopup();
    std::size_t countBefore = manager.popupCount();

    ScreenPopupEvent show(ScreenPopupEvent::SHOW_POPUP, ScreenManagerModel::CONFIRMATION, record);
    _context.dispatch(show);

    ScreenBasePtr opened = manager.topPopup();
    if (!opened || opened == before || manager.popupCount() <= countBefore) {
        // Nothing was opened: a set guard would block Back for the rest of the run.
        plat::Log::line("KeyboardModel: the exit confirmation did not open");
        GameConfig::isExitPopupActive = false;
        return;
    }
    // However the confirmation leaves the stack (its answer, a screen change closing the top
    // popup, a close-all), the guard is cleared with it.
    _exitPopup = opened;
    plat::LifeGuard life(this);
    opened->addEventListener(
        plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this),
        [this, life](plat::Event&) {
            if (life.alive()) onExitPopupGone();
        },
        this);
}

void KeyboardModel::onExitPopupGone() {
    GameConfig::isExitPopupActive = false;
    if (auto popup = _exitPopup.lock())
        popup->removeEventListener(plat::DisplayObject::REMOVED_FROM_STAGE, exitPopupKey(this));
    _exitPopup.reset();
}

void KeyboardModel::exitGameCallback(bool answer) {
    GameConfig::isExitPopupActive = false;
    if (!answer) return;
    if (applicationExit)
        applicationExit();
    else
        plat::Log::line("KeyboardModel: no application to exit");
}

}  // namespace qm
